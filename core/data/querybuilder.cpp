/*
 * Collects SQL conditions and their values side by side, then joins them into one statement and
 * runs it. The add functions decide from a filter's text or value whether it is filled in, and
 * nextMarker ties a value to its marker by its place in the list. Conditions therefore have to be
 * added before query() is called.
 */
#include "core/data/querybuilder.h"

#include "core/data/waitcursor.h"
#include "platform/db/query.h"

namespace {

bool isEmptyBound(const QVariant& value)
{
    // Null and blank text count as empty, whereas a numeric 0 is a real bound.
    if (value.isNull())
        return true;
    if (value.typeId() == QMetaType::QString)
        return value.toString().trimmed().isEmpty();
    return false;
}

// A key that is not a whole number binds as NULL, so the condition matches
// no row instead of the row with key 0.
QVariant asInteger(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? QVariant(number) : QVariant();
}

QVariant asDate(const QVariant& value)
{
    // A value with a time is cut to its day.
    const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    return date.isValid() ? QVariant(date) : QVariant();
}

}  // namespace

Tmyunits_ib_query::Tmyunits_ib_query(const QString& TableSQL, const QString& OrderSQL)
    : m_fromSql(TableSQL), m_orderFields(OrderSQL)
{}

void Tmyunits_ib_query::sql_where_integer_ekle(qint64 value, const QString& column) { addEqual(column, value); }

void Tmyunits_ib_query::sql_where_null(const QString& column) { m_conditions << column + QStringLiteral(" is null"); }

void Tmyunits_ib_query::addIntegerIfShown(const QString& shown, const QVariant& key, const QString& column)
{
    // The shown text decides, not the key, so key 0 is a valid filter.
    if (!shown.isEmpty())
        addEqual(column, asInteger(key));
}

void Tmyunits_ib_query::addStringIfShown(const QString& shown, const QString& column)
{
    if (!shown.isEmpty())
        addEqual(column, shown);
}

void Tmyunits_ib_query::addBooleanIfSet(const QVariant& value, const QString& column)
{
    // No text is consulted here: false is compared as 0, and null leaves the condition out.
    if (!value.isNull())
        addEqual(column, asInteger(value));
}

void Tmyunits_ib_query::addIntegerRange(const QVariant& from, const QVariant& to, const QString& column)
{
    addRange(isEmptyBound(from) ? QVariant() : asInteger(from), isEmptyBound(to) ? QVariant() : asInteger(to), column);
}

void Tmyunits_ib_query::addDateRange(const QVariant& from, const QVariant& to, const QString& column)
{
    addRange(isEmptyBound(from) ? QVariant() : asDate(from), isEmptyBound(to) ? QVariant() : asDate(to), column);
}

void Tmyunits_ib_query::addRange(const QVariant& from, const QVariant& to, const QString& column)
{
    // A single bound is compared for equality and does not open a range: 5 without an upper bound
    // gives column=5. Two null bounds add nothing.
    if (!from.isNull() && !to.isNull())
        addBetween(column, from, to);
    else if (!from.isNull())
        addEqual(column, from);
    else if (!to.isNull())
        addEqual(column, to);
}

void Tmyunits_ib_query::addEqual(const QString& column, const QVariant& value)
{
    m_conditions << column + u'=' + nextMarker(value);
}

void Tmyunits_ib_query::addBetween(const QString& column, const QVariant& from, const QVariant& to)
{
    // Taken in a statement of its own because the operands of a chain of + need not be evaluated
    // from left to right, and the lower value has to be bound first.
    const QString low = nextMarker(from);
    m_conditions << column + QStringLiteral(" between ") + low + QStringLiteral(" and ") + nextMarker(to);
}

QString Tmyunits_ib_query::nextMarker(const QVariant& value)
{
    // The value is appended before the size is read, so the first marker is :p1.
    m_params << value;
    return QStringLiteral(":p%1").arg(m_params.size());
}

QString Tmyunits_ib_query::statement() const
{
    QStringList lines{m_fromSql};
    if (!m_conditions.isEmpty()) {
        lines << QStringLiteral("where");
        // Two conditions give the lines "where", "a=:p1 and" and "b=:p2"; the last one goes
        // without the "and".
        for (qsizetype i = 0; i < m_conditions.size(); ++i)
            lines << (i + 1 < m_conditions.size() ? m_conditions[i] + QStringLiteral(" and") : m_conditions[i]);
    }
    lines << m_orderFields;
    return lines.join(u'\n');
}

int Tmyunits_ib_query::query(orv::db::Query& dataSet, const std::function<void()>& resumeControls) const
{
    // The destructor runs the callback on every way out, also when a step below throws. It is
    // declared before the wait cursor, and locals are destroyed in reverse order, so the cursor is
    // restored first.
    struct Resume {
        const std::function<void()>& run;
        ~Resume()
        {
            if (run)
                run();
        }
    } resume{resumeControls};
    dataSet.close();
    dataSet.setSql(statement());
    dataSet.setParams(m_params);
    WaitCursor wait;
    dataSet.open();
    return dataSet.recordCount();
}
