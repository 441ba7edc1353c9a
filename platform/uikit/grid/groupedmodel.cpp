/*
 * Presents the rows of a filter proxy as a tree of two levels, group lines above and data rows
 * below. A rebuild walks the proxy once, sorts its row numbers into groups and stores each group's
 * summary texts; it runs again when the proxy resets, is laid out anew, or gains or loses rows. An
 * index carries its group in the internal id, so parent and data find their group without a
 * search. Cell contents are not copied but read through the proxy when asked for.
 */
#include "platform/uikit/grid/groupedmodel.h"

#include <QFont>
#include <QHash>
#include <QRegularExpression>

#include "platform/text/formats.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/gridfilterproxy.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/grid/querymodel.h"

namespace orv::ui {

namespace {

// Group lines have no parent; a data row's internal id is its group + 1.
constexpr quintptr kGroupLine = 0;

}  // namespace

GroupedModel::GroupedModel(GridFilterProxy& rows, QObject* parent) : QAbstractItemModel(parent), m_rows(rows)
{
    auto again = [this] { rebuild(); };
    connect(&m_rows, &QAbstractItemModel::modelReset, this, again);
    connect(&m_rows, &QAbstractItemModel::layoutChanged, this, again);
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, again);
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, again);
    // A data change, such as the one QueryModel sends for a new style callback, is passed on
    // without regrouping. With no groups there would be no valid index to send.
    connect(&m_rows, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                if (rowCount() > 0)
                    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
            });
}

// A column of -1, or one the query model does not have, leaves the model without groups.
void GroupedModel::setGroupColumn(int column, QList<GridSummary> summaries)
{
    m_column = column;
    m_summaries = std::move(summaries);
    rebuild();
}

void GroupedModel::rebuild()
{
    beginResetModel();
    m_groups.clear();
    m_summaryColumns.clear();
    QueryModel* model = m_rows.queryModel();
    if (model && m_column >= 0 && m_column < model->columnCount()) {
        // Fields are looked up again at each rebuild because the columns may have changed. An
        // unknown field is kept as -1, so this list stays in step with m_summaries.
        for (const GridSummary& summary : std::as_const(m_summaries))
            m_summaryColumns << model->columnOf(summary.field);
        // Maps a value to its group's position in m_groups; a position stays valid while that list
        // grows. Values B, A, B give group B with rows 0 and 2, then group A with row 1.
        QHash<QString, int> byValue;
        for (int r = 0; r < m_rows.rowCount(); ++r) {
            const int row = m_rows.sourceRow(r);
            // Ticks are grouped by state, "1" or "0", and other cells by their shown text, so
            // different raw values that read the same share a group.
            const QString value = model->column(m_column).kind == ColumnKind::Check
                                      ? QString::number(int(model->isChecked(row, m_column)))
                                      : model->displayText(row, m_column);
            auto it = byValue.find(value);
            if (it == byValue.end()) {
                it = byValue.insert(value, int(m_groups.size()));
                m_groups << Group{value, {}, {}};
            }
            m_groups[*it].rows << r;
        }
        // Summaries wait until the groups are complete, as each one needs all the rows of its
        // group.
        for (Group& group : m_groups)
            group.summaries = summarise(group.rows);
    }
    endResetModel();
}

// Needs a query model and m_summaryColumns already filled, which rebuild sees to before calling.
QStringList GroupedModel::summarise(const QList<int>& rows) const
{
    QStringList texts;
    QueryModel* model = m_rows.queryModel();
    for (int i = 0; i < m_summaries.size(); ++i) {
        const GridSummary& summary = m_summaries.at(i);
        const int column = m_summaryColumns.at(i);
        // Three row numbers meet here: r is the place within the group, rows.at(r) the proxy's row
        // and sourceRow the query's. An unknown field yields empty values, while a count still
        // gives the number of rows.
        texts << summaryText(summary, int(rows.size()), [&](int r) {
            return column < 0 ? QVariant() : model->rawValue(m_rows.sourceRow(rows.at(r)), column);
        });
    }
    return texts;
}

QString GroupedModel::groupText(int group) const
{
    const QueryModel* model = m_rows.queryModel();
    const Group& g = m_groups.at(group);
    return QStringLiteral("%1 : %2").arg(model->column(m_column).caption, g.value);
}

QString GroupedModel::groupLine(int group) const
{
    QStringList parts{groupText(group)};
    const QueryModel* model = m_rows.queryModel();
    for (int i = 0; i < m_summaries.size(); ++i) {
        const int column = m_summaryColumns.at(i);
        const QString text = groupSummary(group, i);
        // A pattern that names its figure ("Toplam miktar: #,##0.00") needs no caption.
        const bool named = m_summaries.at(i).format.contains(QRegularExpression(QStringLiteral("\\p{L}")));
        // A sum with the pattern "#,##0" over a column captioned "Miktar" reads "Miktar: 12"; a
        // count is shown bare.
        parts << (column <= 0 || named || m_summaries.at(i).kind == SummaryKind::Count
                      ? text
                      : QStringLiteral("%1: %2").arg(model->column(column).caption, text));
    }
    return parts.join(QStringLiteral("   "));
}

// A summary number past the list gives an empty string, but the group must exist.
QString GroupedModel::groupSummary(int group, int summary) const { return m_groups.at(group).summaries.value(summary); }

int GroupedModel::queryRow(const QModelIndex& index) const
{
    if (!index.isValid() || index.internalId() == kGroupLine)
        return -1;
    // Internal id 3 with row 1 means the second row of group 2; its proxy row is then turned into
    // the query's.
    return m_rows.sourceRow(m_groups.at(int(index.internalId() - 1)).rows.at(index.row()));
}

// Searches the groups one by one, since no map leads from a row to its group. A row that is
// filtered out has proxy row -1, so the loop does not run and the index is invalid.
QModelIndex GroupedModel::indexOfQueryRow(int queryRow, int column) const
{
    const int proxyRow = m_rows.proxyRow(queryRow);
    for (int g = 0; proxyRow >= 0 && g < m_groups.size(); ++g) {
        const int at = int(m_groups.at(g).rows.indexOf(proxyRow));
        if (at >= 0)
            return createIndex(at, column, quintptr(g + 1));
    }
    return {};
}

QModelIndex GroupedModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column < 0 || column >= columnCount() || row < 0)
        return {};
    if (!parent.isValid())
        return row < m_groups.size() ? createIndex(row, column, kGroupLine) : QModelIndex();
    // Data rows have no children, so a parent that is one gives an invalid index.
    if (parent.internalId() != kGroupLine || row >= m_groups.at(parent.row()).rows.size())
        return {};
    // Ids start at 1, so the children of group 0 are not mistaken for group lines.
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GroupedModel::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == kGroupLine)
        return {};
    // The parent is always in column 0, the one column for which rowCount reports children.
    return createIndex(int(child.internalId() - 1), 0, kGroupLine);
}

int GroupedModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.internalId() != kGroupLine || parent.column() != 0)
        return 0;
    return int(m_groups.at(parent.row()).rows.size());
}

int GroupedModel::columnCount(const QModelIndex&) const { return m_rows.columnCount(); }

QVariant GroupedModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // Data rows answer every role through the proxy, so ticks, pictures and styles match the
    // ungrouped grid.
    if (index.internalId() != kGroupLine) {
        const int proxyRow = m_groups.at(int(index.internalId() - 1)).rows.at(index.row());
        return m_rows.index(proxyRow, index.column()).data(role);
    }
    if (role == Qt::FontRole) {
        QFont font;
        font.setBold(true);
        return font;
    }
    if (role != Qt::DisplayRole)
        return {};
    // The whole group line, summaries included, is the text of column 0.
    if (index.column() != 0)
        return {};
    return groupLine(index.row());
}

QVariant GroupedModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_rows.headerData(section, orientation, role);
}

}  // namespace orv::ui
