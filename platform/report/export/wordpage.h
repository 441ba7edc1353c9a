#pragma once

#include <QImage>
#include <QVector>

#include "platform/report/model/preparedreport.h"

// A prepared page as a word processor holds it: texts stay texts (a
// barcode's digits too, so that they can be searched and copied), frames
// and fills become lines and boxes at the item's edges, and only what has
// no text form (pictures, the bars of a code, check boxes) becomes an
// image. Shared by the DOCX and RTF exports.
namespace orv::report {

struct WordShape {
    enum class Kind { Text, Image, Line, Box };
    Kind kind = Kind::Text;
    QRectF rect;  // millimetres from the paper's top-left corner

    // Text
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    double topOffset = 0;  // millimetres from the box's top to the first line (when measured)

    // Image: a picture (key: its cacheKey, the same for every use of it) or
    // a symbol drawn for the export (key -1: the same drawing is found by
    // its bytes).
    QImage image;
    qint64 key = -1;

    // Line: from rect.topLeft() to rect.bottomRight(). Box: outline and fill.
    double lineWidth = 0;
    QColor lineColor = Qt::black;
    QColor fill;
};

// In painting order, so that later shapes lie above earlier ones. Symbols
// are drawn at about symbolDpi. textOffsets: measure where an aligned text
// starts (for formats without vertical alignment of their own).
QVector<WordShape> wordShapes(const PreparedPage& page, double symbolDpi, bool textOffsets);
// The same for items[first] to items[first + count - 1] only.
QVector<WordShape> wordShapes(const QVector<PreparedItem>& items, qsizetype first, qsizetype count, double symbolDpi,
                              bool textOffsets);

// The PNG of a two-colour picture without transparency (a code's bars on
// white) as one bit of grey a pixel; empty for any other picture.
QByteArray greyPng(const QImage& image);

// Resolution at which the exports draw barcodes: a 203 dpi label printer's
// codes need more than the page pictures' 150 dpi.
inline constexpr double kWordSymbolDpi = 300.0;

}  // namespace orv::report
