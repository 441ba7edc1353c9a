/*
 * Runs the price and cost windows against a real database schema and compares what they show and
 * store with figures worked out by hand. One fixture seeds currency rates, yarns, dye processes
 * and two samples before the first test, and the tests then open windows on that shared data, edit
 * through the grids and read the tables back with SQL. Modal dialogs are handled by callbacks
 * registered with a driver before the action that opens them. Because the data is shared and Qt
 * Test runs the slots in declaration order, a test that changes seeded prices puts them back
 * before it ends.
 */
#include <QChartView>
#include <QDateTimeAxis>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QScatterSeries>
#include <QTableWidget>
#include <QtTest>

#include "core/kit/windowregistry.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/filterdialog.h"
#include "platform/uikit/messages.h"
#include "samples/prices/pricewindows.h"
#include "samples/prices/tfrmflboyaislemfiyatlari.h"
#include "samples/prices/tfrmflfasongruptanimlari.h"
#include "samples/prices/tfrmflfasongruptanimlariiu.h"
#include "samples/prices/tfrmflfiyatdetay.h"
#include "samples/prices/tfrmflfiyatparametreleri.h"
#include "samples/prices/tfrmfliplikfiyatlari.h"
#include "samples/prices/tqrfiyatlistesi.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"

using orv::test::SchemaFixture;
using orv::ui::Answer;

namespace {

using namespace orv::test::sql;

void setRight(const char* code, int edit) { orv::test::sql::setEditRight(QString::fromLatin1(code), edit); }

// Linear search for the row with this key. Rows are looked up by key because a row number depends
// on the order in which the window lists its data. A missing key gives -1, which the callers here
// pass on unchecked, so ask only for seeded keys.
int rowOfKey(const orv::ui::ChildRowGrid& grid, int key)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        if (grid.key(r).toInt() == key)
            return r;
    return -1;
}

QString shotFolder() { return orv::test::screenshotFolder(); }

// The shown text of a list cell.
QString shown(const orv::ui::DataGrid& grid, int queryRow, QStringView field)
{
    // Reads through the model's display role, so the result carries the column's formatting: a
    // waste of 10 comes back as "% 10", where the data set would give the bare number.
    const int column = grid.model()->columnOf(field);
    return grid.model()->index(queryRow, column).data(Qt::DisplayRole).toString();
}

// These must equal the newest rates inserted in initTestCase for units 2 and 3, since the expected
// amounts are computed from them.
constexpr double kUsd = 30.5;
constexpr double kEur = 32.0;

}  // namespace

// The slot order matters: costGroups leaves two groups behind, and costGroupsFromTheKeyboard
// therefore empties the table first. A new test should either restore the rows it touches or come
// after those that depend on them.
class TstCosts : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void registeredUnderTheirNames();
    void costTableComputedByHand();
    void costDetail();
    void yarnHistoryAndChart();
    void newYarnPrices();
    void dyeProcessPrices();
    void costParameters();
    void costGroups();
    void costGroupsFromTheKeyboard();

private:
    // Lives as long as the test object, so the slots share one connection, one schema and one
    // message recorder.
    SchemaFixture m_fx{QStringLiteral("costs")};
};

void TstCosts::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    // The two user names differ on purpose: the later checks expect the full name, not "admin", in
    // the stored price rows.
    DataModul->UName = "admin";
    DataModul->UAdiSoyadi = QStringLiteral("Deniz Şahin");
    // An outdated rate for unit 2. Were it picked instead of 30.5, a yarn at 10 would cost 290
    // instead of 305 and the cost checks would fail.
    exec("insert into FIYAT_DOVIZ_KURLARI (ID_BIRIM, KUR, TARIH, BULTEN_NO) values (2, 29, '2026-01-01', '1')");
    exec("insert into FIYAT_DOVIZ_KURLARI (ID_BIRIM, KUR, TARIH, BULTEN_NO) values (2, ?, '2026-02-01', '2')", {kUsd});
    exec("insert into FIYAT_DOVIZ_KURLARI (ID_BIRIM, KUR, TARIH, BULTEN_NO) values (3, ?, '2026-02-01', '2')", {kEur});
    // The yarns cover three cases: 4001 has two prices in a foreign currency, 4002 one price in
    // unit 1, and 4003 none at all.
    exec("insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\", BOYALI) values (4001, 'Pamuk 30/1', '0')");
    exec("insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\", BOYALI) values (4002, 'Likra 40', '1')");
    exec("insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\", BOYALI) values (4003, 'Viskon', '0')");
    // An older price first: the latest one counts, both at today's rate.
    exec("insert into FIYAT_IPLIK (ID_TANIM, FIYAT, ID_BIRIM, TARIH, USERNAME) values (4001, 8, 2, '2026-01-05', 'A')");
    exec(
        "insert into FIYAT_IPLIK (ID_TANIM, FIYAT, ID_BIRIM, TARIH, USERNAME) values (4001, 10, 2, '2026-02-05', 'B')");
    // Unit 1 is the local currency and has no rate row, so 50 must come through the conversion
    // unchanged.
    exec(
        "insert into FIYAT_IPLIK (ID_TANIM, FIYAT, ID_BIRIM, TARIH, USERNAME) values (4002, 50, 1, '2026-02-05', 'B')");
    exec(
        "insert into \"boyama_islemleri\" (\"TanimID\", \"Islem\", FIYAT_FIYAT, FIYAT_FIYAT_BIRIM)"
        " values (601, 'Reaktif Boya', 1.6, 2)");
    exec(
        "insert into \"boyama_islemleri\" (\"TanimID\", \"Islem\", FIYAT_FIYAT, FIYAT_FIYAT_BIRIM)"
        " values (602, 'Yıkama', 20, 1)");
    exec("insert into \"kumas_tanimlari\" (\"TanimID\", \"KumasTanimi\") values (71, 'İnterlok')");
    // The fully priced sample: 10 % waste in knitting, 10 % in dyeing, and a knitting fee of 2 in
    // unit 3, which is 2 * 32 = 64 in local currency.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"KumasTanimID\", FIYAT_ORME_FIRESI,"
        " FIYAT_BOYAMA_FIRESI, FIYAT_FASON_FIYATI, FIYAT_FASON_FIYAT_BIRIM) values (30001, 'MAL-1', 1, 71, 10, 10, 2, "
        "3)");
    // Leaves the price inputs null, for the check that an incomplete sample shows no cost.
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (30002, 'MAL-2', 1)");
    // The two shares add up to 100, so the yarn cost is a plain weighted sum: 60 % of 4001 and 40
    // % of 4002.
    exec("insert into \"numune_iplik\" (\"NumuneID\", \"IplikTanimID\", \"KarisimOrani\") values (30001, 4001, 60)");
    exec("insert into \"numune_iplik\" (\"NumuneID\", \"IplikTanimID\", \"KarisimOrani\") values (30001, 4002, 40)");
    exec("insert into \"numune_boyaislem\" (\"NumuneID\", \"BoyaIslemTanimID\") values (30001, 601)");
    exec("insert into \"numune_boyaislem\" (\"NumuneID\", \"BoyaIslemTanimID\") values (30001, 602)");
}

void TstCosts::init()
{
    // Runs before each test, so that shown().last() can't pick up a message from an earlier one.
    m_fx.messages().clear();
    // Several tests set a right to 0 at their end to open a read-only window. Without this reset
    // the following tests could not edit.
    for (const char* code : {"1025", "1026", "1027"})
        setRight(code, 1);
}

void TstCosts::registeredUnderTheirNames()
{
    WindowRegistry registry;
    registerPriceWindows(registry);
    for (const char* name :
         {"TqrFiyatListesi", "TfrmFLIplikFiyatlari", "TfrmFLBoyaIslemFiyatlari", "TfrmFLFiyatParametreleri"}) {
        // Created without a parent, so the unique_ptr is the sole owner. The null test comes first
        // in the condition below, which keeps an unregistered name from being dereferenced; the
        // name is printed on failure.
        std::unique_ptr<QWidget> w(registry.create(QString::fromLatin1(name), nullptr));
        QVERIFY2(w && QString::fromLatin1(w->metaObject()->className()) == QString::fromLatin1(name), name);
    }
}

void TstCosts::costTableComputedByHand()
{
    // Yarn parts: the latest price in local currency times its share.
    const double yarns = 10 * kUsd * 60 / 100 + 50 * 40 / 100.0;
    // A fee of 2 at rate 32 gives 64.
    const double knitting = 2 * kEur;
    // Knitting waste raises the yarn cost only, and the fee is added afterwards: 203 * 1.1 + 64 =
    // 287.30.
    const double greige = yarns * (1 + 10 / 100.0) + knitting;
    // The first process is priced in unit 2 and the second in local currency: 1.6 * 30.5 + 20 =
    // 68.80.
    const double dyes = 1.6 * kUsd + 20;
    // Dyeing waste applies to the whole greige cost including the knitting fee, but not to the dye
    // processes: 287.30 * 1.1 + 68.80 = 384.83.
    const double dyed = greige * (1 + 10 / 100.0) + dyes;

    TqrFiyatListesi list;
    list.show();
    QVERIFY(list.grid()->locate(u"ID_NUMUNE", 30001));
    // locate() has moved the current row to the sample, so this is read after it and serves both
    // the data set and the grid model.
    const int row = list.grid()->currentRow();
    auto field = [&](QStringView name) { return list.dataSet().value(row, list.dataSet().fieldIndex(name)); };
    QCOMPARE(field(u"IPLIK_FIYATI").toDouble(), yarns);
    QCOMPARE(field(u"FIYAT_FASON_FIYATI_TL").toDouble(), knitting);
    QCOMPARE(field(u"HAM_MALIYET").toDouble(), greige);
    QCOMPARE(field(u"BOYA_ISLEM_FIYAT_TL").toDouble(), dyes);
    QCOMPARE(field(u"BOYALI_MALIYET").toDouble(), dyed);
    // The numbers above are raw values; from here on the formatted text counts, with a decimal
    // comma and two places.
    QCOMPARE(shown(*list.grid(), row, u"IPLIK_FIYATI"), QStringLiteral("203,00"));
    QCOMPARE(shown(*list.grid(), row, u"FIYAT_ORME_FIRESI"), QStringLiteral("% 10"));
    QCOMPARE(shown(*list.grid(), row, u"HAM_MALIYET"), QStringLiteral("287,30"));
    QCOMPARE(shown(*list.grid(), row, u"BOYALI_MALIYET"), QStringLiteral("384,83"));

    // A sample without inputs has no cost.
    QVERIFY(list.grid()->locate(u"ID_NUMUNE", 30002));
    const int empty = list.grid()->currentRow();
    // The cost has to be null, not 0: a zero would read as a real price.
    QVERIFY(list.dataSet().value(empty, list.dataSet().fieldIndex(u"HAM_MALIYET")).isNull());
    QVERIFY(list.dataSet().value(empty, list.dataSet().fieldIndex(u"BOYALI_MALIYET")).isNull());

    list.resize(1100, 400);
    QVERIFY(list.grab().save(shotFolder() + "/tqrfiyatlistesi.png"));
}

void TstCosts::costDetail()
{
    TqrFiyatListesi list;
    list.show();
    QVERIFY(list.grid()->locate(u"ID_NUMUNE", 30001));
    orv::test::ModalDriver driver;
    // Registered before the double click below, because the modal dialog blocks that call and only
    // this callback can work in it.
    driver.expect("TfrmFLFiyatDetay", [](QWidget* w) {
        auto* d = static_cast<TfrmFLFiyatDetay*>(w);
        QCOMPARE(d->windowTitle(), TfrmFLFiyatDetay::kCaption);
        QCOMPARE(d->LabelKlavuz->text(), TfrmFLFiyatDetay::kGuide);
        // The detail only displays: there is nothing to save, and the cancel button serves as a
        // plain "Tamam".
        QVERIFY(!d->btnKaydet->isVisible());
        QCOMPARE(d->btnVazgec->text(), QStringLiteral("Tamam"));
        QCOMPARE(d->lblKaliteKodu->text(), QStringLiteral("MAL-1"));
        QCOMPARE(d->lblKumas->text(), QStringLiteral("İnterlok"));
        auto& yarns = d->part(TfrmFLFiyatDetay::Yarns);
        QCOMPARE(yarns.recordCount(), 2);
        QList<double> parts;
        for (int r = 0; r < 2; ++r)
            parts << yarns.value(r, yarns.fieldIndex(u"KARISIM_IPLIK_FIYATI")).toDouble();
        // Sorted so that the check does not depend on the order in which the query returns the
        // yarns.
        std::sort(parts.begin(), parts.end());
        // 20 is 50 * 40 %, and 183 is 10 * 30.5 * 60 %.
        QCOMPARE(parts, (QList<double>{20, 183}));
        // Retried while events are processed, since the summary need not be ready when the dialog
        // appears. The sums after it are then compared directly.
        QTRY_COMPARE(d->grid(TfrmFLFiyatDetay::Yarns)->summaryText(0), QStringLiteral("(2) iplik"));
        QCOMPARE(d->grid(TfrmFLFiyatDetay::Yarns)->summaryText(2), QStringLiteral("203,00"));
        QCOMPARE(d->part(TfrmFLFiyatDetay::Dyes).recordCount(), 2);
        QCOMPARE(d->grid(TfrmFLFiyatDetay::Dyes)->summaryText(1), QStringLiteral("68,80"));
        auto& params = d->part(TfrmFLFiyatDetay::Parameters);
        QCOMPARE(params.value(0, params.fieldIndex(u"FIYAT_FASON_FIYATI_TL")).toDouble(), 64.0);
        QCOMPARE(d->part(TfrmFLFiyatDetay::CostRow).recordCount(), 1);
        // Three rate rows are seeded for two currencies, so a count of 2 means the outdated one is
        // left out.
        QCOMPARE(d->part(TfrmFLFiyatDetay::Rates).recordCount(), 2);
        // Closes the dialog; until then the emit below does not return.
        d->btnVazgec->click();
    });
    // Emitting the grid's signal stands in for a real double click and needs no mouse position.
    emit list.grid()->rowDoubleClicked(list.grid()->currentRow());
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
}

void TstCosts::yarnHistoryAndChart()
{
    TfrmFLIplikFiyatlari w;
    w.show();
    const int row = rowOfKey(*w.grid, 4001);
    // The list shows the latest price, 10 * 30.5 = 305, and not the older 8.
    QCOMPARE(w.grid->value(row, u"FIYAT_TL").toDouble(), 10 * kUsd);
    w.grid->setCurrentRow(row);
    QCOMPARE(w.lblIplik->text(), QStringLiteral("Pamuk 30/1"));
    QCOMPARE(w.history().recordCount(), 2);
    // Newest first, every price at today's rate.
    QCOMPARE(w.history().value(0, w.history().fieldIndex(u"FIYAT_TL")).toDouble(), 305.0);
    // The January price also uses the current rate: 8 * 30.5 = 244, where the rate of that time
    // would give 232.
    QCOMPARE(w.history().value(1, w.history().fieldIndex(u"FIYAT_TL")).toDouble(), 244.0);
    // The footer is the average of the two prices: (305 + 244) / 2 = 274.50.
    QTRY_COMPARE(w.grdGecmis->summaryText(0), QStringLiteral("274,50"));
    // The chart runs from the oldest price on.
    QCOMPARE(w.series->count(), 2);
    // The points run opposite to the history rows: index 0 is the oldest price here but the newest
    // one in the history. The x value is the date in milliseconds since the epoch.
    QCOMPARE(w.series->at(0).y(), 244.0);
    QCOMPARE(w.series->at(1).y(), 305.0);
    QCOMPARE(QDateTime::fromMSecsSinceEpoch(qint64(w.series->at(0).x())).date(), QDate(2026, 1, 5));
    QCOMPARE(w.points->markerShape(), QScatterSeries::MarkerShapeRectangle);
    QCOMPARE(w.axisX->format(), QStringLiteral("dd.MMM"));
    QCOMPARE(w.axisX->titleText(), QStringLiteral("Tarih"));
    QVERIFY(!w.chartView->chart()->legend()->isVisible());
    w.resize(1200, 700);
    QVERIFY(w.grab().save(shotFolder() + "/tfrmfliplikfiyatlari.png"));

    // A yarn without any price: empty price columns, empty chart.
    w.grid->setCurrentRow(rowOfKey(*w.grid, 4003));
    QVERIFY(w.grid->value(rowOfKey(*w.grid, 4003), u"FIYAT").isNull());
    QCOMPARE(w.history().recordCount(), 0);
    QCOMPARE(w.series->count(), 0);
}

void TstCosts::newYarnPrices()
{
    TfrmFLIplikFiyatlari w;
    w.show();
    QVERIFY(w.btnKaydet->isVisible());
    m_fx.messages().queue(Answer::Yes);
    w.kaydet();
    // Nothing has been entered yet, so saving must end with the "no data" message.
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFLIplikFiyatlari::kVeriYok);

    // A price without its currency keeps the row in edit.
    const int first = rowOfKey(*w.grid, 4001);
    w.grid->setCurrentRow(first, w.grid->columnOf(u"YENI_FIYAT"));
    w.grid->setValue(first, w.grid->columnOf(u"YENI_FIYAT"), 11.0);
    // Leaving the row is what triggers the check. It is refused, so the current row has to stay
    // where it was.
    w.grid->setCurrentRow(rowOfKey(*w.grid, 4002));
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFLIplikFiyatlari::kYeniBirimBos);
    QCOMPARE(w.grid->currentRow(), first);
    w.grid->setValue(first, w.grid->columnOf(u"YENI_BIRIM"), 2);
    // Taken before saving; the new prices are inserted as extra rows, and the old ones stay as
    // history.
    const int before = count("FIYAT_IPLIK");
    // Moving on to 4002 now succeeds, as 4001 has both price and unit. The loop ends with 4003
    // still the current row.
    for (int key : {4002, 4003}) {
        const int row = rowOfKey(*w.grid, key);
        w.grid->setCurrentRow(row, w.grid->columnOf(u"YENI_FIYAT"));
        w.grid->setValue(row, w.grid->columnOf(u"YENI_FIYAT"), 40.5);
        w.grid->setValue(row, w.grid->columnOf(u"YENI_BIRIM"), 1);
    }
    m_fx.messages().clear();
    m_fx.messages().queue(Answer::No);
    w.btnKaydet->click();
    // The question counts 4001, 4002 and 4003, so the entry in the row that was never left is
    // included. Answering no must leave the table as it was.
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFLIplikFiyatlari::kOnay.arg(3));
    QCOMPARE(count("FIYAT_IPLIK"), before);
    // Ctrl+S is the same "Kaydet", wherever the focus is in the window.
    w.activateWindow();
    // The focus widget is known only once the window is active, and the key press below is sent to
    // it, or to the window itself if there is none.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    m_fx.messages().queue(Answer::Yes);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(count("FIYAT_IPLIK"), before + 3);
    // Each new row carries today's date and the user's full name.
    QCOMPARE(count("FIYAT_IPLIK where TARIH = CURRENT_DATE and USERNAME = 'Deniz Şahin'"), 3);
    // The grid shows the new latest prices, the entry columns empty again.
    const int row = rowOfKey(*w.grid, 4001);
    QCOMPARE(w.grid->value(row, u"FIYAT_TL").toDouble(), 11 * kUsd);
    QVERIFY(w.grid->value(row, u"YENI_FIYAT").isNull());
    // Removes the prices just stored, so that the seeded ones count again in later tests.
    exec("delete from FIYAT_IPLIK where TARIH = CURRENT_DATE");

    // Set before the second window is created, which then has to hide its save button and lock the
    // entry column.
    setRight("1025", 0);
    TfrmFLIplikFiyatlari readOnly;
    readOnly.show();
    QVERIFY(!readOnly.btnKaydet->isVisible());
    QVERIFY(readOnly.grid->columns().at(readOnly.grid->columnOf(u"YENI_FIYAT")).readOnly);
}

void TstCosts::dyeProcessPrices()
{
    TfrmFLBoyaIslemFiyatlari w;
    w.show();
    QVERIFY(w.btnIslemler->isVisible());
    const int row = rowOfKey(*w.grid, 602);
    w.grid->setCurrentRow(row, w.grid->columnOf(u"FIYAT_FIYAT"));
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_FIYAT_BIRIM"), QVariant());
    w.grid->setCurrentRow(rowOfKey(*w.grid, 601));
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFLBoyaIslemFiyatlari::kBirimBos);
    // The refused change must not reach the table: the seeded unit 1 is still there.
    QCOMPARE(value("select FIYAT_FIYAT_BIRIM from \"boyama_islemleri\" where \"TanimID\" = 602").toInt(), 1);
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_FIYAT_BIRIM"), 3);
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_FIYAT"), 0.75);
    // Here price and unit are both filled, so leaving the row stores it without a save button, and
    // stamps it with the user and the date.
    w.grid->setCurrentRow(rowOfKey(*w.grid, 601));
    QCOMPARE(value("select FIYAT_FIYAT from \"boyama_islemleri\" where \"TanimID\" = 602").toDouble(), 0.75);
    QCOMPARE(value("select FIYAT_USERNAME from \"boyama_islemleri\" where \"TanimID\" = 602").toString(),
             QStringLiteral("Deniz Şahin"));
    QCOMPARE(value("select FIYAT_TARIH from \"boyama_islemleri\" where \"TanimID\" = 602").toDate(),
             QDate::currentDate());
    // Puts back the seeded price and unit, on which the hand-computed cost of sample 30001 rests.
    exec("update \"boyama_islemleri\" set FIYAT_FIYAT = 20, FIYAT_FIYAT_BIRIM = 1 where \"TanimID\" = 602");

    // "Süz" over the editable grid.
    orv::test::ModalDriver driver;
    const int islem = w.grid->columnOf(u"Islem");
    driver.expect("orv::ui::FilterDialog", [islem](QWidget* dialog) {
        auto* filter = static_cast<orv::ui::FilterDialog*>(dialog);
        // Drops any lines already in the dialog, so that the one added next is the whole
        // condition.
        filter->clearLines();
        filter->addLine({islem, orv::ui::FilterOperator::StartsWith, QStringLiteral("Yık")});
        filter->accept();
    });
    w.btnSuz->click();
    QVERIFY(driver.done());
    // The filter hides table lines and does not remove rows, which is why rowOfKey still finds
    // 601. lineOf turns the grid's row into the line of the table widget.
    QVERIFY(w.grid->table()->isRowHidden(w.grid->lineOf(rowOfKey(*w.grid, 601))));
    QVERIFY(!w.grid->table()->isRowHidden(w.grid->lineOf(rowOfKey(*w.grid, 602))));

    setRight("1026", 0);
    TfrmFLBoyaIslemFiyatlari readOnly;
    readOnly.show();
    QVERIFY(!readOnly.btnIslemler->isVisible());
    QVERIFY(readOnly.grid->columns().at(readOnly.grid->columnOf(u"FIYAT_FIYAT")).readOnly);
}

void TstCosts::costParameters()
{
    TfrmFLFiyatParametreleri w;
    w.show();
    QVERIFY(w.btnGruplar->isVisible());
    QVERIFY(w.grid->table()->isColumnHidden(w.grid->columnOf(u"FIYAT_ID_GRUP") + 1));
    // The expected number comes from the table itself, so the check holds if more samples are
    // seeded.
    QVERIFY(w.lblFooter->text().startsWith(QStringLiteral("(%1) adet").arg(count("\"numune\""))));
    const int row = rowOfKey(*w.grid, 30002);
    w.grid->setCurrentRow(row, w.grid->columnOf(u"FIYAT_FASON_FIYATI"));
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_FASON_FIYATI"), 1.25);
    // Trying to leave the row runs the checks. Each attempt reports the first missing value, and
    // the steps below fill them in one at a time.
    w.grid->setCurrentRow(rowOfKey(*w.grid, 30001));
    // The checks in their order: the unit comes before the wastes.
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFLFiyatParametreleri::kBirimBos);
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_FASON_FIYAT_BIRIM"), 2);
    w.grid->setCurrentRow(rowOfKey(*w.grid, 30001));
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFLFiyatParametreleri::kOrmeBos);
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_ORME_FIRESI"), 8.0);
    w.grid->setValue(row, w.grid->columnOf(u"FIYAT_BOYAMA_FIRESI"), 12.0);
    w.grid->setCurrentRow(rowOfKey(*w.grid, 30001));
    QCOMPARE(value("select FIYAT_FASON_FIYATI from \"numune\" where \"NunumeID\" = 30002").toDouble(), 1.25);
    QCOMPARE(value("select FIYAT_BOYAMA_FIRESI from \"numune\" where \"NunumeID\" = 30002").toDouble(), 12.0);
    // The new parameters reach the cost list at once.
    QCOMPARE(value("select FIYAT_FASON_FIYATI_TL from VW_FIYAT_LISTESI where ID_NUMUNE = 30002").toDouble(),
             1.25 * kUsd);
    // Clears the inputs again, so that 30002 is once more the sample without a cost.
    exec(
        "update \"numune\" set FIYAT_FASON_FIYATI = null, FIYAT_FASON_FIYAT_BIRIM = null, FIYAT_ORME_FIRESI = null,"
        " FIYAT_BOYAMA_FIRESI = null where \"NunumeID\" = 30002");

    setRight("1027", 0);
    TfrmFLFiyatParametreleri readOnly;
    readOnly.show();
    QVERIFY(!readOnly.btnGruplar->isVisible());
    // Without the right, the rows are fixed as well as the columns being read-only.
    QVERIFY(readOnly.grid->rowsFixed());
    QVERIFY(readOnly.grid->columns().at(readOnly.grid->columnOf(u"FIYAT_ORME_FIRESI")).readOnly);
}

void TstCosts::costGroups()
{
    TfrmFLFasonGrupTanimlari list;
    list.show();
    orv::test::ModalDriver driver;
    driver.expect("TfrmFLFasonGrupTanimlariIU", [](QWidget* w) {
        auto* d = static_cast<TfrmFLFasonGrupTanimlariIU*>(w);
        QCOMPARE(d->LabelKlavuz->text(), QStringLiteral("Yeni bir fason grup tanımı ekler"));
        d->edGrup->setText(QStringLiteral("Süprem grubu"));
        d->btnKaydet->click();
    });
    // Returns only after the dialog has closed, so the count below already sees the stored group.
    list.actEkle->trigger();
    QVERIFY(driver.done());
    QCOMPARE(count("FIYAT_FASON_MALIYET_GRUP where GRUP = 'Süprem grubu'"), 1);
    // An empty name is stored: the dialog checks nothing.
    driver.expect("TfrmFLFasonGrupTanimlariIU",
                  [](QWidget* w) { static_cast<TfrmFLFasonGrupTanimlariIU*>(w)->btnKaydet->click(); });
    list.actEkle->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(count("FIYAT_FASON_MALIYET_GRUP"), 2);
    // The list is reopened on the row focused before, not on the new one
    // (which the order by name puts first).
    QCOMPARE(list.grid()->rowCount(), 2);
    QCOMPARE(list.currentField(u"GRUP").toString(), QStringLiteral("Süprem grubu"));

    // The parameters offer the groups.
    TfrmFLFiyatParametreleri params;
    // The choices are filled when the window is constructed; it is never shown here. Both groups
    // are offered, the one with the empty name too.
    const auto& choices = params.grid->columns().at(params.grid->columnOf(u"FIYAT_ID_GRUP")).choices;
    QCOMPARE(choices.size(), 2);
}

// The group list opened from the parameters ("..."), worked with the keys
// alone: F3 adds, F6 and Enter on a row edit, F4 deletes, Esc closes.
void TstCosts::costGroupsFromTheKeyboard()
{
    // Starts from an empty table, since the counts below are exact.
    exec("delete from FIYAT_FASON_MALIYET_GRUP");
    // Keys go where the focus is. The offscreen platform does not give the
    // list its activation back when a dialog closes, a desktop does.
    const auto target = [] {
        // Activates the open modal window only if no window is active at all, so a working focus
        // is not disturbed.
        if (QWidget* modal = QApplication::activeModalWidget(); modal && !QApplication::activeWindow()) {
            modal->activateWindow();
            (void)QTest::qWaitForWindowActive(modal);
        }
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : QApplication::activeWindow();
    };
    const auto press = [&](auto key) { QTest::keyClick(target(), key); };
    const auto type = [&](const char* text) { QTest::keyClicks(target(), text); };
    orv::test::ModalDriver driver;
    bool listClosed = false;
    driver.expect("TfrmFLFasonGrupTanimlari", [&](QWidget* w) {
        // The list has to stay open while the same driver handles the dialogs opened from it; this
        // callback closes it by key at the end.
        driver.leaveAlone(w);
        auto* list = static_cast<TfrmFLFasonGrupTanimlari*>(w);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        list->grid()->view()->setFocus();
        // Enter in the dialog's only field saves.
        driver.expect("TfrmFLFasonGrupTanimlariIU", [&](QWidget*) {
            // The dialog must have the focus before typing starts, or the keys would go elsewhere.
            QTRY_VERIFY(QApplication::focusWidget());
            type("Kasar");
            press(Qt::Key_Return);
        });
        press(Qt::Key_F3);
        QCOMPARE(count("FIYAT_FASON_MALIYET_GRUP where GRUP = 'Kasar'"), 1);
        driver.expect("TfrmFLFasonGrupTanimlariIU", [&](QWidget* d) {
            QTRY_VERIFY(QApplication::focusWidget());
            QCOMPARE(static_cast<TfrmFLFasonGrupTanimlariIU*>(d)->edGrup->text(), QStringLiteral("Kasar"));
            // Selects the old name so that typing replaces it; otherwise the text would be added
            // to "Kasar".
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            type("Ribana");
            press(Qt::Key_Return);
        });
        // Puts the focus back on the list after the dialog, so that the next key reaches its view.
        list->grid()->view()->setFocus();
        press(Qt::Key_F6);
        QCOMPARE(count("FIYAT_FASON_MALIYET_GRUP where GRUP = 'Ribana'"), 1);
        driver.expect("TfrmFLFasonGrupTanimlariIU", [&](QWidget*) {
            QTRY_VERIFY(QApplication::focusWidget());
            type("x");
            press(Qt::Key_Escape);  // "Vazgeç": nothing stored
        });
        list->grid()->view()->setFocus();
        press(Qt::Key_Return);
        QVERIFY(driver.done());
        QCOMPARE(count("FIYAT_FASON_MALIYET_GRUP where GRUP = 'Ribana'"), 1);
        press(Qt::Key_F4);  // confirmed: the scripted answer is yes
        QCOMPARE(count("FIYAT_FASON_MALIYET_GRUP"), 0);
        press(Qt::Key_Escape);
        // Recorded as the last step. A failed check above returns from the callback early and
        // leaves the flag false, so the test below fails as well.
        listClosed = !list->isVisible();
    });
    // Blocks until the list is closed; all the key presses happen inside this call.
    TfrmFLFasonGrupTanimlari::showModal(nullptr);
    QVERIFY(listClosed);
    QVERIFY(driver.done());
    // Prints the names of dialogs that opened without being expected.
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(',')));
}

// Supplies main() with an application object, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TstCosts)
#include "tst_costs.moc"
