/*
 * Builds small report designs and in-memory data sets in code, runs them through prepareReport,
 * and checks the prepared pages for text, position, page count and reported problems. A test
 * usually takes one path: the helpers make bands and a one-page design, the data sets go in as a
 * list of pointers, and a sink receives the finished pages for comparison. Lengths are in
 * millimetres on the paper, so an expected position is margin plus band offset plus object offset.
 * Data sets, hooks and flags live on the test's stack and have to outlive the prepareReport call
 * that uses them. Tests share no state beyond the helpers, so one can be changed alone, but a
 * change to a helper moves the expected numbers of many.
 */
#include <QtTest>

#include "platform/report/data/memorydataset.h"
#include "platform/report/io/designreader.h"
#include "platform/report/prepare/reportpreparer.h"

using namespace orv::report;

namespace {

using Rows = QVector<MemoryDataSet::Row>;

// The text object sits at the band's top left corner, so the item's y on the page equals the y of
// the band; several position checks below rely on that. The data set stays empty for bands that do
// not walk rows, such as headers, footers and summaries.
Band textBand(BandKind kind, const QString& name, double height, const QString& text, const QString& dataSet = {})
{
    Band band = Band::make(kind, name, height, dataSet);
    band.objects.push_back(ReportObject::makeText(name + QStringLiteral("Text"), {0, 0, 50, 5}, text));
    return band;
}

// The bands arrive by value, so a test may alter its own Band variables after one run and build a
// second design from them without touching the first.
ReportDesign onePage(PageSetup setup, QVector<Band> bands)
{
    DesignPage page;
    page.setup = setup;
    page.bands = std::move(bands);
    ReportDesign design;
    design.name = QStringLiteral("test");
    design.pages.push_back(page);
    return design;
}

// Only the margins are set, in QMarginsF order: left, top, right, bottom. The paper stays at the
// PageSetup default, and the expected positions count on it being 210 x 297. With the default
// margins 277 mm of height remain for bands.
PageSetup a4(QMarginsF margins = {10, 10, 10, 10})
{
    PageSetup setup;
    setup.margins = margins;
    return setup;
}

// Turns each string into a row with a single cell, so it suits data sets of exactly one field. An
// empty list gives no rows, which the detail test uses for a master without details.
Rows codes(const QStringList& values)
{
    Rows rows;
    for (const QString& v : values)
        rows.push_back({v});
    return rows;
}

// Texts of the page in placement order, as "band:text".
QStringList texts(const PreparedPage& page)
{
    QStringList out;
    // Barcodes, pictures and check boxes are skipped, so a list from here can be shorter than
    // page.items. A text item that printed empty still counts and shows as "M:".
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Text)
            out << item.bandName + u':' + item.text;
    }
    return out;
}

QStringList allTexts(const PreparedReport& report)
{
    QStringList out;
    for (const PreparedPage& page : report.pages)
        out += texts(page);
    return out;
}

// Returns the first item whose text matches, whatever its kind, so test values should be unique on
// the page. The pointer leads into page.items and holds only while that page stays alive and
// unchanged; null means no match.
const PreparedItem* findText(const PreparedPage& page, const QString& text)
{
    for (const PreparedItem& item : page.items) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

// Two page columns, 101 mm apart, with a top margin of 10.4 and none at the bottom, which leaves
// 286.6 mm of height. Labels of 93.1 fit three times (279.3) and labels of 67.7 four times
// (270.8), so the label height alone decides the rows per column.
ReportDesign labelSheet(double labelHeight)
{
    PageSetup setup = a4({4.0, 10.4, 4.0, 0.0});
    setup.columns = {2, 101.0, 0.0};
    Band label = Band::make(BandKind::MasterData, QStringLiteral("Label"), labelHeight, QStringLiteral("m1"));
    // The text names the field by its alias while the visibility test uses the real field name, so
    // both ways of addressing the column have to resolve. The data set must therefore have the
    // alias set before preparing.
    ReportObject code =
        ReportObject::makeText(QStringLiteral("Code"), {2, 3, 60, 6}, QStringLiteral("[m1.\"Kalite Kodu\"]"));
    code.visibleExpr = QStringLiteral("Trim(<m1.\"KALITE_KODU\">) <> ''");
    label.objects.push_back(code);
    // The caption is fixed text and would print on a blank label too if its visibility expression
    // were ignored. That makes it the real probe for empty labels, since the code field would be
    // blank there anyway.
    ReportObject caption = ReportObject::makeText(QStringLiteral("Caption"), {2, 10, 60, 6}, QStringLiteral("Kalite:"));
    caption.visibleExpr = code.visibleExpr;
    label.objects.push_back(caption);
    return onePage(setup, {label});
}

}  // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data only supplies the
// rows for its namesake. A new test needs its declaration in this list, or it will not be run.
class TstPrepare : public QObject {
    Q_OBJECT
private slots:
    void labelSheetFillsDownThenAcross_data();
    void labelSheetFillsDownThenAcross();
    void emptyLabelPrintsBlankInItsCell();
    void groupHeaderRepeatsPerGroup_data();
    void groupHeaderRepeatsPerGroup();
    void nestedGroupsRestartInside();
    void pageNumbersOnThreePages();
    void totalPagesOnlyWhenUsed();
    void detailBandFedThroughHostHook();
    void emptyMasterLeavesDetailsAlone();
    void stretchingTextGrowsItsBand();
    void bandColumnsPlaceRecordsAcross();
    void newPagePerRecordOnCustomPaper();
    void picturesAreDecodedOncePerContent();
    void checkBoxesFromValues();
    void titleHeaderColumnHeaderAndSummary();
    void currentRowOnly();
    void hiddenBandTakesNoSpace();
    void cancelStopsAfterAPage();
    void pagesArriveWhileRowsAreStillAhead();
    void storedLabelDesignEndToEnd();
};

void TstPrepare::labelSheetFillsDownThenAcross_data()
{
    // The column names and types here must match the QFETCH lines in the test, which look the
    // values up by name at run time.
    QTest::addColumn<double>("labelHeight");
    QTest::addColumn<int>("rowsPerColumn");
    QTest::newRow("six per sheet (93.1)") << 93.1 << 3;
    QTest::newRow("eight per sheet (67.7)") << 67.7 << 4;
}

void TstPrepare::labelSheetFillsDownThenAcross()
{
    QFETCH(double, labelHeight);
    QFETCH(int, rowsPerColumn);
    QStringList values;
    for (int i = 0; i < 12; ++i)
        values << QStringLiteral("K%1").arg(i);
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("KALITE_KODU")}, codes(values));
    m1.setAliases(u"KALITE_KODU=Kalite Kodu");
    CollectingSink sink;
    const PrepareResult result = prepareReport(labelSheet(labelHeight), {&m1}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));

    const int perPage = 2 * rowsPerColumn;
    // Integer division rounded up. Six per sheet gives 17 / 6 = 2 pages and eight per sheet gives
    // 19 / 8 = 2, the second of them only half full.
    const int pages = (12 + perPage - 1) / perPage;
    QCOMPARE(result.pageCount, pages);
    QCOMPARE(sink.report().pages.size(), pages);
    for (int i = 0; i < 12; ++i) {
        // For value 10 on the six-label sheet k is 4, so c is 1 and r is 1: second column, second
        // row. The code field is then expected at x = 4 + 101 + 2 = 107 and y = 10.4 + 93.1 + 3 =
        // 106.5.
        const int k = i % perPage;  // sheet position k = c x R + r
        const int c = k / rowsPerColumn;
        const int r = k % rowsPerColumn;
        const PreparedItem* item = findText(sink.report().pages[i / perPage], values[i]);
        QVERIFY2(item, qPrintable(values[i]));
        QCOMPARE(item->rect.x(), 4.0 + c * 101.0 + 2.0);
        QVERIFY(qFuzzyCompare(item->rect.y(), 10.4 + r * labelHeight + 3.0));
        QCOMPARE(item->rect.size(), QSizeF(60, 6));
    }
}

void TstPrepare::emptyLabelPrintsBlankInItsCell()
{
    // Two kinds of blank are covered, a cell of spaces and a null. After Trim both have to count
    // as equal to '' in the visibility expression, and both must still use up their place on the
    // sheet.
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("KALITE_KODU")},
                     {{QStringLiteral("A")}, {QStringLiteral("   ")}, {QVariant()}, {QStringLiteral("D")}});
    m1.setAliases(u"KALITE_KODU=Kalite Kodu");
    CollectingSink sink;
    prepareReport(labelSheet(93.1), {&m1}, sink);
    QCOMPARE(sink.report().pages.size(), 1);
    const PreparedPage& page = sink.report().pages[0];
    QCOMPARE(page.items.size(), 4);  // two labels of two fields; the blank ones print nothing
    const PreparedItem* d = findText(page, QStringLiteral("D"));
    QVERIFY(d);
    QCOMPARE(d->rect.topLeft(), QPointF(4.0 + 101.0 + 2.0, 10.4 + 3.0));  // position 3: column 1, row 0
}

void TstPrepare::groupHeaderRepeatsPerGroup_data()
{
    QTest::addColumn<bool>("newPagePerGroup");
    QTest::newRow("same page") << false;
    QTest::newRow("page per group") << true;
}

void TstPrepare::groupHeaderRepeatsPerGroup()
{
    QFETCH(bool, newPagePerGroup);
    // Rows of one group stand together, because a group ends when its condition changes from one
    // row to the next.
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("DEPO"), QStringLiteral("QTY")},
                     {{"A", 1.5}, {"A", 2}, {"B", 4}, {"C", 1}, {"C", 2}, {"C", 3}});
    Band header = textBand(BandKind::GroupHeader, QStringLiteral("GH"), 8, QStringLiteral("Depo [m1.DEPO]"));
    header.condition = QStringLiteral("m1.\"DEPO\"");
    header.startNewPage = newPagePerGroup;
    // LINE# keeps counting through the groups: the first row of B prints 3, not 1. Only the
    // aggregates in the group footer start again.
    Band data = textBand(BandKind::MasterData, QStringLiteral("Data"), 5, QStringLiteral("[LINE#] [m1.QTY]"),
                         QStringLiteral("m1"));
    // The footer of A is printed because a row of B has come up, yet [m1.DEPO] must still give A.
    // Its totals cover the group alone: 1.5 + 2 is 3,5 for A and 1 + 2 + 3 is 6 for C.
    Band footer = textBand(BandKind::GroupFooter, QStringLiteral("GF"), 5,
                           QStringLiteral("[m1.DEPO]: [COUNT(Data)] / [SUM(m1.\"QTY\", Data)]"));
    // The same aggregates in the summary run over the whole report, 6 rows and 13,5, so closing a
    // group must not clear the report totals. SUM is written here without a band name and with the
    // field in angle brackets, a second accepted form.
    Band summary =
        textBand(BandKind::Summary, QStringLiteral("S"), 5, QStringLiteral("[COUNT(Data)] / [SUM(<m1.\"QTY\">)]"));
    CollectingSink sink;
    const PrepareResult result = prepareReport(onePage(a4(), {header, data, footer, summary}), {&m1}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    QCOMPARE(allTexts(sink.report()), QStringList({"GH:Depo A", "Data:1 1,5", "Data:2 2", "GF:A: 2 / 3,5", "GH:Depo B",
                                                   "Data:3 4", "GF:B: 1 / 4", "GH:Depo C", "Data:4 1", "Data:5 2",
                                                   "Data:6 3", "GF:C: 3 / 6", "S:6 / 13,5"}));
    // Three groups give three pages, not four: the first group starts on the page that is already
    // open instead of leaving a blank one before it.
    QCOMPARE(sink.report().pages.size(), newPagePerGroup ? 3 : 1);
    if (newPagePerGroup) {
        QCOMPARE(texts(sink.report().pages[1]).first(), QStringLiteral("GH:Depo B"));
        QCOMPARE(sink.report().pages[1].outline.size(), 1);
        QCOMPARE(sink.report().pages[1].outline[0].text, QStringLiteral("B"));
    }
}

void TstPrepare::nestedGroupsRestartInside()
{
    // The last two rows share the inner value y but differ in the outer one. The inner group must
    // close and open again there, although its own condition did not change.
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("DEPO"), QStringLiteral("GRUP")},
                     {{"A", "x"}, {"A", "x"}, {"A", "y"}, {"B", "y"}});
    Band outer = textBand(BandKind::GroupHeader, QStringLiteral("H1"), 5, QStringLiteral("[m1.DEPO]"));
    outer.condition = QStringLiteral("m1.DEPO");
    Band inner = textBand(BandKind::GroupHeader, QStringLiteral("H2"), 5, QStringLiteral("[m1.GRUP]"));
    inner.condition = QStringLiteral("m1.GRUP");
    Band data = textBand(BandKind::MasterData, QStringLiteral("D"), 5, QStringLiteral("[LINE#]"), QStringLiteral("m1"));
    Band innerFooter = textBand(BandKind::GroupFooter, QStringLiteral("F2"), 5, QStringLiteral("[m1.GRUP] [COUNT(D)]"));
    Band outerFooter = textBand(BandKind::GroupFooter, QStringLiteral("F1"), 5, QStringLiteral("[m1.DEPO] [COUNT(D)]"));
    // The outer footer is bound to its header by name, while the inner one carries no name and
    // still ends up with H2. The outer footer also comes first in the band list, yet the inner one
    // prints first, so list order does not decide the nesting.
    outerFooter.groupHeader = QStringLiteral("H1");
    CollectingSink sink;
    const PrepareResult result =
        prepareReport(onePage(a4(), {outer, inner, data, outerFooter, innerFooter}), {&m1}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    QCOMPARE(allTexts(sink.report()), QStringList({"H1:A", "H2:x", "D:1", "D:2", "F2:x 2", "H2:y", "D:3", "F2:y 1",
                                                   "F1:A 3", "H1:B", "H2:y", "D:4", "F2:y 1", "F1:B 1"}));
    // The outline: each group under its level, pointing at its header.
    const PreparedPage& page = sink.report().pages[0];
    QStringList outline;
    // The level becomes leading dashes, so an inner group reads "-x". Entry 3 is then the outer
    // group B, whose y is compared with its header below.
    for (const OutlineEntry& entry : page.outline)
        outline << QString(entry.level, u'-') + entry.text;
    QCOMPARE(outline, (QStringList{"A", "-x", "-y", "B", "-y"}));
    const PreparedItem* headerB = findText(page, QStringLiteral("B"));
    QVERIFY(headerB);
    QCOMPARE(page.outline[3].y, headerB->rect.y());
}

void TstPrepare::pageNumbersOnThreePages()
{
    QStringList values;
    for (int i = 0; i < 25; ++i)
        values << QString::number(i);
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("N")}, codes(values));
    // 277 mm between the margins, 20 mm of page footer: 25 rows of 25 mm need three pages.
    Band data =
        textBand(BandKind::MasterData, QStringLiteral("Data"), 25, QStringLiteral("[m1.N]"), QStringLiteral("m1"));
    // TOTALPAGES# has to show 3 already on the first page, before the later pages are laid out in
    // a single walk; the next test shows what this costs.
    Band footer =
        textBand(BandKind::PageFooter, QStringLiteral("PF"), 20, QStringLiteral("Sayfa [PAGE#] / [TOTALPAGES#]"));
    CollectingSink sink;
    const PrepareResult result = prepareReport(onePage(a4(), {data, footer}), {&m1}, sink);
    QCOMPARE(result.pageCount, 3);
    QCOMPARE(sink.report().pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const PreparedPage& page = sink.report().pages[p];
        const PreparedItem* item = findText(page, QStringLiteral("Sayfa %1 / 3").arg(p + 1));
        QVERIFY2(item, qPrintable(texts(page).join(u',')));
        // The third page has five rows ending at 135 mm, but its footer must still stand at 267
        // mm. The footer is placed from the bottom margin, not after the last row.
        QCOMPARE(item->rect.y(), 297.0 - 10.0 - 20.0);
        QCOMPARE(texts(page).size(), p < 2 ? 11 : 6);  // 10 rows fit above the footer
    }
}

void TstPrepare::totalPagesOnlyWhenUsed()
{
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("N")}, codes({"1", "2", "3"}));
    int moves = 0;
    // Counts how often the data set lands on a row. Three rows give three calls, so running past
    // the last row does not fire the hook.
    m1.setAfterMoveHook([&moves](ReportDataSet&) { ++moves; });
    Band data = textBand(BandKind::MasterData, QStringLiteral("Data"), 5, QStringLiteral("[m1.N] [PAGE#]"),
                         QStringLiteral("m1"));
    CollectingSink sink;
    prepareReport(onePage(a4(), {data}), {&m1}, sink);
    QCOMPARE(moves, 3);

    // The hook stays on m1, so only the counter is reset. Using TOTALPAGES# makes the report walk
    // its data twice, hence six moves; a host hook with costly work or side effects runs twice as
    // well.
    moves = 0;
    data.objects[0].text = QStringLiteral("[m1.N] [PAGE#]/[TOTALPAGES#]");
    CollectingSink twice;
    prepareReport(onePage(a4(), {data}), {&m1}, twice);
    QCOMPARE(moves, 6);
    QCOMPARE(texts(twice.report().pages[0]).last(), QStringLiteral("Data:3 1/1"));
}

void TstPrepare::detailBandFedThroughHostHook()
{
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("ID"), QStringLiteral("NAME")},
                     {{10, "on"}, {20, "yirmi"}, {30, "otuz"}});
    MemoryDataSet d1(QStringLiteral("m1_d1"), {QStringLiteral("SM1")});
    const QHash<int, QStringList> careSymbols{{10, {"a", "b"}}, {30, {"c"}}};
    QVector<int> reopenedFor;
    // Plays the host's part: each time the master moves to a row, the detail set is refilled for
    // that id. Id 20 is not in the table, so value() returns an empty list and the detail set ends
    // up without rows.
    m1.setAfterMoveHook([&](ReportDataSet& master) {
        const int id = master.value(u"ID").toInt();
        reopenedFor << id;
        d1.setRows(codes(careSymbols.value(id)));
    });
    // The master band itself reads a detail field. This works only if the hook has run and the
    // detail set stands on its first row before the master band is printed: "ilk=a" for 10, and
    // nothing after the equals sign for 20.
    Band master = textBand(BandKind::MasterData, QStringLiteral("M"), 5, QStringLiteral("[m1.NAME] ilk=[m1_d1.SM1]"),
                           QStringLiteral("m1"));
    // The field is written in lower case although the data set calls it SM1, so names must match
    // without regard to case. LINE# starts again under each master row, which gives 1.a, 2.b and
    // then 1.c.
    Band detail = textBand(BandKind::DetailData, QStringLiteral("D"), 5, QStringLiteral("[LINE#].[m1_d1.\"sm1\"]"),
                           QStringLiteral("m1_d1"));
    CollectingSink sink;
    const PrepareResult result = prepareReport(onePage(a4(), {master, detail}), {&m1, &d1}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    QCOMPARE(reopenedFor, QVector<int>({10, 20, 30}));
    QCOMPARE(allTexts(sink.report()),
             QStringList({"M:on ilk=a", "D:1.a", "D:2.b", "M:yirmi ilk=", "M:otuz ilk=c", "D:1.c"}));

    // With this flag the row yirmi disappears together with its missing details, so emptiness of
    // the detail set must be known before the master band is placed.
    master.hideIfDetailEmpty = true;
    CollectingSink hidden;
    prepareReport(onePage(a4(), {master, detail}), {&m1, &d1}, hidden);
    QCOMPARE(allTexts(hidden.report()), QStringList({"M:on ilk=a", "D:1.a", "D:2.b", "M:otuz ilk=c", "D:1.c"}));
}

void TstPrepare::emptyMasterLeavesDetailsAlone()
{
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("ID")});
    // The detail set holds a leftover row while the master has none. Nothing of it may print,
    // since details appear only below a master row.
    MemoryDataSet d1(QStringLiteral("m1_d1"), {QStringLiteral("X")}, codes({"stale"}));
    int hookCalls = 0;
    m1.setAfterMoveHook([&](ReportDataSet&) { ++hookCalls; });
    Band master =
        textBand(BandKind::MasterData, QStringLiteral("M"), 5, QStringLiteral("[m1.ID]"), QStringLiteral("m1"));
    Band detail =
        textBand(BandKind::DetailData, QStringLiteral("D"), 5, QStringLiteral("[m1_d1.X]"), QStringLiteral("m1_d1"));
    CollectingSink sink;
    prepareReport(onePage(a4(), {master, detail}), {&m1, &d1}, sink);
    QCOMPARE(hookCalls, 0);
    // An empty report still yields one page, only without items.
    QCOMPARE(sink.report().pages.size(), 1);
    QVERIFY(sink.report().pages[0].items.isEmpty());

    // Now the master band prints once with its field empty, giving "M:". No row was reached, so
    // the detail band stays away even here.
    master.printIfEmpty = true;
    CollectingSink once;
    prepareReport(onePage(a4(), {master, detail}), {&m1, &d1}, once);
    QCOMPARE(allTexts(once.report()), QStringList({"M:"}));
}

void TstPrepare::stretchingTextGrowsItsBand()
{
    const QString longText =
        QStringLiteral("Elyaf karışımı: %1").arg(QStringLiteral("pamuk polyester elastan ").repeated(12));
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("T")}, codes({longText, QStringLiteral("kısa")}));
    Band data = Band::make(BandKind::MasterData, QStringLiteral("Data"), 8, QStringLiteral("m1"));
    // Both flags matter: the text object grows to hold its wrapped lines, and the band grows so
    // that the following record is pushed down.
    data.stretch = true;
    ReportObject text = ReportObject::makeText(QStringLiteral("T"), {0, 1, 40, 5}, QStringLiteral("[m1.T]"));
    text.wordWrap = true;
    text.stretch = true;
    data.objects.push_back(text);
    CollectingSink sink;
    prepareReport(onePage(a4(), {data}), {&m1}, sink);
    const PreparedPage& page = sink.report().pages[0];
    QCOMPARE(page.items.size(), 2);
    const QRectF grown = page.items[0].rect;
    QVERIFY2(grown.height() > 20.0, qPrintable(QString::number(grown.height())));
    QCOMPARE(page.items[1].rect.height(), 5.0);
    // The 1.0 is the object's own offset inside the next band, so the first band ends exactly at
    // the bottom of the grown text. The 2 mm that the design leaves below the text (8 - 1 - 5) are
    // not added again after growing. QRectF::bottom() is y plus height, so no correction is
    // needed.
    QCOMPARE(page.items[1].rect.y(), grown.bottom() + 1.0);  // the next record starts below the grown band
}

void TstPrepare::bandColumnsPlaceRecordsAcross()
{
    QStringList values;
    for (int i = 0; i < 13; ++i)
        values << QString::number(i);
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("C")}, codes(values));
    PageSetup setup = a4({5, 5, 5, 5});
    setup.landscape = true;
    Band data =
        textBand(BandKind::MasterData, QStringLiteral("Small"), 12, QStringLiteral("[m1.C]"), QStringLiteral("m1"));
    // Columns on a band fill across first and then down, unlike the page columns of the label
    // sheet. Eleven columns of 25.4 take 279.4 of the 287 mm available: record 10 is the last in
    // the first row at x = 259, and record 11 starts the next row at x = 5, 12 mm lower.
    data.columns = {11, 25.4, 0.0};
    CollectingSink sink;
    prepareReport(onePage(setup, {data}), {&m1}, sink);
    const PreparedPage& page = sink.report().pages[0];
    QCOMPARE(page.paperSize, QSizeF(297, 210));
    QCOMPARE(findText(page, "0")->rect.topLeft(), QPointF(5, 5));
    QCOMPARE(findText(page, "10")->rect.topLeft(), QPointF(5 + 10 * 25.4, 5));
    QCOMPARE(findText(page, "11")->rect.topLeft(), QPointF(5, 17));
    QCOMPARE(findText(page, "12")->rect.topLeft(), QPointF(5 + 25.4, 17));
}

void TstPrepare::newPagePerRecordOnCustomPaper()
{
    MemoryDataSet rpMain(QStringLiteral("rpMain"), {QStringLiteral("KAYIT_NO"), QStringLiteral("BARCODE")},
                         {{"1", "100000000011"}, {"2", "100000000012"}, {"3", "100000000013"}});
    rpMain.setAliases(u"KAYIT_NO=Top No\nBARCODE=Barkod");
    PageSetup setup;
    setup.paperSize = {60, 30};
    setup.margins = {4, 4, 4, 4};
    Band label = textBand(BandKind::MasterData, QStringLiteral("Roll"), 10, QStringLiteral("[rpMain.\"Top No\"]"),
                          QStringLiteral("rpMain"));
    // The paper has 22 mm of usable height and two bands of 10 would fit, so it is this flag that
    // gives each record its own page. Three records make three pages, with no blank page before
    // the first.
    label.startNewPage = true;
    // The barcode reaches from 6 to 18 mm in a band only 10 mm high. It is expected at full size,
    // at 4 + 6 = 10 mm on the page, so objects are not cut off at the band's lower edge.
    ReportObject barcode = ReportObject::makeOfKind(ReportObject::Kind::Barcode, QStringLiteral("BC"), {0, 6, 30, 12});
    barcode.text = QStringLiteral("[rpMain.\"Barkod\"]");
    barcode.symbology = Symbology::Code128C;
    barcode.showText = false;
    label.objects.push_back(barcode);
    CollectingSink sink;
    prepareReport(onePage(setup, {label}), {&rpMain}, sink);
    QCOMPARE(sink.report().pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        const PreparedPage& page = sink.report().pages[p];
        QCOMPARE(page.paperSize, QSizeF(60, 30));
        QCOMPARE(texts(page), QStringList({QStringLiteral("Roll:%1").arg(p + 1)}));
        const PreparedItem& symbol = page.items.last();
        QCOMPARE(symbol.kind, PreparedItem::Kind::Barcode);
        QCOMPARE(symbol.text, QStringLiteral("10000000001%1").arg(p + 1));
        QCOMPARE(symbol.symbology, Symbology::Code128C);
        QVERIFY(!symbol.showBarcodeText);
        QCOMPARE(symbol.rect, QRectF(4, 10, 30, 12));
    }
}

void TstPrepare::picturesAreDecodedOncePerContent()
{
    QImage red(8, 4, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
    }
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "BMP");
    }
    // The five rows are the same PNG twice, a BMP with the same pixels but other bytes, bytes that
    // no image format accepts, and an empty value. The last two print no field picture.
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("PIC")},
                     {{png}, {QByteArray(png)}, {bmp}, {QByteArray("not a picture")}, {QByteArray()}});
    Band data = Band::make(BandKind::MasterData, QStringLiteral("Data"), 10, QStringLiteral("m1"));
    ReportObject picture = ReportObject::makeOfKind(ReportObject::Kind::Picture, QStringLiteral("P"), {0, 0, 26, 26});
    picture.dataField = QStringLiteral("m1.PIC");
    data.objects.push_back(picture);
    ReportObject logo = ReportObject::makeOfKind(ReportObject::Kind::Picture, QStringLiteral("Logo"), {30, 0, 10, 10});
    logo.picture = png;
    data.objects.push_back(logo);
    CollectingSink sink;
    const PrepareResult result = prepareReport(onePage(a4(), {data}), {&m1}, sink);
    const QVector<PreparedItem>& items = sink.report().pages[0].items;
    QCOMPARE(items.size(), 3 + 5);  // three decodable field pictures, the embedded one on every row
    // Items alternate between field picture and logo as long as the field can be decoded: 0 and 1
    // belong to the first row, 2 and 3 to the second, 4 and 5 to the BMP row. The last two rows
    // add only their logos.
    QCOMPARE(items[0].picture.size(), QSize(8, 4));
    // QImage copies that share their pixel data have the same cacheKey, while decoding the same
    // bytes twice would give two different keys. Equal keys therefore show that one decoded image
    // is reused.
    QCOMPARE(items[0].picture.cacheKey(), items[2].picture.cacheKey());  // equal bytes of another row
    QCOMPARE(items[0].picture.cacheKey(), items[1].picture.cacheKey());  // embedded, same content
    QCOMPARE(items[4].picture.pixelColor(0, 0), QColor(Qt::red));        // the BMP
    QVERIFY(items[4].picture.cacheKey() != items[0].picture.cacheKey());
    // Only the undecodable bytes are reported. An empty value is an ordinary missing picture and
    // stays silent.
    QCOMPARE(result.problems.size(), 1);
    QVERIFY(result.problems[0].contains(QStringLiteral("picture P")));
}

void TstPrepare::checkBoxesFromValues()
{
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("V")},
                     {{1}, {0}, {"1"}, {"0"}, {true}, {QVariant()}, {"T"}});
    Band data = Band::make(BandKind::MasterData, QStringLiteral("Data"), 5, QStringLiteral("m1"));
    ReportObject box = ReportObject::makeOfKind(ReportObject::Kind::CheckBox, QStringLiteral("B"), {0, 0, 4, 4});
    box.dataField = QStringLiteral("m1.V");
    data.objects.push_back(box);
    CollectingSink sink;
    prepareReport(onePage(a4(), {data}), {&m1}, sink);
    QVector<bool> checked;
    for (const PreparedItem& item : sink.report().pages[0].items)
        checked << item.checked;
    // Numbers, digit strings, booleans and the letter T are all read as truth values. The null row
    // still yields an item, an unchecked box, so the list has seven entries rather than six.
    QCOMPARE(checked, QVector<bool>({true, false, true, false, true, false, true}));
}

void TstPrepare::titleHeaderColumnHeaderAndSummary()
{
    QStringList values;
    for (int i = 0; i < 30; ++i)
        values << QString::number(i);
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("N")}, codes(values));
    // No band is bound to this set; the title simply reads its fields. That has to work without
    // anything moving it to a row first.
    MemoryDataSet rbLabel(QStringLiteral("rbLabel"), {QStringLiteral("TITLE"), QStringLiteral("SUBTITLE")},
                          {{QStringLiteral("Stok Raporu"), QString()}});
    PrepareOptions options;
    // A fixed clock makes [DATE] and [TIME] predictable. The 300 ms do not appear in the printed
    // time.
    options.now = QDateTime(QDate(2026, 3, 9), QTime(8, 5, 7, 300));
    Band title =
        textBand(BandKind::ReportTitle, QStringLiteral("RT"), 20, QStringLiteral("[rbLabel.TITLE] [DATE] [TIME]"));
    Band header = textBand(BandKind::PageHeader, QStringLiteral("PH"), 10, QStringLiteral("Başlık"));
    Band columns = textBand(BandKind::ColumnHeader, QStringLiteral("CH"), 7, QStringLiteral("Sütun"));
    Band data =
        textBand(BandKind::MasterData, QStringLiteral("Data"), 20, QStringLiteral("[m1.N]"), QStringLiteral("m1"));
    Band summary = textBand(BandKind::Summary, QStringLiteral("S"), 10, QStringLiteral("Toplam [COUNT(Data)]"));
    CollectingSink sink;
    const PrepareResult result =
        prepareReport(onePage(a4(), {title, header, columns, data, summary}), {&m1, &rbLabel}, sink, options);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    const QVector<PreparedPage>& pages = sink.report().pages;
    // page 1: 277 - 20 - 10 - 7 = 240 mm of rows (12); later pages 260 mm (13).
    QCOMPARE(pages.size(), 3);
    // The report title stands above the page header, and the column header comes last before the
    // rows. The first row therefore starts at 10 + 20 + 10 + 7 = 47 mm.
    QCOMPARE(texts(pages[0]).mid(0, 4),
             QStringList({"RT:Stok Raporu 09.03.2026 08:05:07", "PH:Başlık", "CH:Sütun", "Data:0"}));
    QCOMPARE(findText(pages[0], "0")->rect.y(), 10.0 + 20 + 10 + 7);
    QCOMPARE(texts(pages[1]).mid(0, 3), QStringList({"PH:Başlık", "CH:Sütun", "Data:12"}));
    // The first two pages take 12 and 13 rows, which leaves 25 to 29 for the third. The summary
    // follows directly below the last row, and the headers repeat here while the title does not.
    QCOMPARE(texts(pages[2]), QStringList({"PH:Başlık", "CH:Sütun", "Data:25", "Data:26", "Data:27", "Data:28",
                                           "Data:29", "S:Toplam 30"}));
}

void TstPrepare::currentRowOnly()
{
    MemoryDataSet rpMain(QStringLiteral("rpMain"), {QStringLiteral("TalepID")}, codes({"7", "8", "9"}));
    // Row indexes start at 0, so 1 is the second row. Preparing must keep the position the host
    // has set and not go back to the first row.
    rpMain.setCurrentRow(1);
    rpMain.setCurrentRowOnly(true);
    Band data = textBand(BandKind::MasterData, QStringLiteral("Data"), 5, QStringLiteral("[rpMain.TalepID]"),
                         QStringLiteral("rpMain"));
    CollectingSink sink;
    prepareReport(onePage(a4(), {data}), {&rpMain}, sink);
    QCOMPARE(allTexts(sink.report()), QStringList({"Data:8"}));
}

void TstPrepare::hiddenBandTakesNoSpace()
{
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("N")}, codes({"1", "2", "3"}));
    Band data =
        textBand(BandKind::MasterData, QStringLiteral("Data"), 8, QStringLiteral("[m1.N]"), QStringLiteral("m1"));
    // The cells hold strings and the expression compares with a number, so "2" has to be converted
    // before it can match.
    data.visibleExpr = QStringLiteral("m1.N <> 2");
    Band summary = textBand(BandKind::Summary, QStringLiteral("S"), 5, QStringLiteral("[COUNT(Data)]"));
    CollectingSink sink;
    prepareReport(onePage(a4(), {data, summary}), {&m1}, sink);
    const PreparedPage& page = sink.report().pages[0];
    // COUNT counts the bands that were printed, not the rows that were read, so the hidden row
    // leaves 2. The third record moves up into the free place at 10 + 8 = 18 mm.
    QCOMPARE(texts(page), QStringList({"Data:1", "Data:3", "S:2"}));
    QCOMPARE(findText(page, "3")->rect.y(), 18.0);
}

void TstPrepare::cancelStopsAfterAPage()
{
    QStringList values;
    for (int i = 0; i < 100; ++i)
        values << QString::number(i);
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("N")}, codes(values));
    Band data =
        textBand(BandKind::MasterData, QStringLiteral("Data"), 50, QStringLiteral("[m1.N]"), QStringLiteral("m1"));
    std::atomic<bool> cancel = false;
    PrepareOptions options;
    options.cancel = &cancel;
    QVector<int> progress;
    // The callback gets the running number of finished pages and raises the flag at the second.
    // Rows of 50 mm fit five to a page, so the full report would have 20 pages.
    options.progress = [&](int pages) {
        progress << pages;
        cancel = pages == 2;
    };
    CollectingSink sink;
    const PrepareResult result = prepareReport(onePage(a4(), {data}), {&m1}, sink, options);
    QVERIFY(result.cancelled);
    // The page that was finished when the flag went up still counts and reaches the sink. No third
    // page follows and progress is not called again, so the partial report stays consistent with
    // pageCount.
    QCOMPARE(result.pageCount, 2);
    QCOMPARE(sink.report().pages.size(), 2);
    QCOMPARE(progress, QVector<int>({1, 2}));
}

namespace {

// Notes how far the master has got whenever a page arrives.
class StreamingSink : public PageSink {
public:
    // Keeps a reference to the data set, which must outlive the sink.
    explicit StreamingSink(const ReportDataSet& master) : m_master(master) {}
    void addPage(PreparedPage page) override
    {
        // Read at the moment of the call, because the master moves on afterwards. The page itself
        // is dropped on return; only its item count is kept.
        m_rowAtPage << m_master.recordNumber();
        m_itemsAtPage << int(page.items.size());
    }
    const ReportDataSet& m_master;
    QVector<int> m_rowAtPage;
    QVector<int> m_itemsAtPage;
};

}  // namespace

void TstPrepare::pagesArriveWhileRowsAreStillAhead()
{
    QStringList values;
    for (int i = 0; i < 40; ++i)
        values << QString::number(i);
    MemoryDataSet m1(QStringLiteral("m1"), {QStringLiteral("N")}, codes(values));
    Band data =
        textBand(BandKind::MasterData, QStringLiteral("Data"), 92, QStringLiteral("[m1.N]"), QStringLiteral("m1"));
    StreamingSink sink(m1);
    prepareReport(onePage(a4(), {data}), {&m1}, sink);
    // Three rows take 276 of the 277 mm, so 40 rows make 13 full pages and one more with a single
    // row. Were the pages held back until the end, the first recorded position would lie near 40
    // instead of 3.
    QCOMPARE(sink.m_rowAtPage.size(), 14);  // three rows per page
    QCOMPARE(sink.m_rowAtPage.first(), 3);  // handed over when the fourth row needed a new page
    QCOMPARE(sink.m_itemsAtPage.first(), 3);
    QCOMPARE(sink.m_itemsAtPage.last(), 1);
}

// A knitted label as a stored design: two columns of 99.1 x 93.1 labels, the
// care symbols and the QR address from the details of each batch row, and
// every field hidden for an empty sheet position.
void TstPrepare::storedLabelDesignEndToEnd()
{
    // The raw string begins right at the XML declaration, since a document may have nothing before
    // it. Inside the attributes the angle brackets and quotes are escaped, and after reading they
    // give the same kind of visibility expression that labelSheet builds in code.
    const QByteArray xml = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<orvelaReport version="1" name="RK0001">
 <page paperWidth="210" paperHeight="297" marginLeft="4" marginTop="10.4" marginRight="4" marginBottom="0" columns="2" columnWidth="101">
  <masterData name="Label" height="93.1" dataSet="m1">
   <text name="Code" x="2" y="2" width="60" height="6" bold="1" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''">[m1."Kalite Kodu"]</text>
   <text name="Firm" x="2" y="9" width="60" height="5" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''">[rpCompany."TicariAd"]</text>
   <text name="Weight" x="2" y="15" width="60" height="5" format="#,##0" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''">[m1."Gramaj (Weight)"] ± [m1."Gramaj Tolerans"]</text>
   <barcode name="Id" x="2" y="22" width="50" height="12" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''">[m1."numune_id"]</barcode>
   <qrcode name="Qr" x="70" y="22" width="20" height="20" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''">[m1_d2."URL"]</qrcode>
   <picture name="Sm1" x="2" y="60" width="12" height="12" dataField="m1_d1.SM1" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''"/>
   <picture name="Sm2" x="16" y="60" width="12" height="12" dataField="m1_d1.SM2" visible="Trim(&lt;m1.&quot;Kalite Kodu&quot;&gt;) &lt;&gt; ''"/>
  </masterData>
 </page>
</orvelaReport>)xml";
    const DesignLoadResult loaded = loadDesign(xml);
    QVERIFY(loaded.ok);
    QVERIFY(loaded.problems.isEmpty());

    QImage symbol(4, 4, QImage::Format_RGB32);
    symbol.fill(Qt::black);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    symbol.save(&buffer, "PNG");

    // The middle row is null throughout and stands for a skipped sheet position. The aliases set
    // below must match the bracketed names in the XML, for example WEIGHT for "Gramaj (Weight)"
    // and id2 for "numune_id".
    MemoryDataSet m1(QStringLiteral("m1"), {"ID", "KALITE_KODU", "WEIGHT", "GRAMAJ_MAMUL_TOLERANS", "id2"},
                     {{10001, "OK-1", 180.0, 5, "10001"},
                      {QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
                      {10002, "OK-2", 1250.0, 10, "10002"}});
    m1.setAliases(
        u"ID=id\nKALITE_KODU=Kalite Kodu\nWEIGHT=Gramaj (Weight)\nGRAMAJ_MAMUL_TOLERANS=Gramaj "
        u"Tolerans\nid2=numune_id");
    MemoryDataSet d1(QStringLiteral("m1_d1"), {"SM1", "SM2"});
    MemoryDataSet d2(QStringLiteral("m1_d2"), {"URL"});
    MemoryDataSet company(QStringLiteral("rpCompany"), {"TicariAd"}, {{"Orvela Örme A.Ş."}});
    m1.setAfterMoveHook([&](ReportDataSet& master) {
        const QVariant id = master.value(0);
        // The symbols are supplied for the blank row too, so only the visibility expression keeps
        // them off the empty label. The address set, in contrast, is left without rows there.
        d1.setRows({{png, png}});
        d2.setRows(id.isNull() ? QVector<MemoryDataSet::Row>{}
                               : QVector<MemoryDataSet::Row>{{"https://k/" + id.toString()}});
    });
    CollectingSink sink;
    const PrepareResult result = prepareReport(loaded.design, {&m1, &d1, &d2, &company}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    QCOMPARE(sink.report().pages.size(), 1);
    const PreparedPage& page = sink.report().pages[0];
    // Seven objects on each of two visible labels. Items follow design order, so 0 to 6 belong to
    // OK-1 and 7 to 13 to OK-2: 10 is the barcode, 11 the QR code, and 12 and 13 the two symbols.
    QCOMPARE(page.items.size(), 2 * 7);
    // The number format applies to both values in the text and groups thousands with a dot, so
    // 1250 becomes 1.250 while 180 and 5 stay as they are.
    QCOMPARE(texts(page), QStringList({"Label:OK-1", "Label:Orvela Örme A.Ş.", "Label:180 ± 5", "Label:OK-2",
                                       "Label:Orvela Örme A.Ş.", "Label:1.250 ± 10"}));
    const PreparedItem* second = findText(page, "OK-2");
    QCOMPARE(second->rect.topLeft(), QPointF(4 + 2, 10.4 + 2 * 93.1 + 2));  // position 2, below the blank one
    QVERIFY(second->font.bold);
    const PreparedItem& qr = page.items[11];
    QCOMPARE(qr.kind, PreparedItem::Kind::Barcode);
    QCOMPARE(qr.symbology, Symbology::QrCode);
    QCOMPARE(qr.text, QStringLiteral("https://k/10002"));
    QCOMPARE(page.items[10].text, QStringLiteral("10002"));
    // The design names no symbology for this barcode, so this checks the default that the reader
    // fills in.
    QCOMPARE(page.items[10].symbology, Symbology::Code128);
    QCOMPARE(page.items[12].picture.cacheKey(), page.items[13].picture.cacheKey());
    // Item 5 is the first symbol of the other label. The same image is shared between records even
    // though the hook refilled the detail set in between.
    QCOMPARE(page.items[12].picture.cacheKey(), page.items[5].picture.cacheKey());
}

// Supplies main() and runs the class above. The moc include that follows is needed because a class
// with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TstPrepare)
#include "tst_prepare.moc"
