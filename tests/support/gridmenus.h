#pragma once

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/groupedmodel.h"
#include "platform/uikit/grid/gridview.h"
#include "platform/uikit/grid/querymodel.h"

namespace orv::test {

// Chooses an entry of the header menu over a column, as a right click on
// that header does; the grouped view's header where it is given.
inline void chooseFromHeaderMenu(orv::ui::DataGrid& grid, int column, const QString& entry,
                                 QHeaderView* header = nullptr)
{
    if (!header)
        header = grid.view()->horizontalHeader();
    emit header->customContextMenuRequested({header->sectionViewportPosition(column) + 5, header->height() / 2});
    QMenu* menu = grid.headerMenu();
    QVERIFY(menu && menu->isVisible());
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == entry)
            chosen = action;
    QVERIFY(chosen && chosen->isEnabled());
    menu->close();
    chosen->trigger();
}

// "Bu sütuna göre grupla" over the column of field.
inline void groupByColumn(orv::ui::DataGrid& grid, QStringView field)
{
    const int column = grid.model()->columnOf(field);
    QVERIFY(column >= 0);
    chooseFromHeaderMenu(grid, column, orv::ui::DataGrid::kGroupByColumn);
}

// The texts of the group lines, top to bottom.
inline QStringList groupLines(const orv::ui::DataGrid& grid)
{
    QStringList lines;
    for (int g = 0; grid.groupedModel() && g < grid.groupedModel()->groupCount(); ++g)
        lines << grid.groupedModel()->index(g, 0).data().toString();
    return lines;
}

}  // namespace orv::test
