/*
 * Runs the knitted sample list window against a fixture database and checks what it shows, asks
 * and writes. The free helpers insert samples, child rows and stock movements by SQL, and keys()
 * reads back the rows a window holds. initTestCase adds a base set of samples that the tests
 * compare by exact key, order and count, so a test that adds rows or amounts takes them out again
 * before it ends. Modal cards are handled by a ModalDriver set up before the command that opens
 * them, and questions are answered from a queue filled beforehand.
 */
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/windowentries.h"
#include "core/kit/windowregistry.h"
#include "core/kit/windowservice.h"
#include "core/kit/picturepanel.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/spinedit.h"
#include "platform/uikit/editors/upperedit.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/picturecards.h"
#include "platform/uikit/messages.h"
#include "samples/definitions/tfrmiplik.h"
#include "samples/knitted/knittedwindows.h"
#include "samples/knitted/tfrmnumune.h"
#include "samples/knitted/tfrmnumuneiu.h"
#include "samples/labels/labelwindows.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/registrycheck.h"
#include "tests/support/schemafixture.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::ui::Answer;

namespace {

using namespace orv::test::sql;

// Type 2 is the woven kind and gets a design code as well; the default type 1 leaves that column
// null.
void addSample(int key, const QString& code, const QVariant& kind, const QVariant& date, int type = 1)
{
    // Only the sample row is written here. The tests still find a STOCK_ITEMS row for it through
    // KARTELA_ID, so they count on the database to supply that row.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NUMUNE_TURU, \"Tarih\", NTYPE, DKI_DESIGN)"
        " values (?, ?, ?, ?, ?, ?)",
        {key, code, kind, date, type, type == 2 ? QVariant(QStringLiteral("D1")) : QVariant()});
}

// A sample with two yarn rows, a dye row and two pictures.
void addSampleWithChildren(int key, const QString& code)
{
    addSample(key, code, QVariant(), QDate(2026, 5, 1));
    // The row counts matter: the rollback check expects exactly two yarn rows, one dye row and two
    // pictures to survive.
    for (int i = 0; i < 2; ++i)
        exec("insert into \"numune_iplik\" (\"NumuneID\", \"IplikMarkasi\") values (?, 'M')", {key});
    exec("insert into \"numune_boyaislem\" (\"NumuneID\", \"BoyaIslemAciklama\") values (?, 'B')", {key});
    // The picture is painted and encoded in memory, so the test needs no image file yet stores a
    // real JPEG that the picture cards can decode.
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // The key is fetched anew for each row. With the titles "Resim 1" and "Resim 2", this lets the
    // picture test address the second one as the lowest key plus one.
    for (int i = 0; i < 2; ++i)
        exec("insert into \"numune_resim\" (\"ResimID\", \"NunumeID\", \"Resim\", \"Title\") values (?, ?, ?, ?)",
             {NextId("numune_resim", "ResimID", 100), key, jpeg, QStringLiteral("Resim %1").arg(i + 1)});
}

// Books one movement on the sample's stock item, which is expected under the key 200000 plus the
// sample key: sample 10012 has item 210012.
void addMovement(int sample)
{
    // One number serves as key of both the action and its single detail row, and also makes the
    // action code distinct.
    const int id = NextId("STOCK_ACTIONS", "ID", 1);
    exec("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_CODE, ACTION_DATE) values (?, 100, ?, '2026-06-01')",
         {id, QStringLiteral("IRS-%1").arg(id)});
    exec(
        "insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, STOCK_UNIT_ID, MIKTAR, PLACE_ID)"
        " values (?, ?, ?, 11, 5, 100)",
        {id, id, 200000 + sample});
}

// Returns the sample keys in data set order, so comparing with a list checks the sorting as well
// as the content.
QList<int> keys(TfrmNumune& list)
{
    QList<int> result;
    const int column = list.dataSet().fieldIndex(u"NunumeID");
    for (int row = 0; row < list.dataSet().recordCount(); ++row)
        result << list.dataSet().value(row, column).toInt();
    return result;
}

// Sets the edit right the list window is tested with. It is stored outside the window, so a test
// that takes it away has to give it back.
void setRight(int edit) { orv::test::sql::setEditRight(QStringLiteral("1013"), edit); }

}  // namespace

// Qt Test runs the private slots in the order they are declared, all on the one database held by
// the fixture member.
class TstNumune : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void registeredUnderItsName();
    void opensWithNewestFifty();
    void sorgula_data();
    void sorgula();
    void ekleReopensTheStatement();
    void deleteTakesChildrenAllOrNothing();
    void deleteRefusedWithStockMovements();
    void stockStyle_data();
    void stockStyle();
    void stockColouringInGrid();
    void picturesTitleAndDelete();
    void printAndLaterCommands();
    void withoutRightCardOpensReadOnly();

private:
    SchemaFixture m_fx{QStringLiteral("numune")};
};

// Prepares the connection, the user name, the window entries and the base samples once for all
// tests.
void TstNumune::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    // The yarn list opens the sample card and the list the label prints
    // through their entry points, provided as the start-up provides them.
    registerKnittedWindows(WindowRegistry::instance());
    registerLabelWindows(WindowRegistry::instance());
    // The base set is built for the queries: 10003 and 10004 share a date, so the higher key has
    // to come first, and 10004 has no type, so a query by type must leave it out.
    addSample(10001, "S1", "ALPHA", QDate(2026, 1, 10));
    addSample(10002, "S2", "BETA", QDate(2026, 2, 10));
    addSample(10003, "S3", "ALPHA", QDate(2026, 3, 10));
    addSample(10004, "S4", QVariant(), QDate(2026, 3, 10));
    addSample(10005, "S5", "BETA", QDate(2026, 4, 10));
    // Its type and date match those of 10003, so it would turn up in several expected lists if the
    // window did not keep woven samples out.
    addSample(10006, "W1", "ALPHA", QDate(2026, 3, 10), 2);  // woven: never in this list
    // This single yarn row is what makes the first detail tab read (1) when the list opens on
    // 10005.
    exec("insert into \"numune_iplik\" (\"NumuneID\", \"IplikMarkasi\") values (10005, 'X')");
}

// Qt Test calls this before each test and each data row, so checks on the number of messages or on
// the first one start from an empty list.
void TstNumune::init() { m_fx.messages().clear(); }

void TstNumune::registeredUnderItsName()
{
    QVERIFY(orv::test::registeredAs<TfrmNumune>(registerKnittedWindows, "TfrmNumune"));

    // The yarn list opens the card of a sample that uses the yarn.
    exec("insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\", BOYALI) values (4000, 'Y', '0')");
    // Sample 10005 now has a second yarn row, the only one tied to yarn 4000. It is deleted below
    // because the next test expects a single yarn row there.
    exec("insert into \"numune_iplik\" (\"NumuneID\", \"IplikTanimID\") values (10005, 4000)");
    TfrmIplik yarns;
    yarns.show();
    QVERIFY(yarns.grid()->locate(u"TanimID", 4000));
    // The list of users may fill only after the event loop has run, hence the waiting compare
    // before its row 0 is used.
    QTRY_COMPARE(yarns.kullananlar()->rowCount(), 1);
    orv::test::ModalDriver driver;
    // The expectation has to be in place before the double click, because the card is modal and
    // the emit does not return until it is closed.
    driver.expect("TfrmNumuneIU", [](QWidget* w) {
        auto* card = static_cast<TfrmNumuneIU*>(w);
        QCOMPARE(card->RecordMode, QChar(u'u'));
        QCOMPARE(card->RecordKey, 10005);
        QCOMPARE(card->LabelKlavuz->text(), QStringLiteral("Bir ürün kaydını düzenler"));
        card->reject();
    });
    emit yarns.kullananlar()->rowDoubleClicked(0);
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    exec("delete from \"numune_iplik\" where \"IplikTanimID\" = 4000");
    exec("delete from \"iplik_tanimlari\" where \"TanimID\" = 4000");
}

// A type remembered from an earlier query must not narrow the opening list: ALPHA is stored, yet
// all five knitted samples appear and the type box is empty.
void TstNumune::opensWithNewestFifty()
{
    WriteIniSetting("FILTER_N_TURU", "ALPHA");
    TfrmNumune list;
    list.show();
    QCOMPARE(keys(list), (QList<int>{10005, 10004, 10003, 10002, 10001}));
    QVERIFY(list.cbNumuneTuru->text().isEmpty());
    QTRY_COMPARE(list.pgDetay->tabText(0), QStringLiteral("İplik Bilgisi (1)"));
    QCOMPARE(list.pgDetay->tabText(1), QStringLiteral("Resimler (0)"));
    // The question mark means the movements have not been counted. The page reads them only when
    // it is shown, as deleteRefusedWithStockMovements checks.
    QCOMPARE(list.pgDetay->tabText(3), QStringLiteral("Stok Hareketleri (?)"));
    QTRY_COMPARE(list.grid()->summaryText(0), QStringLiteral("5"));
}

// The rows set out which criterion wins: a key beats everything, a code beats type and dates, and
// type and dates combine. The last column is the type stored after the query, which is empty when
// no type took part in it.
void TstNumune::sorgula_data()
{
    QTest::addColumn<QVariant>("key");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QString>("remembered");  // FILTER_N_TURU afterwards
    const QList<int> all{10005, 10004, 10003, 10002, 10001};
    // Without criteria no query runs, so both the rows and the remembered type stay as they were.
    QTest::newRow("all empty") << QVariant() << ""
                               << "" << QDate() << QDate() << all << "ÖNCEKİ";
    // The code S4 and type ALPHA both contradict sample 10002, which is S2 and BETA, so finding it
    // proves that only the key was used.
    QTest::newRow("key plus code") << QVariant(10002) << "S4"
                                   << "ALPHA" << QDate(2026, 1, 1) << QDate() << QList<int>{10002} << "";
    // S1 is an ALPHA sample from January, outside both the type and the range given, and it is
    // found all the same. The unused type is not remembered.
    QTest::newRow("code plus dates") << QVariant() << "S1"
                                     << "BETA" << QDate(2026, 3, 1) << QDate(2026, 4, 30) << QList<int>{10001} << "";
    QTest::newRow("type only") << QVariant() << ""
                               << "ALPHA" << QDate() << QDate() << QList<int>{10003, 10001} << "ALPHA";
    // A start date alone means that one day, not everything since: 10005 from 10 April stays out.
    QTest::newRow("one date") << QVariant() << ""
                              << "" << QDate(2026, 3, 10) << QDate() << QList<int>{10004, 10003} << "";
    // Both conditions must hold: 10001 lies in the range but is ALPHA, and 10005 is BETA but dated
    // after the range.
    QTest::newRow("type and range") << QVariant() << ""
                                    << "BETA" << QDate(2026, 1, 1) << QDate(2026, 3, 1) << QList<int>{10002} << "BETA";
}

void TstNumune::sorgula()
{
    QFETCH(QVariant, key);
    QFETCH(QString, code);
    QFETCH(QString, kind);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QList<int>, rows);
    QFETCH(QString, remembered);
    TfrmNumune list;
    list.show();
    // Stored after the window has opened and before the click, so the value read at the end shows
    // whether the query replaced it.
    WriteIniSetting("FILTER_N_TURU", "ÖNCEKİ");
    list.edKayitK->setValue(key);
    // An empty test string becomes a null value, which stands for a box left blank.
    list.cbUrunKodu->setValue(code.isEmpty() ? QVariant() : QVariant(code));
    list.cbNumuneTuru->setValue(kind.isEmpty() ? QVariant() : QVariant(kind));
    list.deTarih1->setValue(from);
    list.deTarih2->setValue(to);
    QTest::mouseClick(list.btnSorgula, Qt::LeftButton);
    QCOMPARE(keys(list), rows);
    // The end date can be left out here because no data row gives one without a start date.
    const bool nothing = key.isNull() && code.isEmpty() && kind.isEmpty() && from.isNull();
    QCOMPARE(m_fx.messages().shown().size(), nothing ? 1 : 0);
    if (nothing)
        QCOMPARE(m_fx.messages().shown().first().text, TfrmNumune::kNoCriteria);
    if (!key.isNull()) {  // only the key counts, and the other boxes say so
        QVERIFY(list.cbUrunKodu->text().isEmpty());
        QVERIFY(list.cbNumuneTuru->text().isEmpty());
        QVERIFY(list.deTarih1->value().isNull());
    }
    QCOMPARE(ReadIniSetting("FILTER_N_TURU").toString(), remembered);
}

// "Ekle" from the keyboard: the last query runs again as it stands and the
// list stands on its first row, not where it stood nor on the new sample
// (which the query's type leaves out); the keys go on in the grid.
void TstNumune::ekleReopensTheStatement()
{
    TfrmNumune list;
    list.show();
    QApplication::setActiveWindow(&list);
    // Key presses and focus reach the grid only in an active window, so the test waits for that
    // before it types.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.cbNumuneTuru->setValue(QStringLiteral("ALPHA"));
    QTest::mouseClick(list.btnSorgula, Qt::LeftButton);
    QCOMPARE(keys(list), (QList<int>{10003, 10001}));
    list.grid()->view()->setFocus();
    // Moves off the first row, so that standing on 10003 later can only come from the reopened
    // query and not from a kept position.
    orv::test::key(Qt::Key_Down);
    QCOMPARE(list.currentKey().toInt(), 10001);
    orv::test::ModalDriver driver;
    // The new sample is saved with a quality code and no type, which is why the ALPHA query does
    // not list it afterwards.
    driver.expect("TfrmNumuneIU", [](QWidget* w) {
        auto* card = static_cast<TfrmNumuneIU*>(w);
        card->edKaliteKodu->setFocus();
        QTest::keyClicks(card->edKaliteKodu, "S9");
        card->btnKaydet->click();
    });
    // A failed check returns from the function at once, so the guard is what keeps S9 out of the
    // later tests' lists in that case too.
    const auto cleanup = qScopeGuard([] { exec("delete from \"numune\" where \"KaliteKodu\" = 'S9'"); });
    orv::test::key(Qt::Key_F3);
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    // Shows that the card did save the sample, so its absence from the list below is the query's
    // doing.
    QCOMPARE(value("select count(*) from \"numune\" where \"KaliteKodu\" = 'S9'").toInt(), 1);
    QCOMPARE(keys(list), (QList<int>{10003, 10001}));
    QCOMPARE(list.currentKey().toInt(), 10003);
    QTRY_COMPARE(list.focusWidget(), static_cast<QWidget*>(list.grid()->view()));
}

void TstNumune::deleteTakesChildrenAllOrNothing()
{
    // The first sample is deleted normally, the second is the one the trigger further down refuses
    // to let go.
    addSampleWithChildren(10010, "DEL");
    addSampleWithChildren(10011, "ROLL");
    TfrmNumune list;
    list.show();
    QVERIFY(list.grid()->locate(u"NunumeID", 10010));
    // The answer must be queued before the command runs, since the question is asked while
    // trigger() is still executing.
    m_fx.messages().queue(Answer::Yes);
    list.actSil->trigger();
    QCOMPARE(count("\"numune\" where \"NunumeID\" = 10010"), 0);
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10010"), 0);
    QCOMPARE(count("\"numune_boyaislem\" where \"NumuneID\" = 10010"), 0);
    QCOMPARE(count("\"numune_resim\" where \"NunumeID\" = 10010"), 0);
    QCOMPARE(count("STOCK_ITEMS where KARTELA_ID = 10010"), 0);
    QVERIFY(!keys(list).contains(10010));

    // A failing last statement takes the child deletes back with it.
    exec("create exception EXC_TEST_DELETE 'injected delete failure'");
    // The trigger fires for any deleted sample but raises only for the code ROLL, and it sits on
    // the sample table itself, so child rows can be deleted before the failure comes.
    exec(
        "create trigger TEST_NUMUNE_DEL for \"numune\" active before delete position 5 as begin"
        " if (old.\"KaliteKodu\" = 'ROLL') then exception EXC_TEST_DELETE; end");
    QVERIFY(list.grid()->locate(u"NunumeID", 10011));
    m_fx.messages().queue(Answer::Yes);
    list.actSil->trigger();
    QVERIFY(m_fx.messages().shown().last().text.contains("injected delete failure"));
    // The counts are the ones addSampleWithChildren wrote, so a child delete committed on its own
    // would show here.
    QCOMPARE(count("\"numune\" where \"NunumeID\" = 10011"), 1);
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10011"), 2);
    QCOMPARE(count("\"numune_boyaislem\" where \"NumuneID\" = 10011"), 1);
    QCOMPARE(count("\"numune_resim\" where \"NunumeID\" = 10011"), 2);
    // The trigger goes first because Firebird will not drop an exception that a trigger still
    // uses. Both must be gone before sample ROLL can be deleted below.
    exec("drop trigger TEST_NUMUNE_DEL");
    exec("drop exception EXC_TEST_DELETE");
    exec("delete from \"numune_iplik\" where \"NumuneID\" = 10011");
    exec("delete from \"numune_boyaislem\" where \"NumuneID\" = 10011");
    exec("delete from \"numune_resim\" where \"NunumeID\" = 10011");
    exec("delete from \"numune\" where \"NunumeID\" = 10011");
}

void TstNumune::deleteRefusedWithStockMovements()
{
    addSampleWithChildren(10012, "MOVE");
    addMovement(10012);
    TfrmNumune list;
    list.show();
    QVERIFY(list.grid()->locate(u"NunumeID", 10012));

    // The stock page reads the sample's card once it is shown.
    QTRY_COMPARE(list.pgDetay->tabText(3), QStringLiteral("Stok Hareketleri (?)"));
    // Showing the page loads the movements at once, so the tab text changes from (?) to (1)
    // without waiting.
    list.pgDetay->setCurrentIndex(3);
    QCOMPARE(list.pgDetay->tabText(3), QStringLiteral("Stok Hareketleri (1)"));
    // 200000 plus sample key 10012, the item addMovement booked on.
    QCOMPARE(list.stock().value(0, list.stock().fieldIndex(u"STOCK_ITEM_ID")).toLongLong(), 210012);

    // With a Yes waiting, the sample can only survive because of its movement and not because a
    // question was declined.
    m_fx.messages().queue(Answer::Yes);
    list.actSil->trigger();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmNumune::kStockMovements.arg("MOVE"));
    QCOMPARE(count("\"numune\" where \"NunumeID\" = 10012"), 1);
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10012"), 2);
    QCOMPARE(count("\"numune_resim\" where \"NunumeID\" = 10012"), 2);

    list.resize(1100, 640);
    list.pgDetay->setCurrentIndex(1);
    // Five base samples plus this one; waiting for the total also lets the grid settle before the
    // screenshot is taken.
    QTRY_COMPARE(list.grid()->summaryText(0), QStringLiteral("6"));
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    QVERIFY(list.grab().save(shots + "/tfrmnumune.png"));

    // Clears both tables completely, details before their actions; no other test here adds
    // movements.
    exec("delete from STOCK_ACTION_DETAILS");
    exec("delete from STOCK_ACTIONS");
    exec("delete from \"numune_iplik\" where \"NumuneID\" = 10012");
    exec("delete from \"numune_boyaislem\" where \"NumuneID\" = 10012");
    exec("delete from \"numune_resim\" where \"NunumeID\" = 10012");
    exec("delete from \"numune\" where \"NunumeID\" = 10012");
}

// The thresholds are passed as text, as the settings hold them. An amount at or below the first
// gives stok_cok_az, otherwise one at or below the second gives stok_az, and anything higher gives
// no style.
void TstNumune::stockStyle_data()
{
    QTest::addColumn<QVariant>("amount");
    QTest::addColumn<QString>("veryLow");
    QTest::addColumn<QString>("low");
    QTest::addColumn<QString>("style");
    QTest::newRow("equal to very low") << QVariant(5.0) << "5"
                                       << "10"
                                       << "stok_cok_az";
    QTest::newRow("below very low") << QVariant(-2.0) << "5"
                                    << "10"
                                    << "stok_cok_az";
    QTest::newRow("between") << QVariant(7.0) << "5"
                             << "10"
                             << "stok_az";
    QTest::newRow("equal to low") << QVariant(10.0) << "5"
                                  << "10"
                                  << "stok_az";
    QTest::newRow("above both") << QVariant(10.5) << "5"
                                << "10"
                                << "";
    // The comma has to be read as a decimal sign: 5.5 is then equal to the first threshold. If the
    // text were ignored, 5.5 would only be below 10 and give stok_az.
    QTest::newRow("decimal comma threshold") << QVariant(5.5) << "5,5"
                                             << "10"
                                             << "stok_cok_az";
    // A threshold that is no number is skipped and the other still applies, so 3 is compared with
    // 10 alone.
    QTest::newRow("very low not a number") << QVariant(3.0) << "az"
                                           << "10"
                                           << "stok_az";
    // Blank thresholds must not count as zero, or an amount of 0 would be coloured.
    QTest::newRow("no thresholds") << QVariant(0.0) << ""
                                   << ""
                                   << "";
    // A missing amount is not zero either; as 0 it would fall below 5 and be marked.
    QTest::newRow("empty amount") << QVariant() << "5"
                                  << "10"
                                  << "";
}

void TstNumune::stockStyle()
{
    QFETCH(QVariant, amount);
    QFETCH(QString, veryLow);
    QFETCH(QString, low);
    QFETCH(QString, style);
    QCOMPARE(TfrmNumune::stockStyle(amount, veryLow, low), style);
}

void TstNumune::stockColouringInGrid()
{
    // The limits are stored before the window is created, so it finds them whenever it reads them.
    SetSetting("UPCokAzStokSiniri", "5");
    SetSetting("UPAzStokSiniri", "10");
    // The three amounts fall one in each band of the limits 5 and 10: 5 is very low, 8 is low and
    // 11 is neither.
    exec("update STOCK_ITEMS set AMOUNT_PIECE = 5 where KARTELA_ID = 10001");
    exec("update STOCK_ITEMS set AMOUNT_PIECE = 8 where KARTELA_ID = 10002");
    exec("update STOCK_ITEMS set AMOUNT_PIECE = 11 where KARTELA_ID = 10003");
    TfrmNumune list;
    list.show();
    auto* model = list.grid()->model();
    const int column = model->columnOf(u"AMOUNT_PIECE");
    // Looks the row up by sample key, so the colour checks do not depend on sort order; it relies
    // on data set and grid model numbering their rows alike.
    auto background = [&](int key) {
        const int row = keys(list).indexOf(key);
        return model->data(model->index(row, column), Qt::BackgroundRole);
    };
    QCOMPARE(background(10001).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model->data(model->index(keys(list).indexOf(10001), column), Qt::ForegroundRole).value<QColor>(),
             QColor(Qt::white));
    QCOMPARE(background(10002).value<QColor>(), QColor(255, 108, 108));
    QVERIFY(!background(10003).isValid());
    QVERIFY(!background(10004).isValid());  // no amount
    // The total is 5 + 8 + 11; samples without an amount add nothing.
    QTRY_COMPARE(list.grid()->summaryText(3), QStringLiteral("24"));
    // Back to no amounts, as the base samples had before this test.
    exec("update STOCK_ITEMS set AMOUNT_PIECE = null");
}

void TstNumune::picturesTitleAndDelete()
{
    addSampleWithChildren(10013, "PIC");
    TfrmNumune list;
    list.show();
    QVERIFY(list.grid()->locate(u"NunumeID", 10013));
    QTRY_COMPARE(list.pgDetay->tabText(1), QStringLiteral("Resimler (2)"));
    // The lower key belongs to "Resim 1", so first + 1 below is the second picture, shown on card
    // 1.
    const int first = value("select min(\"ResimID\") from \"numune_resim\" where \"NunumeID\" = 10013").toInt();
    QCOMPARE(list.pnlResim->cards()->title(1), QStringLiteral("Resim 2"));
    QVERIFY(!list.pnlResim->cards()->picture(1).isNull());
    // The title is typed on the picture's own card.
    list.pgDetay->setCurrentIndex(1);
    list.pnlResim->cards()->setCurrentRow(1);
    list.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&list));
    list.pnlResim->cards()->setFocus();
    // Opens the in-place editor, which is created as a child of the viewport and is therefore
    // looked up there.
    list.pnlResim->cards()->editItem(list.pnlResim->cards()->item(1));
    // The view deletes its editor once editing ends, and the guarded pointer then turns null
    // instead of dangling.
    QPointer<QLineEdit> editor = list.pnlResim->cards()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 100);
    // With the old title selected, insert() replaces it rather than adding to it.
    editor->selectAll();
    editor->insert(QStringLiteral("YENİ BAŞLIK"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(
        value("select \"Title\" from \"numune_resim\" where \"ResimID\" = " + QString::number(first + 1)).toString(),
        QStringLiteral("YENİ BAŞLIK"));
    QTRY_COMPARE(list.pnlResim->cards()->title(1), QStringLiteral("YENİ BAŞLIK"));
    QVERIFY(list.pnlResim->cards()->copyPicture(1));
    QCOMPARE(QApplication::clipboard()->image().size(), list.pnlResim->cards()->picture(1).size());
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    QVERIFY(list.grab().save(shots + "/numune-resimler.png"));
    QCOMPARE(
        value("select \"Title\" from \"numune_resim\" where \"ResimID\" = " + QString::number(first + 1)).toString(),
        QStringLiteral("YENİ BAŞLIK"));
    // Only the edited picture may change; its neighbour keeps its title.
    QCOMPARE(value("select \"Title\" from \"numune_resim\" where \"ResimID\" = " + QString::number(first)).toString(),
             QStringLiteral("Resim 1"));
    // Selects the other picture, so the counts below show that the button removes the current
    // card's picture and leaves the retitled one.
    list.pnlResim->cards()->setCurrentRow(0);
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(list.pnlResim->removeButton(), Qt::LeftButton);
    QCOMPARE(count("\"numune_resim\" where \"NunumeID\" = 10013"), 1);
    QCOMPARE(count("\"numune_resim\" where \"ResimID\" = " + QString::number(first + 1)), 1);
    QCOMPARE(list.pgDetay->tabText(1), QStringLiteral("Resimler (1)"));
    exec("delete from \"numune_iplik\" where \"NumuneID\" = 10013");
    exec("delete from \"numune_boyaislem\" where \"NumuneID\" = 10013");
    exec("delete from \"numune_resim\" where \"NunumeID\" = 10013");
    exec("delete from \"numune\" where \"NunumeID\" = 10013");
}

void TstNumune::printAndLaterCommands()
{
    TfrmNumune list;
    list.show();
    QVERIFY(list.grid()->locate(u"NunumeID", 10003));
    QStringList calls;
    // Replaces the printing step with a recorder, so the test sees the arguments and nothing is
    // printed or previewed.
    list.reportPrinter = [&](const QString& id, bool preview, const QString& title, const QString& subtitle, int n,
                             const QVariantList& values) {
        // Joins the arguments into one comparable string: the preview flag appears as 1, the empty
        // subtitle leaves two bars side by side, and the last part is the key of the current row.
        calls << QStringLiteral("%1|%2|%3|%4|%5|%6")
                     .arg(id)
                     .arg(preview)
                     .arg(title, subtitle)
                     .arg(n)
                     .arg(values.value(0).toInt());
    };
    list.actNumuneRaporu->trigger();
    QCOMPARE(calls, QStringList{"RP1005|1|Ürün Parametreleri||1|10003"});
    orv::test::ModalDriver driver;
    // Both label windows are announced in the order the two commands below open them, and each is
    // dismissed at once.
    for (const char* window : {"TfrmBarkodEtiket", "TfrmBarkodEtiketKarisik"})
        driver.expect(window, [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Rejected); });
    list.actEtiketSecimli->trigger();
    list.actEtiketKarisik->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(list.actIstekDetay->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    {
        // The request history is a window of another module: until it is
        // provided the command says so; once it is, it gets the row's
        // quality code.
        list.actIstekDetay->trigger();
        // The report and label commands above must have shown no message, or this would count more
        // than one.
        QCOMPARE(m_fx.messages().shown().size(), 1);
        QCOMPARE(m_fx.messages().shown().first().text, WindowService::kNotReady);
        QString handedOver;
        // The registry is shared by the whole process, so the not-ready case has to be tested
        // before this entry is provided. The small dialog stands in for the real window and gives
        // the driver something to close.
        WindowRegistry::instance().provide<ShowKnittedRequestDetails>([&](QWidget* parent, const QString& code) {
            handedOver = code;
            QDialog dialog(parent);
            dialog.exec();
        });
        driver.expect("QDialog", [](QWidget* w) { static_cast<QDialog*>(w)->done(QDialog::Rejected); });
        list.actIstekDetay->trigger();
        QVERIFY(driver.done());
        QCOMPARE(handedOver, value("select \"KaliteKodu\" from \"numune\" where \"NunumeID\" = 10003").toString());
    }
    QCOMPARE(list.actEkle->shortcut(), QKeySequence(Qt::Key_F3));
}

void TstNumune::withoutRightCardOpensReadOnly()
{
    // The right is taken away before the window is created, so it applies from the start.
    setRight(0);
    TfrmNumune list;
    list.show();
    QVERIFY(!list.actEkle->isEnabled());
    QVERIFY(!list.actSil->isEnabled());
    // Editing stays available without the right because it is also the way to look at a card; the
    // card itself then withholds saving.
    QVERIFY(list.actDuzelt->isEnabled());
    QVERIFY(!list.pnlResim->addButton()->isEnabled());
    QVERIFY(!list.pnlResim->removeButton()->isEnabled());
    QVERIFY(!list.pnlResim->cards()->titlesEditable());
    orv::test::ModalDriver driver;
    bool readOnly = false;
    driver.expect("TfrmNumuneIU", [&](QWidget* w) {
        auto* card = static_cast<TfrmNumuneIU*>(w);
        // Read-only shows in two ways: the save button is hidden and the cancel button reads
        // "Tamam". The result is kept outside the lambda and checked after the card has closed.
        readOnly = card->btnKaydet->isHidden() && card->btnVazgec->text() == u"Tamam";
        card->close();
    });
    list.actDuzelt->trigger();
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(readOnly);
    // Gives the right back so that the database is left as the other tests expect it.
    setRight(1);
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc code, required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TstNumune)
#include "tst_numune.moc"
