/*
 * Measures how high a text becomes in a given width, in millimetres. With a QGuiApplication the
 * font metrics of a fixed-resolution image are used; without one, estimate counts characters. Both
 * paths get the same inner width and add the same padding, and lineHeight is derived from height,
 * so it follows whichever path is active.
 */
#include "platform/report/prepare/textmeasurer.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

namespace orv::report {

namespace {

constexpr double kDpi = 720.0;
constexpr double kMmPerInch = 25.4;
constexpr double kMmPerPoint = kMmPerInch / 72.0;

const QImage& measuringDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kDpi / kMmPerInch * 1000.0);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// At 10 pt a line is 4.23 mm high and a character 1.76 mm wide, so 50 mm hold 28 characters and a
// line of 60 wraps to 3 lines, 12.7 mm. An empty line still counts as one.
double estimate(const QString& text, const FontSpec& font, double widthMm, bool wordWrap)
{
    const double lineMm = font.pointSize * 1.2 * kMmPerPoint;
    const double charMm = font.pointSize * 0.5 * kMmPerPoint;
    const int perLine = std::max(1, int(widthMm / charMm));
    double lines = 0;
    for (const QString& line : text.split(u'\n'))
        lines += wordWrap ? std::max(1.0, std::ceil(double(line.size()) / perLine)) : 1.0;
    return lines * lineMm;
}

}  // namespace

double TextMeasurer::height(const QString& text, const FontSpec& spec, double widthMm, bool wordWrap) const
{
    if (text.isEmpty())
        return 0.0;
    // The painter lays text out inside the rect less its padding; measuring
    // the same width keeps a one-line text from wrapping when painted.
    const double innerWidth = std::max(0.0, widthMm - 2 * kTextPaddingX);
    const double padding = 2 * kTextPaddingY;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return estimate(text, spec, innerWidth, wordWrap) + padding;
    QFont font(spec.family);
    font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    const QFontMetricsF metrics(font, &measuringDevice());
    const double pxPerMm = kDpi / kMmPerInch;
    // The box is far taller than a page so that only its width limits the layout.
    const QRectF box(0, 0, innerWidth * pxPerMm, 1e7);
    const int flags = wordWrap ? int(Qt::TextWordWrap) : 0;
    return metrics.boundingRect(box, flags, text).height() / pxPerMm + padding;
}

double TextMeasurer::lineHeight(const FontSpec& font) const
{
    // Subtracting the one-line height cancels the padding that both results contain.
    return height(QStringLiteral("X\nX"), font, 1000.0, false) - height(QStringLiteral("X"), font, 1000.0, false);
}

}  // namespace orv::report
