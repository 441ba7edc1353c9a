#pragma once

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QString>

#include "platform/report/model/extraattributes.h"
#include "platform/report/model/style.h"

namespace orv::report {

// One object of a band. Which members matter depends on the kind:
// Text: text (a template with [expressions]), font, alignment, wrap, frame,
//   fill, displayFormat, stretch.
// Picture: dataField (an expression giving the picture bytes) or picture
//   (embedded bytes), keepAspect, frame.
// Barcode: text (the data, a template), symbology, showText, font.
// Line: from rect.topLeft() to rect.bottomRight(), lineWidth, lineColor.
// Rectangle: lineWidth, lineColor, fill.
// CheckBox: dataField (an expression; 1, true, "T", "Y" tick it).
struct ReportObject {
    enum class Kind { Text, Picture, Barcode, Line, Rectangle, CheckBox };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect;  // millimetres from the band's top-left corner
    QString text;

    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    FrameSpec frame;
    QColor fill;  // invalid = transparent
    // Applied to every [expression] value of the text: a formats.h picture
    // ("#,##0.00") for numbers, a QDate/QTime pattern ("dd.MM.yyyy") for
    // dates and times; other values are shown as they are.
    QString displayFormat;

    QString dataField;
    QByteArray picture;
    bool keepAspect = true;

    Symbology symbology = Symbology::Code128;
    bool showText = true;

    QString visibleExpr;   // empty = always visible
    bool stretch = false;  // Text: grows downwards with its wrapped text

    double lineWidth = 0.2;
    QColor lineColor = Qt::black;

    ExtraAttributes extra;

    bool operator==(const ReportObject&) const = default;

    static ReportObject makeText(const QString& name, QRectF rect, const QString& text);
    static ReportObject makeOfKind(Kind kind, const QString& name, QRectF rect);
};

}  // namespace orv::report
