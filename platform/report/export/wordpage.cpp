#include "platform/report/export/wordpage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <QtEndian>

#include "platform/report/export/zipwriter.h"

#include "platform/report/barcode/barcodeencoder.h"
#include "platform/report/prepare/textmeasurer.h"
#include "platform/report/render/millimetres.h"
#include "platform/report/render/pageimage.h"
#include "platform/report/render/pagepainter.h"

namespace orv::report {

namespace {

class Flattener {
public:
    Flattener(double symbolDpi, bool textOffsets) : m_dpi(symbolDpi), m_textOffsets(textOffsets) {}

    QVector<WordShape> shapes;

    void add(const PreparedItem& item)
    {
        switch (item.kind) {
            case PreparedItem::Kind::Text:
                addFill(item);
                addText(item, item.rect, item.text, item.hAlign, item.vAlign, item.wordWrap);
                addFrame(item);
                break;
            case PreparedItem::Kind::Line:
                addLine(item.rect.topLeft(), item.rect.bottomRight(), item.lineWidth, item.lineColor, false);
                break;
            case PreparedItem::Kind::Rectangle:
                addBox(item.rect, item.fill, item.lineWidth, item.lineColor);
                break;
            case PreparedItem::Kind::Picture:
                addFill(item);
                if (!item.picture.isNull())
                    addImage(item.keepAspect ? fittedRect(item.rect, item.picture.size()) : item.rect, item.picture,
                             item.picture.cacheKey());
                addFrame(item);
                break;
            case PreparedItem::Kind::Barcode:
                addFill(item);
                addBarcode(item);
                addFrame(item);
                break;
            case PreparedItem::Kind::CheckBox:
                addFill(item);
                addSymbol(item, item.rect);
                addFrame(item);
                break;
        }
    }

private:
    void addText(const PreparedItem& item, const QRectF& rect, const QString& text, HAlign h, VAlign v, bool wrap)
    {
        if (text.isEmpty())
            return;
        WordShape s;
        s.kind = WordShape::Kind::Text;
        s.rect = rect;
        s.text = text;
        s.font = item.font;
        s.hAlign = h;
        s.vAlign = v;
        s.wordWrap = wrap;
        if (v != VAlign::Top && m_textOffsets) {
            const double used = m_measurer.height(text, item.font, rect.width(), wrap);
            const double free = std::max(0.0, rect.height() - used);
            s.topOffset = v == VAlign::Center ? free / 2 : free;
        }
        shapes << s;
    }

    // The digits under a linear code are text of their own; the image holds
    // the bars only.
    void addBarcode(const PreparedItem& item)
    {
        if (item.text.isEmpty())
            return;
        const auto symbol = barcode::encodeCached(item.symbology, item.text);
        if (!symbol->ok) {
            addSymbol(item, item.rect);
            return;
        }
        const PagePainter::BarcodeLayout layout = PagePainter::barcodeLayout(item, *symbol);
        QRectF area = layout.symbol;
        if (symbol->matrix) {
            const double side = std::min(area.width(), area.height());
            area = QRectF(area.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        }
        addImage(area, moduleImage(*symbol, area), -1);
        if (!layout.text.isNull())
            addText(item, layout.text, symbol->humanText, HAlign::Center, VAlign::Top, false);
    }

    // The symbol at a whole number of pixels per module, as many as make
    // about the resolution of the export's drawings, and no more: the word
    // processor scales it to its box for every printer anyway, and a small
    // two-colour image costs little to write and to store. A linear code
    // needs one pixel row.
    QImage moduleImage(const BarcodeSymbol& symbol, const QRectF& area) const
    {
        const int perModule =
            std::max(1, int(std::floor(area.width() / kMmPerInch * m_dpi / std::max(1, symbol.columns))));
        const int rows = symbol.matrix ? symbol.rows : 1;
        QImage image(symbol.columns * perModule, rows * perModule, QImage::Format_Mono);
        image.setColorTable({qRgba(255, 255, 255, 0), qRgba(0, 0, 0, 255)});
        image.fill(0);
        const qsizetype lineBytes = image.bytesPerLine();
        for (int r = 0; r < rows; ++r) {
            uchar* first = image.scanLine(r * perModule);
            for (const BarcodeSymbol::Bar& bar : symbol.bars(r))
                for (int x = bar.start * perModule; x < (bar.start + bar.width) * perModule; ++x)
                    first[x >> 3] |= uchar(0x80 >> (x & 7));  // the first pixel in the high bit
            for (int y = 1; y < perModule; ++y)
                std::memcpy(image.scanLine(r * perModule + y), first, size_t(lineBytes));
        }
        return image;
    }

    void addSymbol(const PreparedItem& item, const QRectF& rect)
    {
        PreparedItem bare = item;
        bare.frame = FrameSpec();
        bare.fill = QColor();
        addImage(rect, renderItemImage(bare, m_dpi), -1);
    }

    void addImage(const QRectF& rect, const QImage& image, qint64 key)
    {
        WordShape s;
        s.kind = WordShape::Kind::Image;
        s.rect = rect;
        s.image = image;
        s.key = key;
        shapes << s;
    }

    void addFill(const PreparedItem& item)
    {
        if (item.fill.isValid() && item.fill.alpha() > 0)
            addBox(item.rect, item.fill, 0, Qt::black);
    }

    void addBox(const QRectF& rect, const QColor& fill, double lineWidth, const QColor& lineColor)
    {
        WordShape s;
        s.kind = WordShape::Kind::Box;
        s.rect = rect;
        s.fill = fill;
        s.lineWidth = lineWidth;
        s.lineColor = lineColor;
        shapes << s;
    }

    // A line along an edge is the band of ink the painter draws: a filled
    // box of the line's width centred on it, reaching half the width past
    // both ends where the pen has square caps (a frame's sides, so that its
    // corners close). A line shape of no width is one that LibreOffice
    // turns on its side at random: a short stroke across the frame's corner.
    void addLine(QPointF a, QPointF b, double width, const QColor& color, bool squareCaps)
    {
        if (width <= 0)
            return;
        const double half = width / 2;
        const double cap = squareCaps ? half : 0;
        if (a.x() == b.x() || a.y() == b.y()) {
            const QRectF along = QRectF(a, b).normalized();
            const QRectF band =
                a.x() == b.x() ? along.adjusted(-half, -cap, half, cap) : along.adjusted(-cap, -half, cap, half);
            addBox(band, color, 0, color);
            return;
        }
        WordShape s;
        s.kind = WordShape::Kind::Line;
        s.rect = QRectF(a, b);
        s.lineWidth = width;
        s.lineColor = color;
        shapes << s;
    }

    // Each side of a frame on its own, at the box's edge: a paragraph border
    // would follow the text's height, not the box's.
    void addFrame(const PreparedItem& item)
    {
        const FrameSpec& f = item.frame;
        if (!f.any() || f.width <= 0)
            return;
        const QRectF& r = item.rect;
        if (f.left)
            addLine(r.topLeft(), r.bottomLeft(), f.width, f.color, true);
        if (f.top)
            addLine(r.topLeft(), r.topRight(), f.width, f.color, true);
        if (f.right)
            addLine(r.topRight(), r.bottomRight(), f.width, f.color, true);
        if (f.bottom)
            addLine(r.bottomLeft(), r.bottomRight(), f.width, f.color, true);
    }

    double m_dpi;
    bool m_textOffsets;
    TextMeasurer m_measurer;
};

}  // namespace

QVector<WordShape> wordShapes(const PreparedPage& page, double symbolDpi, bool textOffsets)
{
    return wordShapes(page.items, 0, page.items.size(), symbolDpi, textOffsets);
}

QVector<WordShape> wordShapes(const QVector<PreparedItem>& items, qsizetype first, qsizetype count, double symbolDpi,
                              bool textOffsets)
{
    Flattener flattener(symbolDpi, textOffsets);
    for (qsizetype i = first; i < first + count && i < items.size(); ++i)
        flattener.add(items[i]);
    return std::move(flattener.shapes);
}

namespace {

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    QByteArray typed = QByteArray(type, 4) + data;
    QByteArray out(4, '\0');
    qToBigEndian(quint32(data.size()), out.data());
    out += typed;
    QByteArray crc(4, '\0');
    qToBigEndian(ZipWriter::crc32(typed), crc.data());
    return out + crc;
}

}  // namespace

QByteArray greyPng(const QImage& image)
{
    if (image.format() != QImage::Format_Mono || image.colorCount() != 2 || image.hasAlphaChannel()
        || qAlpha(image.color(0)) != 255 || qAlpha(image.color(1)) != 255)
        return {};
    // Grey of one bit: 0 black, 1 white.
    const bool zeroWhite = qGray(image.color(0)) >= 128;
    const bool oneWhite = qGray(image.color(1)) >= 128;
    const int rowBytes = (image.width() + 7) / 8;
    QByteArray raw;
    raw.reserve(qsizetype(rowBytes + 1) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        raw += '\0';  // no filter
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < rowBytes; ++x) {
            const uchar b = line[x];
            raw += char((zeroWhite ? uchar(~b) : uchar(0)) | (oneWhite ? b : uchar(0)));
        }
    }
    QByteArray header(13, '\0');
    qToBigEndian(quint32(image.width()), header.data());
    qToBigEndian(quint32(image.height()), header.data() + 4);
    header[8] = 1;  // bit depth; colour type 0 (grey), no interlace
    // qCompress: a zlib stream behind four bytes of length.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", qCompress(raw, 6).mid(4))
           + pngChunk("IEND", {});
}

}  // namespace orv::report
