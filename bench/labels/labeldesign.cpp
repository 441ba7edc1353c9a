/*
 * Builds the report design for one knitted label, which bench_labels.cpp passes to prepareReport
 * for both the engine and the exports phase. Two helpers turn a rectangle and a bracketed
 * expression into a text or barcode object, and knittedLabelDesign gathers these in a single
 * master band on a single page. The design holds expressions and field names, no data, so its data
 * set names "s" and "symbols" must match those given to the QueryDataSet objects there.
 */
#include "bench/labels/labeldesign.h"

#include "bench/labels/labellayout.h"

namespace orv::bench {

using namespace orv::report;

namespace {

ReportObject text(const QString& name, QRectF rect, const QString& content, double points, bool bold = false)
{
    ReportObject object = ReportObject::makeText(name, rect, content);
    object.font.pointSize = points;
    object.font.bold = bold;
    object.wordWrap = true;
    return object;
}

ReportObject barcode(const QString& name, QRectF rect, const QString& content, Symbology symbology)
{
    ReportObject object = ReportObject::makeOfKind(ReportObject::Kind::Barcode, name, rect);
    object.text = content;
    object.symbology = symbology;
    object.font.pointSize = label::kBarcodeTextPoints;
    return object;
}

}  // namespace

ReportDesign knittedLabelDesign()
{
    // The band is one label high and bound to "s", so each row of the label query yields one
    // label.
    Band band = Band::make(BandKind::MasterData, QStringLiteral("Label"), label::kHeight, QStringLiteral("s"));
    band.objects << text(QStringLiteral("Code"), label::kQualityCode, QStringLiteral("[s.\"QUALITY_CODE\"]"),
                         label::kCodePoints, true)
                 << text(QStringLiteral("Fabric"), label::kFabric, QStringLiteral("[s.\"FABRIC\"]"), label::kTextPoints)
                 << text(QStringLiteral("Composition"), label::kComposition, QStringLiteral("[s.\"COMPOSITION\"]"),
                         label::kTextPoints)
                 << text(QStringLiteral("Weight"), label::kWeight,
                         QStringLiteral("Gramaj: [s.\"WEIGHT\"] ± [s.\"WEIGHT_TOL\"] g/m²"), label::kTextPoints)
                 << text(QStringLiteral("Width"), label::kWidthText,
                         QStringLiteral("En: [s.\"WIDTH\"] ± [s.\"WIDTH_TOL\"] cm"), label::kTextPoints)
                 << barcode(QStringLiteral("Id"), label::kIdBarcode, QStringLiteral("[s.\"ID\"]"), Symbology::Code128)
                 << barcode(QStringLiteral("Url"), label::kQrCode, QStringLiteral("[s.\"URL\"]"), Symbology::QrCode);
    for (int i = 0; i < label::kSymbols; ++i) {
        ReportObject symbol = ReportObject::makeOfKind(ReportObject::Kind::Picture,
                                                       QStringLiteral("Symbol%1").arg(i + 1), label::symbolRect(i));
        // Names count from 1 but rectangles from 0: i = 0 gives Symbol1, field SYM1, at
        // symbolRect(0). The after-move hook reruns the symbols query for the current label, so
        // these fields follow the master row.
        symbol.dataField = QStringLiteral("symbols.SYM%1").arg(i + 1);
        band.objects << symbol;
    }

    DesignPage page;
    page.name = QStringLiteral("Labels");
    page.setup.paperSize = {label::kPaperWidth, label::kPaperHeight};
    page.setup.margins = {label::kMarginLeft, label::kMarginTop, label::kMarginLeft, 0.0};
    // With two columns, eight labels a sheet means four bands stacked in each column.
    page.setup.columns = {label::kColumns, label::kWidth, label::kColumnGap};
    page.bands << band;

    ReportDesign design;
    design.name = QStringLiteral("Örme etiketleri");
    design.pages << page;
    return design;
}

}  // namespace orv::bench
