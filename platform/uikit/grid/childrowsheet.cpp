/*
 * Presents a child-row grid as a flat, read-only table model for exports. The constructor boils
 * the grid's visible state down to two index lists, and data() and headerData() translate a sheet
 * position through them back to the grid. The cell values are still fetched from the grid on each
 * call, so the grid has to outlive the sheet.
 */
#include "platform/uikit/grid/childrowsheet.h"

#include <QHeaderView>
#include <QTableWidget>

#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/childcelldelegate.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/xlsx/modelexport.h"

namespace orv::ui {

ChildRowSheet::ChildRowSheet(const ChildRowGrid& grid) : m_grid(grid)
{
    const QTableWidget& table = *grid.table();
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!table.isRowHidden(grid.lineOf(row)))
            m_rows << row;
    }
    // Table column 0 holds the row keys; the grid's columns follow it.
    const QHeaderView& header = *table.horizontalHeader();
    // Visual order keeps moved columns where the user put them: sections shown as 0, 3, 1 give the
    // grid columns 2, 0.
    for (int visual = 0; visual < header.count(); ++visual) {
        const int logical = header.logicalIndex(visual);
        if (logical > 0 && logical <= grid.columns().size() && !header.isSectionHidden(logical))
            m_columns << logical - 1;
    }
}

// A flat table has no children, so a valid parent gets 0 here and in columnCount().
int ChildRowSheet::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int ChildRowSheet::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

QVariant ChildRowSheet::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
        return {};
    const int row = m_rows.at(index.row());
    const int column = m_columns.at(index.column());
    const GridColumn& def = m_grid.columns().at(column);
    const QVariant value = m_grid.value(row, column);
    // A text the cell could not read stays as it was typed, as on the screen.
    const QTableWidgetItem* item = m_grid.table()->item(m_grid.lineOf(row), column + 1);
    // A cell without an item counts as read.
    const bool unread = item && item->data(ChildCellDelegate::kUnreadRole).toBool();
    switch (role) {
        case Qt::DisplayRole:
            return unread ? cellformat::plainText(value) : cellformat::displayText(value, def);
        case xlsx::CellValueRole:
            return unread ? QVariant(cellformat::plainText(value)) : cellformat::typedValue(value, def);
        case xlsx::NumberPictureRole:
            // An unread text leaves as text, so it gets no number picture even in a number column.
            return def.kind == ColumnKind::Number && !unread ? QVariant(def.format) : QVariant();
        default:
            return {};
    }
}

QVariant ChildRowSheet::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_columns.size())
        return {};
    return m_grid.columns().at(m_columns.at(section)).caption;
}

}  // namespace orv::ui
