#pragma once

#include <QVector>

namespace orv::report {

// Where an element sits in a design: page, band and object indexes
// (object -1 = the band itself, band -1 = the page).
struct DesignRef {
    int page = 0;
    int band = -1;
    int object = -1;

    bool isBand() const { return band >= 0 && object < 0; }
    bool isObject() const { return band >= 0 && object >= 0; }
    bool operator==(const DesignRef&) const = default;
    auto operator<=>(const DesignRef&) const = default;
};

using DesignRefs = QVector<DesignRef>;

}  // namespace orv::report
