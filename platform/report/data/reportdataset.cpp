/*
 * Gives forward navigation and field lookup over rows that a subclass supplies through the source
 * functions. The order is open(), first(), then next() until eof(), which is true until first()
 * finds a row. Both moves end in moved(), which calls the host's hook. Resolved columns are shared
 * through m_resolved until the aliases or hidden fields change.
 */
#include "platform/report/data/reportdataset.h"

namespace orv::report {

void ReportDataSet::setAliases(QVector<FieldAlias> aliases)
{
    m_aliases = std::move(aliases);
    // Columns found under the old aliases may now be wrong.
    m_resolved.clear();
}

void ReportDataSet::setHiddenFields(const QStringList& fields)
{
    m_hidden = fields;
    m_resolved.clear();
}

bool ReportDataSet::isHidden(QStringView field) const
{
    for (const QString& hidden : m_hidden) {
        if (sameFieldName(hidden, field))
            return true;
    }
    return false;
}

QStringList ReportDataSet::displayNames() const
{
    QStringList names;
    for (const QString& field : sourceFieldNames()) {
        if (isHidden(field))
            continue;
        QString name = field;
        for (const FieldAlias& alias : m_aliases) {
            if (sameFieldName(alias.field, field)) {
                name = alias.displayName;
                break;
            }
        }
        names.push_back(name);
    }
    return names;
}

int ReportDataSet::resolveField(QStringView reference) const
{
    const auto cached = m_resolved.constFind(reference.toString());
    if (cached != m_resolved.cend())
        return *cached;

    const QStringList fields = sourceFieldNames();
    const auto columnOf = [&](QStringView name) -> int {
        for (int i = 0; i < fields.size(); ++i) {
            if (sameFieldName(fields[i], name) && !isHidden(fields[i]))
                return i;
        }
        return -1;
    };
    int column = -1;
    // Display names win: with the alias "A=B", the reference "B" gives column A even if a field B
    // exists. An alias of a hidden or absent field is passed over and the search goes on.
    for (const FieldAlias& alias : m_aliases) {
        if (sameFieldName(alias.displayName, reference)) {
            column = columnOf(alias.field);
            if (column >= 0)
                break;
        }
    }
    if (column < 0)
        column = columnOf(reference);
    // Only hits are kept: a query that is not open yet has no fields.
    if (column >= 0)
        m_resolved.insert(reference.toString(), column);
    return column;
}

void ReportDataSet::open()
{
    if (m_openHook)
        m_openHook(*this);
}

int ReportDataSet::recordCount() const
{
    const int count = sourceRecordCount();
    if (m_currentRowOnly)
        return count > 0 && sourceRow() >= 0 && sourceRow() < count ? 1 : 0;
    return count;
}

void ReportDataSet::first()
{
    m_recordNumber = 0;
    // The source is not moved here: the host's current row is the whole run, and next() ends it.
    if (m_currentRowOnly)
        m_eof = recordCount() == 0;
    else
        m_eof = !sourceSetRow(0);
    moved();
}

void ReportDataSet::next()
{
    if (m_eof)
        return;
    // The step past the end counts too: after three rows the number is 3, with eof() true.
    ++m_recordNumber;
    if (m_currentRowOnly)
        m_eof = true;
    else
        m_eof = !sourceSetRow(sourceRow() + 1);
    moved();
}

void ReportDataSet::moved()
{
    if (!m_eof && m_afterMove)
        m_afterMove(*this);
}

bool ReportDataSet::withNextRow(const std::function<void()>& fn)
{
    if (m_eof || m_currentRowOnly)
        return false;
    const int row = sourceRow();
    if (!sourceSetRow(row + 1))
        return false;
    fn();
    // Both moves go straight to the source, so the record number, eof() and the hook notice
    // nothing. fn must not navigate this data set itself.
    sourceSetRow(row);
    return true;
}

QVariant ReportDataSet::value(int column) const
{
    // The source's current row, also before first() and after the last
    // row: a master band shows the first row of a detail its host has
    // just reopened, a summary the last row.
    if (column < 0)
        return {};
    return sourceValue(column);
}

}  // namespace orv::report
