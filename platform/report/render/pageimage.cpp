/*
 * Draws a prepared page or a single item into a QImage. The size comes from millimetres and dpi;
 * then a painter scaled to millimetres is handed to PagePainter.
 */
#include "platform/report/render/pageimage.h"

#include <cmath>

#include <QPainter>

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pagepainter.h"

namespace orv::report {

QImage renderPageImage(const PreparedPage& page, double dpi, QImage::Format format)
{
    QImage image(pagePixels(page.paperSize, dpi), format);
    // An inch is 0.0254 m, so 300 dpi gives 11811. It is set before painting because PagePainter
    // sizes fonts by the device's resolution.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    scaleToMillimetres(painter, dpi, dpi);
    PagePainter(painter).paintPage(page);
    return image;
}

QImage renderItemImage(const PreparedItem& item, double dpi)
{
    // An item without height or width, such as a straight line, still gets one pixel each way.
    QImage image(pagePixels(item.rect.size(), dpi).expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    scaleToMillimetres(painter, dpi, dpi);
    // Item rects are in page coordinates; the shift brings the item's corner to the image's
    // origin.
    painter.translate(-item.rect.topLeft());
    PagePainter(painter).paintItem(item);
    return image;
}

}  // namespace orv::report
