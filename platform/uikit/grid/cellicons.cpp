/*
 * Draws round state badges and places icons chosen from a cell's value into grid columns.
 * stateBadge renders a badge into an icon, and activeBadge keeps two ready-made ones.
 * showCellIcons installs a delegate per table view; whenever a cell's style option is built, that
 * delegate passes the raw value to the icon function and adds the result to the base option.
 */
#include "platform/uikit/grid/cellicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QTableView>

#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridview.h"
#include "platform/uikit/grid/querymodel.h"

namespace orv::ui {

namespace {

// The badge on a 24-unit square, scaled to each size drawn.
void paintBadge(QPainter& p, const QColor& colour, BadgeMark mark)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    // The outline's outer edge runs from 1 to 23, so it is not clipped by the 24-unit square.
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (mark) {
    case BadgeMark::None:
        break;
    case BadgeMark::Ring:
        p.drawEllipse(QRectF(7.5, 7.5, 9, 9));
        break;
    case BadgeMark::Tick: {
        QPainterPath path(QPointF(6.5, 12.5));
        path.lineTo(10.5, 16.5);
        path.lineTo(17.5, 8);
        p.drawPath(path);
        break;
    }
    case BadgeMark::Bar:
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        break;
    }
}

}  // namespace

QIcon stateBadge(const QColor& colour, BadgeMark mark)
{
    QIcon result;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        // The same coordinates serve both sizes: the mark's stroke of 3 units comes out 2 pixels
        // wide at 16 and 4 at 32.
        p.scale(size / 24.0, size / 24.0);
        paintBadge(p, colour, mark);
        p.end();
        result.addPixmap(pixmap, QIcon::Normal);
        // Without a Selected pixmap, Qt would derive one through the style, which usually tints it
        // and would alter the state colour.
        result.addPixmap(pixmap, QIcon::Selected);
    }
    return result;
}

QIcon activeBadge(bool active)
{
    // Built on the first call, because a QPixmap needs the running GUI application; later calls
    // share the two icons.
    static const QIcon inUse = stateBadge(QColor(46, 158, 62), BadgeMark::Tick);
    static const QIcon aside = stateBadge(QColor(200, 48, 48), BadgeMark::Bar);
    return active ? inUse : aside;
}

CellIconDelegate::CellIconDelegate(CellIcon icon, QSize size, QObject* parent)
    : GridItemDelegate(parent), m_icon(std::move(icon)), m_size(size)
{
}

void CellIconDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    GridItemDelegate::initStyleOption(option, index);
    const QIcon icon = m_icon(index.data(QueryModel::RawRole));
    // A null icon leaves the cell exactly as the base delegate set it up.
    if (icon.isNull())
        return;
    option->icon = icon;
    // Without this flag the style ignores the icon and reserves no space for it.
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = m_size;
}

void showCellIcons(DataGrid* grid, QStringView field, CellIcon icon, QSize size)
{
    const int column = grid->model()->columnOf(field);
    // A field the model does not have leaves the grid unchanged.
    if (column < 0)
        return;
    QList<QTableView*> views = grid->view()->findChildren<QTableView*>();
    // findChildren returns descendants only, so the main view is added by hand. Views created
    // after this call do not get the icons.
    views.prepend(grid->view());
    for (QTableView* view : views)
        view->setItemDelegateForColumn(column, new CellIconDelegate(icon, size, view));
}

}  // namespace orv::ui
