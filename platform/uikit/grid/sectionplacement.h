#pragma once

class QHeaderView;

// Where a column's cell sits in the view when the first fixedCount columns
// (in shown order) stay put and the others scroll beneath them.
namespace orv::ui::sectionplacement {

int left(const QHeaderView* header, int logical, int fixedCount);
int bandWidth(const QHeaderView* header, int fixedCount);
bool isFixed(const QHeaderView* header, int logical, int fixedCount);

}  // namespace orv::ui::sectionplacement
