#pragma once

#include <functional>

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QStringView>
#include <QVariant>

#include "platform/uikit/grid/griditemdelegate.h"

namespace orv::ui {

class DataGrid;

// The white mark inside a state badge, so that a state reads without its
// colour too.
enum class BadgeMark { None, Ring, Tick, Bar };

// A round coloured badge, drawn in code (the program carries no image
// files), the same on a selected row.
QIcon stateBadge(const QColor& colour, BadgeMark mark);
// The badge of a card in use (a green tick) or put aside (a red bar), the
// same in every list that shows the state.
QIcon activeBadge(bool active);

// The image a cell shows before its text, chosen by the cell's stored value;
// a null icon shows none.
using CellIcon = std::function<QIcon(const QVariant& raw)>;

class CellIconDelegate : public GridItemDelegate {
    Q_OBJECT
public:
    CellIconDelegate(CellIcon icon, QSize size, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    CellIcon m_icon;
    QSize m_size;
};

// Draws the column of `field` with its images, in the grid's fixed band as
// well (a grouped view takes the main view's delegates).
void showCellIcons(DataGrid* grid, QStringView field, CellIcon icon, QSize size = QSize(14, 14));

}  // namespace orv::ui
