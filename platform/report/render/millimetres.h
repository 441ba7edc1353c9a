#pragma once

#include <cmath>

#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace orv::report {

inline constexpr double kMmPerInch = 25.4;
inline constexpr double kMmPerPoint = kMmPerInch / 72.0;

inline int mmToPixels(double mm, double dpi) { return static_cast<int>(std::lround(mm / kMmPerInch * dpi)); }
// Twentieths of a point, the unit of word-processor page sizes.
inline long mmToTwips(double mm) { return std::lround(mm / kMmPerInch * 1440.0); }

inline QSize pagePixels(QSizeF paperMm, double dpi)
{
    return QSize(mmToPixels(paperMm.width(), dpi), mmToPixels(paperMm.height(), dpi));
}

// A picture of the given size scaled into rect with its aspect kept, centred.
inline QRectF fittedRect(const QRectF& rect, QSizeF content)
{
    QRectF r(QPointF(), content.scaled(rect.size(), Qt::KeepAspectRatio));
    r.moveCenter(rect.center());
    return r;
}

// Makes the painter's unit one millimetre on a device of the given resolution.
inline void scaleToMillimetres(QPainter& painter, double dpiX, double dpiY)
{
    painter.scale(dpiX / kMmPerInch, dpiY / kMmPerInch);
}

}  // namespace orv::report
