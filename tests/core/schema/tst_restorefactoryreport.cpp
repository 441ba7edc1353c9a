#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/reportstore.h"
#include "core/reports/printreport.h"
#include "core/reports/tfrmprintman.h"
#include "core/schema/restorefactoryreport.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/io/designreader.h"
#include "platform/report/prepare/reportpreparer.h"
#include "platform/report/render/pageimage.h"
#include "tests/support/designgeometry.h"
#include "tests/support/schemafixture.h"

using orv::db::Query;
using orv::report::PreparedItem;
using orv::report::PreparedPage;
using orv::report::PreparedReport;
using orv::report::Symbology;
using orv::test::SchemaFixture;

namespace {

const QStringList kColumns = {"Report", "SQL1", "SQL1_S1", "SQL1_S2", "SQL1_S3", "SQL1_FA"};

// Every stored column of every row, for "nothing else changed" checks.
QStringList snapshot()
{
    Query q(SharedDatabase(), QStringLiteral("select * from \"reports\" order by \"ReportID\""));
    q.open();
    QStringList rows;
    for (q.first(); !q.eof(); q.next()) {
        QStringList cells;
        for (int c = 0; c < q.fieldCount(); ++c)
            cells << (q.isNull(c) ? QStringLiteral("<null>") : q.value(c).toString());
        rows << cells.join(u'|');
    }
    return rows;
}

QString stored(const QString& id, const QString& column)
{
    Query q(SharedDatabase(), QStringLiteral("select %1 from \"reports\" where \"ReportID\" = :id")
                                  .arg(column == QLatin1String("Report") ? QStringLiteral("\"Report\"") : column));
    q.setParams({id});
    q.open();
    if (q.isNull(0, 0))
        return QStringLiteral("<null>");
    if (column.endsWith(QLatin1String("_FA")))
        return q.value(0, 0).toString();
    const QByteArray bytes = q.value(0, 0).toByteArray();
    return column == QLatin1String("SQL1") ? decodeMasterSql(bytes) : QString::fromUtf8(bytes);
}

// Earlier cases leave text in columns the restore does not touch.
void restoreClean(const QString& id)
{
    QCOMPARE(ExecuteSQL("update \"reports\" set SQL1_S3 = null, SQL1_FA = null where \"ReportID\" = :id", {id}),
             QStringLiteral("0"));
    QVERIFY(RestoreFactoryReport(id, QString()));
}

QString builtin(const QString& name) { return Tfrmupdatedb_modul::text(name).join(u'\n'); }

void clobber(const QString& id)
{
    for (const QString& column : kColumns)
        QCOMPARE(WriteBlobFromStrings(column, "reports", "ReportID", id, {QStringLiteral("eski ") + column}, 2),
                 QStringLiteral("0"));
}

PreparedReport print(const QString& id, const QString& title, const QVariant& parameter)
{
    PreparedReport captured;
    TfrmPrintMan::setPreviewHandler([&](PreparedReport& report) { captured = report; });
    PrintReport(id, true, title, QString(), 1, {parameter});
    TfrmPrintMan::setPreviewHandler({});
    return captured;
}

QList<PreparedItem> itemsOf(const PreparedPage& page, PreparedItem::Kind kind)
{
    QList<PreparedItem> out;
    for (const PreparedItem& item : page.items) {
        if (item.kind == kind)
            out << item;
    }
    return out;
}

void saveScreenshot(const PreparedPage& page, const QString& name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    while (!dir.exists(QStringLiteral("CMakeCache.txt")) && dir.cdUp()) {
    }
    dir.mkpath(QStringLiteral("screenshots"));
    QVERIFY(orv::report::renderPageImage(page, 150).save(dir.filePath(QStringLiteral("screenshots/") + name)));
}

bool anyText(const PreparedPage& page, const QString& part)
{
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Text && item.text.contains(part))
            return true;
    }
    return false;
}

}  // namespace

class TstRestoreFactoryReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!m_fx.available())
            QSKIP(qPrintable(m_fx.skipReason()));
        QVERIFY(m_fx.connect());
    }

    void newDatabaseHoldsEveryDesign();
    void everyBuiltinDesignLoadsAndPrepares();
    void managerDesignsUseFieldsOfTheirStatements();
    void restoreWritesTheTableRow_data();
    void restoreWritesTheTableRow();
    void unknownIdChangesNothing_data();
    void unknownIdChangesNothing();
    void codePageTextRefusesWhatItLacks();
    void labelSheetPlacesSamplesDownThenAcross();
    void productParametersHoldsSampleYarnsAndDyes();
    void visitorFormHoldsVisitorAndFabrics();

private:
    SchemaFixture m_fx{QStringLiteral("factoryreports")};
};

void TstRestoreFactoryReport::newDatabaseHoldsEveryDesign()
{
    for (const QString& id : Tfrmupdatedb_modul::reportIds()) {
        const QString design = builtin(Tfrmupdatedb_modul::designName(id, {}));
        QVERIFY2(!design.isEmpty(), qPrintable(id));
        QCOMPARE(QString::fromUtf8(ReportStream(id)), design);
    }
    QCOMPARE(stored("RK0005", "SQL1"), builtin("RK0001S1"));
    QCOMPARE(stored("RK0005", "SQL1_FA"), builtin("RK0001S1A"));
    QCOMPARE(stored("RP1005", "SQL1_S2"), builtin("RP1005S12"));
}

void TstRestoreFactoryReport::everyBuiltinDesignLoadsAndPrepares()
{
    QStringList designs;
    for (const QString& id : Tfrmupdatedb_modul::reportIds()) {
        for (const char* variant : {"", "8", "1_100x76"})
            designs << Tfrmupdatedb_modul::designName(id, variant);
    }
    designs.removeDuplicates();
    for (const QString& name : designs) {
        const orv::report::DesignLoadResult loaded = orv::report::loadDesign(builtin(name).toUtf8());
        QVERIFY2(loaded.ok, qPrintable(name));
        QVERIFY2(loaded.problems.isEmpty(),
                 qPrintable(name + ": " + loaded.problems.value(0).path + " " + loaded.problems.value(0).message));
        QVERIFY2(!loaded.design.pages.isEmpty(), qPrintable(name));
        orv::test::checkDesignGeometry(loaded.design, name);
        QVERIFY(!QTest::currentTestFailed());
    }
    const QDir texts(QStringLiteral(":/reports"));
    for (const QString& file : texts.entryList({QStringLiteral("*.sql")})) {
        Query q(SharedDatabase(), builtin(QFileInfo(file).baseName()));
        try {
            q.prepare();
        } catch (const orv::db::DbError& e) {
            QFAIL(qPrintable(file + ": " + e.message()));
        }
    }
}

// The names a data set offers over a statement: its field names and the
// display names of its alias list, in upper case.
QStringList offeredNames(const QString& sql, const QString& aliases)
{
    Query q(SharedDatabase(), sql);
    QVariantList nulls;
    for (int i = 0; i < q.paramCount(); ++i)
        nulls << QVariant();
    q.setParams(nulls);
    q.execute();
    QStringList names = q.fieldNames();
    for (const QString& line : aliases.split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u'=', 1);
    for (QString& name : names)
        name = name.toUpper();
    return names;
}

void TstRestoreFactoryReport::managerDesignsUseFieldsOfTheirStatements()
{
    const QRegularExpression reference(QStringLiteral(R"re(\b(m1(?:_d\d)?|rpCompany|rbLabel)\."([^"]+)")re"));
    const QStringList company = offeredNames(QStringLiteral("select * from \"firma_bilgileri\""), {});
    for (const QString& id : Tfrmupdatedb_modul::reportIds()) {
        if (stored(id, "SQL1") == QLatin1String("<null>"))
            continue;
        QHash<QString, QStringList> offered{
            {"m1", offeredNames(stored(id, "SQL1"), stored(id, "SQL1_FA").remove("<null>"))},
            {"rpCompany", company},
            {"rbLabel", {"TITLE", "SUBTITLE"}}};
        for (int d = 1; d <= 3; ++d) {
            const QString sql = stored(id, QStringLiteral("SQL1_S%1").arg(d));
            if (sql != QLatin1String("<null>"))
                offered.insert(QStringLiteral("m1_d%1").arg(d), offeredNames(sql, {}));
        }
        for (const char* variant : {"", "8", "1_100x76"}) {
            const QString name = Tfrmupdatedb_modul::designName(id, variant);
            auto it = reference.globalMatch(QString(builtin(name)).replace("&quot;", "\""));
            int checked = 0;
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                QVERIFY2(offered.contains(m.captured(1)), qPrintable(name + ": " + m.captured(0)));
                QVERIFY2(offered[m.captured(1)].contains(m.captured(2).toUpper()),
                         qPrintable(name + ": " + m.captured(0)));
                ++checked;
            }
            QVERIFY2(checked > 0, qPrintable(name));
        }
    }
}

void TstRestoreFactoryReport::restoreWritesTheTableRow_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("variant");
    // Built-in text per column of kColumns; "" = the column keeps its old value.
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("untouched");  // a row that must stay as it was
    QTest::newRow("RK0005 eight labels") << "RK0005"
                                         << "8" << QStringList{"RK0001_2",  "RK0001S1", "RK0001S11",
                                                               "RK0001S12", "",         "RK0001S1A"}
                                         << "RK0001";
    QTest::newRow("RK0001 thermal") << "RK0001"
                                    << "1_100x76"
                                    << QStringList{"RK0001_3", "RK0001S1", "RK0001S11", "RK0001S12", "", "RK0001S1A"}
                                    << "RK0005";
    QTest::newRow("RK0001 empty variant")
        << "RK0001"
        << "" << QStringList{"RK0001", "RK0001S1", "RK0001S11", "RK0001S12", "", "RK0001S1A"} << "RK0005";
    QTest::newRow("other variant text selects the first")
        << "RK0003"
        << "6" << QStringList{"RK0003", "RK0003S1", "RK0003S11", "RK0003S12", "", "RK0003S1A"} << "RK0001";
    QTest::newRow("variant ignored without variants")
        << "RP1005"
        << "8" << QStringList{"RP1005R", "RP1005S1", "RP1005S11", "RP1005S12", "", ""} << "RP1004";
    QTest::newRow("RF0001 only the design") << "RF0001"
                                            << "" << QStringList{"RF0001", "", "", "", "", ""} << "RF0002";
    QTest::newRow("woven request report") << "DKI_U_ISTEK"
                                          << "" << QStringList{"D0001", "", "", "", "", ""} << "RF0001";
}

void TstRestoreFactoryReport::restoreWritesTheTableRow()
{
    QFETCH(QString, id);
    QFETCH(QString, variant);
    QFETCH(QStringList, expected);
    QFETCH(QString, untouched);
    clobber(id);
    clobber(untouched);
    const QStringList before = snapshot();
    QVERIFY(RestoreFactoryReport(id, variant));
    for (int c = 0; c < kColumns.size(); ++c) {
        const QString want = expected[c].isEmpty() ? QStringLiteral("eski ") + kColumns[c] : builtin(expected[c]);
        QVERIFY2(stored(id, kColumns[c]) == want, qPrintable(kColumns[c]));
    }
    for (const QString& column : kColumns)
        QCOMPARE(stored(untouched, column), QStringLiteral("eski ") + column);
    const QStringList after = snapshot();
    QCOMPARE(after.size(), before.size());
    int changed = 0;
    for (int i = 0; i < after.size(); ++i)
        changed += after[i] != before[i];
    QCOMPARE(changed, 1);
}

void TstRestoreFactoryReport::unknownIdChangesNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("unknown") << "RX9999";
    QTest::newRow("case differs") << "rk0001";
    QTest::newRow("design name, not an ID") << "D0001";
    QTest::newRow("empty") << "";
}

void TstRestoreFactoryReport::unknownIdChangesNothing()
{
    QFETCH(QString, id);
    const QStringList before = snapshot();
    QVERIFY(!RestoreFactoryReport(id, QString()));
    QCOMPARE(snapshot(), before);
}

// A statement kept in the code page cannot hold Cyrillic: the write says so
// and the stored statement stays as it was, never "select '??????'".
void TstRestoreFactoryReport::codePageTextRefusesWhatItLacks()
{
    const QString id = QStringLiteral("RK0005");
    const QString before = stored(id, "SQL1");
    const QString answer = WriteBlobFromStrings("SQL1", "reports", "ReportID", id,
                                                {QStringLiteral("select 'Привет' from rdb$database")}, 1);
    QVERIFY2(answer != QLatin1String("0") && answer.contains(QStringLiteral("\"П\"")), qPrintable(answer));
    QCOMPARE(stored(id, "SQL1"), before);
    QCOMPARE(
        WriteBlobFromStrings("SQL1", "reports", "ReportID", id, {QStringLiteral("select 'Işık' from rdb$database")}, 1),
        QStringLiteral("0"));
    QCOMPARE(stored(id, "SQL1"), QStringLiteral("select 'Işık' from rdb$database"));
    QVERIFY(RestoreFactoryReport(id, QString()));
}

void TstRestoreFactoryReport::labelSheetPlacesSamplesDownThenAcross()
{
    restoreClean("RK0001");
    QCOMPARE(ExecuteSQL("update \"ayar\" set \"Ayar\" = 'K1' where \"AyarStr\" = 'WEB_UNIQUE_KEY'"),
             QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("update \"firma_bilgileri\" set \"TicariAd\" = 'Orvela Tekstil' where \"SelfCompany\" = 1"),
             QStringLiteral("0"));
    DataModul->qrSelfCompany.execute();
    const QList<int> ids = {20001, 20002, 20003};
    for (int id : ids) {
        QCOMPARE(ExecuteSQL(QStringLiteral(
                                "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"EnMamul\","
                                " \"GramajMamul\", \"EnMamulTolerans\", \"GramajMamulTolerans\", \"Karisim\","
                                " CARE_SYMBOL_ID_1, CARE_SYMBOL_ID_2, CARE_SYMBOL_ID_3, CARE_SYMBOL_ID_4,"
                                " CARE_SYMBOL_ID_5, CARE_SYMBOL_ID_6)"
                                " values (:id, :code, 1, 150, 220, 3, 5, '%100 PAMUK', 100, 118, 121, 138, 144, 101)"),
                            {id, QStringLiteral("KK-%1").arg(id)}),
                 QStringLiteral("0"));
    }
    // Sheet positions in order: a sample, a cleared position, two samples.
    for (const QVariant& id : QVariantList{20001, QVariant(), 20002, 20003})
        QCOMPARE(ExecuteSQL("insert into ETIKET_BARKOD_LISTESI (TIME_STAMP, ID) values ('B1', :id)", {id}),
                 QStringLiteral("0"));

    const PreparedReport report = print("RK0001", "Etiket", "B1");
    QCOMPARE(report.pages.size(), 1);
    const PreparedPage& page = report.pages.first();
    saveScreenshot(page, "RK0001.png");

    const QList<PreparedItem> barcodes = itemsOf(page, PreparedItem::Kind::Barcode);
    QList<PreparedItem> code128, qr;
    for (const PreparedItem& item : barcodes)
        (item.symbology == Symbology::QrCode ? qr : code128) << item;
    QCOMPARE(code128.size(), 3);
    QCOMPARE(qr.size(), 3);
    // Cells are 101 mm wide and 93.1 mm high from the top-left margin; the
    // cleared position keeps the second cell of the first column.
    const QList<QPointF> cells = {{0, 0}, {0, 2 * 93.1}, {101, 0}};
    const QPointF first = code128[0].rect.topLeft();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(code128[i].text, QString::number(ids[i]));
        QVERIFY(code128[i].symbology == Symbology::Code128);
        QVERIFY2(qAbs(code128[i].rect.left() - first.x() - cells[i].x()) < 0.01, qPrintable(QString::number(i)));
        QVERIFY2(qAbs(code128[i].rect.top() - first.y() - cells[i].y()) < 0.01, qPrintable(QString::number(i)));
        const QString url = SelectValue("select URL from SP_GET_KARTELA_URL(:id)", {ids[i]}).toString();
        QVERIFY(url.endsWith(QStringLiteral("n=%1").arg(ids[i])));
        QCOMPARE(qr[i].text, url);
    }
    for (const PreparedItem& item : page.items) {
        const bool inClearedCell = item.rect.top() >= first.y() + 93.1 - 20
                                   && item.rect.top() < first.y() + 2 * 93.1 - 20 && item.rect.left() < first.x() + 90;
        QVERIFY2(!inClearedCell, qPrintable(item.objectName + " " + item.text));
    }
    const QList<PreparedItem> pictures = itemsOf(page, PreparedItem::Kind::Picture);
    QCOMPARE(pictures.size(), 18);
    for (const PreparedItem& picture : pictures)
        QVERIFY(!picture.picture.isNull());
    QVERIFY(anyText(page, QStringLiteral("KK-20003")));
    QVERIFY(anyText(page, QStringLiteral("Orvela Tekstil")));
    QVERIFY(anyText(page, QStringLiteral("± 5")));
}

void TstRestoreFactoryReport::productParametersHoldsSampleYarnsAndDyes()
{
    restoreClean("RP1005");
    const QStringList setup = {
        "insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\") values (901, 'PENYE 30/1')",
        "insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\") values (902, 'LYCRA 40 DN')",
        "insert into \"boyama_islemleri\" (\"TanimID\", \"Islem\") values (901, 'REAKTIF BOYA')",
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"EnMamul\", \"GramajMamul\", \"Karisim\","
        " \"Pilling\", \"NotTxt\") values (30001, 'RP-77', 1, 180, 240, '%95 PAMUK, %5 ELASTAN', '4-5', 'Deneme notu')",
        "insert into \"numune_iplik\" (\"NumuneIplikID\", \"NumuneID\", \"IplikTanimID\", \"IplikMarkasi\","
        " \"KarisimOrani\") values (901, 30001, 901, 'Marka A', 95)",
        "insert into \"numune_iplik\" (\"NumuneIplikID\", \"NumuneID\", \"IplikTanimID\", \"IplikMarkasi\","
        " \"KarisimOrani\") values (902, 30001, 902, 'Marka B', 5)",
        "insert into \"numune_boyaislem\" (\"BoyaIslemID\", \"NumuneID\", \"BoyaIslemTanimID\", \"BoyaIslemAciklama\")"
        " values (901, 30001, 901, '60 derece')",
    };
    for (const QString& sql : setup)
        QCOMPARE(ExecuteSQL(sql), QStringLiteral("0"));

    const PreparedReport report = print("RP1005", QStringLiteral("Ürün Parametreleri"), 30001);
    QCOMPARE(report.pages.size(), 1);
    const PreparedPage& page = report.pages.first();
    saveScreenshot(page, "RP1005.png");
    QCOMPARE(page.paperSize, QSizeF(210, 297));

    const QList<PreparedItem> barcodes = itemsOf(page, PreparedItem::Kind::Barcode);
    QCOMPARE(barcodes.size(), 1);
    QVERIFY(barcodes[0].symbology == Symbology::Code39);
    QCOMPARE(barcodes[0].text, QStringLiteral("30001"));
    for (const char* part : {"Ürün Parametreleri", "RP-77", "%95 PAMUK, %5 ELASTAN", "PENYE 30/1", "LYCRA 40 DN",
                             "Marka B", "REAKTIF BOYA", "60 derece", "4-5", "Deneme notu"})
        QVERIFY2(anyText(page, QString::fromUtf8(part)), part);
    int yarnRows = 0;
    for (const PreparedItem& item : page.items)
        yarnRows += item.bandName.startsWith(QLatin1String("Iplik")) && item.objectName == QLatin1String("y0");
    QCOMPARE(yarnRows, 2);
}

// The visitor form over the data sets its window offers.
void TstRestoreFactoryReport::visitorFormHoldsVisitorAndFabrics()
{
    using orv::report::MemoryDataSet;
    const orv::report::DesignLoadResult loaded = orv::report::loadDesign(builtin("RZ0001").toUtf8());
    QVERIFY(loaded.ok);
    MemoryDataSet main(
        "rpMain", {"TalepID",     "FuarID",       "Tarih",    "VAdiSoyadi",     "NotTxt",  "VFirma", "VFaaliyetAlani",
                   "VAdres",      "VTel",         "VFax",     "VGsm",           "VGorevi", "VURL",   "VEMail",
                   "RGenelBilgi", "RUrunBilgisi", "RZiyaret", "GorusenYetkili", "Saat",    "Fuar"},
        {{1,
          5,
          QDate(2026, 3, 4),
          "Ayşe Yılmaz",
          "Katalog istedi",
          "Moda Ltd",
          "Konfeksiyon",
          "İzmir",
          "0232 111",
          "0232 112",
          "0532 113",
          "Satın alma",
          "moda.invalid",
          "a@moda.invalid",
          1,
          0,
          1,
          "Mehmet",
          "14:30",
          "Texfair 2026"}});
    main.setCurrentRowOnly(true);
    const QStringList fabricFields = {"Miktar", "Fiyat",  "KaliteKodu", "MiktarBirimi", "FiyatBirimi",
                                      "Width",  "Weight", "Karisim",    "KumasTanimi"};
    QVector<MemoryDataSet::Row> fabrics;
    for (int i = 1; i <= 3; ++i)
        fabrics.append({i, 2.5 * i, QStringLiteral("KK-%1").arg(i), "m", "USD", 150, 200 + i, "%100 PAMUK", "Süprem"});
    MemoryDataSet numune("rpNumune", fabricFields, fabrics);
    MemoryDataSet logo("rpLogo", {"TicariAd", "Adres", "Telefon", "Logo"},
                       {{"Orvela Tekstil", "Bursa", "0224", QVariant()}});
    orv::report::CollectingSink sink;
    const orv::report::PrepareResult result =
        orv::report::prepareReport(loaded.design, orv::report::DataSets{&main, &numune, &logo}, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join("; ")));
    QCOMPARE(sink.report().pages.size(), 1);
    const PreparedPage& page = sink.report().pages.first();
    saveScreenshot(page, "RZ0001.png");
    for (const char* part : {"Ayşe Yılmaz", "Moda Ltd", "04.03.2026", "Texfair 2026", "Mehmet", "Katalog istedi",
                             "VISITOR INFORMATION FORM", "KK-1", "KK-2", "KK-3", "203"})
        QVERIFY2(anyText(page, QString::fromUtf8(part)), part);
    QList<bool> ticks;
    for (const PreparedItem& box : itemsOf(page, PreparedItem::Kind::CheckBox))
        ticks << box.checked;
    QCOMPARE(ticks, (QList<bool>{true, false, true}));
}

QTEST_MAIN(TstRestoreFactoryReport)
#include "tst_restorefactoryreport.moc"
