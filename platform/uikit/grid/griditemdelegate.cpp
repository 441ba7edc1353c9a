/*
 * Paints a cell that has a check state in two passes, first the item without text or box, then the
 * box alone in the centre; other cells go to the base class.
 */
#include "platform/uikit/grid/griditemdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace orv::ui {

void GridItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QVariant check = index.data(Qt::CheckStateRole);
    if (!check.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // Left set, this flag would make the style draw a second box at its usual place.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    // Starts from the untouched option; the style's rectangle lends only its size, not its
    // position.
    QStyleOptionViewItem box = option;
    box.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &box, opt.widget);
    box.rect = QStyle::alignedRect(opt.direction, Qt::AlignCenter, indicator.size(), option.rect);
    box.state = (option.state & ~QStyle::State_HasFocus)
                | (check.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, opt.widget);
}

}  // namespace orv::ui
