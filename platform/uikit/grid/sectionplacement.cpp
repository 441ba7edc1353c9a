/*
 * Sorts columns into fixed and scrolling ones by shown position, not logical index; fixed ones
 * keep their plain header position, the rest have the scroll offset taken off.
 */
#include "platform/uikit/grid/sectionplacement.h"

#include <QHeaderView>

namespace orv::ui::sectionplacement {

bool isFixed(const QHeaderView* header, int logical, int fixedCount)
{
    return header->visualIndex(logical) < fixedCount;
}

int left(const QHeaderView* header, int logical, int fixedCount)
{
    return isFixed(header, logical, fixedCount) ? header->sectionPosition(logical)
                                                : header->sectionViewportPosition(logical);
}

int bandWidth(const QHeaderView* header, int fixedCount)
{
    int width = 0;
    // A fixedCount above the section count stops at the last section.
    for (int visual = 0; visual < fixedCount && visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            width += header->sectionSize(logical);
    }
    return width;
}

}  // namespace orv::ui::sectionplacement
