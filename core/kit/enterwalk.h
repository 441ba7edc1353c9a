#pragma once

namespace orv::ui {
class ChildRowGrid;
}

// Enter in the grid commits the cell and moves to the next cell of the row,
// then to the first cell of the next row, past the last row to the new-row
// line where rows may be added; the focus stays in the grid. Tab and
// Ctrl+Tab leave the grid for the next control, Shift+Tab and Ctrl+Shift+Tab
// for the previous one. Every edit dialog does this for its grids; other
// windows with a grid call it.
void enterMovesThroughCells(orv::ui::ChildRowGrid* grid);
