#include "platform/report/render/pagepainter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include "platform/report/barcode/barcodeencoder.h"
#include "platform/report/render/millimetres.h"

namespace orv::report {

namespace {

// A single line is measured by its advance, which costs less than a layout:
// most label texts are one line.
double textWidth(QPainter& painter, int flags, const QString& text, const QRectF& box)
{
    if ((flags & Qt::TextWordWrap) == 0 && !text.contains(u'\n'))
        return QFontMetricsF(painter.font(), painter.device()).horizontalAdvance(text);
    return painter.boundingRect(box, flags, text).width();
}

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

// Screens show a barcode for the eye only; every other device (a printer,
// a PDF, an image for an export) makes something a scanner reads.
bool forScreen(const QPaintDevice* device)
{
    if (!device)
        return false;
    const int type = device->devType();
    return type == QInternal::Widget || type == QInternal::Pixmap || type == QInternal::Picture;
}

// Whole device dots per module that fit a length of so many dots.
int wholeDots(double availableDots, int modules)
{
    return modules > 0 ? static_cast<int>(std::floor(availableDots / modules + 1e-9)) : 0;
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
    const QRectF box(0, 0, rect.width() / unit, rect.height() / unit);
    // A text wider than its box is cut at its end, as it is read: aligned
    // right or centred, the cut would take its beginning (a long firm name
    // on a label lost its first words).
    if ((flags & (Qt::AlignRight | Qt::AlignHCenter)) != 0 && textWidth(m_painter, flags, text, box) > box.width())
        flags = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignLeft;
    m_painter.drawText(box, flags, text);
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

// A scanner measures every bar and space against the narrowest one, so all
// must be drawn from one module width that is a whole number of device
// dots: the largest that fits the box (the symbol may come out narrower
// than the box, never wider). Rounding each edge separately gave bars of
// 1.7 and 3.4 modules at 203 dpi, which no scanner reads. Where not even
// one dot per module fits, the error mark is printed instead of a symbol
// that looks right and cannot be read.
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

    const BarcodeLayout layout = barcodeLayout(item, *symbol);
    const QRectF area = layout.symbol;
    const QRectF textRect = layout.text;

    const QPointF scale = deviceScale();
    const bool drawn = scale.isNull() ? paintModulesUnsnapped(*symbol, area) : paintModulesInDots(*symbol, area, scale);
    if (!drawn) {
        paintBarcodeError(item.rect, item.font);
        paintFrame(item);
        return;
    }
    if (!textRect.isNull())
        drawTextIn(textRect, Qt::AlignHCenter | Qt::AlignTop, symbol->humanText, item.font);
    paintFrame(item);
}

PagePainter::BarcodeLayout PagePainter::barcodeLayout(const PreparedItem& item, const BarcodeSymbol& symbol)
{
    BarcodeLayout layout{item.rect, {}};
    if (item.showBarcodeText && !symbol.humanText.isEmpty()) {
        const double textHeight = std::min(item.rect.height() / 2, item.font.pointSize * kMmPerPoint * 1.25);
        layout.text = QRectF(item.rect.left(), item.rect.bottom() - textHeight, item.rect.width(), textHeight);
        layout.symbol.setBottom(layout.text.top());
    }
    return layout;
}

bool PagePainter::paintModulesInDots(const BarcodeSymbol& symbol, const QRectF& area, QPointF scale)
{
    const double widthDots = area.width() * scale.x();
    const double heightDots = area.height() * scale.y();
    int dotsX = wholeDots(widthDots, symbol.columns);
    int dotsY = symbol.matrix ? wholeDots(heightDots, symbol.rows) : 0;
    if (symbol.matrix) {
        // Square modules: the smaller side decides, in millimetres, so that
        // a device of unequal resolutions still gets square modules.
        const double module = std::min(dotsX / scale.x(), dotsY / scale.y());
        dotsX = static_cast<int>(std::floor(module * scale.x() + 1e-6));
        dotsY = static_cast<int>(std::floor(module * scale.y() + 1e-6));
    }
    if (dotsX < 1 || (symbol.matrix && dotsY < 1)) {
        if (forScreen(m_painter.device()))
            return paintModulesUnsnapped(symbol, area);
        return false;
    }

    // Edges in whole device dots, converted back to millimetres only for
    // the painter: no edge is rounded on its own.
    const double leftDots = std::round(area.left() * scale.x() + (widthDots - dotsX * symbol.columns) / 2);
    double topDots = std::round(area.top() * scale.y());
    double rowDots = std::round(area.bottom() * scale.y()) - topDots;
    if (symbol.matrix) {
        rowDots = dotsY;
        topDots = std::round(area.top() * scale.y() + (heightDots - dotsY * symbol.rows) / 2);
    }
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int row = 0; row < symbol.rows; ++row) {
        const double top = (topDots + row * rowDots) / scale.y();
        const double bottom = (topDots + (row + 1) * rowDots) / scale.y();
        for (const BarcodeSymbol::Bar& bar : symbol.bars(row)) {
            const double left = (leftDots + bar.start * dotsX) / scale.x();
            const double right = (leftDots + (bar.start + bar.width) * dotsX) / scale.x();
            path.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)));
        }
    }
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.fillPath(path, Qt::black);
    return true;
}

// A rotated or sheared painter has no dots to count; the symbol is drawn to
// its box as it comes (the screen at a small zoom, too).
bool PagePainter::paintModulesUnsnapped(const BarcodeSymbol& symbol, const QRectF& area)
{
    double moduleW = area.width() / symbol.columns;
    double moduleH = area.height() / symbol.rows;
    if (symbol.matrix)
        moduleW = moduleH = std::min(moduleW, moduleH);
    const double x0 = area.left() + (area.width() - moduleW * symbol.columns) / 2;
    const double y0 = area.top() + (area.height() - moduleH * symbol.rows) / 2;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int row = 0; row < symbol.rows; ++row) {
        for (const BarcodeSymbol::Bar& bar : symbol.bars(row))
            path.addRect(QRectF(x0 + bar.start * moduleW, y0 + row * moduleH, bar.width * moduleW, moduleH));
    }
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_painter.fillPath(path, Qt::black);
    return true;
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
