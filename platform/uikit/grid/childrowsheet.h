#pragma once

#include <QAbstractTableModel>
#include <QList>

namespace orv::ui {

class ChildRowGrid;

// A child-row grid as its user sees it, for an export: the rows a filter
// leaves, without the new-row line, in row order; the columns shown, in the
// order shown; each cell's text as the grid draws it (a lookup's text, not
// its key; a number in its column's picture) and its value typed as the
// list exports type theirs. Read once, right after it is made: it does not
// follow later changes of the grid.
class ChildRowSheet : public QAbstractTableModel {
public:
    explicit ChildRowSheet(const ChildRowGrid& grid);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ChildRowGrid& m_grid;
    QList<int> m_rows;     // grid rows
    QList<int> m_columns;  // grid columns
};

}  // namespace orv::ui
