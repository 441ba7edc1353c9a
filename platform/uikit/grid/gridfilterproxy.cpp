/*
 * Decides which query rows the grid shows and translates between query rows and shown rows. A row
 * must pass the texts typed per column, the dialog's conditions and an optional row test. Each
 * setter stores its part and invalidates the filter, upon which Qt asks filterAcceptsRow again;
 * that method hands each condition to matches, which leaves equality and ordering to compareCell.
 */
#include "platform/uikit/grid/gridfilterproxy.h"

#include <QDate>

#include "platform/text/formats.h"
#include "platform/text/turkishcase.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/querymodel.h"

namespace orv::ui {

namespace {

// Keeps small differences that a cast to int would lose: 2.4 against 2 gives 1, not 0.
int sign(double difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

}  // namespace

GridFilterProxy::GridFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

void GridFilterProxy::setQueryModel(QueryModel* model)
{
    // Conditions and typed texts name columns by number, so they are dropped before the new model
    // comes in. The row test stays until it is replaced or cleared.
    m_model = model;
    m_conditions.clear();
    m_rowFilters.clear();
    setSourceModel(model);
}

void GridFilterProxy::setConditions(QList<FilterCondition> conditions)
{
    m_conditions = std::move(conditions);
    invalidateFilter();
}

void GridFilterProxy::setRowFilter(int column, const QString& text)
{
    // The key is made once here and not for each row; a blank text lifts the column's filter.
    const QString key = text::searchKey(text.trimmed());
    if (key.isEmpty())
        m_rowFilters.remove(column);
    else
        m_rowFilters.insert(column, key);
    invalidateFilter();
}

void GridFilterProxy::setRowTest(std::function<bool(int sourceRow)> test)
{
    m_rowTest = std::move(test);
    invalidateFilter();
}

void GridFilterProxy::clearFilters()
{
    m_conditions.clear();
    m_rowFilters.clear();
    m_rowTest = {};
    invalidateFilter();
}

int GridFilterProxy::sourceRow(int proxyRow) const { return mapToSource(index(proxyRow, 0)).row(); }

// Gives -1 both for a row outside the model and for one filtered out, as mapFromSource then
// returns an invalid index.
int GridFilterProxy::proxyRow(int sourceRow) const
{
    if (!m_model || sourceRow < 0 || sourceRow >= m_model->rowCount())
        return -1;
    return mapFromSource(m_model->index(sourceRow, 0)).row();
}

bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex&) const
{
    if (!m_model)
        return true;
    for (auto it = m_rowFilters.cbegin(); it != m_rowFilters.cend(); ++it) {
        // The cell goes through the same searchKey as the typed text, and a match anywhere in it
        // is enough.
        if (!text::searchKey(m_model->displayText(sourceRow, it.key())).contains(it.value()))
            return false;
    }
    for (const FilterCondition& condition : m_conditions) {
        if (!matches(sourceRow, condition))
            return false;
    }
    // An empty std::function throws when called, hence the check first; without a test the row
    // passes.
    return !m_rowTest || m_rowTest(sourceRow);
}

bool GridFilterProxy::matches(int row, const FilterCondition& condition) const
{
    // A condition on a column the model does not have is ignored and hides no rows.
    if (condition.column < 0 || condition.column >= m_model->columnCount())
        return true;
    // A tick has no text to search, so the text operators see "1" or "0" for it.
    const QString shown = m_model->column(condition.column).kind == ColumnKind::Check
                              ? (m_model->isChecked(row, condition.column) ? QStringLiteral("1") : QStringLiteral("0"))
                              : m_model->displayText(row, condition.column);
    const QString cell = text::searchKey(shown);
    const QString value = text::searchKey(condition.value.trimmed());
    bool comparable = true;
    switch (condition.op) {
        case FilterOperator::IsEmpty:
            return cell.trimmed().isEmpty();
        case FilterOperator::IsNotEmpty:
            return !cell.trimmed().isEmpty();
        case FilterOperator::Contains:
            return cell.contains(value);
        case FilterOperator::NotContains:
            return !cell.contains(value);
        case FilterOperator::StartsWith:
            return cell.startsWith(value);
        case FilterOperator::Equal:
            // compareCell returns 0 also when it cannot compare, so comparable must be read as
            // well, and after the call, which the order of the && operands ensures. An empty cell
            // thus fails Equal and the four ordering operators.
            return compareCell(row, condition.column, condition.value, &comparable) == 0 && comparable;
        case FilterOperator::NotEqual:
            // The exact opposite of Equal: a null cell or an unreadable value passes here.
            return compareCell(row, condition.column, condition.value, &comparable) != 0 || !comparable;
        case FilterOperator::Less:
            return compareCell(row, condition.column, condition.value, &comparable) < 0 && comparable;
        case FilterOperator::LessOrEqual:
            return compareCell(row, condition.column, condition.value, &comparable) <= 0 && comparable;
        case FilterOperator::Greater:
            return compareCell(row, condition.column, condition.value, &comparable) > 0 && comparable;
        case FilterOperator::GreaterOrEqual:
            return compareCell(row, condition.column, condition.value, &comparable) >= 0 && comparable;
    }
    return true;
}

// Numbers compare as numbers and dates as dates, so that "9" is less than
// "10" and "01.02.2024" is after "31.12.2023"; anything else as shown text.
int GridFilterProxy::compareCell(int row, int column, const QString& value, bool* comparable) const
{
    const GridColumn& def = m_model->column(column);
    const QVariant raw = m_model->rawValue(row, column);
    *comparable = !raw.isNull();
    if (!*comparable)
        return 0;
    if (def.kind == ColumnKind::Number) {
        bool ok = false;
        const double wanted = text::parseNumber(value.trimmed(), &ok);
        *comparable = ok;
        // A cell of 9 against a typed 10 gives -1, which Less accepts; a text that is no number
        // makes the cell incomparable.
        return ok ? sign(cellformat::toNumber(raw) - wanted) : 0;
    }
    if (def.kind == ColumnKind::Date) {
        const QDate wanted = QDate::fromString(value.trimmed(), QStringLiteral("dd.MM.yyyy"));
        // The time of day is cut off, so a cell of 01.02.2024 14:30 equals a typed "01.02.2024".
        const QDate cell = raw.metaType().id() == QMetaType::QDateTime ? raw.toDateTime().date() : raw.toDate();
        *comparable = wanted.isValid() && cell.isValid();
        // Counting from the typed date to the cell makes later cells positive: from 31.12.2023 to
        // 01.02.2024 is 32 days, so the result is 1.
        return *comparable ? sign(double(wanted.daysTo(cell))) : 0;
    }
    if (def.kind == ColumnKind::Check) {
        const bool checked = m_model->isChecked(row, column);
        // Any text other than "1" stands for unticked; a ticked cell against "0" gives 1.
        const bool wanted = value.trimmed() == u"1";
        return int(checked) - int(wanted);
    }
    // Both sides are upper-cased alike so that letter case does not decide. Callers may rely on
    // the sign of the result, not on its size.
    return text::turkishUpper(m_model->displayText(row, column)).compare(text::turkishUpper(value.trimmed()));
}

}  // namespace orv::ui
