#pragma once

#include <QMarginsF>
#include <QSizeF>

namespace orv::report {

// Page columns: data bands fill a column from top to bottom, then the next
// column to its right, then the next page.
struct PageColumns {
    int count = 1;
    double width = 0.0;  // 0 = the printable width divided evenly
    double gap = 0.0;
    bool operator==(const PageColumns&) const = default;
};

struct PageSetup {
    QSizeF paperSize{210.0, 297.0};             // portrait width x height, millimetres
    bool landscape = false;                     // swaps width and height
    QMarginsF margins{10.0, 10.0, 10.0, 10.0};  // left, top, right, bottom
    PageColumns columns;

    QSizeF orientedSize() const { return landscape ? paperSize.transposed() : paperSize; }
    bool operator==(const PageSetup&) const = default;
};

}  // namespace orv::report
