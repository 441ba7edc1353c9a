/*
 * Shows a query's rows in a table, in a tree when they are grouped, or as cards, with one filter
 * proxy behind them. Callers deal in query row numbers while the views number what the filter
 * leaves; queryRowOf() and the proxy's proxyRow() convert between the two. Moving the current row
 * in a view moves the query, and setCurrentRow() leads from a query row to the view. Grouping and
 * cards take effect only once setQuery() has given the grid a model. Summaries are worked out
 * again when the proxy resets, reorders, gains or loses rows.
 */
#include "platform/uikit/grid/datagrid.h"

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QTableView>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/uikit/grid/carddelegate.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/filterdialog.h"
#include "platform/uikit/grid/filterrow.h"
#include "platform/uikit/grid/fixedband.h"
#include "platform/uikit/grid/gridfilterproxy.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/grid/griditemdelegate.h"
#include "platform/uikit/grid/gridview.h"
#include "platform/uikit/grid/groupedmodel.h"

namespace orv::ui {

namespace {

constexpr int kPictureRowHeight = 52;
// Ties the two ends of a header drag together: eventFilter() writes the section number as decimal
// text under this type and GroupDropBox reads it back, so section 12 travels as "12".
const QString kColumnMime = QStringLiteral("application/x-orvela-grid-column");

// The box above a grid that a column header is dragged into; it takes
// only the headers of its own grid.
class GroupDropBox : public QFrame {
public:
    GroupDropBox(QWidget* owner, std::function<void(int column)> drop)
        : QFrame(owner), m_owner(owner), m_drop(std::move(drop))
    {
        // Without this the box would get no drag events at all.
        setAcceptDrops(true);
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::AlternateBase);
    }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (column(event) >= 0)
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent* event) override
    {
        if (column(event) >= 0)
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        const int dropped = column(event);
        if (dropped < 0)
            return;
        event->acceptProposedAction();
        m_drop(dropped);
    }

private:
    // The column a drag carries, or -1 to turn the drag down. Enter and move events derive from
    // QDropEvent, so the three handlers share this one test.
    int column(const QDropEvent* event) const
    {
        // The source is null for a drag from another application, and another grid's header does
        // not descend from this owner. Without the test a foreign section number would be taken
        // for a column of this grid.
        const auto* source = qobject_cast<const QWidget*>(event->source());
        if (!source || !m_owner->isAncestorOf(source) || !event->mimeData()->hasFormat(kColumnMime))
            return -1;
        bool ok = false;
        // Unreadable text converts to 0, which is a real column, so the flag has to be checked.
        const int dropped = QString::fromLatin1(event->mimeData()->data(kColumnMime)).toInt(&ok);
        return ok ? dropped : -1;
    }

    QWidget* m_owner;
    std::function<void(int)> m_drop;
};

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    m_view = new GridView(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    m_proxy = new GridFilterProxy(this);
    m_filterRow = new FilterRow(m_view, m_view);
    m_filterRow->hide();
    m_view->setTopStrip(m_filterRow);
    m_footer = new GridFooter(m_view, m_view->horizontalHeader(), this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_footer);

    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(queryRowOf(index.row()));
    });
    connect(m_view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showContextMenu(m_view, pos); });
    connect(m_filterRow, &FilterRow::textChanged, this,
            [this](int column, const QString& text) { m_proxy->setRowFilter(column, text); });
    // Each of these can change the counts and totals. The update is put off, so a burst of signals
    // costs one walk over the rows.
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::scheduleSummaries);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DataGrid::scheduleSummaries);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, &DataGrid::scheduleSummaries);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &DataGrid::scheduleSummaries);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DataGrid::restoreCurrent);
}

// The views go first: while they are torn down they still ask the model
// and the band for their geometry.
DataGrid::~DataGrid()
{
    // The models outlive the views below: nothing may reach a view any more.
    if (m_grouped)
        m_grouped->disconnect(this);
    delete m_cards;
    m_cards = nullptr;
    delete m_tree;
    m_tree = nullptr;
    delete m_view;
    m_view = nullptr;
    m_band = nullptr;
    // The proxy is a child of the widget and is deleted after the members, m_model among them, so
    // it lets go of the model first.
    m_proxy->setQueryModel(nullptr);
}

void DataGrid::setQuery(db::Query& query, QList<GridColumn> columns)
{
    // Only the address is kept: the query has to live as long as the grid uses it.
    m_query = &query;
    auto model = std::make_unique<QueryModel>(query);
    if (!columns.isEmpty())
        model->setColumns(std::move(columns));
    if (m_style)
        model->setStyleCallback(m_style);
    // The proxy moves to the new model before the assignment below destroys the old one; in the
    // other order it would point at a deleted model. A reset signalled in between is ignored by
    // restoreCurrent(), because m_model is still the old model then.
    m_proxy->setQueryModel(model.get());
    m_model = std::move(model);
    // Done for the first query only. setModel() creates a new selection model, so the connection
    // has to follow it; later queries change what is behind the proxy and keep both.
    if (m_view->model() != m_proxy) {
        m_view->setModel(m_proxy);
        connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { onCurrentChanged(current); });
    }
    if (m_band)
        m_band->attachModel();
    m_filterRow->rebuild(m_model->columnCount());
    applyColumns();
    restoreCurrent();
    updateSummaries();
}

void DataGrid::applyColumns()
{
    bool pictures = false;
    QFont captionFont = m_view->horizontalHeader()->font();
    captionFont.setBold(true);  // the grid style's header may be bold
    const QFontMetrics captionMetrics(captionFont);
    for (int i = 0; i < m_model->columnCount(); ++i) {
        const GridColumn& column = m_model->column(i);
        m_view->setColumnHidden(i, !column.visible);
        // Never narrower than its caption (with the sort mark beside it): a
        // caption filled in at run time, such as a depot's name, or a larger
        // desktop font would be cut otherwise.
        const int given = column.width > 0 ? column.width : m_view->horizontalHeader()->defaultSectionSize();
        const int caption = captionMetrics.horizontalAdvance(column.caption) + 24;
        // With a width of 60 and a caption that needs 70 + 24 = 94 pixels, the column gets 94. A
        // column with no width of its own is left at the header's default as long as its caption
        // fits.
        if (column.width > 0 || caption > given)
            m_view->setColumnWidth(i, std::max(given, caption));
        pictures = pictures || column.kind == ColumnKind::Picture;
    }
    // A single picture column, even a hidden one, raises the default height for all rows.
    if (pictures)
        m_view->verticalHeader()->setDefaultSectionSize(kPictureRowHeight);
    placeBand();
}

// Updates at once rather than through the timer, so summaryText() is right as soon as this
// returns.
void DataGrid::setSummaries(QList<GridSummary> summaries)
{
    m_summaries = std::move(summaries);
    updateSummaries();
}

// An index out of range gives an empty text, and so does any index before a query is set.
QString DataGrid::summaryText(int index) const { return m_summaryTexts.value(index); }

void DataGrid::scheduleSummaries()
{
    if (m_summariesPending)
        return;
    m_summariesPending = true;
    // Summaries brought up to date in the meantime are not walked again.
    QTimer::singleShot(0, this, [this] {
        if (m_summariesPending)
            updateSummaries();
    });
}

// Works in three passes: find the column and the running total for each summary, add up the rows
// the filter leaves, then write the texts. Clearing the pending flag first turns a timer already
// under way into a no-op.
void DataGrid::updateSummaries()
{
    m_summariesPending = false;
    m_summaryTexts.clear();
    m_footer->clearTexts();
    m_footer->setVisible(!m_summaries.isEmpty());
    if (!m_model)
        return;
    const int rows = m_proxy->rowCount();
    QList<int> columns;  // of each summary, -1 when no column shows its field
    QList<int> totalOf;  // of each summary, its total in `totals`, -1 for none
    std::vector<int> totalled;  // columns that are added up, each once
    for (const GridSummary& summary : std::as_const(m_summaries)) {
        const int column = m_model->columnOf(summary.field);
        columns << column;
        int slot = -1;
        // A count needs only the number of rows, and a summary without a column has nothing to
        // add, so neither takes a slot. When no slot is taken the walk over the rows is skipped.
        if (column >= 0 && summary.kind != SummaryKind::Count) {
            const auto at = std::find(totalled.begin(), totalled.end(), column);
            // For a column not met before, the slot equals the present size, which is the index
            // push_back is about to give it. Summaries over columns 4, 4 and 7 get the slots 0, 0
            // and 1.
            slot = int(at - totalled.begin());
            if (at == totalled.end())
                totalled.push_back(column);
        }
        totalOf << slot;
    }
    // One walk over the rows for all the columns: a list of many rows is
    // read from memory once, not once per summary.
    std::vector<SummaryTotal> totals(totalled.size());
    for (int r = 0; !totalled.empty() && r < rows; ++r) {
        const int row = queryRowOf(r);
        for (size_t i = 0; i < totalled.size(); ++i)
            totals[i].add(m_model->rawValue(row, totalled[i]));
    }
    for (qsizetype i = 0; i < m_summaries.size(); ++i) {
        const GridSummary& summary = m_summaries.at(i);
        const int column = columns.at(i);
        const int slot = totalOf.at(i);
        const QString text = orv::ui::summaryTextOf(summary, rows, slot < 0 ? SummaryTotal() : totals[size_t(slot)]);
        // Kept even when no column shows the field, so that summaryText(i) goes on matching
        // summary i.
        m_summaryTexts << text;
        if (column >= 0) {
            const bool number = m_model->column(column).kind == ColumnKind::Number;
            m_footer->setText(column, text,
                              number && summary.kind != SummaryKind::Count ? Qt::AlignRight : Qt::AlignLeft);
        }
    }
}

void DataGrid::setStyleCallback(QueryModel::StyleCallback callback)
{
    // Kept here as well as in the model, because setQuery() builds a new model and has to hand the
    // callback on to it.
    m_style = std::move(callback);
    if (m_model)
        m_model->setStyleCallback(m_style);
}

void DataGrid::setColumnVisible(int column, bool visible)
{
    // The table keeps the column state even while the tree is shown: isColumnVisible() and
    // mirrorColumns() read it from there.
    m_view->setColumnHidden(column, !visible);
    if (m_tree)
        m_tree->setColumnHidden(column, !visible);
    placeBand();
}

void DataGrid::setColumnVisible(QStringView field, bool visible)
{
    // A field that no column shows is passed over without a word.
    if (m_model && m_model->columnOf(field) >= 0)
        setColumnVisible(m_model->columnOf(field), visible);
}

bool DataGrid::isColumnVisible(int column) const { return !m_view->isColumnHidden(column); }

QList<int> DataGrid::visibleColumns() const
{
    QList<int> columns;
    const QHeaderView* header = m_view->horizontalHeader();
    // Goes by visual position: with columns 0, 1, 2, the last dragged to the front and column 1
    // hidden, the result is 2, 0.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns << logical;
    }
    return columns;
}

void DataGrid::setHeaderHeight(int height)
{
    m_view->horizontalHeader()->setFixedHeight(height);
    // The band has a header of its own, which must be as tall as the table's for their rows to
    // line up.
    if (m_band)
        m_band->horizontalHeader()->setFixedHeight(height);
    placeBand();
}

void DataGrid::setFixedColumns(int count)
{
    // A negative count is taken as 0, and 0 removes the band altogether. From 1 up the band is
    // created once and then only given its new count.
    m_fixedCount = std::max(0, count);
    m_footer->setFixedColumns(m_fixedCount);
    m_filterRow->setFixedColumns(m_fixedCount);
    if (m_fixedCount == 0) {
        delete m_band;
        m_band = nullptr;
        return;
    }
    if (!m_band)
        m_band = new FixedBand(m_view);
    m_band->setCount(m_fixedCount);
    m_band->show();
}

// To be called after a change of column widths, column visibility or header height, since the band
// has to be fitted to the table again. Without a band it does nothing.
void DataGrid::placeBand()
{
    if (m_band)
        m_band->place();
}

void DataGrid::setFilterRowVisible(bool visible, const QString& hint)
{
    m_filterRow->setHint(hint);
    m_filterRow->setVisible(visible);
    // The filter row is the view's top strip, so the view is laid out again once the strip is
    // shown or hidden.
    m_view->relayout();
}

int DataGrid::rowCount() const { return m_model ? m_proxy->rowCount() : 0; }

// If the filter leaves the query rows 2, 5 and 9, view row 1 is query row 5. Without a filter the
// two numberings are the same and the lookup is skipped.
int DataGrid::queryRowOf(int viewRow) const { return m_proxy->isFiltered() ? m_proxy->sourceRow(viewRow) : viewRow; }

// Asks the view in use: cards come first because the tree may still exist, hidden, behind them,
// and the table stays in existence behind both. The table and the cards give -1 when nothing is
// current.
int DataGrid::currentRow() const
{
    if (m_cards)
        return m_cards->currentIndex().isValid() ? queryRowOf(m_cards->currentIndex().row()) : -1;
    if (m_tree)
        return m_grouped->queryRow(m_tree->currentIndex());
    const QModelIndex current = m_view->currentIndex();
    return current.isValid() ? queryRowOf(current.row()) : -1;
}

// Takes a query row and selects it in the view in use. A row the filter hides has no place there,
// so the current row and the selection then stay as they are.
void DataGrid::setCurrentRow(int queryRow)
{
    if (!m_model)
        return;
    if (m_cards) {
        const QModelIndex index = m_proxy->index(m_proxy->proxyRow(queryRow), 0);
        if (index.isValid()) {
            m_cards->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
            m_cards->scrollTo(index);
        }
        return;
    }
    if (m_tree) {
        const QModelIndex index = m_grouped->indexOfQueryRow(queryRow);
        if (index.isValid()) {
            m_tree->selectionModel()->setCurrentIndex(index,
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            m_tree->scrollTo(index);
        }
        return;
    }
    const int viewRow = m_proxy->proxyRow(queryRow);
    if (viewRow < 0)
        return;
    // Keeps the user in the same column. With no current cell column() is -1, and the first column
    // is taken.
    const int column = std::max(0, m_view->currentIndex().column());
    const QModelIndex index = m_proxy->index(viewRow, column);
    // A change of row made here comes back through onCurrentChanged(), which moves the query along
    // with it.
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_view->scrollTo(index);
}

// For callers that have moved the query themselves and want the view to follow.
void DataGrid::syncFromQuery()
{
    if (m_query && m_query->isOpen())
        setCurrentRow(m_query->row());
}

// Brings the view and the query back to one row after the rows have changed. A reset that arrives
// while the proxy and m_model disagree, as in the middle of setQuery() or in the destructor, is
// ignored. A set m_model implies a set m_query, so the query needs no test of its own.
void DataGrid::restoreCurrent()
{
    if (!m_model || m_proxy->sourceModel() != m_model.get() || !m_query->isOpen() || m_query->isEmpty())
        return;
    // The filter hides the query's row, so the query goes to the first row still shown: with 2, 5
    // and 9 left and the query on 3, it moves to 2.
    if (m_proxy->proxyRow(m_query->row()) < 0)
        m_query->setRow(queryRowOf(0));
    if (m_proxy->rowCount() > 0)
        syncFromQuery();
}

// An invalid index means the view has lost its current row; the query then keeps its position.
void DataGrid::onCurrentChanged(const QModelIndex& current)
{
    if (!current.isValid() || !m_query)
        return;
    const int row = queryRowOf(current.row());
    // When the move began with the query, as in syncFromQuery(), it is on this row already and is
    // not moved a second time.
    if (m_query->row() != row)
        m_query->setRow(row);
    emit currentRowChanged(row);
}

// Query rows in ascending order, whatever the order of selection or the view in use.
QList<int> DataGrid::selectedRows() const
{
    QList<int> rows;
    if (!m_model)
        return rows;
    if (m_cards) {
        for (const QModelIndex& index : m_cards->selectionModel()->selectedIndexes())
            rows << queryRowOf(index.row());
    } else if (m_tree) {
        for (const QModelIndex& index : m_tree->selectionModel()->selectedRows()) {
            // Group lines can be selected too but stand for no query row, so they are left out.
            if (m_grouped->queryRow(index) >= 0)
                rows << m_grouped->queryRow(index);
        }
    } else {
        for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
            rows << queryRowOf(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Looks only through the rows the filter leaves, from the top, and stops at the first match. A row
// that is in the query but filtered out is not found, and the current row then stays put.
bool DataGrid::locate(QStringView field, const QVariant& value)
{
    if (!m_model || !m_query || !m_query->isOpen())
        return false;
    const int fieldIndex = m_query->fieldIndex(field);
    if (fieldIndex < 0)
        return false;
    for (int r = 0; r < m_proxy->rowCount(); ++r) {
        const int row = queryRowOf(r);
        if (cellformat::sameValue(m_query->value(row, fieldIndex), value)) {
            setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// Returns the model's count, which is taken before any filter and so can be larger than
// rowCount(). The position is restored last because the reopened query may stand on a row the
// filter hides.
int DataGrid::reopen(bool keepPosition, QStringView keyField)
{
    if (!m_model)
        return 0;
    const int count = m_model->reopen(keepPosition, keyField);
    restoreCurrent();
    return count;
}

void DataGrid::refresh()
{
    if (!m_model)
        return;
    m_model->refresh();
    restoreCurrent();
}

bool DataGrid::showFilterDialog()
{
    if (!m_model)
        return false;
    FilterDialog dialog(*m_model, m_proxy->conditions(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Noted as a query row before the conditions change, because view rows are renumbered by a new
    // filter: query row 5 may go from view row 5 to view row 1.
    const int row = currentRow();
    m_proxy->setConditions(dialog.conditions());
    if (m_proxy->proxyRow(row) >= 0)
        setCurrentRow(row);
    else
        restoreCurrent();
    return true;
}

void DataGrid::clearFilter()
{
    // The texts typed into the filter row and the filters in the proxy are held separately, so
    // both are cleared.
    m_filterRow->clearTexts();
    m_proxy->clearFilters();
}

void DataGrid::setContextMenu(QMenu* menu) { m_menu = menu; }

// The row under the pointer becomes current before the signal goes out, so listeners and menu
// actions work on the row that was clicked. The signal comes before the popup, which lets a
// listener adjust the menu first.
void DataGrid::showContextMenu(QAbstractItemView* view, const QPoint& pos)
{
    const QModelIndex index = view->indexAt(pos);
    if (index.isValid())
        view->setCurrentIndex(index);
    const QPoint global = view->viewport()->mapToGlobal(pos);
    emit contextMenuRequested(global, currentRow());
    if (m_menu)
        m_menu->popup(global);
}

// Groups by the field's column, or ends the grouping when the field is empty or unknown. The tree
// and its model exist only while the grid is grouped; a change from one field to another reuses
// them.
void DataGrid::setGrouping(QStringView field, QList<GridSummary> groupSummaries)
{
    setCardView(false);
    const int column = m_model && !field.isEmpty() ? m_model->columnOf(field) : -1;
    // Read after the cards are gone, which have handed their row on, and before the views are
    // swapped, so the new view can open on the same row.
    const int row = currentRow();
    if (column < 0) {
        if (!m_tree)
            return;
        // The footer follows the tree's header, so it goes back to the table before the tree is
        // deleted. The grouped model goes after the tree that displays it.
        m_footer->attach(m_view, m_view->horizontalHeader());
        delete m_tree;
        m_tree = nullptr;
        delete m_grouped;
        m_grouped = nullptr;
        m_view->show();
        setCurrentRow(row);
        updateGroupBox();
        return;
    }
    if (!m_tree) {
        m_grouped = new GroupedModel(*m_proxy, this);
        m_tree = new QTreeView(this);
        m_tree->setItemDelegate(new GridItemDelegate(m_tree));
        m_tree->setUniformRowHeights(true);
        m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
        m_tree->setModel(m_grouped);
        // Connected after setModel(), so on a reset the tree clears itself first and only then are
        // the groups opened and the current row restored.
        connect(m_grouped, &QAbstractItemModel::modelReset, this, &DataGrid::openGroups);
        connect(m_grouped, &QAbstractItemModel::modelReset, this, &DataGrid::restoreCurrent);
        connect(m_tree->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { onGroupCurrentChanged(current); });
        connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
            if (m_grouped->queryRow(index) >= 0)
                emit rowDoubleClicked(m_grouped->queryRow(index));
        });
        connect(m_tree, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& pos) { showContextMenu(m_tree, pos); });
        // Takes the table's place in the layout, which keeps the footer below it. The cast is
        // needed because insertWidget() belongs to the box layout and not to QLayout.
        static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_view), m_tree, 1);
        m_footer->attach(m_tree, m_tree->header());
        if (m_groupBox)
            watchHeader(m_tree->header());
    }
    m_grouped->setGroupColumn(column, std::move(groupSummaries));
    mirrorColumns();
    m_view->hide();
    m_tree->show();
    setCurrentRow(row);
    updateGroupBox();
}

// Empty while the grid is not grouped.
QString DataGrid::groupField() const
{
    return m_grouped && m_model ? m_model->column(m_grouped->groupColumn()).field : QString();
}

// Builds the group box on the first call; later calls only replace the summaries and apply them to
// a grouping in force.
void DataGrid::setUserGrouping(QList<GridSummary> groupSummaries)
{
    m_userGroupSummaries = std::move(groupSummaries);
    if (!m_groupBox) {
        m_groupBox = new GroupDropBox(this, [this](int column) { groupByUser(column); });
        auto* row = new QHBoxLayout(m_groupBox);
        row->setContentsMargins(6, 3, 6, 3);
        m_groupLabel = new QLabel(m_groupBox);
        m_groupLabel->setObjectName(QStringLiteral("groupLabel"));
        m_ungroup = new QToolButton(m_groupBox);
        m_ungroup->setText(QStringLiteral("✗"));
        m_ungroup->setToolTip(kRemoveGrouping);
        m_ungroup->setAutoRaise(true);
        m_ungroup->setFocusPolicy(Qt::NoFocus);
        connect(m_ungroup, &QToolButton::clicked, this, [this] { groupByUser(-1); });
        row->addWidget(m_groupLabel);
        row->addWidget(m_ungroup);
        row->addStretch(1);
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_groupBox);
        m_groupBox->show();
        watchHeader(m_view->horizontalHeader());
        // A tree made before the box has its header watched here, one made later in setGrouping(),
        // so no header is connected twice.
        if (m_tree)
            watchHeader(m_tree->header());
    }
    if (m_grouped)  // a grouping already chosen shows the new summaries
        setGrouping(groupField(), m_userGroupSummaries);
    updateGroupBox();
}

QString DataGrid::groupBoxText() const { return m_groupLabel ? m_groupLabel->text() : QString(); }

void DataGrid::updateGroupBox()
{
    if (!m_groupBox)
        return;
    const bool grouped = m_grouped && m_model;
    m_groupLabel->setText(grouped ? m_model->column(m_grouped->groupColumn()).caption : kGroupHint);
    QFont font = m_groupLabel->font();
    font.setBold(grouped);
    m_groupLabel->setFont(font);
    m_groupLabel->setForegroundRole(grouped ? QPalette::WindowText : QPalette::PlaceholderText);
    m_ungroup->setVisible(grouped);
}

// A column of -1 ends the grouping. One beyond the last is ignored: the number may come from a
// drop, where it was only checked to be a number. The focus then goes to the view now in use.
void DataGrid::groupByUser(int column)
{
    if (!m_model || column >= m_model->columnCount())
        return;
    setGrouping(column < 0 ? QString() : m_model->column(column).field, m_userGroupSummaries);
    updateGroupBox();
    (m_tree ? static_cast<QWidget*>(m_tree) : m_view)->setFocus();
}

// The header's context menu and the drag of a header into the group box.
void DataGrid::watchHeader(QHeaderView* header)
{
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QWidget::customContextMenuRequested, this,
            [this, header](const QPoint& pos) { showHeaderMenu(header, pos); });
    // A header receives its mouse events on its viewport, so the filter sits there and
    // eventFilter() finds the header as the viewport's parent.
    header->viewport()->installEventFilter(this);
}

void DataGrid::showHeaderMenu(QHeaderView* header, const QPoint& pos)
{
    if (!m_groupBox || !m_model)
        return;
    // This is -1 beside the last header, which leaves the grouping entry disabled. The actions
    // capture the number by value because popup() returns before the user has chosen.
    const int column = header->logicalIndexAt(pos);
    if (!m_headerMenu)
        m_headerMenu = new QMenu(this);
    // The menu is reused; clearing it also deletes the actions it owns from the last time.
    m_headerMenu->clear();
    QAction* group = m_headerMenu->addAction(kGroupByColumn, this, [this, column] { groupByUser(column); });
    group->setEnabled(column >= 0 && column != (m_grouped ? m_grouped->groupColumn() : -1));
    QAction* remove = m_headerMenu->addAction(kRemoveGrouping, this, [this] { groupByUser(-1); });
    remove->setEnabled(isGrouped());
    m_headerMenu->popup(header->viewport()->mapToGlobal(pos));
}

// A header dragged up out of its row goes to the group box; inside the row
// the header keeps its own handling (resizing, moving).
bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* header = watched->parent() ? qobject_cast<QHeaderView*>(watched->parent()) : nullptr;
    if (!header || !m_groupBox)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Remembers the section for a drag that may follow; -1, from another button or a press
            // beside the headers, rules a drag out.
            m_dragSection = mouse->button() == Qt::LeftButton ? header->logicalIndexAt(mouse->position().toPoint()) : -1;
            m_dragStart = mouse->position().toPoint();
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            // A drag starts only above the header's top edge and far enough from the press. With a
            // start distance of 10 and a press at (40, 10), the point (40, -3) is 13 away and
            // starts one, while (60, 5) is far enough but still inside the row.
            if (m_dragSection < 0 || !(mouse->buttons() & Qt::LeftButton) || pos.y() >= 0 ||
                (pos - m_dragStart).manhattanLength() < QApplication::startDragDistance())
                break;
            auto* mime = new QMimeData;
            mime->setData(kColumnMime, QByteArray::number(m_dragSection));
            // The viewport becomes the drag's source, which is what GroupDropBox checks to
            // recognise its own grid.
            auto* drag = new QDrag(header->viewport());
            drag->setMimeData(mime);
            const QString caption = m_model ? m_model->column(m_dragSection).caption : QString();
            QPixmap picture(header->fontMetrics().horizontalAdvance(caption) + 12, header->height());
            picture.fill(palette().color(QPalette::Button));
            QPainter painter(&picture);
            painter.drawText(picture.rect(), Qt::AlignCenter, caption);
            // Painting has to end before the pixmap is handed to the drag.
            painter.end();
            drag->setPixmap(picture);
            // Cleared before exec(), which runs an event loop of its own, so that one press starts
            // no second drag.
            m_dragSection = -1;
            drag->exec(Qt::MoveAction);
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_dragSection = -1;
            break;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

// Group lines run across the row: their text carries the group summaries.
void DataGrid::openGroups()
{
    if (!m_tree)
        return;
    // Run after each reset of the grouped model, because a reset makes the tree forget both its
    // spanned rows and its expanded ones.
    for (int g = 0; g < m_grouped->groupCount(); ++g)
        m_tree->setFirstColumnSpanned(g, {}, true);
    m_tree->expandAll();
}

// Cards are built when switched on and deleted when switched off, with the current row carried
// over both ways. A call that changes nothing, or comes before a query is set, returns at once.
void DataGrid::setCardView(bool on, QStringView pictureField)
{
    if (!m_model || on == isCardView())
        return;
    const int row = currentRow();
    if (!on) {
        // The card delegate is a child of the cards and goes with them, so its pointer is only
        // cleared.
        delete m_cards;
        m_cards = nullptr;
        m_cardDelegate = nullptr;
        (m_tree ? static_cast<QWidget*>(m_tree) : m_view)->show();
        m_footer->show();
        setCurrentRow(row);
        return;
    }
    const int picture = pictureField.isEmpty() ? -1 : m_model->columnOf(pictureField);
    QList<int> columns;
    // The card's texts follow the columns in the order shown. Picture columns are left out, as is
    // the one chosen for the card's picture, which is passed separately.
    for (int column : visibleColumns()) {
        if (column != picture && m_model->column(column).kind != ColumnKind::Picture)
            columns << column;
    }
    m_cards = new QListView(this);
    m_cardDelegate = new CardDelegate(*m_proxy, m_cards);
    m_cardDelegate->setColumns(columns, picture);
    m_cards->setItemDelegate(m_cardDelegate);
    m_cards->setViewMode(QListView::IconMode);
    m_cards->setFlow(QListView::LeftToRight);
    m_cards->setWrapping(true);
    m_cards->setResizeMode(QListView::Adjust);
    m_cards->setUniformItemSizes(true);
    m_cards->setMovement(QListView::Static);
    m_cards->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setContextMenuPolicy(Qt::CustomContextMenu);
    m_cards->setModel(m_proxy);
    // A list view works on one model column; setCurrentRow() builds its index in this same column
    // 0.
    m_cards->setModelColumn(0);
    // Made after setModel(), which replaces the selection model.
    connect(m_cards->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onCurrentChanged(current); });
    connect(m_cards, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(queryRowOf(index.row()));
    });
    connect(m_cards, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showContextMenu(m_cards, pos); });
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_view), m_cards, 1);
    m_view->hide();
    // A tree is only hidden, so the grouping is still there when the cards are switched off.
    if (m_tree)
        m_tree->hide();
    m_footer->hide();
    m_cards->show();
    setCurrentRow(row);
}

// Copies visibility, widths and column delegates from the table to the tree when a grouping is
// set. Later changes of visibility reach the tree through setColumnVisible().
void DataGrid::mirrorColumns()
{
    if (!m_tree)
        return;
    for (int i = 0; i < m_model->columnCount(); ++i) {
        m_tree->setColumnHidden(i, m_view->isColumnHidden(i));
        m_tree->setColumnWidth(i, m_view->columnWidth(i));
        // A column's own drawing (state images, for one) stays when grouped.
        if (QAbstractItemDelegate* own = m_view->itemDelegateForColumn(i))
            m_tree->setItemDelegateForColumn(i, own);
    }
}

void DataGrid::onGroupCurrentChanged(const QModelIndex& current)
{
    const int row = m_grouped->queryRow(current);
    // A group line has no query row: the query stays where it was and no signal goes out.
    if (row < 0 || !m_query)
        return;
    if (m_query->row() != row)
        m_query->setRow(row);
    emit currentRowChanged(row);
}

}  // namespace orv::ui
