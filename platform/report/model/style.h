#pragma once

#include <QColor>
#include <QString>

// Appearance values shared by the design model and the prepared pages.
// Lengths are millimetres, font sizes points.
namespace orv::report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 10.0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec&) const = default;
};

struct FrameSpec {
    bool left = false;
    bool top = false;
    bool right = false;
    bool bottom = false;
    double width = 0.2;
    QColor color = Qt::black;
    bool any() const { return left || top || right || bottom; }
    bool operator==(const FrameSpec&) const = default;
};

// Space between a text object's border and its text, on each side. Text is
// painted inside the rectangle shrunk by these, so measuring a text's height
// must use the same inner width.
inline constexpr double kTextPaddingX = 0.5;
inline constexpr double kTextPaddingY = 0.25;

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

enum class Symbology { Code128, Code128C, Code39, QrCode };

}  // namespace orv::report
