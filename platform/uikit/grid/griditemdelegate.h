#pragma once

#include <QStyledItemDelegate>

namespace orv::ui {

// Draws a tick column's box in the middle of its cell, as list windows show
// their flags; other cells are drawn as usual.
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace orv::ui
