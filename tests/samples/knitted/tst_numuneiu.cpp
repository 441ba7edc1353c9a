/*
 * Tests the sample card TfrmNumuneIU against a real database, both through its widgets and through
 * simulated mouse and keys. initTestCase() connects and inserts the fibres, yarns and dye process
 * once; init() empties the sample tables before each test, so a test builds its own rows and can
 * expect the first saved card to get key 10000. A typical test opens a card with openCard(), edits
 * it, presses a button, waits until the window is closed and freed, and then reads the result back
 * with SQL. Changes to tables that init() does not empty, such as rights or yarn definitions,
 * outlive the test that made them.
 */
#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/kit/recordmessages.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/editors/upperedit.h"
#include "platform/uikit/grid/childcelldelegate.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/messages.h"
#include "samples/knitted/samplecomposition.h"
#include "samples/knitted/tfrmnumunebakimiu.h"
#include "samples/knitted/tfrmnumuneiu.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;

namespace {

// The yarn keys are also written as plain numbers in the SQL of initTestCase() and in several
// checks (1001, 1002), so a changed value has to be changed there too.
constexpr int kYarnA = 1000;  // 100 % PAMUK
constexpr int kYarnB = 1001;  // 50 % PAMUK, 50 % POLYESTER
constexpr int kYarnC = 1002;  // no fibre rows
constexpr int kDye = 1;

using namespace orv::test::sql;

// One yarn line of a composition() data row: the yarn's key and its share in percent. The shares
// of a list need not add up to 100; one data row gives 60 + 25 + 40.
struct Yarn {
    int yarn;
    double share;
};

// A yarn row of the card's grid: yarn, brand, share, then the five measures.
QVariantList yarnRow(int yarn, const QString& brand, double share)
{
    // Tests address these positions by number: column 0 is the yarn, 1 the brand and 2 the share,
    // as in setValue(0, 2, 50.0). A new column in between would shift those calls as well. The
    // five measures start as null.
    return {yarn, brand, share, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()};
}

// Mode "i" opens an empty card for a new record and is called with key -1; "u" loads the record
// with the given key. The card has no parent and goes away after it is closed, so callers hold it
// in a QPointer and wait on closedAndFreed() instead of deleting it.
TfrmNumuneIU* openCard(const QString& mode, int key)
{
    auto* card = new TfrmNumuneIU;
    card->Hazirla(
        mode == u"i" ? QStringLiteral("Kayıt Ekle") : QStringLiteral("Kaydı Düzenle"), mode, QString(), key,
        mode == u"i" ? QStringLiteral("Yeni bir ürün kaydı ekler") : QStringLiteral("Bir ürün kaydını düzenler"));
    card->show();
    return card;
}

}  // namespace

// QTest carries column values as QVariant, which needs the list known as a metatype. The macro
// specialises a template of the global namespace, so it has to stand outside the unnamed namespace
// that holds Yarn.
Q_DECLARE_METATYPE(QList<Yarn>)

class TstNumuneIU : public QObject {
    Q_OBJECT
private slots:
    // QtTest finds these private slots by name and runs the tests in the order of declaration.
    // initTestCase() runs once before them, init() before each test and again before each data
    // row, and a slot ending in _data fills the rows for the test of the same name.
    void initTestCase();
    void init();
    void composition_data();
    void composition();
    void saveCycle();
    void childFailureRollsBackAndRetrySavesOnce();
    void requiredAndDuplicateCode();
    void readOnlyWithoutRight();
    void careSymbolPicker();
    void enterJumps_data();
    void enterJumps();
    void machineNeedsKnitter();
    void machineOfKnitterAndKeptNumber();
    void yarnPickList();
    void typedBlind();
    void saveKeepsAnotherWorkstationsChange();

private:
    QString m_shots;
    SchemaFixture m_fx{QStringLiteral("numuneiu")};
};

void TstNumuneIU::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    // The card stamps the full name, not the login name, into UPDATEDBY; saveCycle() and the
    // workstation test compare that column with this text.
    DataModul->UName = "admin";
    DataModul->UAdiSoyadi = "Deneme Kullanıcı";
    exec("insert into \"elyaf_tanimlari\" (\"TanimID\", \"Elyaf\") values (1, 'PAMUK')");
    exec("insert into \"elyaf_tanimlari\" (\"TanimID\", \"Elyaf\") values (2, 'POLYESTER')");
    // The third value is the BOYALI column, with an empty text standing for null. The three cases
    // show up in yarnPickList(): "0" is listed as "A 30/1 HAM", "1" as "B 40/1 BOYALI", and null
    // as plain "C".
    for (const auto& [key, name, dyed] :
         {std::tuple{kYarnA, "A 30/1", "0"}, {kYarnB, "B 40/1", "1"}, {kYarnC, "C", ""}})
        exec("insert into \"iplik_tanimlari\" (\"TanimID\", \"IplikTanimi\", BOYALI) values (?, ?, ?)",
             {key, QString::fromUtf8(name), dyed[0] ? QVariant(QString::fromLatin1(dyed)) : QVariant()});
    // Yarn C gets no fibre row on purpose of the composition tests: it must be accepted in a card
    // and add nothing to the text.
    exec("insert into \"iplik_elyaflari\" (\"IplikTanimID\", \"ElyafTanimID\", \"Oran\") values (1000, 1, 100)");
    exec("insert into \"iplik_elyaflari\" (\"IplikTanimID\", \"ElyafTanimID\", \"Oran\") values (1001, 1, 50)");
    exec("insert into \"iplik_elyaflari\" (\"IplikTanimID\", \"ElyafTanimID\", \"Oran\") values (1001, 2, 50)");
    exec("insert into \"boyama_islemleri\" (\"TanimID\", \"Islem\") values (1, 'REAKTİF')");
    m_shots = orv::test::screenshotFolder();
}

void TstNumuneIU::init()
{
    // Tests compare the number of shown messages with fixed values, so messages left from an
    // earlier test have to go.
    m_fx.messages().clear();
    // The yarn and dye rows are deleted before the samples they belong to, an order that also
    // holds where a foreign key ties them. An empty "numune" is what lets tests look for the next
    // new card under key 10000.
    for (const char* table : {"numune_iplik", "numune_boyaislem", "numune", "kartela"})
        exec(QStringLiteral("delete from \"%1\"").arg(QString::fromLatin1(table)));
}

void TstNumuneIU::composition_data()
{
    QTest::addColumn<QList<Yarn>>("yarns");
    QTest::addColumn<QString>("text");
    // Yarn A is pure cotton and gives 60. Yarn B gives half of its 40 to each fibre, so PAMUK is
    // 60 + 20 = 80 and POLYESTER 20.
    QTest::newRow("shared fibre summed, largest first")
        << QList<Yarn>{{kYarnA, 60}, {kYarnB, 40}} << "%80 PAMUK, %20 POLYESTER";
    QTest::newRow("yarn without fibres adds nothing")
        << QList<Yarn>{{kYarnA, 60}, {kYarnC, 25}, {kYarnB, 40}} << "%80 PAMUK, %20 POLYESTER";
    QTest::newRow("no yarns") << QList<Yarn>{} << "";
    // The text is rounded to one decimal and uses a decimal comma, while whole results are written
    // without decimals.
    QTest::newRow("one decimal") << QList<Yarn>{{kYarnA, 33.33}} << "%33,3 PAMUK";
    // Fibre shares are not cut to whole numbers: 33.33 + 16.67 = 50.
    QTest::newRow("double precision") << QList<Yarn>{{kYarnA, 33.33}, {kYarnB, 33.34}} << "%50 PAMUK, %16,7 POLYESTER";
    // Half of 90 is 45 for each fibre. The result is neither scaled up to 100 nor filled with a
    // remainder.
    QTest::newRow("shares not adding up stay as computed") << QList<Yarn>{{kYarnB, 90}} << "%45 PAMUK, %45 POLYESTER";
}

void TstNumuneIU::composition()
{
    QFETCH(QList<Yarn>, yarns);
    QFETCH(QString, text);
    // The composition is worked out from stored rows, so the sample and its yarns are written
    // straight into the tables and no card is involved. Key 500 can be reused for each data row
    // because init() has emptied the tables in between.
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (500, 'KOMP', 1)");
    for (const Yarn& y : yarns)
        exec("insert into \"numune_iplik\" (\"NumuneID\", \"IplikTanimID\", \"KarisimOrani\") values (500, ?, ?)",
             {y.yarn, y.share});
    QCOMPARE(orv::samples::sampleComposition(500), text);
}

// Takes one sample through its life: saved as new, edited and cancelled, then edited and saved.
// The steps build on each other, since the second and third card load the record that the first
// one wrote.
void TstNumuneIU::saveCycle()
{
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    QCOMPARE(card->pages->tabText(card->pages->currentIndex()), QStringLiteral("İplik Bilgileri"));
    card->edKaliteKodu->setValue("ab-100");
    // careSymbol() returns a reference to the slot's value, so the test can set a symbol without
    // the picker. Slots count from 1 here, whereas imgSymbols and btnSilSymbols count from 0.
    card->careSymbol(2) = 7;
    card->grdIplik->appendRow(yarnRow(kYarnA, "MARKA", 60));
    card->grdIplik->appendRow(yarnRow(kYarnB, "", 40));
    card->grdBoya->appendRow({kDye, "ENZİM"});
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());

    // Joining with || gives null as soon as one part is null, so a single unfilled column fails
    // the whole comparison. The code typed as "ab-100" is expected in capitals.
    QCOMPARE(value("select \"KaliteKodu\" || '|' || NTYPE || '|' || UPDATEDBY || '|' || \"Karisim\" || '|'"
                   " || CARE_SYMBOL_ID_2 from \"numune\" where \"NunumeID\" = 10000")
                 .toString(),
             QStringLiteral("AB-100|1|Deneme Kullanıcı|%80 PAMUK, %20 POLYESTER|7"));
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10000"), 2);
    QCOMPARE(count("\"numune_boyaislem\" where \"NumuneID\" = 10000"), 1);
    // The save also reaches beyond the sample's own tables: the composition goes to "kartela" and
    // the code becomes a barcode in STOCK_ITEMS.
    QCOMPARE(value("select \"Karisim\" from \"kartela\" where \"KaliteKodu\" = 'AB-100'").toString(),
             QStringLiteral("%80 PAMUK, %20 POLYESTER"));
    QCOMPARE(value("select BARCODE from STOCK_ITEMS where ID = 210000 and KARTELA_ID = 10000").toString(),
             QStringLiteral("AB-100"));

    // Removing yarn B and adding C, then "Vazgeç": nothing changes.
    auto editYarns = [](TfrmNumuneIU* c) {
        // Row 1 must be yarn B, so the rows have to load in the order in which they were added.
        // Without this check the removal could hit yarn A and the later counts would mislead.
        QCOMPARE(c->grdIplik->rowCount(), 2);
        QCOMPARE(c->grdIplik->value(1, 0).toInt(), kYarnB);
        QVERIFY(c->grdIplik->removeRow(1));
        c->grdIplik->appendRow(yarnRow(kYarnC, "YENİ", 40));
    };
    card = openCard("u", 10000);
    QCOMPARE(card->edKaliteKodu->text(), QStringLiteral("AB-100"));
    QCOMPARE(card->careSymbol(2).toInt(), 7);
    // The empty new-row line with its hint stays above the loaded rows.
    const std::pair<orv::ui::ChildRowGrid*, QString> hinted[] = {{card->grdIplik, TfrmNumuneIU::kYarnHint},
                                                                 {card->grdBoya, TfrmNumuneIU::kDyeHint}};
    for (const auto& [grid, hint] : hinted) {
        QCOMPARE(grid->table()->item(0, 1)->data(orv::ui::ChildCellDelegate::kHintRole).toString(), hint);
        QCOMPARE(grid->lineOf(0), 1);
    }
    editYarns(card);
    QTest::mouseClick(card->btnVazgec, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // The cancelled card had removed yarn B and added C in its grid. Finding B and not C in the
    // table shows that grid edits stay in the card until it is saved.
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10000 and \"IplikTanimID\" = 1001"), 1);
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10000 and \"IplikTanimID\" = 1002"), 0);

    // The same with "Kaydet": B goes, C comes, the composition follows.
    card = openCard("u", 10000);
    editYarns(card);
    // With yarn A cut from 60 to 50, the expected text becomes "%50 PAMUK": 50 comes from A, and
    // C's 40 adds nothing because it has no fibres.
    card->grdIplik->setValue(0, 2, 50.0);
    card->edEnMamul->setValue(150.5);
    card->resize(980, 660);
    // The page has to be made current before the grab, since a picture shows just the page in
    // front. File names count from 1, page indexes from 0.
    for (int page = 0; page < card->pages->count(); ++page) {
        card->pages->setCurrentIndex(page);
        QVERIFY(card->grab().save(m_shots + QStringLiteral("/tfrmnumuneiu-%1.png").arg(page + 1)));
    }
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // One row in "numune" proves that the edit updated the record instead of adding a second one.
    QCOMPARE(count("\"numune\""), 1);
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10000"), 2);
    QCOMPARE(count("\"numune_iplik\" where \"IplikTanimID\" = 1001"), 0);
    QCOMPARE(value("select \"IplikMarkasi\" from \"numune_iplik\" where \"IplikTanimID\" = 1002").toString(),
             QStringLiteral("YENİ"));
    QCOMPARE(value("select \"Karisim\" from \"numune\" where \"NunumeID\" = 10000").toString(),
             QStringLiteral("%50 PAMUK"));
    QCOMPARE(value("select \"EnMamul\" from \"numune\" where \"NunumeID\" = 10000").toDouble(), 150.5);
    QCOMPARE(value("select \"Karisim\" from \"kartela\" where \"KaliteKodu\" = 'AB-100'").toString(),
             QStringLiteral("%50 PAMUK"));
}

// Makes the second yarn row fail inside the database, after the sample and the first yarn row
// could already have been written. The save must then leave nothing behind, and the same open card
// must be able to save once the row is corrected.
void TstNumuneIU::childFailureRollsBackAndRetrySavesOnce()
{
    exec("create exception EXC_TEST_YARN 'injected yarn failure'");
    // The trigger fires on the brand text alone, so the test chooses the failing row by its brand
    // and lifts the failure by changing it.
    exec(
        "create trigger TEST_YARN_FAIL for \"numune_iplik\" active before insert position 5 as begin"
        " if (new.\"IplikMarkasi\" = 'FAIL') then exception EXC_TEST_YARN; end");

    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    card->edKaliteKodu->setValue("RETRY");
    card->grdIplik->appendRow(yarnRow(kYarnA, "OK", 50));
    card->grdIplik->appendRow(yarnRow(kYarnB, "FAIL", 50));
    card->grdBoya->appendRow({kDye, QVariant()});
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QVERIFY(!card.isNull() && card->isVisible());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QVERIFY(m_fx.messages().shown().first().text.contains("injected yarn failure"));
    // Yarn row "OK" was valid by itself, so its absence shows that the rollback covers the whole
    // save. The same goes for the "kartela" and STOCK_ITEMS rows, which belong to the same unit of
    // work.
    QCOMPARE(count("\"numune\""), 0);
    QCOMPARE(count("\"numune_iplik\""), 0);
    QCOMPARE(count("\"kartela\" where \"KaliteKodu\" = 'RETRY'"), 0);
    // init() does not empty STOCK_ITEMS, so rows of other tests may be present and the count is
    // limited to this test's barcode.
    QCOMPARE(count("STOCK_ITEMS where BARCODE = 'RETRY'"), 0);

    // Only the brand is touched. The other yarn row and the dye row must still count as unsaved
    // after the rollback, or the retry would write too few rows.
    card->grdIplik->setValue(1, 1, "FIXED");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(count("\"numune\" where \"KaliteKodu\" = 'RETRY'"), 1);
    // The failed attempt must not use up a key either: the record is still looked for under 10000.
    QCOMPARE(count("\"numune_iplik\" where \"NumuneID\" = 10000"), 2);
    QCOMPARE(count("\"numune_boyaislem\" where \"NumuneID\" = 10000"), 1);
    QCOMPARE(count("STOCK_ITEMS where BARCODE = 'RETRY'"), 1);

    // The trigger goes first because it uses the exception, and the database refuses to drop an
    // exception that is still in use. Left in place, both would stay for the tests that follow.
    exec("drop trigger TEST_YARN_FAIL");
    exec("drop exception EXC_TEST_YARN");
}

// Walks one card through its refusals in turn: missing code, unreadable number, yarn row without
// yarn, dye row without process, duplicate code. Each fault is put right before the next one is
// checked, so the last message shown belongs to the fault just made.
void TstNumuneIU::requiredAndDuplicateCode()
{
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10500, 'DUP', 1)");
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("\"Kalite Kodu\" alanı boş geçilemez!"));
    card->edKaliteKodu->setValue("NEW");
    // A text that is no number is refused under the caption the user sees.
    card->edEnHam->setText(QStringLiteral("12x"));
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, QString(RecordMessages::kUnreadable).arg("Ham En", "12x"));
    card->edEnHam->setText(QString());
    // A child row without its definition stays in edit and nothing is saved.
    card->grdIplik->setCurrentRow(card->grdIplik->appendRow(yarnRow(0, "", 100)));
    card->grdIplik->setValue(0, 0, QVariant());
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, TfrmNumuneIU::kYarnRequired);
    card->grdIplik->setValue(0, 0, kYarnA);
    card->grdBoya->setCurrentRow(card->grdBoya->appendRow({QVariant(), "X"}));
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, TfrmNumuneIU::kDyeRequired);
    // The faulty dye row is removed, which leaves the code as the remaining reason for a refusal.
    QVERIFY(card->grdBoya->removeRow(0));
    // Typed in small letters, the code must still collide with the stored 'DUP', so it has to be
    // compared in capitals.
    card->edKaliteKodu->setValue("dup");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, TfrmNumuneIU::kDuplicateCode);
    QVERIFY(card->isVisible());
    QCOMPARE(count("\"numune\""), 1);
    QCOMPARE(count("\"numune_iplik\""), 0);

    // The card's own check does not see this row; the database's unique key
    // refuses the save and the card still shows its duplicate message.
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10501, 'WOV', 2)");
    // With the list emptied, a count of 1 below proves that the user sees the duplicate message
    // alone, without the database's error text beside it.
    m_fx.messages().clear();
    // The stored 'WOV' row has NTYPE 2, while the card saves samples as NTYPE 1; that sets it
    // apart from the 'DUP' row, which the card's own check did find.
    card->edKaliteKodu->setValue("WOV");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, TfrmNumuneIU::kDuplicateCode);
    QVERIFY(card->isVisible());
    QCOMPARE(count("\"numune\""), 2);
    card->close();
    QTRY_VERIFY(orv::test::closedAndFreed(card));

    // The sample's own code is no duplicate of itself.
    m_fx.messages().clear();
    card = openCard("u", 10500);
    card->edGobek->setValue(12.0);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(value("select \"Gobek\" from \"numune\" where \"NunumeID\" = 10500").toDouble(), 12.0);
}

void TstNumuneIU::readOnlyWithoutRight()
{
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, CARE_SYMBOL_ID_1) values (10600, 'RO', 1, 3)");
    // The right is taken away before the card is opened, so that the card is built without it.
    exec("update USER_GROUP_RIGHTS set ISEDIT = 0 where RIGHT_CODE = '1013' and ID_USER_GROUP = 1");
    QPointer<TfrmNumuneIU> card = openCard("u", 10600);
    QVERIFY(card->btnKaydet->isHidden());
    QCOMPARE(card->btnVazgec->text(), QStringLiteral("Tamam"));
    QVERIFY(card->edKaliteKodu->isReadOnly());
    QVERIFY(!card->btnSilSymbols[0]->isEnabled());
    // The methods are called directly, past the disabled buttons, so they have to check the right
    // themselves. The symbol must stay 3 after both calls.
    card->pickSymbol(1);  // no picker opens without the right
    card->clearSymbol(1);
    QCOMPARE(card->careSymbol(1).toInt(), 3);
    QCOMPARE(card->grdIplik->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    for (QWidget* locked : std::initializer_list<QWidget*>{
             card->cbOrmeci->comboBox(), card->cbMakine->comboBox(), card->cbKumas->comboBox(),
             card->cbBoyahane->comboBox(), card->cbNumuneTuru, card->cbPilling, card->deTarih->calendarButton()})
        QVERIFY2(!locked->isEnabled(), qPrintable(locked->metaObject()->className()));
    QVERIFY(card->edEnHam->isReadOnly() && card->memoNot->isReadOnly());
    // The definition windows stay at hand: they have rights of their own.
    for (QWidget* open :
         std::initializer_list<QWidget*>{card->cbOrmeci->definitionButton(), card->cbMakine->definitionButton(),
                                         card->cbBoyahane->definitionButton(), card->btnKumas})
        QVERIFY(open->isEnabled());
    QStringList navigator;
    // The buttons of both grids are recognised by their tooltips and noted with "+" for enabled
    // and "-" for disabled. Sorting makes the result independent of the order in which
    // findChildren() meets them; two of each kind are expected, one per grid.
    for (QToolButton* b : card->findChildren<QToolButton*>())
        if (b->toolTip() == u"Ekle" || b->toolTip() == u"Sil" || b->toolTip() == u"Tanımlar")
            navigator << b->toolTip() + (b->isEnabled() ? "+" : "-");
    navigator.sort();
    QCOMPARE(navigator, (QStringList{"Ekle-", "Ekle-", "Sil-", "Sil-", "Tanımlar+", "Tanımlar+"}));
    // "Kumaş Ekle" follows the fabric right alone.
    emit card->mnuKumas->aboutToShow();
    // The signal was sent by hand, so the state of the actions can be read without opening a menu
    // that would wait for input.
    QVERIFY(card->mnuKumas->actions().first()->isEnabled());
    QVERIFY(!card->mnuKumas->actions().at(1)->isEnabled());  // no fabric chosen
    QVERIFY(card->grab().save(m_shots + "/numuneiu-readonly.png"));
    card->close();
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // init() does not reset the rights, so the test gives the right back itself; otherwise later
    // tests would open read-only cards.
    exec("update USER_GROUP_RIGHTS set ISEDIT = 1 where RIGHT_CODE = '1013' and ID_USER_GROUP = 1");
}

void TstNumuneIU::careSymbolPicker()
{
    // The symbol needs a real picture, because the checks below tell a filled slot from an empty
    // one by whether its pixmap is null.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    exec("update or insert into CARE_SYMBOLS (ID, SYMBOL, \"TYPE\") values (41, ?, 'YIKAMA') matching (ID)", {bmp});
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    QVERIFY(!card->careSymbol(4).isValid());  // a new card starts with empty slots
    orv::test::ModalDriver driver;
    // The expected window is announced before the click, since a modal picker keeps control until
    // it is closed. The handler runs inside it: it first confirms without a selected row, which
    // must be refused with a message and leave the picker open, then finds symbol 41 and confirms
    // again.
    driver.expect("TfrmNumuneBakimIU", [this](QWidget* w) {
        auto* picker = static_cast<TfrmNumuneBakimIU*>(w);
        QCOMPARE(picker->LabelCaption->text(), QStringLiteral("Bakım Sembolü Seç"));
        QCOMPARE(picker->btnKaydet->text(), QStringLiteral("Seç"));
        picker->grid()->view()->setCurrentIndex(QModelIndex());
        picker->sec();
        QVERIFY(!m_fx.messages().shown().isEmpty());
        QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("Lütfen tablodan seçim yapınız."));
        QVERIFY(picker->grid()->locate(u"ID", 41));
        QTest::mouseClick(picker->btnKaydet, Qt::LeftButton);
    });
    // imgSymbols[3] is the picture of slot 4. Slot 3 is checked as well, to catch a choice that
    // lands one place off.
    QTest::mouseClick(card->imgSymbols[3], Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(card->careSymbol(4).toInt(), 41);
    QVERIFY(!card->imgSymbols[3]->pixmap().isNull());
    QVERIFY(card->imgSymbols[2]->pixmap().isNull());
    card->edKaliteKodu->setValue("CARE");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // The null of the unused slot 3 is turned into -1, as joining with a null would make the whole
    // text null. No key is needed in the query because init() left the table empty and one card
    // was saved.
    QCOMPARE(value("select coalesce(CARE_SYMBOL_ID_3, -1) || '|' || CARE_SYMBOL_ID_4 from \"numune\"").toString(),
             QStringLiteral("-1|41"));

    card = openCard("u", 10000);
    QVERIFY(!card->imgSymbols[3]->pixmap().isNull());
    // Clearing must empty the picture at once, but the stored symbol becomes null only through the
    // save that follows.
    QTest::mouseClick(card->btnSilSymbols[3], Qt::LeftButton);
    QVERIFY(card->imgSymbols[3]->pixmap().isNull());
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(value("select CARE_SYMBOL_ID_4 from \"numune\"").isNull());
}

void TstNumuneIU::enterJumps_data()
{
    // The rows name the boxes by text, because the data is filled before there is a card whose
    // widgets could be pointed to. enterJumps() turns the names back into widgets.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("header to next") << "edKaliteKodu"
                                    << "deTarih";
    QTest::newRow("Merkez into the yarns") << "edMerkez"
                                           << "grdIplik";
    QTest::newRow("İplik No into the dye processes") << "edIplikNo"
                                                     << "grdBoya";
    QTest::newRow("Varyant into the dye processes") << "edVaryant"
                                                    << "grdBoya";
    QTest::newRow("Sipariş No to the next") << "edSiparisNo"
                                            << "edPartiNo";
    QTest::newRow("note takes a new line") << "memoNot"
                                           << "memoNot";
}

void TstNumuneIU::enterJumps()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    card->activateWindow();
    // Keyboard focus is given only inside the active window, so the test waits for activation
    // before it sends a key.
    QVERIFY(QTest::qWaitForWindowActive(card));
    QHash<QString, QWidget*> widgets;
    widgets.insert("edKaliteKodu", card->edKaliteKodu);
    widgets.insert("deTarih", card->deTarih);
    widgets.insert("edMerkez", card->edMerkez);
    widgets.insert("grdIplik", card->grdIplik);
    widgets.insert("edIplikNo", card->edIplikNo);
    widgets.insert("grdBoya", card->grdBoya);
    widgets.insert("edVaryant", card->edVaryant);
    widgets.insert("edSiparisNo", card->edSiparisNo);
    widgets.insert("edPartiNo", card->edPartiNo);
    widgets.insert("memoNot", card->memoNot);
    QWidget* source = widgets[from];
    // A widget on a page that is not shown cannot take the focus, so the page of the source is
    // brought to the front first.
    if (source == card->edVaryant)
        card->pages->setCurrentIndex(1);
    if (source == card->memoNot)
        card->pages->setCurrentIndex(4);
    source->setFocus();
    // The key goes to whatever holds the focus, not to the source itself, because a composite
    // editor may pass the focus to an inner widget. For the same reason the check below also
    // accepts a focus widget inside the target, as with the grids.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QWidget* target = widgets[to];
    QTRY_VERIFY(target == QApplication::focusWidget() || target->isAncestorOf(QApplication::focusWidget()));
    if (source == card->memoNot)
        QCOMPARE(card->memoNot->toPlainText(), QStringLiteral("\n"));
    card->close();
    QTRY_VERIFY(orv::test::closedAndFreed(card));
}

void TstNumuneIU::machineNeedsKnitter()
{
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    // The driver is given no expected window; seen() staying empty shows that the click ended with
    // the message and opened nothing.
    orv::test::ModalDriver driver;  // nothing may open
    card->cbMakine->definitionButton()->click();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmNumuneIU::kNoKnitter);
    QVERIFY(driver.seen().isEmpty());
    card->close();
    QTRY_VERIFY(orv::test::closedAndFreed(card));
}

// Covers two cases that look alike on screen: a stored machine number that is missing from the
// list, and a choice the user has cleared. Both show an empty box, but the first must survive a
// save and the second must be stored as null.
void TstNumuneIU::machineOfKnitterAndKeptNumber()
{
    // The company and machine tables are not emptied by init(), so the rows are written with
    // "update or insert" and do not fail if they already exist.
    exec(
        "update or insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\", \"TypeFason\") values (900, 'ORME', 1)"
        " matching (\"FirmaID\")");
    exec(
        "update or insert into \"makine_bilgileri\" (\"MakineID\", \"FirmaID\", \"MakineNo\", \"Pus\", \"Fein\")"
        " values (900, 900, '12', '30', '28') matching (\"MakineID\")");
    exec(
        "update or insert into \"makine_bilgileri\" (\"MakineID\", \"FirmaID\", \"MakineNo\", \"Pus\", \"Fein\")"
        " values (901, 900, '3', '34', '24') matching (\"MakineID\")");
    for (const auto& [id, number] : {std::pair{902, "007"}, {903, "X1"}})
        exec(
            "update or insert into \"makine_bilgileri\" (\"MakineID\", \"FirmaID\", \"MakineNo\") values (?, 900, ?)"
            " matching (\"MakineID\")",
            {id, QString::fromLatin1(number)});
    // Machine 99 is no longer among the knitter's machines.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"OrmeciFirmaID\", \"MakineNo\")"
        " values (10700, 'MAK', 1, 900, '99')");

    QPointer<TfrmNumuneIU> card = openCard("u", 10700);
    QCOMPARE(card->cbOrmeci->text(), QStringLiteral("ORME"));
    QStringList numbers;
    for (int i = 0; i < card->cbMakine->count(); ++i)
        numbers << card->cbMakine->comboBox()->itemText(i);
    // Sorted as text, the list would start with "007" and "12" before "3". As numbers the order is
    // 3, 7, 12, with "X1" after them, and the leading zeros stay in the display.
    QCOMPARE(numbers, (QStringList{"3", "007", "12", "X1"}));  // as whole numbers; no number last
    auto* machineList = qobject_cast<QTreeView*>(card->cbMakine->comboBox()->view());
    QVERIFY(machineList && !machineList->header()->isHidden());
    QStringList captions;
    for (int c = 0; c < machineList->model()->columnCount(); ++c)
        captions << machineList->model()->headerData(c, Qt::Horizontal).toString();
    QCOMPARE(captions, (QStringList{"Mak. No", "Marka", "Makine Tipi", "Pus", "Fein"}));
    QVERIFY(card->cbMakine->value().isNull());
    // Another field is changed so that the save has something to write. "MakineNo" must still be
    // 99 afterwards, although its box was empty all along.
    card->edMay->setText("M1");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(value("select \"MakineNo\" from \"numune\" where \"NunumeID\" = 10700").toString(), QStringLiteral("99"));

    // A chosen machine gives its gauge; the user's Delete clears a choice for good.
    card = openCard("u", 10700);
    card->cbMakine->setValue("12");
    card->copyGauge();
    // "30/28" comes from the row of machine 12, so the gauge follows the chosen machine and not
    // the first entry of the list.
    QCOMPARE(card->edPus->text() + "/" + card->edFein->text(), QStringLiteral("30/28"));
    QTest::keyClick(card->cbMakine->comboBox(), Qt::Key_Delete);
    QVERIFY(card->cbMakine->value().isNull());
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(value("select \"MakineNo\" from \"numune\" where \"NunumeID\" = 10700").isNull());
    // Clearing the machine does not take back the gauge copied from it; "Pus" is a value of the
    // sample in its own right.
    QCOMPARE(value("select \"Pus\" from \"numune\" where \"NunumeID\" = 10700").toString(), QStringLiteral("30"));
}

void TstNumuneIU::yarnPickList()
{
    exec("update \"iplik_tanimlari\" set \"Karisim\" = '%100 PAMUK' where \"TanimID\" = ?", {kYarnA});
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    QTableWidget* table = card->grdIplik->table();
    // Cell (0, 1) is the yarn cell of the empty new-row line. Starting the edit there makes the
    // grid create its combo box as a child of the viewport, where it is looked up next.
    table->setCurrentCell(0, 1);
    table->edit(table->currentIndex());
    auto* combo = table->viewport()->findChild<QComboBox*>();
    QVERIFY(combo);
    QStringList shown;
    for (int row = 0; row < combo->model()->rowCount(); ++row)
        shown << combo->model()->index(row, 0).data().toString() + " | "
                     + combo->model()->index(row, 1).data().toString();
    // The list has the yarn with its dye state in the first column and its composition in the
    // second. Just yarn A was given a "Karisim" text above, so the others end empty.
    QCOMPARE(shown, (QStringList{"A 30/1 HAM | %100 PAMUK", "B 40/1 BOYALI | ", "C | "}));
    combo->setCurrentIndex(1);
    // Posting the edit turns the new-row line into data row 0, which then holds the key of the
    // chosen yarn rather than its display text.
    QVERIFY(card->grdIplik->postEdit());
    QCOMPARE(card->grdIplik->value(0, u"IplikTanimID").toInt(), kYarnB);
    card->close();
    // The card is deleted here without waiting for it to free itself. Had it already gone, the
    // QPointer would be null, and deleting null does nothing.
    delete card;
}

// A clerk fills a card blind, each key sent to whatever has the focus:
// Enter goes on from every header box (never onto "<<ata" or "..."), each
// value lands in its own box; Tab reaches the fabric's "..." and Enter there
// opens the fabric menu. In the yarn grid a code that is no yarn's is
// refused once and typed over, and Esc gives up a row being typed, not the
// card.
void TstNumuneIU::typedBlind()
{
    exec("insert into \"kumas_tanimlari\" (\"TanimID\", \"KumasTanimi\") values (5, 'SÜPREM')");
    QPointer<TfrmNumuneIU> card = openCard("i", -1);
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    const auto in = [](const QWidget* w) { return orv::test::focusIn(w); };
    const auto enter = [](const QString& text) { orv::test::typeBlind(text); };
    const auto key = [](Qt::Key k) { orv::test::keyBlind(k); };
    QVERIFY(in(card->edKaliteKodu));
    // Each pair holds the text typed into the box that has the focus now and the box that must
    // have it after Enter. A text therefore belongs to the widget of the pair before it: "28" is
    // typed into edPus and moves on to edFein.
    const std::pair<QString, QWidget*> header[] = {{"rib-2044", card->deTarih},
                                                   {"", card->cbOrmeci},
                                                   {"", card->cbMakine},
                                                   {"", card->edPus},
                                                   {"28", card->edFein},
                                                   {"24", card->cbNumuneTuru},
                                                   {"proto", card->edSiparisNo},
                                                   {"sp-7781", card->edPartiNo},
                                                   {"p-12", card->edEnHam},
                                                   {"", card->edGramajHam},
                                                   {"", card->edMay},
                                                   {"", card->edGobek},
                                                   {"", card->cbKumas},
                                                   {"S", card->edIplikNo}};
    for (const auto& [text, next] : header) {
        enter(text);
        QVERIFY2(in(next), qPrintable(text + " → " + QApplication::focusWidget()->objectName()));
    }

    // Enter went from the fabric box straight to edIplikNo, so one step back from there must land
    // on the "..." button that was passed over.
    key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), card->btnKumas);
    QVERIFY(card->grab().save(m_shots + "/tfrmnumuneiu-keyboard.png"));  // the focus on "..."
    QStringList menu;
    // The look at the menu is scheduled before Enter is sent, so it runs even if the key call does
    // not return until the menu is closed. If another popup or none is open, it notes a text that
    // cannot match the expected list, and the test fails on the comparison instead of waiting for
    // a timeout.
    QTimer::singleShot(50, card, [&menu, card] {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup != card->mnuKumas) {
            menu << QStringLiteral("başka bir liste açıldı");
            if (popup)
                popup->close();
            return;
        }
        for (QAction* a : card->mnuKumas->actions())
            if (!a->isSeparator())
                menu << a->text() + (a->isEnabled() ? "" : " (kapalı)");
        QTest::keyClick(popup, Qt::Key_Escape);  // an open menu takes the keys
    });
    key(Qt::Key_Return);
    QTRY_VERIFY(!menu.isEmpty());
    // A disabled entry would carry " (kapalı)", so the plain texts also prove that the four
    // entries are enabled. "Kumaş Düzenle" is among them because a fabric has been chosen, unlike
    // in readOnlyWithoutRight().
    QCOMPARE(menu, (QStringList{"Kumaş Ekle", "Kumaş Düzenle", "Tüm Kumaşlar...", "İptal"}));
    QTRY_COMPARE(QApplication::focusWidget(), card->btnKumas);

    // On through the finished measures to "Merkez", whose Enter opens the yarns.
    for (int i = 0; i < 9 && !in(card->edMerkez); ++i)
        key(Qt::Key_Tab);
    QVERIFY(in(card->edMerkez));
    enter("");
    QVERIFY(in(card->grdIplik));
    enter("XYZ");
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, orv::ui::ChildRowGrid::kNotInList.arg("İplik", "XYZ"));
    // "B" is completed to "B 40/1 BOYALI", yarn 1001. The message count staying at 1 shows that
    // the refused "XYZ" was replaced and not reported again.
    enter("B");  // over the refused text, from the open list
    QCOMPARE(m_fx.messages().shown().size(), 1);
    // Seven more cells complete the row: the brand, the share of 100 and the five measures. Enter
    // in the last one posts the row and goes on to a new line, where "C" starts the next yarn.
    for (const char* cell : {"", "100", "", "", "", "", ""})
        enter(QString::fromLatin1(cell));
    QCOMPARE(card->grdIplik->rowCount(), 1);
    enter("C");
    QCOMPARE(card->grdIplik->rowCount(), 2);
    key(Qt::Key_Escape);  // gives up the row being typed
    QVERIFY(card->isVisible());
    // Esc drops the half-typed yarn C and keeps the finished row, so the save below has a single
    // yarn row to write.
    QCOMPARE(card->grdIplik->rowCount(), 1);
    QCOMPARE(m_fx.messages().shown().size(), 1);

    for (int i = 0; i < 40 && QApplication::focusWidget() != card->btnKaydet; ++i)
        key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->btnKaydet);
    key(Qt::Key_Return);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(m_fx.messages().shown().size(), 1);
    // Code, order and batch numbers come back in capitals, while the sample type keeps "proto" as
    // typed. The 5 at the end is the key of 'SÜPREM', found from the single letter "S".
    QCOMPARE(value("select \"KaliteKodu\" || '|' || \"Pus\" || '|' || \"Fein\" || '|' || NUMUNE_TURU || '|'"
                   " || SIPARIS_NO || '|' || PARTI_NO || '|' || \"KumasTanimID\" from \"numune\"")
                 .toString(),
             QStringLiteral("RIB-2044|28|24|proto|SP-7781|P-12|5"));
    QCOMPARE(
        value("select \"IplikTanimID\" || '|' || cast(\"KarisimOrani\" as integer) from \"numune_iplik\"").toString(),
        QStringLiteral("1001|100"));
}

// The card writes only what the user changed, and never over a change that
// another workstation saved after the card was opened.
void TstNumuneIU::saveKeepsAnotherWorkstationsChange()
{
    exec(
        "insert into \"numune\" (\"NunumeID\", NTYPE, \"KaliteKodu\", \"EnHam\", \"RenkNo\")"
        " values (10900, 1, 'LU-1', 150, 'R1')");
    exec(
        "insert into \"numune_iplik\" (\"NumuneIplikID\", \"NumuneID\", \"IplikTanimID\", \"KarisimOrani\")"
        " values (1, 10900, 1000, 100)");
    // A second connection with a transaction of its own plays the other workstation. Its changes
    // have to be committed, or the card could not see them.
    orv::db::Connection other;
    other.open(m_fx.database().params());
    auto otherRuns = [&other](const QString& sql) {
        orv::db::Query q(other, sql);
        q.execute();
        other.transaction().commitRetaining();
    };

    QPointer<TfrmNumuneIU> card = openCard("u", 10900);
    card->edRenkNo->setText("R2");
    // The update statement is read before saving to show that it names the changed colour number
    // and leaves out untouched columns; a column it does not name cannot overwrite someone else's
    // value.
    const QString update = card->derivedUpdate();
    QVERIFY2(update.contains(u"\"RenkNo\"") && !update.contains(u"\"EnHam\"") && !update.contains(u"MakineNo"),
             qPrintable(update));
    // The other workstation changes the sample and one of its yarn rows, but not "RenkNo". The
    // save is refused all the same, so a change elsewhere in the record is enough.
    otherRuns("update \"numune\" set \"EnHam\" = 160 where \"NunumeID\" = 10900");
    otherRuns("update \"numune_iplik\" set \"IplikMarkasi\" = 'B' where \"NumuneIplikID\" = 1");
    // The answer is queued before the click because the message asks during the save. With No, the
    // card stays open and the database still holds R1.
    m_fx.messages().queue(orv::ui::Answer::No);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, RecordMessages::kChanged);
    QVERIFY(card->isVisible());
    QCOMPARE(value("select \"RenkNo\" from \"numune\" where \"NunumeID\" = 10900").toString(), QStringLiteral("R1"));

    // Reloaded, the card shows the other's values; the user's change then goes in beside them.
    m_fx.messages().queue(orv::ui::Answer::Yes);
    // With Yes, the card reloads the record instead of saving it. That gives up the typed R2,
    // which is why it is entered again before the last save.
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(card->edEnHam->value().toDouble(), 160.0);
    QCOMPARE(card->grdIplik->value(0, u"IplikMarkasi").toString(), QStringLiteral("B"));
    card->edRenkNo->setText("R2");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // R2 is this card's change and 160 the other workstation's; both must be present. UPDATEDBY
    // shows that the card's save came last.
    QCOMPARE(value("select \"RenkNo\" || '|' || cast(\"EnHam\" as integer) || '|' || UPDATEDBY from \"numune\""
                   " where \"NunumeID\" = 10900")
                 .toString(),
             QStringLiteral("R2|160|Deneme Kullanıcı"));
    QCOMPARE(value("select \"IplikMarkasi\" from \"numune_iplik\" where \"NumuneIplikID\" = 1").toString(),
             QStringLiteral("B"));
}

// Creates the QApplication that the widgets need and runs the test class. The .moc file is
// included after it because a class with Q_OBJECT defined in a .cpp file needs its generated code
// in that same file.
QTEST_MAIN(TstNumuneIU)
#include "tst_numuneiu.moc"
