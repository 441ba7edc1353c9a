#include <QtTest>

#include "platform/report/io/designreader.h"
#include "platform/report/io/designwriter.h"

using namespace orv::report;

namespace {

ReportDesign sampleDesign()
{
    ReportDesign design;
    design.name = QStringLiteral("RK0001");
    design.description = {QStringLiteral("Etiket"), QStringLiteral("ŞĞİıÜÖÇşğüöç")};

    DesignPage page;
    page.setup.paperSize = {100.6, 76.6};
    page.setup.landscape = true;
    page.setup.margins = {4.0, 3.5, 2.25, 0.0};
    page.setup.columns = {2, 101.0, 1.5};

    Band title;
    title.kind = BandKind::ReportTitle;
    title.name = QStringLiteral("Başlık");
    title.height = 12.0;
    ReportObject caption =
        ReportObject::makeText(QStringLiteral("Caption"), {1.0, 2.0, 80.0, 6.0},
                               QStringLiteral("  [rbLabel.\"TITLE\"]\r\nikinci satır <&> \"q\"\r  "));
    caption.font = {QStringLiteral("Arial"), 14.0, true, true, true, QColor(10, 20, 30)};
    caption.hAlign = HAlign::Center;
    caption.vAlign = VAlign::Bottom;
    caption.wordWrap = true;
    caption.frame = {true, false, true, true, 0.5, Qt::red};
    caption.fill = QColor(255, 255, 0, 128);
    caption.displayFormat = QStringLiteral("#,##0.00");
    caption.stretch = true;
    caption.visibleExpr = QStringLiteral("Trim(<m1.\"KALITE_KODU\">) <> ''");
    title.objects.push_back(caption);
    page.bands.push_back(title);

    Band master;
    master.kind = BandKind::MasterData;
    master.name = QStringLiteral("Label");
    master.height = 93.1;
    master.dataSet = QStringLiteral("m1");
    master.startNewPage = true;
    master.columns = {3, 25.4, 0.2};
    master.printIfEmpty = true;
    master.extra.push_back({QStringLiteral("futureFlag"), QStringLiteral("x")});
    ReportObject picture = ReportObject::makeOfKind(ReportObject::Kind::Picture, QStringLiteral("Pic"), {0, 0, 26, 26});
    picture.picture = QByteArray("\x89PNG\0\x01\xff", 7);
    picture.keepAspect = false;
    master.objects.push_back(picture);
    ReportObject qr = ReportObject::makeOfKind(ReportObject::Kind::Barcode, QStringLiteral("QR"), {30, 0, 20, 20});
    qr.symbology = Symbology::QrCode;
    qr.showText = false;
    qr.text = QStringLiteral("[m1_d2.\"URL\"]");
    master.objects.push_back(qr);
    ReportObject line = ReportObject::makeOfKind(ReportObject::Kind::Line, QStringLiteral("L"), {0, 90, 99, 0});
    line.lineWidth = 0.7;
    line.lineColor = Qt::blue;
    master.objects.push_back(line);
    ReportObject box = ReportObject::makeOfKind(ReportObject::Kind::CheckBox, QStringLiteral("Chk"), {60, 0, 4, 4});
    box.dataField = QStringLiteral("rpMain.\"RGenelBilgi\"");
    master.objects.push_back(box);
    page.bands.push_back(master);

    Band detail;
    detail.kind = BandKind::DetailData;
    detail.dataSet = QStringLiteral("m1_d1");
    detail.master = QStringLiteral("Label");
    detail.hideIfDetailEmpty = true;
    page.bands.push_back(detail);

    Band group;
    group.kind = BandKind::GroupHeader;
    group.condition = QStringLiteral("m1.\"DEPO\"");
    group.visibleExpr = QStringLiteral("not (1 = 2)");
    page.bands.push_back(group);

    design.pages.push_back(page);
    design.pages.push_back(DesignPage{});
    return design;
}

}  // namespace

class TstDesignXml : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEveryValue();
    void unknownAttributesSurvive();
    void namespacedAttributesAreDropped();
    void unreadableInputIsNotOk_data();
    void unreadableInputIsNotOk();
    void problemsNameTheElement();
    void everyTruncationIsRefused();
};

void TstDesignXml::roundTripKeepsEveryValue()
{
    const ReportDesign design = sampleDesign();
    const QByteArray first = saveDesign(design);
    const DesignLoadResult loaded = loadDesign(first);
    QVERIFY(loaded.ok);
    QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.value(0).message));
    QCOMPARE(loaded.design.pages.size(), 2);
    QCOMPARE(loaded.design.pages[0].bands[0].objects[0].text, design.pages[0].bands[0].objects[0].text);
    QCOMPARE(loaded.design.pages[0].bands[1].objects[0].picture, design.pages[0].bands[1].objects[0].picture);
    QVERIFY(loaded.design == design);
    QCOMPARE(saveDesign(loaded.design), first);
    QVERIFY(first.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

void TstDesignXml::unknownAttributesSurvive()
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<orvelaReport version="1" author="someone">
 <page paperWidth="60" paperHeight="30" marginLeft="4" marginTop="4" marginRight="4" marginBottom="4" tray="2">
  <masterData height="30" dataSet="rpMain" keepTogether="1">
   <text x="1" y="2" width="3" height="4" rotation="90">[rpMain."Kumaş"]</text>
  </masterData>
 </page>
</orvelaReport>
)";
    const DesignLoadResult first = loadDesign(xml);
    QVERIFY(first.ok);
    const QByteArray saved = saveDesign(first.design);
    for (const char* kept : {"author=\"someone\"", "tray=\"2\"", "keepTogether=\"1\"", "rotation=\"90\""})
        QVERIFY2(saved.contains(kept), kept);
    const DesignLoadResult second = loadDesign(saved);
    QVERIFY(second.ok);
    QVERIFY(second.design == first.design);
    QCOMPARE(second.design.pages[0].bands[0].objects[0].text, QStringLiteral("[rpMain.\"Kumaş\"]"));
    QCOMPARE(saveDesign(second.design), saved);
}

// An attribute with a namespace prefix (its declaration is not kept) would
// be written back without it, and the saved design would never load again.
// It is dropped with a problem; the rest of the design stays and the saved
// design loads again unchanged.
void TstDesignXml::namespacedAttributesAreDropped()
{
    const QByteArray xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<orvelaReport version="1" xmlns:v="urn:orvela:future" v:theme="dark">
 <page v:grid="5">
  <masterData height="12" dataSet="m1">
   <text name="Kod" x="0.5" y="6" width="24.4" height="5" v:note="x">[m1."KALITE_KODU"]</text>
  </masterData>
 </page>
</orvelaReport>
)";
    const DesignLoadResult first = loadDesign(xml);
    QVERIFY(first.ok);
    QCOMPARE(first.problems.size(), 3);
    QCOMPARE(first.problems[2].path, QStringLiteral("/orvelaReport[1]/page[1]/masterData[1]/text[1]"));
    QVERIFY(first.problems[2].message.contains(QStringLiteral("v:note")));
    const QByteArray saved = saveDesign(first.design);
    QVERIFY2(!saved.contains("v:"), saved.constData());
    const DesignLoadResult second = loadDesign(saved);
    QVERIFY(second.ok);
    QVERIFY(second.problems.isEmpty());
    QVERIFY(second.design == first.design);
    QCOMPARE(second.design.pages[0].bands[0].objects[0].text, QStringLiteral("[m1.\"KALITE_KODU\"]"));
}

void TstDesignXml::unreadableInputIsNotOk_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("garbage") << QByteArray("\x00\x01 not xml at all", 17);
    QTest::newRow("another root") << QByteArray("<?xml version=\"1.0\"?><TfrxReport/>");
    QTest::newRow("truncated") << QByteArray("<orvelaReport version=\"1\"><page><masterData height=\"3\">");
    QTest::newRow("broken inside") << QByteArray("<orvelaReport><page></masterData></page></orvelaReport>");
}

void TstDesignXml::unreadableInputIsNotOk()
{
    QFETCH(QByteArray, data);
    const DesignLoadResult result = loadDesign(data);
    QVERIFY(!result.ok);
    QVERIFY(!result.problems.isEmpty());
    QVERIFY(result.design.pages.isEmpty());
}

void TstDesignXml::problemsNameTheElement()
{
    const QByteArray xml = R"(<orvelaReport version="1">
 <page paperWidth="wide"><masterData height="5"/><masterData height="5"><text height="x"/><chart/></masterData></page>
</orvelaReport>)";
    const DesignLoadResult result = loadDesign(xml);
    QVERIFY(result.ok);
    QCOMPARE(result.problems.size(), 3);
    QCOMPARE(result.problems[0].path, QStringLiteral("/orvelaReport[1]/page[1]"));
    QVERIFY(result.problems[0].message.contains(QStringLiteral("paperWidth")));
    QCOMPARE(result.problems[1].path, QStringLiteral("/orvelaReport[1]/page[1]/masterData[2]/text[1]"));
    QCOMPARE(result.problems[2].path, QStringLiteral("/orvelaReport[1]/page[1]/masterData[2]/chart[1]"));
    QCOMPARE(result.design.pages[0].setup.paperSize.width(), 210.0);
    QCOMPARE(result.design.pages[0].bands.size(), 2);
}

void TstDesignXml::everyTruncationIsRefused()
{
    const QByteArray xml = saveDesign(sampleDesign());
    const qsizetype end = xml.lastIndexOf("</orvelaReport>");
    for (qsizetype length = 0; length <= end; ++length) {
        const DesignLoadResult result = loadDesign(xml.left(length));
        if (result.ok)
            QFAIL(qPrintable(QStringLiteral("a design cut at byte %1 was accepted").arg(length)));
    }
    QVERIFY(loadDesign(xml).ok);
}

QTEST_GUILESS_MAIN(TstDesignXml)
#include "tst_designxml.moc"
