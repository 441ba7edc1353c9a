/*
 * Drives a ReportDesigner window the way a user would, with mouse, keys, drops, actions and
 * property editors, and checks the model, undo stack, saved XML and prepared pages that come out.
 * Tests start from a design built in code, from its XML or from the designer's empty page, then
 * read the result back through design() or through the save handler of Fixture. Objects are
 * addressed by DesignRef as page, band and object index, with -1 for the band itself, so the order
 * in which the builders append bands and objects is part of the expectations. Positions and sizes
 * are in millimetres and are turned into viewport pixels just before a mouse event is sent.
 */
#include <memory>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QUndoStack>
#include <QtTest>

#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/designer/banditem.h"
#include "platform/report/designer/datatree.h"
#include "platform/report/designer/designdocument.h"
#include "platform/report/designer/designscene.h"
#include "platform/report/designer/designview.h"
#include "platform/report/designer/objectitem.h"
#include "platform/report/designer/propertypanel.h"
#include "platform/report/designer/reportdesigner.h"
#include "platform/report/io/designreader.h"
#include "platform/report/io/designwriter.h"
#include "platform/report/model/itemregistry.h"
#include "platform/report/prepare/reportpreparer.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/uikit/messages.h"
#include "tests/support/modaldriver.h"

using namespace orv::report;

namespace {

// Returns the encoded file bytes, not pixels, because that is the form ReportObject::picture is
// given. At the default 64 x 64 size the ellipse fills a 52 x 52 box inset by 6 pixels and the
// line runs from x 10 to 54 at y 32.
QByteArray png(QColor colour, QSize size = {64, 64})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(colour, 5));
    p.drawEllipse(QRect(QPoint(6, 6), size - QSize(12, 12)));
    p.drawLine(10, size.height() / 2, size.width() - 10, size.height() / 2);
    // The painter has to finish before the image is encoded, as the drawing is complete only once
    // it has ended.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Takes the item's defaults from the registry and overrides just the name and rectangle, so
// properties a test leaves alone hold whatever the registry gives for that tag.
ReportObject objectOf(const QString& tag, const QString& name, QRectF rect)
{
    ReportObject o = builtinItems().create(tag);
    o.name = name;
    o.rect = rect;
    return o;
}

// Every band kind and every object kind, with values off their defaults.
ReportDesign richDesign()
{
    ReportDesign design;
    design.name = QStringLiteral("Zengin Tasarım");
    // Letters outside ASCII make the round trip through XML sensitive to the encoding.
    design.description = {QStringLiteral("Kumaş Tanımı"), QStringLiteral("ŞĞİıÜÖÇşğüöç")};
    DesignPage page;
    page.name = QStringLiteral("Sayfa1");
    page.setup.paperSize = QSizeF(100.6, 76.6);
    page.setup.landscape = true;
    page.setup.margins = QMarginsF(4.5, 6, 3, 2.5);
    page.setup.columns = PageColumns{2, 45.0, 2.0};
    const BandKind kinds[] = {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader,
                              BandKind::GroupHeader, BandKind::MasterData, BandKind::DetailData,
                              BandKind::GroupFooter, BandKind::Summary,    BandKind::PageFooter};
    for (BandKind kind : kinds)
        page.bands << Band::make(kind, bandKindTag(kind) + QStringLiteral("1"), 8.0);
    // A reference into page.bands, as is master below. Appending another band after this point
    // could reallocate the list and leave both dangling, so the loop above adds all nine first.
    // The index follows the kinds array: 3 is the group header, 4 the master data band, 5 the
    // detail band and 6 the group footer.
    Band& group = page.bands[3];
    group.condition = QStringLiteral("[m1.\"Grup\"]");
    group.startNewPage = true;
    Band& master = page.bands[4];
    master.dataSet = QStringLiteral("m1");
    master.height = 40.0;
    master.stretch = true;
    master.visibleExpr = QStringLiteral("Trim([m1.\"Kod\"]) <> ''");
    master.columns = BandColumns{2, 20.0, 1.0};
    master.hideIfDetailEmpty = true;
    // An attribute with no field of its own in the model. The text object and the report get one
    // as well, so unchangedSaveGivesSameXml also proves that such attributes survive loading and
    // saving.
    master.extra << ExtraAttribute{QStringLiteral("futureBand"), QStringLiteral("7")};
    page.bands[5].dataSet = QStringLiteral("m1_d1");
    // Bands are linked by name, and the name is copied here. Renaming the master or the group
    // header further down would leave the detail band or the group footer pointing at the old
    // name.
    page.bands[5].master = master.name;
    page.bands[5].printIfEmpty = true;
    page.bands[6].groupHeader = group.name;

    // Objects of the master band are appended in the order the tests index them: 0 Kod, 1 Resim, 2
    // Foto, 3 Barkod, 4 Kod39, 5 QR, 6 Cizgi, 7 Kutu, 8 Onay. Inserting one in the middle shifts
    // the DesignRefs used across the tests.
    ReportObject text = objectOf(QStringLiteral("text"), QStringLiteral("Kod"), QRectF(1, 1, 30, 6));
    text.text = QStringLiteral("Kod: [m1.\"Kod\"] [PAGE#]/[TOTALPAGES#]");
    text.font = FontSpec{QStringLiteral("Arial"), 12.5, true, true, true, QColor(20, 40, 60)};
    text.hAlign = HAlign::Center;
    text.vAlign = VAlign::Bottom;
    text.wordWrap = true;
    text.frame = FrameSpec{true, false, true, true, 0.4, Qt::red};
    text.fill = QColor(250, 250, 200);
    text.displayFormat = QStringLiteral("#,##0.00");
    text.stretch = true;
    text.visibleExpr = QStringLiteral("not ([m1.\"Kod\"] = '')");
    text.extra << ExtraAttribute{QStringLiteral("futureText"), QStringLiteral("x")};
    master.objects << text;
    ReportObject picture = objectOf(QStringLiteral("picture"), QStringLiteral("Resim"), QRectF(32, 1, 8, 8));
    picture.picture = png(Qt::blue);
    picture.keepAspect = false;
    master.objects << picture;
    ReportObject fieldPicture = objectOf(QStringLiteral("picture"), QStringLiteral("Foto"), QRectF(32, 10, 8, 8));
    fieldPicture.dataField = QStringLiteral("[m1.\"Foto\"]");
    master.objects << fieldPicture;
    ReportObject code = objectOf(QStringLiteral("barcode"), QStringLiteral("Barkod"), QRectF(1, 10, 30, 10));
    code.text = QStringLiteral("[m1.\"Barkod\"]");
    code.symbology = Symbology::Code128C;
    code.showText = false;
    master.objects << code;
    ReportObject code39 = objectOf(QStringLiteral("barcode"), QStringLiteral("Kod39"), QRectF(1, 21, 30, 8));
    code39.text = QStringLiteral("ABC-39");
    code39.symbology = Symbology::Code39;
    master.objects << code39;
    ReportObject qr = objectOf(QStringLiteral("qrcode"), QStringLiteral("QR"), QRectF(32, 20, 10, 10));
    qr.text = QStringLiteral("[m1.\"Kod\"]");
    master.objects << qr;
    // Zero height makes this a horizontal line; its thickness comes from lineWidth, not from the
    // rectangle.
    ReportObject line = objectOf(QStringLiteral("line"), QStringLiteral("Cizgi"), QRectF(0, 31, 44, 0));
    line.lineWidth = 0.5;
    line.lineColor = Qt::darkGreen;
    master.objects << line;
    ReportObject box = objectOf(QStringLiteral("rectangle"), QStringLiteral("Kutu"), QRectF(0, 0, 44, 39));
    // The alpha of 40 is 0x28, which the property panel test expects to read back as the leading
    // pair of #280000ff.
    box.fill = QColor(0, 0, 255, 40);
    master.objects << box;
    ReportObject check = objectOf(QStringLiteral("checkbox"), QStringLiteral("Onay"), QRectF(1, 33, 4, 4));
    check.dataField = QStringLiteral("[m1.\"Aktif\"]");
    master.objects << check;
    // The position 0.4, 0.3 is deliberately off the 1 mm grid, so a snap that should not have
    // happened shows up in the click test.
    page.bands[0].objects << ReportObject::makeText(QStringLiteral("Baslik"), QRectF(0.4, 0.3, 60, 7),
                                                    QStringLiteral("Kumaş Tanımı"));
    design.pages << page;
    design.extra << ExtraAttribute{QStringLiteral("futureReport"), QStringLiteral("1")};
    return design;
}

// The label sheet of the knitted labels: two columns of 93.1 mm labels on A4.
ReportDesign labelDesign()
{
    ReportDesign design;
    design.name = QStringLiteral("Etiket Tasarımı 1");
    DesignPage page;
    page.setup.margins = QMarginsF(4.5, 10, 4.5, 10);
    page.setup.columns = PageColumns{2, 0.0, 2.0};
    Band title = Band::make(BandKind::PageHeader, QStringLiteral("Baslik"), 8.0);
    title.objects << ReportObject::makeText(QStringLiteral("Firma"), QRectF(0, 1, 120, 6),
                                            QStringLiteral("[rbLabel.\"TITLE\"]"));
    title.objects.last().font.pointSize = 12;
    title.objects.last().font.bold = true;
    page.bands << title;
    // Object indices in this band: 0 the frame, 1 to 4 the texts, 5 the barcode, 6 the QR code, 7
    // to 12 the care pictures and 13 the photo. The lasso, screenshot and property row tests rely
    // on them.
    Band label = Band::make(BandKind::MasterData, QStringLiteral("Etiket"), 93.1, QStringLiteral("m1"));
    label.objects << objectOf(QStringLiteral("rectangle"), QStringLiteral("Cerceve"), QRectF(0, 0, 98, 91));
    ReportObject quality =
        ReportObject::makeText(QStringLiteral("Kalite"), QRectF(3, 3, 60, 7), QStringLiteral("[m1.\"Kalite Kodu\"]"));
    quality.font.pointSize = 14;
    quality.font.bold = true;
    label.objects << quality;
    label.objects << ReportObject::makeText(QStringLiteral("Tanim"), QRectF(3, 12, 64, 5),
                                            QStringLiteral("Kumaş Tanımı: [m1.\"Kumaş Tanımı\"]"));
    label.objects << ReportObject::makeText(QStringLiteral("Gramaj"), QRectF(3, 18, 64, 5),
                                            QStringLiteral("Gramaj: [m1.\"Gramaj\"] g/m²   En: [m1.\"En\"] cm"));
    label.objects << ReportObject::makeText(QStringLiteral("Icerik"), QRectF(3, 24, 64, 5),
                                            QStringLiteral("[m1.\"İçerik\"]"));
    ReportObject code = objectOf(QStringLiteral("barcode"), QStringLiteral("Barkod"), QRectF(3, 40, 60, 18));
    code.text = QStringLiteral("[m1.\"Barkod\"]");
    label.objects << code;
    ReportObject qr = objectOf(QStringLiteral("qrcode"), QStringLiteral("QR"), QRectF(70, 38, 22, 22));
    qr.text = QStringLiteral("[m1.\"Web\"]");
    label.objects << qr;
    const QColor colours[] = {Qt::darkBlue, Qt::darkRed, Qt::darkGreen, Qt::black, Qt::darkMagenta, Qt::darkCyan};
    // Six pictures at a 15 mm pitch: x runs 3, 18, 33, 48, 63, 78, so the last one ends at 90 mm,
    // inside the 98 mm frame. The loop count has to match the number of colours.
    for (int i = 0; i < 6; ++i) {
        ReportObject care =
            objectOf(QStringLiteral("picture"), QStringLiteral("Bakim%1").arg(i + 1), QRectF(3 + i * 15, 70, 12, 12));
        care.picture = png(colours[i]);
        label.objects << care;
    }
    ReportObject photo = objectOf(QStringLiteral("picture"), QStringLiteral("Foto"), QRectF(70, 3, 24, 24));
    photo.dataField = QStringLiteral("[m1.\"Foto\"]");
    label.objects << photo;
    page.bands << label;
    design.pages << page;
    return design;
}

// One shown designer with a two-row data set and a save handler that records what it is given. The
// data sets are declared before the designer, so they are built first and destroyed after it. The
// handler captures this, so a Fixture must stay where it was constructed.
struct Fixture {
    Fixture()
    {
        // The field ADI is offered under this alias, which is the name the tests use in the data
        // tree and in expressions.
        master.setAliases(QStringLiteral("ADI=Ürün Adı"));
        dataSets.add(master);
        designer.setDataSets(dataSets);
        designer.setSaveHandler([this](const ReportDesign& design, const QByteArray& xml) {
            ++saves;
            saved = xml;
            savedDesign = design;
            // Reports the outcome back to the designer. Setting saveResult to false plays a failed
            // save, after which the design must still count as modified.
            return saveResult;
        });
        designer.resize(1280, 860);
        designer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&designer));
    }

    // Mouse, key and drop events go to the viewport, since a scroll area such as QGraphicsView
    // receives its input there and not on the view widget.
    QWidget* viewport() const { return designer.view()->viewport(); }
    // Takes a point in the band's own millimetres to scene coordinates and then to viewport
    // pixels. The result holds for the current zoom and scroll position, so it has to be computed
    // after those change.
    QPoint viewPoint(const BandItem* band, QPointF local) const
    {
        return designer.view()->mapFromScene(band->mapToScene(local));
    }

    MemoryDataSet master{QStringLiteral("m1"),
                         {QStringLiteral("KOD"), QStringLiteral("ADI")},
                         {{QStringLiteral("K-1"), QStringLiteral("Kırmızı Kazak")},
                          {QStringLiteral("K-2"), QStringLiteral("Şal Yaka Hırka")}}};
    DataSets dataSets;
    ReportDesigner designer;
    int saves = 0;
    bool saveResult = true;
    QByteArray saved;
    ReportDesign savedDesign;
};

// Flattens the report to its texts in page and item order. An item without text adds an empty
// string, so comparing whole lists also checks how many items were printed.
QStringList pageTexts(const PreparedReport& report)
{
    QStringList texts;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedItem& item : page.items)
            texts << item.text;
    }
    return texts;
}

}  // namespace

// Qt Test runs the private slots as tests, except init(), which runs before each test and each
// data row, and the slots ending in _data, which supply the rows for the test of the same name.
class TestReportDesigner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void unreadableXmlOpensEmptyA4Design();
    void unchangedSaveGivesSameXml();
    void eachDesignPageIsEditedOnItsOwn();
    void movedObjectKeepsPositionAfterReload();
    void editSessionBindsDroppedFieldAndPrintsIt();
    void undoRedo_data();
    void undoRedo();
    void propertyPanelEditsEverySelectedObject();
    void propertyPanelEditsBands_data();
    void propertyPanelEditsBands();
    void copyPasteAndAlign();
    void lassoInsideALabelFrame();
    void previewShowsThePreparedPages();
    void closeWithUnsavedChanges_data();
    void closeWithUnsavedChanges();
    void screenshotOfLabelDesign();
    void propertyRowsVisibleWhenOpened_data();
    void propertyRowsVisibleWhenOpened();

private:
    // Shared with the installed message sink, so a test can queue answers and look at the messages
    // shown while the designer uses the same object.
    std::shared_ptr<orv::ui::ScriptedMessages> m_messages;
};

void TestReportDesigner::init()
{
    // A fresh sink for each test and data row keeps queued answers and recorded messages from
    // leaking into the next one. closeWithUnsavedChanges counts the messages and depends on this.
    m_messages = std::make_shared<orv::ui::ScriptedMessages>(orv::ui::Answer::No);
    orv::ui::setMessageSink(m_messages);
}

// A failed openXml must still leave a design that can be edited: one A4 page with 10 mm margins
// that takes a band and an object.
void TestReportDesigner::unreadableXmlOpensEmptyA4Design()
{
    Fixture f;
    QVERIFY(!f.designer.openXml(QByteArray("not a design")));
    QCOMPARE(f.designer.design().pages.size(), 1);
    const PageSetup& setup = f.designer.design().pages[0].setup;
    QCOMPARE(setup.orientedSize(), QSizeF(210, 297));
    QCOMPARE(setup.margins, QMarginsF(10, 10, 10, 10));
    f.designer.addBand(BandKind::MasterData);
    // The new object goes into the selected band, so the band is selected before addObject.
    f.designer.scene()->select({DesignRef{0, 0, -1}});
    QVERIFY(f.designer.addObject(QStringLiteral("text")));
    QCOMPARE(f.designer.design().pages[0].bands[0].objects[0].font.family, QStringLiteral("Arial"));
}

// Opens a saved design, selects its way through it and saves again. The XML must match character
// for character, so a default written out, an attribute dropped or a value rounded on the way
// fails here.
void TestReportDesigner::unchangedSaveGivesSameXml()
{
    Fixture f;
    const QByteArray xml = saveDesign(richDesign());
    QVERIFY(f.designer.openXml(xml));
    QVERIFY(!f.designer.isModified());
    // Showing and selecting every object must not touch the model.
    for (int band = 0; band < 9; ++band)
        f.designer.scene()->select({DesignRef{0, band, -1}});
    // Only the master band is walked object by object, as it holds one of each object kind; the
    // title band's single text is left out.
    for (int o = 0; o < richDesign().pages[0].bands[4].objects.size(); ++o)
        f.designer.scene()->select({DesignRef{0, 4, o}});
    QVERIFY(!f.designer.isModified());
    QVERIFY(f.designer.save());
    QCOMPARE(f.saves, 1);
    // Compared as strings rather than bytes, so a mismatch is reported as readable text.
    QCOMPARE(QString::fromUtf8(f.saved), QString::fromUtf8(xml));
    QVERIFY(f.savedDesign == richDesign());
}

// Page 0 is the rich design and page 1 the label sheet. Switching the tab, zooming, editing and
// undoing on page 1 must leave page 0 alone and keep page 1 on the canvas.
void TestReportDesigner::eachDesignPageIsEditedOnItsOwn()
{
    Fixture f;
    ReportDesign design = richDesign();
    design.pages << labelDesign().pages[0];
    // With no name the tab text falls back to the page's position, counted from one, hence "Sayfa
    // 2" for index 1.
    design.pages[1].name.clear();
    f.designer.setDesign(design);
    auto* tabs = f.designer.findChild<QTabBar*>(QStringLiteral("pages"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QStringLiteral("Sayfa 2"));
    tabs->setCurrentIndex(1);
    QCOMPARE(f.designer.scene()->pageIndex(), 1);
    QCOMPARE(f.designer.scene()->bandItem(1)->band().name, QStringLiteral("Etiket"));
    QCOMPARE(f.designer.scene()->paperRect().width(), 210.0);
    // True size at 100 %; the zoom box drives the canvas.
    const double trueSize = f.designer.view()->pixelsPerMillimetre();
    // One inch is 25.4 mm, so at 96 dpi a millimetre takes about 3.78 pixels.
    QCOMPARE(trueSize, f.designer.view()->logicalDpiX() / 25.4);
    auto* zoom = f.designer.findChild<QComboBox*>(QStringLiteral("zoom"));
    zoom->setEditText(QStringLiteral("%200"));
    // Editing the text alone is not a commit; Return in the line edit is what applies the typed
    // zoom.
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Return);
    QCOMPARE(f.designer.view()->pixelsPerMillimetre(), 2 * trueSize);
    f.designer.scene()->select({DesignRef{1, 1, 1}});
    // Shift with an arrow key resizes instead of moving: the width of Kalite grows from 60 to 61
    // mm and its position stays at 3, 3.
    QTest::keyClick(f.viewport(), Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(f.designer.design().pages[1].bands[1].objects[1].rect, QRectF(3, 3, 61, 7));
    QVERIFY(f.designer.design().pages[0] == richDesign().pages[0]);
    f.designer.action(QStringLiteral("undo"))->trigger();
    // The undo restores the model without jumping back to the first page.
    QCOMPARE(f.designer.scene()->pageIndex(), 1);
    QVERIFY(f.designer.design() == design);
}

// Follows one rectangle through a click, a drag, key steps, a save and a reload, and checks at the
// end that nothing else in the design has changed.
void TestReportDesigner::movedObjectKeepsPositionAfterReload()
{
    Fixture f;
    f.designer.openXml(saveDesign(richDesign()));
    // A click without a move leaves an object off the grid where it is.
    const QPoint title = f.viewPoint(f.designer.scene()->bandItem(0), QPointF(10, 3));
    // The point 10, 3 lies inside the title text. The click selects it but must not snap it to the
    // grid or push an undo step.
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, title);
    QCOMPARE(f.designer.scene()->selectedRefs(), (DesignRefs{DesignRef{0, 0, 0}}));
    QCOMPARE(f.designer.document().undoStack().count(), 0);
    QCOMPARE(f.designer.scene()->objectItem(DesignRef{0, 0, 0})->currentRect(), QRectF(0.4, 0.3, 60, 7));

    const DesignRef box{0, 4, 7};  // the frame rectangle, topmost of its band
    BandItem* band = f.designer.scene()->bandItem(4);
    const double ppm = f.designer.view()->pixelsPerMillimetre();
    // This point is inside the 44 x 39 mm rectangle, below the line at 31 mm and to the right of
    // the checkbox, which ends at 5 mm, so the press lands on object 7.
    const QPoint from = f.viewPoint(band, QPointF(20, 36));
    // The distance is deliberately not a whole number of millimetres. At 96 dpi it becomes 27 and
    // 11 pixels, about 7.1 and 2.9 mm, which the grid turns into 7 and 3.
    const QPoint to = from + QPoint(qRound(7.2 * ppm), qRound(2.8 * ppm));
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    // A stop on the way, so the end position has to come from the whole distance and not from the
    // last step alone.
    QTest::mouseMove(f.viewport(), from + QPoint(5, 5));
    QTest::mouseMove(f.viewport(), to);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(f.designer.scene()->selectedRefs(), DesignRefs{box});
    QCOMPARE(f.designer.document().undoStack().count(), 1);
    // On the 1 mm grid.
    QCOMPARE(f.designer.design().pages[0].bands[4].objects[7].rect, QRectF(7, 3, 44, 39));

    // Arrow keys move by the grid, Ctrl by a tenth; following steps merge.
    QTest::keyClick(f.viewport(), Qt::Key_Right);
    QTest::keyClick(f.viewport(), Qt::Key_Down, Qt::ControlModifier);
    // The drag is one step and the two key presses together are the second, although they moved in
    // different directions and by different amounts.
    QCOMPARE(f.designer.document().undoStack().count(), 2);
    // From 7, 3 the Right key adds 1 mm to x and Ctrl+Down adds 0.1 mm to y.
    const QRectF moved(8, 3.1, 44, 39);
    QCOMPARE(f.designer.design().pages[0].bands[4].objects[7].rect, moved);

    QVERIFY(f.designer.save());
    const DesignLoadResult reloaded = loadDesign(f.saved);
    QVERIFY(reloaded.ok);
    QCOMPARE(reloaded.design.pages[0].bands[4].objects[7].rect, moved);
    QVERIFY(!f.designer.isModified());
    // Everything else is as it was.
    ReportDesign expected = richDesign();
    // Putting the moved rectangle into a fresh design gives the full expected model, so the
    // comparison below covers the whole design and not just this object.
    expected.pages[0].bands[4].objects[7].rect = moved;
    QVERIFY(reloaded.design == expected);
}

// Builds a report from nothing: add a band, bind it to a data set, drop a field on it, save,
// reload and print. The rows are prepared from the saved XML first and then compared with the
// designer's own preview.
void TestReportDesigner::editSessionBindsDroppedFieldAndPrintsIt()
{
    Fixture f;
    f.designer.action(QStringLiteral("band_masterData"))->trigger();
    QCOMPARE(f.designer.scene()->selectedRefs(), (DesignRefs{DesignRef{0, 0, -1}}));
    auto* dataSet = qobject_cast<QComboBox*>(f.designer.properties()->editor(QStringLiteral("dataSet")));
    QVERIFY(dataSet);
    QCOMPARE(dataSet->findText(QStringLiteral("m1")), 0);
    // The name is typed and confirmed with Return, which exercises the editable part of the box
    // rather than its list.
    dataSet->lineEdit()->clear();
    QTest::keyClicks(dataSet->lineEdit(), QStringLiteral("m1"));
    QTest::keyClick(dataSet->lineEdit(), Qt::Key_Return);
    QCOMPARE(f.designer.design().pages[0].bands[0].dataSet, QStringLiteral("m1"));

    // Drop the aliased field where the drag ends, on the new band.
    QTreeWidgetItem* field = f.designer.dataTree()->fieldItem(QStringLiteral("m1"), QStringLiteral("Ürün Adı"));
    QVERIFY(field);
    // QTreeWidget::mimeData hands ownership to the caller. The drag events below only borrow the
    // object, so it has to outlive them all.
    std::unique_ptr<QMimeData> mime(f.designer.dataTree()->mimeData({field}));
    QVERIFY(mime);
    // Slightly off the grid on purpose: the drop at 5.2, 2.1 has to place the object at 5, 2.
    const QPoint at = f.viewPoint(f.designer.scene()->bandItem(0), QPointF(5.2, 2.1));
    // The three drag events are sent straight to the viewport in the order Qt delivers them, with
    // no QDrag running, so each acceptance can be checked on its own event.
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.viewport(), &drop);
    QVERIFY(drop.isAccepted());
    const QVector<ReportObject>& objects = f.designer.design().pages[0].bands[0].objects;
    QCOMPARE(objects.size(), 1);
    // The dropped field is written with its alias and not with the column name ADI, so the alias
    // must also resolve when the report is prepared below.
    QCOMPARE(objects[0].text, QStringLiteral("[m1.\"Ürün Adı\"]"));
    QCOMPARE(objects[0].rect.topLeft(), QPointF(5, 2));
    QCOMPARE(f.designer.scene()->selectedRefs(), (DesignRefs{DesignRef{0, 0, 0}}));

    // A drop outside every band is refused.
    QDropEvent outside(f.designer.view()->mapFromScene(QPointF(100, 280)), Qt::CopyAction, mime.get(), Qt::LeftButton,
                       {});
    QApplication::sendEvent(f.viewport(), &outside);
    QCOMPARE(f.designer.design().pages[0].bands[0].objects.size(), 1);

    f.designer.action(QStringLiteral("save"))->trigger();
    QCOMPARE(f.saves, 1);
    QVERIFY(!f.designer.isModified());
    const DesignLoadResult reloaded = loadDesign(f.saved);
    QVERIFY(reloaded.ok);
    CollectingSink sink;
    // Uses the reloaded design, so a binding that existed in the live model but was missing from
    // the XML would show up as a missing row.
    const PrepareResult result = prepareReport(reloaded.design, f.dataSets, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    const QStringList texts = pageTexts(sink.report());
    QVERIFY(texts.contains(QStringLiteral("Kırmızı Kazak")));
    QVERIFY(texts.contains(QStringLiteral("Şal Yaka Hırka")));

    // The designer's own preview prints the same rows.
    PreparedReport shown;
    // With a handler set, the preview action hands the prepared report over instead of opening a
    // window; previewShowsThePreparedPages covers the case without one.
    f.designer.setPreviewHandler([&](const PreparedReport& report) { shown = report; });
    f.designer.action(QStringLiteral("preview"))->trigger();
    QCOMPARE(pageTexts(shown), texts);
}

// One value per kind of edit in undoRedo. A new value needs a row in undoRedo_data and a case in
// the switch, and its edit must come to exactly one undo step.
enum class Step { Move, MoveToBand, Resize, BandHeight, AddObject, AddBand, DeleteObjects, DeleteBand };

void TestReportDesigner::undoRedo_data()
{
    QTest::addColumn<Step>("step");
    QTest::newRow("move by mouse") << Step::Move;
    QTest::newRow("move into the next band") << Step::MoveToBand;
    QTest::newRow("resize by the grip") << Step::Resize;
    QTest::newRow("band height by its edge") << Step::BandHeight;
    QTest::newRow("add object") << Step::AddObject;
    QTest::newRow("add band") << Step::AddBand;
    QTest::newRow("delete two objects") << Step::DeleteObjects;
    QTest::newRow("delete band") << Step::DeleteBand;
}

// Each row makes one edit and checks its result; the common tail then undoes and redoes it. Undo
// must restore the whole design and the unmodified state, and redo must bring back both the edit
// and the selection that followed it.
void TestReportDesigner::undoRedo()
{
    QFETCH(Step, step);
    Fixture f;
    f.designer.setDesign(richDesign());
    const ReportDesign before = f.designer.design();
    DesignScene* scene = f.designer.scene();
    // Presses, moves in two steps and releases, with all points given in the coordinates of the
    // band where the drag starts, even if it ends in another one.
    auto drag = [&](int band, QPointF from, QPointF to) {
        BandItem* item = scene->bandItem(band);
        QTest::mousePress(f.viewport(), Qt::LeftButton, {}, f.viewPoint(item, from));
        QTest::mouseMove(f.viewport(), f.viewPoint(item, (from + to) / 2));
        QTest::mouseMove(f.viewport(), f.viewPoint(item, to));
        QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, f.viewPoint(item, to));
    };
    // Returns a copy of the bands, so each call reads the model as it is at that moment.
    auto bands = [&] { return f.designer.design().pages[0].bands; };
    switch (step) {
        case Step::Move:
            drag(4, QPointF(20, 36), QPointF(25, 38));
            // The drag covers 5 and 2 mm, and the rectangle started at 0, 0.
            QCOMPARE(bands()[4].objects[7].rect, QRectF(5, 2, 44, 39));
            break;
        case Step::MoveToBand:
            // The title band is 8 mm high, so y 19 lies well below it, over the page header.
            drag(0, QPointF(10, 3), QPointF(10, 19));
            QCOMPARE(bands()[0].objects.size(), 0);
            QCOMPARE(bands()[1].objects.size(), 1);
            QCOMPARE(bands()[1].objects[0].name, QStringLiteral("Baslik"));
            // The position is now counted from the top of the new band and snapped to the grid,
            // which turns the old x of 0.4 into 0.
            QCOMPARE(bands()[1].objects[0].rect, QRectF(0, 2, 60, 7));
            QCOMPARE(scene->selectedRefs(), (DesignRefs{DesignRef{0, 1, 0}}));
            break;
        case Step::Resize:
            // The object is selected first, because the drag has to start on the grip at its lower
            // right corner and not on its body.
            scene->select({DesignRef{0, 4, 7}});
            drag(4, QPointF(44, 39), QPointF(40.2, 30.8));
            // The corner dropped at 40.2, 30.8 snaps to 40, 31, and since the top left corner
            // stays at 0, 0 this is also the new size.
            QCOMPARE(bands()[4].objects[7].rect, QRectF(0, 0, 40, 31));
            break;
        case Step::BandHeight:
            // Starts on the lower edge of the band at x 65, clear of the title text, which ends at
            // 60.4 mm. The half millimetre in the result shows that band heights are not rounded
            // to the 1 mm grid.
            drag(0, QPointF(65, 8), QPointF(65, 15.5));
            QCOMPARE(bands()[0].height, 15.5);
            break;
        case Step::AddObject:
            scene->select({DesignRef{0, 1, -1}});
            f.designer.action(QStringLiteral("object_qrcode"))->trigger();
            QCOMPARE(bands()[1].objects.size(), 1);
            QCOMPARE(bands()[1].objects[0].symbology, Symbology::QrCode);
            // Generated names are the tag and a number that is still free. The existing code is
            // called QR, so counting starts at 1; in the next case detailData1 is taken and the
            // new band becomes detailData2.
            QCOMPARE(bands()[1].objects[0].name, QStringLiteral("qrcode1"));
            break;
        case Step::AddBand:
            f.designer.action(QStringLiteral("band_detailData"))->trigger();
            QCOMPARE(bands().size(), 10);
            // Placed after the other detail band, before the group footer.
            QCOMPARE(bands()[6].kind, BandKind::DetailData);
            QCOMPARE(bands()[6].name, QStringLiteral("detailData2"));
            QCOMPARE(bands()[7].kind, BandKind::GroupFooter);
            break;
        case Step::DeleteObjects:
            // Two objects that are not neighbours, so removing the first shifts the index of the
            // second. With 1 and 5 gone, Foto moves from 2 to 1 and Cizgi from 6 to 4.
            scene->select({DesignRef{0, 4, 1}, DesignRef{0, 4, 5}});
            f.designer.action(QStringLiteral("delete"))->trigger();
            QCOMPARE(bands()[4].objects.size(), before.pages[0].bands[4].objects.size() - 2);
            QCOMPARE(bands()[4].objects[1].name, QStringLiteral("Foto"));
            QCOMPARE(bands()[4].objects[4].name, QStringLiteral("Cizgi"));
            break;
        case Step::DeleteBand:
            scene->select({DesignRef{0, 4, -1}});
            f.designer.action(QStringLiteral("delete"))->trigger();
            QCOMPARE(bands().size(), 8);
            // The bands after the deleted one move up, so the detail band takes index 4.
            QCOMPARE(bands()[4].kind, BandKind::DetailData);
            break;
    }
    const ReportDesign after = f.designer.design();
    const DesignRefs selected = scene->selectedRefs();
    // Whatever the edit, it has to be one step, also when it touches two objects or two bands; the
    // single undo below could not restore the design otherwise.
    QCOMPARE(f.designer.document().undoStack().count(), 1);
    QVERIFY(f.designer.isModified());

    f.designer.action(QStringLiteral("undo"))->trigger();
    QVERIFY(f.designer.design() == before);
    QVERIFY(!f.designer.isModified());
    // The undo stack is back at its start, so loading the design with setDesign must not have left
    // a step of its own.
    QVERIFY(!f.designer.action(QStringLiteral("undo"))->isEnabled());
    f.designer.action(QStringLiteral("redo"))->trigger();
    QVERIFY(f.designer.design() == after);
    QCOMPARE(scene->selectedRefs(), selected);
    // The canvas shows the model again, not what the mouse left behind.
    if (step == Step::Move || step == Step::Resize)
        QCOMPARE(scene->objectItem(DesignRef{0, 4, 7})->currentRect(), after.pages[0].bands[4].objects[7].rect);
}
// Edits objects, then the page, through the panel's editors. Setting a value from code does not
// send the signals Qt sends for user input, so the test emits editingFinished or activated itself
// to commit each edit.
void TestReportDesigner::propertyPanelEditsEverySelectedObject()
{
    Fixture f;
    f.designer.setDesign(richDesign());
    // Objects 3 and 4 are the two barcodes. Both start at x 1 but differ in symbology, so the
    // panel is tried with a shared value and with a mixed one.
    f.designer.scene()->select({DesignRef{0, 4, 3}, DesignRef{0, 4, 4}});
    auto* x = qobject_cast<QDoubleSpinBox*>(f.designer.properties()->editor(QStringLiteral("x")));
    QVERIFY(x);
    QCOMPARE(x->value(), 1.0);
    x->setValue(12.5);
    emit x->editingFinished();
    const auto objects = [&] { return f.designer.design().pages[0].bands[4].objects; };
    QCOMPARE(objects()[3].rect.x(), 12.5);
    QCOMPARE(objects()[4].rect.x(), 12.5);
    // The text object also starts at x 1 but is not selected, so it must stay there.
    QCOMPARE(objects()[0].rect.x(), 1.0);
    // Two objects changed, yet it is one undo step.
    QCOMPARE(f.designer.document().undoStack().count(), 1);

    // The panel follows the model: after an undo it shows the old value,
    // and a choice applies at once.
    f.designer.action(QStringLiteral("undo"))->trigger();
    // The editor is looked up again rather than reusing the pointer from before the undo, which
    // does not depend on the panel keeping its widgets. The fill editor below is handled the same
    // way.
    x = qobject_cast<QDoubleSpinBox*>(f.designer.properties()->editor(QStringLiteral("x")));
    QCOMPARE(x->value(), 1.0);
    auto* symbology = qobject_cast<QComboBox*>(f.designer.properties()->editor(QStringLiteral("symbology")));
    QVERIFY(symbology);
    // The selection mixes Code 128C and Code 39; the box shows the value of the first object.
    QCOMPARE(symbology->currentText(), QStringLiteral("Code 128C"));
    symbology->setCurrentIndex(3);
    emit symbology->activated(3);
    QCOMPARE(objects()[3].symbology, Symbology::QrCode);
    QCOMPARE(objects()[4].symbology, Symbology::QrCode);

    // Colours as #rrggbb; an unreadable one changes nothing, an empty fill is none.
    f.designer.scene()->select({DesignRef{0, 4, 7}});
    auto* fill = qobject_cast<QLineEdit*>(f.designer.properties()->editor(QStringLiteral("fill")));
    QVERIFY(fill);
    // The colour is not opaque, so its alpha of 40 comes first as 28, followed by 0000ff for blue.
    // An opaque colour needs just the six digits.
    QCOMPARE(fill->text(), QStringLiteral("#280000ff"));
    fill->setText(QStringLiteral("kırmızı"));
    emit fill->editingFinished();
    QCOMPARE(objects()[7].fill, QColor(0, 0, 255, 40));
    fill = qobject_cast<QLineEdit*>(f.designer.properties()->editor(QStringLiteral("fill")));
    fill->clear();
    emit fill->editingFinished();
    // An invalid QColor is how the model says that there is no fill.
    QVERIFY(!objects()[7].fill.isValid());
    auto* ink = qobject_cast<QLineEdit*>(f.designer.properties()->editor(QStringLiteral("lineColor")));
    ink->setText(QStringLiteral("#008000"));
    emit ink->editingFinished();
    QCOMPARE(objects()[7].lineColor, QColor(0, 128, 0));

    // Nothing selected: the page; its columns are edited here.
    f.designer.scene()->select({});
    auto* columns = qobject_cast<QSpinBox*>(f.designer.properties()->editor(QStringLiteral("columns")));
    QVERIFY(columns);
    QCOMPARE(columns->value(), 2);
    columns->setValue(3);
    emit columns->editingFinished();
    QCOMPARE(f.designer.design().pages[0].setup.columns.count, 3);

    // "Sayfa Yapısı" through its question seam.
    f.designer.setPageSetupQuestion([](const PageSetup& setup, QWidget*) {
        // Starts from the setup it is given and changes only paper size and orientation, so the
        // column count of 3 set just before has to come through the dialog unchanged.
        PageSetup changed = setup;
        changed.paperSize = QSizeF(210, 297);
        changed.landscape = false;
        return std::optional<PageSetup>(changed);
    });
    f.designer.action(QStringLiteral("pageSetup"))->trigger();
    QCOMPARE(f.designer.design().pages[0].setup.orientedSize(), QSizeF(210, 297));
    QCOMPARE(f.designer.design().pages[0].setup.columns.count, 3);
    // The canvas must follow the model: the paper is redrawn at the new width without reloading
    // the design.
    QCOMPARE(f.designer.scene()->paperRect().width(), 210.0);
}

// A row names a band of richDesign by index, a property and the new value as text. The value has
// to differ from the one in richDesign, or there would be no undo step to count.
void TestReportDesigner::propertyPanelEditsBands_data()
{
    QTest::addColumn<int>("band");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::newRow("group expression") << 3 << "condition"
                                      << "[m1.\"Renk\"]";
    QTest::newRow("detail data set") << 5 << "dataSet"
                                     << "m1_d2";
    // No band of the design carries this name, nor the groupHeader2 of the next row, so the panel
    // has to accept text that matches none of the existing bands.
    QTest::newRow("detail master") << 5 << "master"
                                   << "masterData9";
    QTest::newRow("group footer closes") << 6 << "groupHeader"
                                         << "groupHeader2";
    QTest::newRow("band visibility") << 4 << "visibleExpr"
                                     << "[m1.\"Aktif\"] = 1";
    // The group header starts with this flag set, so the row switches it off; the stretch row
    // covers the other direction.
    QTest::newRow("no new page per group") << 3 << "startNewPage"
                                           << "0";
    QTest::newRow("stretching band") << 0 << "stretch"
                                     << "1";
    QTest::newRow("band height") << 8 << "height"
                                 << "12.5";
}

void TestReportDesigner::propertyPanelEditsBands()
{
    QFETCH(int, band);
    QFETCH(QString, property);
    QFETCH(QString, value);
    Fixture f;
    f.designer.setDesign(richDesign());
    f.designer.scene()->select({DesignRef{0, band, -1}});
    QWidget* editor = f.designer.properties()->editor(property);
    QVERIFY(editor);
    // Commits the value in the way the editor's type needs. Line edits, combo boxes and spin boxes
    // get their signal emitted by hand, while setChecked on a check box sends its own signal when
    // the state changes.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value);
        emit line->editingFinished();
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(value);
        emit combo->textActivated(value);
    } else if (auto* box = qobject_cast<QCheckBox*>(editor)) {
        box->setChecked(value == QLatin1String("1"));
    } else if (auto* spin = qobject_cast<QDoubleSpinBox*>(editor)) {
        spin->setValue(value.toDouble());
        emit spin->editingFinished();
    }
    const Band& edited = f.designer.design().pages[0].bands[band];
    // Brings the properties of different types to text, so one comparison serves all rows: flags
    // become 0 or 1 and a height of 12.5 becomes "12.5". A property used in a new row has to be
    // added here too.
    const QHash<QString, QString> shown{
        {QStringLiteral("condition"), edited.condition},
        {QStringLiteral("dataSet"), edited.dataSet},
        {QStringLiteral("master"), edited.master},
        {QStringLiteral("groupHeader"), edited.groupHeader},
        {QStringLiteral("visibleExpr"), edited.visibleExpr},
        {QStringLiteral("startNewPage"), QString::number(edited.startNewPage)},
        {QStringLiteral("stretch"), QString::number(edited.stretch)},
        {QStringLiteral("height"), QString::number(edited.height)},
    };
    QCOMPARE(shown.value(property), value);
    // Only that band changed, in one step.
    ReportDesign expected = f.designer.design();
    // Puts the original band back into a copy of the edited design. If the copy then equals
    // richDesign, the edit touched no other band.
    expected.pages[0].bands[band] = richDesign().pages[0].bands[band];
    QVERIFY(expected == richDesign());
    QCOMPARE(f.designer.document().undoStack().count(), 1);
}

// Checks copy, paste, cut and alignment by object index. Pasted objects are appended, so with nine
// objects in the band the copies land at 9 and 10.
void TestReportDesigner::copyPasteAndAlign()
{
    Fixture f;
    f.designer.setDesign(richDesign());
    const auto band = [&] { return f.designer.design().pages[0].bands[4]; };
    const int count = int(band().objects.size());
    f.designer.scene()->select({DesignRef{0, 4, 0}, DesignRef{0, 4, 3}});
    f.designer.action(QStringLiteral("copy"))->trigger();
    f.designer.action(QStringLiteral("paste"))->trigger();
    QCOMPARE(band().objects.size(), count + 2);
    const ReportObject copy = band().objects[count];
    QCOMPARE(copy.text, band().objects[0].text);
    QCOMPARE(copy.font, band().objects[0].font);
    // A pasted copy is shifted by 2 mm to the right and down, so it does not hide the object it
    // came from.
    QCOMPARE(copy.rect, band().objects[0].rect.translated(2, 2));
    // Copies get names of their own.
    QCOMPARE(copy.name, QStringLiteral("text1"));
    QCOMPARE(band().objects[count + 1].name, QStringLiteral("barcode1"));
    // The copies become the selection, which is what lets the cut below remove them and not the
    // originals.
    QCOMPARE(f.designer.scene()->selectedRefs(), (DesignRefs{DesignRef{0, 4, count}, DesignRef{0, 4, count + 1}}));

    // Cut and paste into another band.
    f.designer.action(QStringLiteral("cut"))->trigger();
    QCOMPARE(band().objects.size(), count);
    f.designer.scene()->select({DesignRef{0, 8, -1}});
    f.designer.action(QStringLiteral("paste"))->trigger();
    // With another band selected, both objects go there and not back to the band they were cut
    // from.
    QCOMPARE(f.designer.design().pages[0].bands[8].objects.size(), 2);

    f.designer.action(QStringLiteral("selectAll"))->trigger();
    QCOMPARE(f.designer.scene()->selectedRefs().size(), count + 3);  // with the title and the two pasted
    // The right edges start at 40, 42 and 5 mm for objects 1, 5 and 8. The expected 40 is neither
    // the largest nor the smallest, so the test pins alignment to the first selected object.
    f.designer.scene()->select({DesignRef{0, 4, 1}, DesignRef{0, 4, 5}, DesignRef{0, 4, 8}});
    f.designer.action(QStringLiteral("alignRight"))->trigger();
    QCOMPARE(band().objects[5].rect.right(), band().objects[1].rect.right());
    QCOMPARE(band().objects[8].rect.right(), band().objects[1].rect.right());
    // Aligning moves the checkbox to x 36 and must not stretch it.
    QCOMPARE(band().objects[8].rect.size(), QSizeF(4, 4));
}

// The frame covers nearly the whole label, so if its interior took the mouse press, a selection
// rectangle could not be started on the label at all.
void TestReportDesigner::lassoInsideALabelFrame()
{
    Fixture f;
    f.designer.setDesign(labelDesign());
    BandItem* label = f.designer.scene()->bandItem(1);
    // Inside the label's empty frame: neither the frame nor the band takes the press.
    const QPoint from = f.viewPoint(label, QPointF(2, 37));
    // The rectangle from 2, 37 to 96, 63 fully holds the barcode, at 40 to 58 mm, and the QR code,
    // at 38 to 60 mm. The texts end above it and the care pictures start below it at 70 mm.
    const QPoint to = f.viewPoint(label, QPointF(96, 63));
    QTest::mousePress(f.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(f.viewport(), (from + to) / 2);
    QTest::mouseMove(f.viewport(), to);
    QTest::mouseRelease(f.viewport(), Qt::LeftButton, {}, to);
    QCOMPARE(f.designer.scene()->selectedRefs(), (DesignRefs{DesignRef{0, 1, 5}, DesignRef{0, 1, 6}}));
    // Selecting is not an edit, so no save question may follow from it.
    QVERIFY(!f.designer.isModified());
    // The frame is still picked on its outline.
    const QPoint edge = f.viewPoint(label, QPointF(0.1, 50));
    QTest::mouseClick(f.viewport(), Qt::LeftButton, {}, edge);
    QCOMPARE(f.designer.scene()->selectedRefs(), (DesignRefs{DesignRef{0, 1, 0}}));
}

// With no preview handler set, preview() opens the real ReportPreview window. The driver is told
// what to expect beforehand and looks at the window while the call is still running.
void TestReportDesigner::previewShowsThePreparedPages()
{
    Fixture f;
    Band band = Band::make(BandKind::MasterData, QStringLiteral("Ana"), 6, QStringLiteral("m1"));
    band.objects << ReportObject::makeText(QStringLiteral("Ad"), QRectF(0, 0, 50, 5),
                                           QStringLiteral("[m1.\"Ürün Adı\"]"));
    ReportDesign design = ReportDesigner::emptyDesign();
    design.pages[0].bands << band;
    f.designer.setDesign(design);
    orv::test::ModalDriver driver;
    // Stays at -1 if the callback does not run, which cannot be mistaken for a real page count.
    int pages = -1;
    QStringList texts;
    driver.expect(QStringLiteral("orv::report::ReportPreview"), [&](QWidget* w) {
        // The cast relies on the class name given to expect(), which is what selects the window
        // passed in here.
        auto* preview = static_cast<ReportPreview*>(w);
        pages = preview->pageCount();
        texts = pageTexts(preview->report());
        // Closed from inside the callback, after the values were copied out, so that preview() can
        // return.
        preview->close();
    });
    f.designer.preview();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(pages, 1);
    QCOMPARE(texts, (QStringList{QStringLiteral("Kırmızı Kazak"), QStringLiteral("Şal Yaka Hırka")}));
}

void TestReportDesigner::closeWithUnsavedChanges_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveWorks");
    QTest::addColumn<int>("saves");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("stillModified");
    using orv::ui::Answer;
    // Cancel is queued although no question is expected. If the designer did ask, it would stay
    // open and the row would fail.
    QTest::newRow("unchanged: no question") << false << int(Answer::Cancel) << true << 0 << true << false;
    QTest::newRow("yes saves and closes") << true << int(Answer::Yes) << true << 1 << true << false;
    // The handler is called once but returns false, so the window has to stay with the changes
    // still marked as unsaved.
    QTest::newRow("yes but the save fails stays") << true << int(Answer::Yes) << false << 1 << false << true;
    // Closing without saving drops nothing from the state: the design still counts as modified
    // afterwards.
    QTest::newRow("no closes without saving") << true << int(Answer::No) << true << 0 << true << true;
    QTest::newRow("cancel stays") << true << int(Answer::Cancel) << true << 0 << false << true;
}

void TestReportDesigner::closeWithUnsavedChanges()
{
    QFETCH(bool, modified);
    QFETCH(int, answer);
    QFETCH(bool, saveWorks);
    QFETCH(int, saves);
    QFETCH(bool, closed);
    QFETCH(bool, stillModified);
    Fixture f;
    f.saveResult = saveWorks;
    f.designer.setDesign(richDesign());
    if (modified) {
        f.designer.scene()->select({DesignRef{0, 4, 0}});
        f.designer.action(QStringLiteral("delete"))->trigger();
    }
    // The answer has to be queued before close(), which asks its question and acts on the reply
    // before it returns.
    m_messages->queue(orv::ui::Answer(answer));
    f.designer.close();
    QCOMPARE(f.saves, saves);
    QCOMPARE(f.designer.isVisible(), !closed);
    // Exactly one question for a modified design and none for an unchanged one.
    QCOMPARE(m_messages->shown().size(), modified ? 1 : 0);
    if (modified) {
        QCOMPARE(m_messages->shown().first().text, kUnsavedChanges);
        QCOMPARE(m_messages->shown().first().buttons, orv::ui::Buttons::YesNoCancel);
    }
    QCOMPARE(f.designer.isModified(), stillModified);
}
// Saves a picture of the designer with the label sheet loaded and checks one pixel to be sure that
// the canvas was really painted.
void TestReportDesigner::screenshotOfLabelDesign()
{
    Fixture f;
    MemoryDataSet labels(
        QStringLiteral("m1"),
        {QStringLiteral("KALITE"), QStringLiteral("TANIM"), QStringLiteral("GRAMAJ"), QStringLiteral("EN"),
         QStringLiteral("ICERIK"), QStringLiteral("BARKOD"), QStringLiteral("WEB")});
    // One column=alias pair per line. The label design refers to the aliases, such as Kalite Kodu,
    // and not to the column names.
    labels.setAliases(
        QStringLiteral("KALITE=Kalite Kodu\nTANIM=Kumaş Tanımı\nGRAMAJ=Gramaj\nEN=En\nICERIK=İçerik\n"
                       "BARKOD=Barkod\nWEB=Web"));
    MemoryDataSet title(QStringLiteral("rbLabel"), {QStringLiteral("TITLE"), QStringLiteral("SUBTITLE")});
    f.designer.setDataSets({&labels, &title});
    f.designer.setDesign(labelDesign());
    f.designer.resize(1500, 1000);
    // Lets the resize reach the view and its layout first, so showPageTop scrolls for the final
    // size. The second call below does the same for the selection before the window is grabbed.
    QApplication::processEvents();
    f.designer.view()->showPageTop();
    f.designer.scene()->select({DesignRef{0, 1, 5}});
    QApplication::processEvents();
    const QImage shot = f.designer.grab().toImage();
    // Next to the folder of the test program, so the place does not depend on the working
    // directory.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QVERIFY(QDir().mkpath(dir));
    QVERIFY(shot.save(dir + QStringLiteral("/report_designer.png")));
    // The paper is on the canvas: white where the label frame is empty.
    BandItem* band = f.designer.scene()->bandItem(1);
    // The point 50, 65 lies between the barcode, which ends at 58 mm, and the care pictures, which
    // start at 70 mm. The grab covers the whole window, so the viewport point is mapped to the
    // designer; taking it as a pixel of the image assumes a device pixel ratio of 1.
    const QPoint inside = f.designer.view()->viewport()->mapTo(&f.designer, f.viewPoint(band, QPointF(50, 65)));
    QCOMPARE(shot.pixelColor(inside), QColor(Qt::white));
}

void TestReportDesigner::propertyRowsVisibleWhenOpened_data()
{
    QTest::addColumn<DesignRefs>("selection");
    QTest::addColumn<int>("windowHeight");  // 0: the designer's own size
    // An empty selection makes the panel show the page's own properties.
    QTest::newRow("page") << DesignRefs{} << 0;
    QTest::newRow("band") << DesignRefs{DesignRef{0, 1}} << 0;
    QTest::newRow("barcode") << DesignRefs{DesignRef{0, 1, 5}} << 0;
    QTest::newRow("barcode, short window") << DesignRefs{DesignRef{0, 1, 5}} << 480;
}

// Opened as the report manager opens it, every property row has its full
// height and, at the designer's own size, lies inside the panel unscrolled;
// a window too short for them scrolls the rows rather than squeezing them.
// The selection changes while the panel is already on screen.
void TestReportDesigner::propertyRowsVisibleWhenOpened()
{
    QFETCH(DesignRefs, selection);
    QFETCH(int, windowHeight);
    // Built without Fixture, which would resize the window to 1280 x 860; the rows with a height
    // of 0 are about the size the designer picks for itself.
    ReportDesigner designer;
    designer.setDesign(labelDesign());
    if (windowHeight > 0)
        designer.resize(designer.width(), windowHeight);
    designer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&designer));
    QApplication::processEvents();
    designer.scene()->select(selection);
    QApplication::processEvents();
    auto* scroll = designer.properties()->findChild<QScrollArea*>();
    QVERIFY(scroll && scroll->widget());
    const QList<QWidget*> rows = scroll->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Guards the loop below, which would pass without checking anything if the panel had no rows.
    QVERIFY(rows.size() > 8);
    const QRect viewport = scroll->viewport()->rect();
    for (QWidget* row : rows) {
        QVERIFY2(row->isVisible(), qPrintable(row->objectName()));
        // A row squeezed by the layout ends up lower than its size hint. This is checked at both
        // window sizes, while lying inside the viewport is asked only at the designer's own size.
        QVERIFY2(row->height() >= row->sizeHint().height(), qPrintable(row->objectName()));
        const QRect shown(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        if (windowHeight == 0)
            QVERIFY2(viewport.contains(shown), qPrintable(row->objectName()));
    }
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
    QVERIFY(QDir().mkpath(dir));
    // Turns the row name into part of a file name: "barcode, short window" becomes "barcode_short
    // window", so each data row writes its own picture.
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("_"));
    QVERIFY(designer.grab().save(dir + QStringLiteral("/report_designer_properties_%1.png").arg(tag)));
}

// Creates the application object and runs the slots. The moc file is included after it because the
// class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
