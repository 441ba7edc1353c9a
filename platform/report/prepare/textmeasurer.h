#pragma once

#include <QString>

#include "platform/report/model/style.h"

namespace orv::report {

// Height in millimetres that a text object takes in a given width, its
// padding (kTextPaddingX/Y) included. The font is
// measured at a fixed 720 dpi (a QImage paint device), not at the screen's
// resolution, so a run gives the same heights on every machine; at that
// resolution hinting shifts the result by well under a tenth of a
// millimetre. Without a QGuiApplication (no font database) an estimate
// from the point size is used: lines x 1.2 x size, characters 0.5 x size.
class TextMeasurer {
public:
    double height(const QString& text, const FontSpec& font, double widthMm, bool wordWrap) const;
    // The distance in millimetres from one line of the font to the next.
    double lineHeight(const FontSpec& font) const;
};

}  // namespace orv::report
