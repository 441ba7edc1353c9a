#include "platform/report/render/pagepainter.h"

#include <algorithm>
#include <cmath>

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "platform/report/barcode/barcodeencoder.h"
#include "platform/report/render/millimetres.h"

namespace orv::report {

namespace {

int alignmentFlags(HAlign h, VAlign v)
{
    int flags = 0;
    switch (h) {
        case HAlign::Left:
            flags |= Qt::AlignLeft;
            break;
        case HAlign::Center:
            flags |= Qt::AlignHCenter;
            break;
        case HAlign::Right:
            flags |= Qt::AlignRight;
            break;
        case HAlign::Justify:
            flags |= Qt::AlignJustify;
            break;
    }
    switch (v) {
        case VAlign::Top:
            flags |= Qt::AlignTop;
            break;
        case VAlign::Center:
            flags |= Qt::AlignVCenter;
            break;
        case VAlign::Bottom:
            flags |= Qt::AlignBottom;
            break;
    }
    return flags;
}

QPen millimetrePen(double width, const QColor& color)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

// Modules of a whole number of device pixels keep every bar of a width
// equally wide, which is what makes a barcode readable from a raster. The
// symbol shrinks by at most this share for it; beyond that it keeps its size
// and only its edges fall on pixel boundaries.
constexpr double kMaxModuleShrink = 0.15;

double snapLength(double mm, double pxPerMm)
{
    if (pxPerMm <= 0)
        return mm;
    const double exact = mm * pxPerMm;
    const double whole = std::floor(exact);
    return whole >= 1 && (exact - whole) / exact <= kMaxModuleShrink ? whole / pxPerMm : mm;
}

double snapPosition(double mm, double pxPerMm) { return pxPerMm > 0 ? std::round(mm * pxPerMm) / pxPerMm : mm; }

QRectF fittedRect(const QRectF& rect, QSizeF content)
{
    QSizeF size = content.scaled(rect.size(), Qt::KeepAspectRatio);
    QRectF r(QPointF(), size);
    r.moveCenter(rect.center());
    return r;
}

}  // namespace

QFont PagePainter::textFont(const FontSpec& spec, const QPaintDevice* device)
{
    QFont font(spec.family);
    // Qt sizes a font by the device's resolution; in the text unit the size
    // must therefore be scaled back from the device to kTextDpi.
    const double dpi = device ? device->logicalDpiY() : kTextDpi;
    font.setPointSizeF(std::max(0.01, spec.pointSize * kTextDpi / dpi));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

void PagePainter::paintPage(const PreparedPage& page)
{
    for (const PreparedItem& item : page.items)
        paintItem(item);
}

void PagePainter::paintItem(const PreparedItem& item)
{
    m_painter.save();
    switch (item.kind) {
        case PreparedItem::Kind::Text:
            paintText(item);
            break;
        case PreparedItem::Kind::Line:
            paintLine(item);
            break;
        case PreparedItem::Kind::Rectangle:
            paintRectangle(item);
            break;
        case PreparedItem::Kind::Picture:
            paintPicture(item);
            break;
        case PreparedItem::Kind::Barcode:
            paintBarcode(item);
            break;
        case PreparedItem::Kind::CheckBox:
            paintCheckBox(item);
            break;
    }
    m_painter.restore();
}

void PagePainter::paintBackground(const PreparedItem& item)
{
    if (item.fill.isValid() && item.fill.alpha() > 0)
        m_painter.fillRect(item.rect, item.fill);
}

void PagePainter::paintFrame(const PreparedItem& item)
{
    const FrameSpec& f = item.frame;
    if (!f.any() || f.width <= 0)
        return;
    QPen pen = millimetrePen(f.width, f.color);
    pen.setCapStyle(Qt::SquareCap);
    m_painter.setPen(pen);
    m_painter.setBrush(Qt::NoBrush);
    const QRectF& r = item.rect;
    if (f.left)
        m_painter.drawLine(r.topLeft(), r.bottomLeft());
    if (f.top)
        m_painter.drawLine(r.topLeft(), r.topRight());
    if (f.right)
        m_painter.drawLine(r.topRight(), r.bottomRight());
    if (f.bottom)
        m_painter.drawLine(r.bottomLeft(), r.bottomRight());
}

void PagePainter::drawTextIn(const QRectF& rect, int flags, const QString& text, const FontSpec& font)
{
    m_painter.save();
    m_painter.translate(rect.topLeft());
    const double unit = kMmPerInch / kTextDpi;
    m_painter.scale(unit, unit);
    m_painter.setFont(textFont(font, m_painter.device()));
    m_painter.setPen(font.color);
    m_painter.drawText(QRectF(0, 0, rect.width() / unit, rect.height() / unit), flags, text);
    m_painter.restore();
}

void PagePainter::paintText(const PreparedItem& item)
{
    paintBackground(item);
    if (!item.text.isEmpty()) {
        // drawText clips to the inner rectangle itself, and only when the text
        // does not fit: a clip of our own on every text wrote a clipping path
        // into the PDF for each one and cost more than the text.
        const QRectF inner = item.rect.adjusted(kTextPaddingX, kTextPaddingY, -kTextPaddingX, -kTextPaddingY);
        const int flags = alignmentFlags(item.hAlign, item.vAlign) | (item.wordWrap ? Qt::TextWordWrap : 0);
        drawTextIn(inner, flags, item.text, item.font);
    }
    paintFrame(item);
}

void PagePainter::paintLine(const PreparedItem& item)
{
    if (item.lineWidth <= 0)
        return;
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setPen(millimetrePen(item.lineWidth, item.lineColor));
    m_painter.drawLine(item.rect.topLeft(), item.rect.bottomRight());
}

void PagePainter::paintRectangle(const PreparedItem& item)
{
    m_painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
    if (item.lineWidth > 0)
        m_painter.setPen(millimetrePen(item.lineWidth, item.lineColor));
    else
        m_painter.setPen(Qt::NoPen);
    m_painter.drawRect(item.rect);
}

void PagePainter::paintPicture(const PreparedItem& item)
{
    paintBackground(item);
    if (!item.picture.isNull()) {
        const QRectF target = item.keepAspect ? fittedRect(item.rect, item.picture.size()) : item.rect;
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The item's own QImage, not a scaled copy: the PDF writer stores an
        // image once per cacheKey, so a picture on every label costs once.
        m_painter.drawImage(target, item.picture);
    }
    paintFrame(item);
}

void PagePainter::paintCheckBox(const PreparedItem& item)
{
    paintBackground(item);
    const double side = std::min(item.rect.width(), item.rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(item.rect.center());
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(millimetrePen(std::max(0.1, item.lineWidth), item.lineColor));
    m_painter.drawRect(box);
    if (item.checked) {
        QPen tick = millimetrePen(side * 0.12, item.lineColor);
        tick.setCapStyle(Qt::RoundCap);
        tick.setJoinStyle(Qt::RoundJoin);
        m_painter.setPen(tick);
        const QPointF points[] = {
            box.topLeft() + QPointF(side * 0.2, side * 0.52),
            box.topLeft() + QPointF(side * 0.42, side * 0.75),
            box.topLeft() + QPointF(side * 0.8, side * 0.25),
        };
        m_painter.drawPolyline(points, 3);
    }
    paintFrame(item);
}

QPointF PagePainter::deviceScale() const
{
    const QTransform t = m_painter.deviceTransform();
    if (t.m12() != 0 || t.m21() != 0 || t.m11() <= 0 || t.m22() <= 0)
        return {};
    return {t.m11(), t.m22()};
}

void PagePainter::paintBarcode(const PreparedItem& item)
{
    paintBackground(item);
    if (item.text.isEmpty()) {
        paintFrame(item);
        return;
    }
    const auto symbol = barcode::encodeCached(item.symbology, item.text);
    if (!symbol->ok) {
        paintBarcodeError(item.rect, item.font);
        paintFrame(item);
        return;
    }

    const QPointF scale = deviceScale();
    QRectF area = item.rect;
    QRectF textRect;
    if (!symbol->matrix && item.showBarcodeText && !symbol->humanText.isEmpty()) {
        const double textHeight = std::min(area.height() / 2, item.font.pointSize * kMmPerPoint * 1.25);
        textRect = QRectF(area.left(), area.bottom() - textHeight, area.width(), textHeight);
        area.setBottom(textRect.top());
    }

    double moduleW = area.width() / symbol->columns;
    double moduleH = area.height() / symbol->rows;
    if (symbol->matrix)
        moduleW = moduleH = std::min(moduleW, moduleH);
    moduleW = snapLength(moduleW, scale.x());
    moduleH = symbol->matrix ? snapLength(moduleH, scale.y()) : moduleH;
    if (symbol->matrix)
        moduleW = moduleH = std::min(moduleW, moduleH);

    const double width = moduleW * symbol->columns;
    const double height = moduleH * symbol->rows;
    const double x0 = snapPosition(area.left() + (area.width() - width) / 2, scale.x());
    const double y0 = snapPosition(area.top() + (area.height() - height) / 2, scale.y());

    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int row = 0; row < symbol->rows; ++row) {
        const double top = snapPosition(y0 + row * moduleH, scale.y());
        const double bottom = snapPosition(y0 + (row + 1) * moduleH, scale.y());
        for (const BarcodeSymbol::Bar& bar : symbol->bars(row)) {
            const double left = snapPosition(x0 + bar.start * moduleW, scale.x());
            const double right = snapPosition(x0 + (bar.start + bar.width) * moduleW, scale.x());
            path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
    }
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.fillPath(path, Qt::black);

    if (!textRect.isNull())
        drawTextIn(textRect, Qt::AlignHCenter | Qt::AlignTop, symbol->humanText, item.font);
    paintFrame(item);
}

void PagePainter::paintBarcodeError(const QRectF& rect, const FontSpec& font)
{
    const QColor red(220, 0, 0);
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setBrush(QColor(255, 235, 235));
    m_painter.setPen(millimetrePen(0.3, red));
    m_painter.drawRect(rect);
    m_painter.drawLine(rect.topLeft(), rect.bottomRight());
    m_painter.drawLine(rect.topRight(), rect.bottomLeft());

    FontSpec spec = font;
    spec.color = red;
    spec.bold = true;
    spec.pointSize = std::clamp(rect.height() / kMmPerPoint * 0.3, 4.0, 9.0);
    const double h = spec.pointSize * kMmPerPoint * 1.4;
    QRectF label(rect.left(), rect.center().y() - h / 2, rect.width(), h);
    m_painter.fillRect(label, Qt::white);
    drawTextIn(label, Qt::AlignCenter, kBarcodeErrorText, spec);
}

}  // namespace orv::report
