#pragma once

#include <memory>

#include <QList>
#include <QWidget>

#include "platform/uikit/grid/cellstyle.h"
#include "platform/uikit/grid/gridcolumn.h"
#include "platform/uikit/grid/gridsummary.h"
#include "platform/uikit/grid/gridview.h"
#include "platform/uikit/grid/querymodel.h"

class QListView;
class QMenu;
class QTreeView;

namespace orv::db {
class Query;
}

namespace orv::ui {

class CardDelegate;
class FilterRow;
class FixedBand;
class GridFilterProxy;
class GridFooter;
class GroupedModel;

// A read-only grid over a data-layer query. Rows are named by their
// query row number everywhere in this interface; filtering never changes
// them. The grid's current row and the query's current row follow each
// other.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setQuery(db::Query& query, QList<GridColumn> columns = {});
    db::Query* query() const { return m_query; }
    QueryModel* model() const { return m_model.get(); }
    GridFilterProxy* proxy() const { return m_proxy; }
    GridView* view() const { return m_view; }

    void setSummaries(QList<GridSummary> summaries);
    QString summaryText(int index) const;
    void setStyleCallback(QueryModel::StyleCallback callback);
    void setColumnVisible(int column, bool visible);
    void setColumnVisible(QStringView field, bool visible);
    bool isColumnVisible(int column) const;
    QList<int> visibleColumns() const;  // in shown order
    void setHeaderHeight(int height);
    // The first count columns stay at the left while the rest scroll.
    void setFixedColumns(int count);
    int fixedColumns() const { return m_fixedCount; }
    void setFilterRowVisible(bool visible, const QString& hint = {});
    FilterRow* filterRow() const { return m_filterRow; }

    int rowCount() const;    // rows that pass the filter
    int currentRow() const;  // query row, -1 when none
    void setCurrentRow(int queryRow);
    void syncFromQuery();             // after the query's row was moved by someone else
    QList<int> selectedRows() const;  // query rows, ascending
    // Moves to the first row (in grid order) whose field equals value.
    bool locate(QStringView field, const QVariant& value);

    // Reruns the query; with keepPosition the current row stays by its key.
    int reopen(bool keepPosition, QStringView keyField = {});
    void refresh();  // after the query was reopened elsewhere

    // "Süz": the filter dialog; its conditions filter the grid when accepted.
    bool showFilterDialog();
    void clearFilter();

    void setContextMenu(QMenu* menu);  // shown on a right click over the rows

    // Grouped view: one expanded group per shown value of field, with the
    // group summaries on each group line; an empty field returns to the table.
    void setGrouping(QStringView field, QList<GridSummary> groupSummaries = {});
    bool isGrouped() const { return m_tree != nullptr; }
    QTreeView* groupView() const { return m_tree; }
    GroupedModel* groupedModel() const { return m_grouped; }

    // Card view: each row a card with the picture of pictureField (if any)
    // and its shown columns; off returns to the table.
    void setCardView(bool on, QStringView pictureField = {});
    bool isCardView() const { return m_cards != nullptr; }
    QListView* cardView() const { return m_cards; }

signals:
    void currentRowChanged(int queryRow);
    void rowDoubleClicked(int queryRow);
    void contextMenuRequested(const QPoint& globalPos, int queryRow);

private:
    void applyColumns();
    static QString countPattern(const GridSummary& summary);
    void updateSummaries();
    void scheduleSummaries();
    void restoreCurrent();
    void onCurrentChanged(const QModelIndex& current);
    void onGroupCurrentChanged(const QModelIndex& current);
    void showContextMenu(QAbstractItemView* view, const QPoint& pos);
    void mirrorColumns();
    void openGroups();
    void placeBand();
    int queryRowOf(int viewRow) const;

    db::Query* m_query = nullptr;
    std::unique_ptr<QueryModel> m_model;
    GridFilterProxy* m_proxy = nullptr;
    GridView* m_view = nullptr;
    FixedBand* m_band = nullptr;
    FilterRow* m_filterRow = nullptr;
    GridFooter* m_footer = nullptr;
    GroupedModel* m_grouped = nullptr;
    QTreeView* m_tree = nullptr;
    QListView* m_cards = nullptr;
    CardDelegate* m_cardDelegate = nullptr;
    QMenu* m_menu = nullptr;
    QList<GridSummary> m_summaries;
    QList<QString> m_summaryTexts;
    QueryModel::StyleCallback m_style;
    int m_fixedCount = 0;
    bool m_summariesPending = false;
};

}  // namespace orv::ui
