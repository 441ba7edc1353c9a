/*
 * Turns a design object into the prepared item that shows it on the canvas, without running a
 * report. Properties are copied as designed; only barcode data may be replaced by a sample, and
 * embedded picture bytes are decoded through a shared cache.
 */
#include "platform/report/designer/canvaspicture.h"

#include "platform/report/prepare/picturecache.h"

namespace orv::report {

namespace {

PreparedItem::Kind preparedKind(ReportObject::Kind kind)
{
    switch (kind) {
        case ReportObject::Kind::Text:
            return PreparedItem::Kind::Text;
        case ReportObject::Kind::Picture:
            return PreparedItem::Kind::Picture;
        case ReportObject::Kind::Barcode:
            return PreparedItem::Kind::Barcode;
        case ReportObject::Kind::Line:
            return PreparedItem::Kind::Line;
        case ReportObject::Kind::Rectangle:
            return PreparedItem::Kind::Rectangle;
        case ReportObject::Kind::CheckBox:
            return PreparedItem::Kind::CheckBox;
    }
    return PreparedItem::Kind::Text;
}

// Each sample must be data its symbology accepts: an even number of digits for Code 128C, capitals
// and digits for Code 39.
QString sampleBarcodeData(Symbology symbology)
{
    switch (symbology) {
        case Symbology::Code128:
            return QStringLiteral("ORVELA-128");
        case Symbology::Code128C:
            return QStringLiteral("12345678");
        case Symbology::Code39:
            return QStringLiteral("ORVELA39");
        case Symbology::QrCode:
            return QStringLiteral("https://orvela.example/qr");
    }
    return {};
}

QImage embeddedPicture(const QByteArray& bytes)
{
    // One cache for all calls, kept until the program ends, so repeated calls can share decoded
    // pictures.
    static PictureCache cache;
    return cache.image(bytes);
}

}  // namespace

PreparedItem canvasItem(const ReportObject& object)
{
    PreparedItem item;
    item.kind = preparedKind(object.kind);
    item.objectName = object.name;
    // Only the size is taken over; placing the item is left to the caller.
    item.rect = QRectF(QPointF(0, 0), object.rect.size());
    item.text = object.text;
    item.font = object.font;
    item.hAlign = object.hAlign;
    item.vAlign = object.vAlign;
    item.wordWrap = object.wordWrap;
    item.frame = object.frame;
    item.fill = object.fill;
    item.lineWidth = object.lineWidth;
    item.lineColor = object.lineColor;
    item.keepAspect = object.keepAspect;
    item.symbology = object.symbology;
    item.showBarcodeText = object.showText;
    // Empty data would be refused by the encoder, and text with a '[' is not final data. A Code
    // 128C object with "[KOD]" therefore shows 12345678.
    if (object.kind == ReportObject::Kind::Barcode && (object.text.isEmpty() || object.text.contains(u'[')))
        item.text = sampleBarcodeData(object.symbology);
    // Without embedded bytes the item's picture keeps its default.
    if (object.kind == ReportObject::Kind::Picture && !object.picture.isEmpty())
        item.picture = embeddedPicture(object.picture);
    return item;
}

}  // namespace orv::report
