#pragma once

#include <QFont>
#include <QRectF>

#include "platform/report/model/preparedreport.h"

class QPainter;
class QPaintDevice;

namespace orv::report {

struct BarcodeSymbol;

inline const QString kBarcodeErrorText = QStringLiteral("Barkod hatası");

// Paints prepared pages on any painter whose unit is one millimetre (see
// scaleToMillimetres): a widget at a zoom, a printer, a PDF writer, an image.
// Text is laid out in a unit of 1/720 inch whatever the device, the unit in
// which the prepare step measures text, so a page wraps the same way on the
// screen, on paper and in a PDF as it was measured.
class PagePainter {
public:
    static constexpr double kTextDpi = 720.0;

    explicit PagePainter(QPainter& painter) : m_painter(painter) {}

    // Items only; the paper colour is the device's (or the caller's) business.
    void paintPage(const PreparedPage& page);
    void paintItem(const PreparedItem& item);

    // Where a linear code's bars and the text under them go in the item's
    // box (text empty: the whole box is the symbol's).
    struct BarcodeLayout {
        QRectF symbol;
        QRectF text;
    };
    static BarcodeLayout barcodeLayout(const PreparedItem& item, const BarcodeSymbol& symbol);

    // The font of a FontSpec for text drawn in the text unit on this device.
    static QFont textFont(const FontSpec& spec, const QPaintDevice* device);

private:
    void paintBackground(const PreparedItem& item);
    void paintFrame(const PreparedItem& item);
    void paintText(const PreparedItem& item);
    void paintLine(const PreparedItem& item);
    void paintRectangle(const PreparedItem& item);
    void paintPicture(const PreparedItem& item);
    void paintCheckBox(const PreparedItem& item);
    void paintBarcode(const PreparedItem& item);
    // The symbol's modules in the area; false when they cannot be drawn
    // readably (then the caller prints the error mark).
    bool paintModulesInDots(const BarcodeSymbol& symbol, const QRectF& area, QPointF scale);
    bool paintModulesUnsnapped(const BarcodeSymbol& symbol, const QRectF& area);
    void paintBarcodeError(const QRectF& rect, const FontSpec& font);
    void drawTextIn(const QRectF& rect, int flags, const QString& text, const FontSpec& font);
    // Device pixels per millimetre along x and y, or 0 when the painter is
    // rotated or sheared (then nothing is snapped).
    QPointF deviceScale() const;

    QPainter& m_painter;
};

}  // namespace orv::report
