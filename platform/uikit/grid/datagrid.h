#pragma once

#include <memory>

#include <QList>
#include <QWidget>

#include "platform/uikit/grid/cellstyle.h"
#include "platform/uikit/grid/gridcolumn.h"
#include "platform/uikit/grid/gridsummary.h"
#include "platform/uikit/grid/gridview.h"
#include "platform/uikit/grid/querymodel.h"

class QHeaderView;
class QLabel;
class QListView;
class QMenu;
class QToolButton;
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
    static inline const QString kGroupHint = QStringLiteral("Gruplamak istediğiniz sütunun başlığını buraya sürükleyin");
    static inline const QString kGroupByColumn = QStringLiteral("Bu sütuna göre grupla");
    static inline const QString kRemoveGrouping = QStringLiteral("Gruplamayı kaldır");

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
    QString groupField() const;  // empty while not grouped

    // Grouping by the user: a group box above the grid takes a column header
    // dragged into it, the header's context menu groups by its column or
    // removes the grouping; each group line carries groupSummaries. The
    // grouping follows the rows through every reopening and filter.
    void setUserGrouping(QList<GridSummary> groupSummaries);
    bool hasUserGrouping() const { return m_groupBox != nullptr; }
    QWidget* groupBox() const { return m_groupBox; }
    QString groupBoxText() const;
    QMenu* headerMenu() const { return m_headerMenu; }  // as last shown
    // Fills and shows the header menu for the column under pos.
    void showHeaderMenu(QHeaderView* header, const QPoint& pos);

    // Card view: each row a card with the picture of pictureField (if any)
    // and its shown columns; off returns to the table.
    void setCardView(bool on, QStringView pictureField = {});
    bool isCardView() const { return m_cards != nullptr; }
    QListView* cardView() const { return m_cards; }

signals:
    void currentRowChanged(int queryRow);
    void rowDoubleClicked(int queryRow);
    void contextMenuRequested(const QPoint& globalPos, int queryRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchHeader(QHeaderView* header);
    void groupByUser(int column);
    void updateGroupBox();
    void applyColumns();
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
    QMenu* m_headerMenu = nullptr;
    QWidget* m_groupBox = nullptr;
    QLabel* m_groupLabel = nullptr;
    QToolButton* m_ungroup = nullptr;
    QList<GridSummary> m_userGroupSummaries;
    int m_dragSection = -1;
    QPoint m_dragStart;
    QList<GridSummary> m_summaries;
    QList<QString> m_summaryTexts;
    QueryModel::StyleCallback m_style;
    int m_fixedCount = 0;
    bool m_summariesPending = false;
};

}  // namespace orv::ui
