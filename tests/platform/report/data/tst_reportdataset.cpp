/*
 * Tests the data sets a report reads from, first over rows in memory and then over database
 * queries. Aliases give fields a display name, and a reference in a report is looked up among
 * these before the field names. Hooks tell the host that a set was opened or moved to a row, which
 * is how a detail query follows its master. The last test puts these together: the host runs the
 * queries, and the report engine walks through the fetched rows and fills the bands.
 */
#include <QtTest>

#include "platform/db/query.h"
#include "platform/image/jpegcodec.h"
#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/data/querydataset.h"
#include "platform/report/prepare/reportpreparer.h"
#include "tests/support/testdb.h"

using namespace orv::report;
using orv::test::TestDatabase;

namespace {

const QString kTurkishAlias = QStringLiteral("ŞĞİıÜÖÇşğüöç");

// The last field is named like the alias that the tests give to KUMAS_TANIMI. Its value "by name"
// must therefore not turn up when that name is looked up with the aliases set.
MemoryDataSet labelFields()
{
    return MemoryDataSet(QStringLiteral("m1"),
                         {QStringLiteral("KALITE_KODU"), QStringLiteral("KUMAS_TANIMI"), QStringLiteral("HARFLER"),
                          QStringLiteral("BIRIM"), QStringLiteral("Kumaş Tanımı")},
                         {{"K1", "Süprem", "harf", "kg", "by name"}});
}

// Makes a band with a single text object that bears the band's own name. The data set is given by
// name and found when the report is prepared.
Band textBand(BandKind kind, const QString& name, const QString& text, const QString& dataSet)
{
    Band band;
    band.kind = kind;
    band.name = name;
    band.height = 5;
    band.dataSet = dataSet;
    band.objects.push_back(ReportObject::makeText(name, {0, 0, 50, 5}, text));
    return band;
}

// Flattens the pages into one list in the order of their items. Pictures are not left out: they
// add their empty text, which the expected list has to contain.
QStringList texts(const PreparedReport& report)
{
    QStringList out;
    for (const PreparedPage& page : report.pages) {
        for (const PreparedItem& item : page.items)
            out << item.text;
    }
    return out;
}

}  // namespace

class TstReportDataSet : public QObject {
    Q_OBJECT
private slots:
    void parsesAliasLines_data();
    void parsesAliasLines();
    void resolvesAliasThenFieldName_data();
    void resolvesAliasThenFieldName();
    void hiddenFieldsAreNotOffered();
    void navigationAndHooks();
    void dataSetsByUserName();
    void queryDataSetIsNavigatedNotReopened();

private:
    TestDatabase m_db{QStringLiteral("reportdataset")};
};

void TstReportDataSet::parsesAliasLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("names");

    QTest::newRow("plain") << "KALITE_KODU=Kalite Kodu\nKUMAS_TANIMI=Kumaş Tanımı"
                           << QStringList{"KALITE_KODU", "KUMAS_TANIMI"} << QStringList{"Kalite Kodu", "Kumaş Tanımı"};
    // Lines without an equals sign and lines without a field name are dropped, and the carriage
    // return must not end up in the display name.
    QTest::newRow("CRLF, blanks, no '='") << "A=x\r\n\r\nnoequals\r\n=nofield\r\nB=y\r\n"
                                          << QStringList{"A", "B"} << QStringList{"x", "y"};
    // Just the first equals sign separates; later ones belong to the display name.
    QTest::newRow("'=' in the display name")
        << "WIDTH=En (=Width)" << QStringList{"WIDTH"} << QStringList{"En (=Width)"};
    QTest::newRow("Turkish letters kept")
        << "HARFLER=" + kTurkishAlias << QStringList{"HARFLER"} << QStringList{kTurkishAlias};
    // An empty display name is still an entry and is not dropped like an empty field name.
    QTest::newRow("empty display name") << "ID=" << QStringList{"ID"} << QStringList{""};
}

void TstReportDataSet::parsesAliasLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, names);
    const QVector<FieldAlias> aliases = parseAliases(text);
    // Compared before the loop, which indexes both expected lists by the number of aliases found.
    QCOMPARE(aliases.size(), fields.size());
    for (int i = 0; i < aliases.size(); ++i) {
        QCOMPARE(aliases[i].field, fields[i]);
        QCOMPARE(aliases[i].displayName, names[i]);
    }
}

void TstReportDataSet::resolvesAliasThenFieldName_data()
{
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("alias") << "Kalite Kodu" << QVariant("K1");
    QTest::newRow("alias, other case") << "KALİTE KODU" << QVariant("K1");
    QTest::newRow("field name") << "KALITE_KODU" << QVariant("K1");
    QTest::newRow("field name, lower case") << "kalite_kodu" << QVariant("K1");
    QTest::newRow("Turkish alias") << "Kumaş Tanımı" << QVariant("Süprem");
    QTest::newRow("Turkish alias, upper case") << "KUMAŞ TANIMI" << QVariant("Süprem");
    QTest::newRow("alias of every Turkish letter") << kTurkishAlias << QVariant("harf");
    // Matches both the alias of KUMAS_TANIMI and the field with that very name; the alias has to
    // win.
    QTest::newRow("alias beats a field of that name") << "Kumaş tanımı" << QVariant("Süprem");
    // The beginning of a name is no match, and an unknown reference gives an invalid value.
    QTest::newRow("unknown") << "Kalite" << QVariant();
}

void TstReportDataSet::resolvesAliasThenFieldName()
{
    QFETCH(QString, reference);
    QFETCH(QVariant, expected);
    MemoryDataSet ds = labelFields();
    ds.setAliases(QStringLiteral("KALITE_KODU=Kalite Kodu\nKUMAS_TANIMI=Kumaş Tanımı\nHARFLER=") + kTurkishAlias);
    // value() reads the current row, so the set has to be moved to one first.
    ds.first();
    QCOMPARE(ds.value(reference), expected);
}

void TstReportDataSet::hiddenFieldsAreNotOffered()
{
    MemoryDataSet ds = labelFields();
    ds.setAliases(u"KUMAS_TANIMI=Kumaş\nBIRIM=Birim");
    // Written in lower case on purpose: the field BIRIM has to be found without regard to case.
    ds.setHiddenFields({QStringLiteral("birim")});
    QCOMPARE(ds.displayNames(), QStringList({"KALITE_KODU", "Kumaş", "HARFLER", "Kumaş Tanımı"}));
    // A hidden field can be reached neither by its alias nor by its own name.
    QCOMPARE(ds.resolveField(u"Birim"), -1);
    QCOMPARE(ds.resolveField(u"BIRIM"), -1);
    // The index is the position among all fields, so hiding one does not renumber the others.
    QCOMPARE(ds.resolveField(u"Kumaş"), 1);
}

void TstReportDataSet::navigationAndHooks()
{
    MemoryDataSet ds(QStringLiteral("m1"), {QStringLiteral("N")}, {{1}, {2}, {3}});
    QVector<int> seen;
    int opened = 0;
    // Collects the value of each row at the moment the hook is called, so the list shows both how
    // often and when it ran.
    ds.setAfterMoveHook([&](ReportDataSet& s) { seen << s.value(0).toInt(); });
    ds.setOpenHook([&](ReportDataSet&) { ++opened; });
    ds.open();
    QCOMPARE(opened, 1);
    QCOMPARE(ds.recordCount(), 3);
    for (ds.first(); !ds.eof(); ds.next()) {
    }
    QCOMPARE(seen, QVector<int>({1, 2, 3}));  // not again when running out
    QCOMPARE(ds.recordNumber(), 3);
    QCOMPARE(ds.value(0).toInt(), 3);  // the last row stays readable for a summary

    // Rows count from 0, so this is the second one, with the value 2. Restricted to the current
    // row, the set has one record, and first() starts there and not at the top.
    ds.setCurrentRow(1);
    ds.setCurrentRowOnly(true);
    seen.clear();
    QCOMPARE(ds.recordCount(), 1);
    for (ds.first(); !ds.eof(); ds.next()) {
    }
    QCOMPARE(seen, QVector<int>({2}));

    MemoryDataSet empty(QStringLiteral("e"), {QStringLiteral("N")});
    empty.setAfterMoveHook([&](ReportDataSet&) { seen << -1; });
    // With no rows the set is at its end at once, the hook is not called, and reading a value
    // gives an invalid one. The list still holding just the 2 from before shows this.
    empty.first();
    QVERIFY(empty.eof());
    QVERIFY(!empty.value(0).isValid());
    QCOMPARE(seen, QVector<int>({2}));
}

void TstReportDataSet::dataSetsByUserName()
{
    MemoryDataSet m1(QStringLiteral("m1"), {});
    MemoryDataSet label(QStringLiteral("rbLabel"), {});
    // Holds pointers to the two sets, so they have to live at least as long as it does.
    const DataSets sets{&m1, &label};
    QCOMPARE(sets.find(u"RBLABEL"), &label);
    QCOMPARE(sets.find(u"M1"), &m1);
    // The name begins with that of a known set, but only the whole name counts.
    QCOMPARE(sets.find(u"m1_d1"), nullptr);
}

void TstReportDataSet::queryDataSetIsNavigatedNotReopened()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::Connection& c = m_db.create();
    QImage picture(6, 3, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QByteArray jpeg = orv::image::encodeJpeg(picture);
    orv::test::runStatements(
        c, {
               "create table kumas (id integer not null primary key, kumas_tanimi varchar(40), resim blob sub_type 0)",
               "create table bakim (id integer not null primary key, kumas_id integer, sm varchar(10))",
               "insert into kumas values (1, 'Süprem', null)",
               "insert into kumas values (2, 'Ribana', null)",
               "insert into bakim values (1, 1, 'yıka30')",
               "insert into bakim values (2, 1, 'ütü1')",
               "insert into bakim values (3, 2, 'kuru')",
           });
    {
        // Without a where clause both fabrics get the same picture, which the comparison of the
        // cache keys at the end relies on.
        orv::db::Query blob(c, "update kumas set resim = :r");
        blob.setParams({jpeg});
        blob.execute();
    }

    orv::db::Query master(c, "select id, kumas_tanimi, resim from kumas order by id");
    master.execute();
    // Not executed here: its parameter comes from the master's current row, so the hook below runs
    // it.
    orv::db::Query detail(c, "select sm from bakim where kumas_id = :TS order by id");
    QueryDataSet m1(QStringLiteral("m1"), master);
    m1.setAliases(u"KUMAS_TANIMI=Kumaş Tanımı");
    QueryDataSet d1(QStringLiteral("m1_d1"), detail);
    // Called after each move of the master, before its detail rows are read. The query is closed,
    // given the id from the master's first column and run again, so the detail band sees the rows
    // of that fabric alone.
    m1.setAfterMoveHook([&](ReportDataSet&) {
        detail.close();
        detail.setParams({master.value(0)});
        detail.execute();
    });
    // Rows that arrive after the host opened the master are not seen: the
    // engine only navigates the rows the host fetched.
    orv::test::runStatements(c, {"insert into kumas values (3, 'Kaşkorse', null)"});

    Band mb = textBand(BandKind::MasterData, QStringLiteral("M"), QStringLiteral("[m1.\"Kumaş Tanımı\"]"),
                       QStringLiteral("m1"));
    ReportObject pic = ReportObject::makeOfKind(ReportObject::Kind::Picture, QStringLiteral("P"), {60, 0, 10, 5});
    pic.dataField = QStringLiteral("m1.RESIM");
    mb.objects.push_back(pic);
    Band db =
        textBand(BandKind::DetailData, QStringLiteral("D"), QStringLiteral("- [m1_d1.SM]"), QStringLiteral("m1_d1"));
    DesignPage page;
    page.bands = {mb, db};
    ReportDesign design;
    design.pages = {page};

    CollectingSink sink;
    const PrepareResult result = prepareReport(design, {&m1, &d1}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(u'\n')));
    // A master row gives its text and then the empty text of its picture, followed by its details.
    // The pictures are therefore items 1 and 5.
    QCOMPARE(texts(sink.report()), QStringList({"Süprem", "", "- yıka30", "- ütü1", "Ribana", "", "- kuru"}));
    const QVector<PreparedItem>& items = sink.report().pages[0].items;
    QCOMPARE(items[1].kind, PreparedItem::Kind::Picture);
    QCOMPARE(items[1].picture.size(), QSize(6, 3));
    // Equal cache keys mean that both rows share one decoded image instead of each holding its
    // own.
    QCOMPARE(items[1].picture.cacheKey(), items[5].picture.cacheKey());
    // The engine must leave the query as the host opened it, with the two rows fetched before the
    // third was inserted.
    QVERIFY(master.isOpen());
    QCOMPARE(master.recordCount(), 2);
}

QTEST_GUILESS_MAIN(TstReportDataSet)
#include "tst_reportdataset.moc"
