/*
 * Drives the product card TfrmDKINumuneIU the way a clerk would and compares the result with what
 * the database then holds. The fixture supplies the connection and records the messages the card
 * shows; a test queues the answer to a question before causing it. Helpers open a card, type
 * colours into its design grid, and read grid and table back in one "code=colour" form, so the two
 * can be compared directly. Most tests follow one path: open, fill, click save, wait until the
 * card has closed and freed itself, then query. Each starts with empty product tables and the .ini
 * option off, which is what makes literal keys such as 10000 in the checks valid.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/locations.h"
#include "core/kit/recordmessages.h"
#include "platform/text/inifile.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/editors/upperedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/messages.h"
#include "samples/woven/designcodes.h"
#include "samples/woven/tfrmdkinumuneiu.h"
#include "samples/woven/tfrmdkiyikamatalimatiiu.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::ui::ChildRowGrid;
using Card = TfrmDKINumuneIU;

namespace {

// Keys of the producer and category rows that initTestCase inserts. Cards choose them by key, and
// the stored DKI_PRODUCER and DKI_CATEGORYID are compared with the same numbers, also spelled out
// as 1500 and 7 in the expected texts.
constexpr int kProducer = 1500;
constexpr int kCategory = 7;

using namespace orv::test::sql;

// Mode "i" opens a new card and goes with key -1; "u" opens the stored product of that key. The
// card frees itself after closing, so callers hold a QPointer, which turns null by itself and lets
// them wait for that moment.
QPointer<Card> openCard(const QString& mode, int key, const QString& from = {})
{
    auto* card = new Card;
    // Must run before show(): the mode given here decides between adding and editing, and the
    // caption is matched to it.
    card->Hazirla(mode == u"i" ? QStringLiteral("Kayıt Ekle") : QStringLiteral("Kaydı Düzenle"), mode, from, key,
                  QString());
    card->show();
    return card;
}

// Types a colour into a row of the design grid (the new-row line when row
// is the row count) and posts it, as a user would.
bool typeColour(Card* card, int row, const QString& text)
{
    // Works on the table inside the grid, because the cell editor is a QLineEdit child of that
    // table's viewport.
    ChildRowGrid* grid = card->tvDesen;
    QTableWidget* table = grid->table();
    grid->setCurrentRow(row, Card::DesignColor);
    // An editor of the cell just left may still await its deferred deletion. Flushing those
    // deletions first keeps findChild below from returning the old editor and typing into a widget
    // about to vanish.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Moving to the cell may already have opened an editor; edit() is called just when none is
    // there.
    if (!table->viewport()->findChild<QLineEdit*>())
        table->edit(table->currentIndex());
    auto* line = table->viewport()->findChild<QLineEdit*>();
    if (!line)
        return false;
    // Selecting first makes the insert replace what the cell holds, so the same helper corrects an
    // existing colour, as when "FAIL" becomes "DÜZELDİ" in the retry test.
    line->selectAll();
    line->insert(text);  // keyClicks takes ASCII only
    // Posts the row, so the new-row line becomes a real row and rowCount() grows by one. A false
    // result tells the caller that the grid did not accept it.
    return grid->postEdit();
}

// Reads the stored colours of one product as "00=KIRMIZI" entries. Sorting by ID and not by
// URUN_KODU avoids text order, in which "100" would come before "11".
QStringList designRows(int product)
{
    orv::db::Query q(DataModul->cnn, "select URUN_KODU, COLOR from DKI_NUMUNE_DESEN where NUMUNEID = ? order by ID");
    q.setParams({product});
    q.execute();
    QStringList rows;
    for (int r = 0; r < q.recordCount(); ++r)
        rows << q.value(r, 0).toString() + u'=' + q.value(r, 1).toString();
    return rows;
}

// Gives the rows in the card in the same form as designRows. The grid's own rowCount() leaves out
// the new-row line, which the inner table does count, so an open empty line adds no entry here.
QStringList gridRows(Card* card)
{
    QStringList rows;
    for (int r = 0; r < card->tvDesen->rowCount(); ++r)
        rows << card->tvDesen->value(r, Card::DesignCode).toString() + u'='
                    + card->tvDesen->value(r, Card::DesignColor).toString();
    return rows;
}

// Opens the file anew on each call and so sees what a card has just saved to disk. A missing key
// reads as false.
bool iniOption() { return orv::text::IniFile(ProgramIniPath()).readBool(Card::kIniSection, Card::kIniKey, false); }

// True means that a new card starts with "+Ürün Kodu" ticked. The value reaches the file with
// save(), so this has to run before the card that should see it is opened.
void setIniOption(bool on)
{
    orv::text::IniFile ini(ProgramIniPath());
    ini.writeBool(Card::kIniSection, Card::kIniKey, on);
    // QVERIFY returns from this helper alone: a failed save is recorded as a test failure, but the
    // calling test goes on running.
    QVERIFY(ini.save());
}

}  // namespace

// Qt Test runs the private slots in the order declared here and pairs each "_data" slot with the
// test of the same name. The tests share one database through m_fx, so whatever init() does not
// reset, such as the producer row or an added trigger, stays for those that follow.
class TstDKINumuneIU : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Runs before each test and again before each data row, so every row of fabricCodeRule can
    // count on its product getting key 10000.
    void init();
    void designCodes_data();
    void designCodes();
    void saveCycle();
    void failureThenRetrySavesOneProduct();
    void fabricCodeRule_data();
    void fabricCodeRule();
    void requiredAndDuplicate();
    void codeBoxStopsWhereTheQualityCodeEnds();
    void productStoredBeyondTheQualityCode();
    void priceBeyondItsColumnIsRefusedByName();
    void copy();
    void readOnlyFromRequest();
    void codesBeyond99();
    void nullColumnsRoundTrip();
    void careSymbols();
    void keyboardWalk();
    void goldNoteStopsAtItsMaximum();

private:
    // Folder for the saved pictures of the card, filled in initTestCase.
    QString m_shots;
    // Owns the test database and the message recorder. shown() collects texts until cleared, so a
    // test that ends by checking for no messages must first clear those it provoked itself.
    SchemaFixture m_fx{QStringLiteral("dkinumuneiu")};
};

// Order matters: the database must be available and connected before DataModul and the SQL helpers
// are of use. A failed connect returns here, ahead of the inserts. The two rows added are what the
// producer and category lookups find; init() leaves them in place.
void TstDKINumuneIU::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    exec(
        "insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\", \"TypeKumas\", \"SelfCompany\")"
        " values (?, 'DOKUMACI', 1, 0)",
        {kProducer});
    exec("insert into DKI_CATEGORY (ID, CATEGORY) values (?, 'GÖMLEKLİK')", {kCategory});
    m_shots = orv::test::screenshotFolder();
}

// Empties the products along with their colours, which also makes the next key predictable: the
// first product saved into an empty table gets 10000, and one saved after 10200 gets 10201.
void TstDKINumuneIU::init()
{
    // Refusals recorded by the previous test would otherwise fail a check that no message was
    // shown.
    m_fx.messages().clear();
    exec("delete from DKI_NUMUNE_DESEN");
    exec("delete from \"numune\"");
    // Saving a new card stores its last "+Ürün Kodu" choice, so without this reset a test would
    // inherit the choice of the one before it.
    setIniOption(false);
}

// Each row gives the codes in use, the next number and that number written as a code.
void TstDKINumuneIU::designCodes_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("next");
    QTest::addColumn<QString>("code");
    QTest::newRow("none") << QStringList{} << 0 << "00";
    QTest::newRow("one digit") << QStringList{"00", "01", "02"} << 3 << "03";
    QTest::newRow("09 gives 10") << QStringList{"08", "09"} << 10 << "10";
    QTest::newRow("99 gives 100") << QStringList{"98", "99"} << 100 << "100";
    // By text "99" is the highest of the three and would give 100, a code already taken. Compared
    // as numbers the highest is 100, so 101 follows.
    QTest::newRow("text order is not number order") << QStringList{"100", "11", "99"} << 101 << "101";
    // "X1" and the empty code do not count; 5 is the highest number left, hence 6.
    QTest::newRow("a code that is no number") << QStringList{"05", "X1", ""} << 6 << "06";
}

// Checks the two steps apart: nextDesignCode finds the highest number plus one, or 0 for an empty
// list, and designCode pads it to at least two digits, so 3 becomes "03" while 100 stays "100".
void TstDKINumuneIU::designCodes()
{
    QFETCH(QStringList, codes);
    QFETCH(int, next);
    QFETCH(QString, code);
    QCOMPARE(orv::samples::nextDesignCode(codes), next);
    QCOMPARE(orv::samples::designCode(next), code);
}

// Follows a single product through its insert, an abandoned change, an update and an untouched
// reopening. The sections build on each other: the later ones rely on key 10000 and on the colours
// saved by the first.
void TstDKINumuneIU::saveCycle()
{
    QPointer<Card> card = openCard("i", -1);
    QCOMPARE(card->EAlisVadesi->checkedId(), 1);  // "A/S" on a new card
    // Lower case and outer blanks are given on purpose: code and design must arrive as "KS-100"
    // and "D1", while the composition further down loses its blanks.
    card->EKumasKodu->setValue("ks-100");
    card->EDesenNo->setValue("  d1 ");
    card->EKullanimYeri->setValue(kCategory);
    card->EUretici->setValue(kProducer);
    card->EGramaj->setValue(180.5);
    card->EKarisim->setEditText("  %100 PAMUK ");
    card->EGumrukVergisi->setValue(12.5);
    card->EMiktarBirim->setValue(11);
    card->EAlisFiyati.price->setValue(3.1234);
    card->EAlisFiyati.currency->setValue(2);
    card->EAlisFiyati.incoterm->setValue(3);
    // ETeklif counts from 0 and the columns from 1, so this is the second offer, stored in the
    // DKI_OFFER_PRICE_2 columns. The first stays empty for the NULL check after the save.
    card->ETeklif[1].price->setValue(4.5);
    card->ETeklif[1].payment->setValue(2);
    card->EAlisVadesi->button(3)->setChecked(true);
    card->EUretimTermini->setValue("4 hafta");
    card->ENot->setValue("Not metni");
    // The row count is read anew for each colour, so each goes into the new-row line behind the
    // one just posted and takes the next code: 00, 01, 02.
    for (const char* colour : {"KIRMIZI", "MAVİ", "YEŞİL"})
        QVERIFY(typeColour(card, card->tvDesen->rowCount(), QString::fromUtf8(colour)));
    QCOMPARE(gridRows(card), (QStringList{"00=KIRMIZI", "01=MAVİ", "02=YEŞİL"}));
    // Lets pending events run, so that the footer has its count before it is read.
    QCoreApplication::processEvents();
    // The row count stands in the footer one column to the right of URUN_KODU.
    QCOMPARE(card->tvDesen->footer()->text(card->tvDesen->columnOf(u"URUN_KODU") + 1), QStringLiteral("3"));
    QVERIFY(card->grab().save(m_shots + "/dkinumuneiu.png"));
    // The colour grid's four buttons stand under it, after its footer.
    const QWidget* footer = card->tvDesen->footer();
    // Lower edge of the footer in the card's coordinates. The buttons are mapped to the card as
    // well, since positions relative to different parents could not be compared.
    const int under = footer->mapTo(card.data(), QPoint(0, footer->height())).y();
    for (const auto b : {ChildRowGrid::NavigatorButton::Insert, ChildRowGrid::NavigatorButton::Delete,
                         ChildRowGrid::NavigatorButton::Post, ChildRowGrid::NavigatorButton::Cancel}) {
        const QToolButton* tool = card->tvDesen->navigatorButton(b);
        QVERIFY(tool && tool->isVisible());
        QVERIFY(tool->mapTo(card.data(), QPoint(0, 0)).y() >= under);
    }
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    // Freeing the card needs the event loop, so the check is repeated until it holds. Querying the
    // tables after this point also ensures that the save has ended.
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());

    // In SQL a NULL makes the whole concatenation NULL, so this one comparison also proves that
    // none of these columns was left NULL. The "00" is two empty care symbol slots, each stored as
    // 0.
    QCOMPARE(value("select NTYPE || '|' || \"KaliteKodu\" || '|' || DKI_ITEM_CODE || '|' || DKI_DESIGN || '|'"
                   " || DKI_CATEGORYID || '|' || DKI_PRODUCER || '|' || DKI_COMPOSITION || '|' || DKI_PRODUCER_VADE"
                   " || '|' || DKI_SM1 || DKI_SM5 || '|' || DKI_PRODUCTION_LEAD_TIME || '|' || \"NotTxt\""
                   " from \"numune\" where \"NunumeID\" = 10000")
                 .toString(),
             QStringLiteral("2|KS-100|KS-100|D1|7|1500|%100 PAMUK|3|00|4 HAFTA|Not metni"));
    // Cast to text in the database, so all four decimals are compared exactly and not through a
    // double.
    QCOMPARE(value("select cast(DKI_PRODUCER_PRICE as varchar(30)) from \"numune\"").toString(), "3.1234");
    QCOMPARE(value("select DKI_OFFER_PRICE_2_OSEKLIID || '|' || DKI_MIKTAR_BIRIM || '|' || DKI_PRODUCER_PRICE_CUR"
                   " || '|' || DKI_PRODUCER_PRICE_INCOTERMID from \"numune\"")
                 .toString(),
             QStringLiteral("2|11|2|3"));
    // An offer left blank is stored as NULL, not as a price of 0.
    QVERIFY(value("select DKI_OFFER_PRICE_1 from \"numune\"").isNull());
    QCOMPARE(designRows(10000), (QStringList{"00=KIRMIZI", "01=MAVİ", "02=YEŞİL"}));

    // "Vazgeç" after a change asks; "No" keeps the card, "Yes" drops the change.
    card = openCard("u", 10000);
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("KS-100"));
    QCOMPARE(card->EKullanimYeri->text(), QStringLiteral("GÖMLEKLİK"));
    QCOMPARE(card->EMiktarBirim->text(), QStringLiteral("m"));
    QCOMPARE(card->EAlisFiyati.currency->text(), QStringLiteral("USD"));
    QCOMPARE(card->EAlisFiyati.price->value().toDouble(), 3.1234);  // a NUMERIC price loads
    QCOMPARE(card->ETeklif[1].price->text(), QStringLiteral("4,5"));
    QCOMPARE(card->EAlisVadesi->checkedId(), 3);
    // UrunKodu holds the number for the next colour: with 00 to 02 loaded it is 3.
    QCOMPARE(card->UrunKodu, 3);
    QVERIFY(!card->RecordChanged);
    // Takes the row out of the grid and marks the card as changed; the table keeps the row until a
    // save.
    QVERIFY(card->tvDesen->removeRow(1));
    QVERIFY(card->RecordChanged);
    // The card asks while the click is being handled, so the answer has to be in the queue
    // beforehand.
    m_fx.messages().queue(orv::ui::Answer::No);
    QTest::mouseClick(card->btnVazgec, Qt::LeftButton);
    QVERIFY(card->isVisible());
    QCOMPARE(m_fx.messages().shown().last().text, Card::kCloseQuestion);
    m_fx.messages().queue(orv::ui::Answer::Yes);
    // Escape takes the same way out as "Vazgeç", including the question.
    QTest::keyClick(card, Qt::Key_Escape);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // All three colours are still stored, so the removal went away with the card.
    QCOMPARE(designRows(10000).size(), 3);

    // An added and a removed colour: the new one takes the next code.
    card = openCard("u", 10000);
    // Code 01 becomes free here but is not handed out again: the next number was set to 3 on
    // loading, so the new colour gets 03.
    QVERIFY(card->tvDesen->removeRow(1));
    QVERIFY(typeColour(card, card->tvDesen->rowCount(), "SİYAH"));
    card->EGramaj->setValue(200.0);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(designRows(10000), (QStringList{"00=KIRMIZI", "02=YEŞİL", "03=SİYAH"}));
    QCOMPARE(value("select DKI_GRAMAJ from \"numune\"").toDouble(), 200.0);
    // Saving in mode "u" changed the product in place and added no second one.
    QCOMPARE(count("\"numune\""), 1);

    // An unchanged card closes without a question.
    m_fx.messages().clear();
    card = openCard("u", 10000);
    QTest::mouseClick(card->btnVazgec, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// A save covers the product and its colours as a whole. If one colour fails, nothing may remain in
// either table, and the open card must be able to save again as if for the first time.
void TstDKINumuneIU::failureThenRetrySavesOneProduct()
{
    exec("create exception EXC_TEST_COLOUR 'injected colour failure'");
    // Rejects the colour "FAIL" alone, so the first colour is acceptable and the save breaks at
    // the second.
    exec(
        "create trigger TEST_COLOUR_FAIL for DKI_NUMUNE_DESEN active before insert position 5 as begin"
        " if (new.COLOR = 'FAIL') then exception EXC_TEST_COLOUR; end");
    QPointer<Card> card = openCard("i", -1);
    card->EKumasKodu->setValue("RETRY");
    card->EDesenNo->setValue("R1");
    QVERIFY(typeColour(card, 0, "İYİ"));
    QVERIFY(typeColour(card, 1, "FAIL"));
    // The new-row line open with no colour yet is dropped, not refused.
    card->tvDesen->setCurrentRow(card->tvDesen->rowCount(), Card::DesignColor);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QVERIFY(card->isVisible());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QVERIFY(m_fx.messages().shown().first().text.contains("injected colour failure"));
    // Neither the product nor the accepted colour "İYİ" is left behind, which shows that the whole
    // save was undone.
    QCOMPARE(count("\"numune\""), 0);
    QCOMPARE(count("DKI_NUMUNE_DESEN"), 0);
    // The key stays at -1, so the retry inserts a new product; a key kept from the failed attempt
    // would point to a row that does not exist.
    QCOMPARE(card->RecordKey, -1);

    // Row 1 is the rejected colour, which the helper overwrites. It keeps its code 01.
    QVERIFY(typeColour(card, 1, "DÜZELDİ"));
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(count("\"numune\""), 1);
    QCOMPARE(designRows(10000), (QStringList{"00=İYİ", "01=DÜZELDİ"}));
    // init() clears rows but not schema objects, so these are removed by hand. The trigger refers
    // to the exception and therefore goes first.
    exec("drop trigger TEST_COLOUR_FAIL");
    exec("drop exception EXC_TEST_COLOUR");
}

// Each row holds the code as typed, the state of the "+Ürün Kodu" box and the two stored codes
// after an insert and after an update. The first key is 10000, so "abc" with the box ticked gives
// "ABC-10000" as shown code and "ABC" as quality code; the update then writes the shown code into
// both.
void TstDKINumuneIU::fabricCodeRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("suffix");
    QTest::addColumn<QString>("inserted");  // "DKI_ITEM_CODE|KaliteKodu" after the insert
    QTest::addColumn<QString>("updated");   // the same after an update of the shown code
    QTest::newRow("plain") << "abc" << false << "ABC|ABC"
                           << "ABC|ABC";
    QTest::newRow("+Ürün Kodu") << "abc" << true << "ABC-10000|ABC"
                                << "ABC-10000|ABC-10000";
    // The longest code whose shown form still fits the quality code's 20 characters.
    QTest::newRow("+Ürün Kodu, code of 14") << "ABCDEFGHIJKLMN" << true << "ABCDEFGHIJKLMN-10000|ABCDEFGHIJKLMN"
                                            << "ABCDEFGHIJKLMN-10000|ABCDEFGHIJKLMN-10000";
}

// The quality code is the code as typed; the shown code may carry the key.
void TstDKINumuneIU::fabricCodeRule()
{
    QFETCH(QString, typed);
    QFETCH(bool, suffix);
    QFETCH(QString, inserted);
    QFETCH(QString, updated);
    // Starts from the opposite of the wanted choice, so the check after the save can succeed just
    // when the card has really written the new one.
    setIniOption(!suffix);
    QPointer<Card> card = openCard("i", -1);
    QCOMPARE(card->addUrunKodu->isChecked(), !suffix);  // preselected from the .ini option
    card->addUrunKodu->setChecked(suffix);
    card->EKumasKodu->setValue(typed);
    card->EDesenNo->setValue("D");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    const QString codes = "select DKI_ITEM_CODE || '|' || \"KaliteKodu\" from \"numune\"";
    QCOMPARE(value(codes).toString(), inserted);
    QCOMPARE(iniOption(), suffix);  // the last choice becomes the next preselection

    card = openCard("u", 10000);
    // The part before the bar is the shown code, so a reopened card displays the key suffix as
    // part of the code.
    QCOMPARE(card->EKumasKodu->text(), inserted.section(u'|', 0, 0));
    // Changes another field and leaves the code alone, so a new quality code can come from nothing
    // but the update itself.
    card->EDesenNo->setValue("D2");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(value(codes).toString(), updated);
}

namespace {

// Sends real key events, so the box's typing limit applies, which a value set by code would not
// show. The focus is looked up for each key. Characters must exist in Latin-1.
void typeKeys(const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

}  // namespace

// Every update writes the shown code into "KaliteKodu" (20 characters), so
// the box stops where the code still fits, with the "-" and key that
// "+Ürün Kodu" adds to a new product; a code already typed when the box is
// ticked is not cut, and its first save is refused by the field's name.
void TstDKINumuneIU::codeBoxStopsWhereTheQualityCodeEnds()
{
    QPointer<Card> card = openCard("i", -1);
    card->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, so typing has
    // to wait for this.
    QVERIFY(QTest::qWaitForWindowActive(card));
    QCOMPARE(QApplication::focusWidget(), card->EKumasKodu);
    // 25 letters are typed and the box takes the first 20.
    typeKeys("ABCDEFGHIJKLMNOPQRSTUVWXY");
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    card->EKumasKodu->clear();
    card->addUrunKodu->setChecked(true);
    // With the box ticked, 6 of the 20 places are kept for "-10000", so 14 of these 17 letters go
    // in.
    typeKeys("ABCDEFGHIJKLMNOPQ");
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("ABCDEFGHIJKLMN"));  // 14 and "-10000"
    // Unticking raises the limit to 20 again and lets the fifteenth letter in. Ticking it once
    // more then leaves a code that is one too long: 15 + 6 = 21.
    card->addUrunKodu->setChecked(false);
    typeKeys("O");
    card->addUrunKodu->setChecked(true);
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("ABCDEFGHIJKLMNO"));
    card->EDesenNo->setValue("D");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    // The message names the limit, the full code with the key it would get, and that code's
    // length.
    QCOMPARE(m_fx.messages().shown().last().text, Card::kSuffixTooLong.arg(20).arg("ABCDEFGHIJKLMNO-10000").arg(21));
    QVERIFY(card->isVisible());
    QCOMPARE(QApplication::focusWidget(), card->EKumasKodu);
    QCOMPARE(count("\"numune\""), 0);
    // The refusal put the focus back into the code box, so one Backspace removes the "O". The 14
    // letters left make exactly 20 with the key, and the same card can be saved.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(value("select DKI_ITEM_CODE || '|' || \"KaliteKodu\" from \"numune\"").toString(),
             QStringLiteral("ABCDEFGHIJKLMN-10000|ABCDEFGHIJKLMN"));
}

// A product an earlier version stored with a code that, with its key, is
// longer than the quality code: it opens with its code whole, saves a
// change of its weight, refuses only a changed code that does not fit, and
// its copy starts from the code it was typed as.
void TstDKINumuneIU::productStoredBeyondTheQualityCode()
{
    // Written straight to the table, since the card would refuse it: 16 letters plus "-10200" are
    // 22 characters. The quality code holds the 16 letters alone.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE, DKI_GRAMAJ)"
        " values (10200, 'ABCDEFGHIJKLMNOP', 'ABCDEFGHIJKLMNOP-10200', 'D1', 2, 100)");
    const QString stored =
        "select DKI_ITEM_CODE || '|' || \"KaliteKodu\" || '|' || cast(DKI_GRAMAJ as integer)"
        " from \"numune\" where \"NunumeID\" = ?";
    QPointer<Card> card = openCard("u", 10200);
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("ABCDEFGHIJKLMNOP-10200"));
    // The code stays untouched, so it is not measured against the 20 characters. The quality code
    // is not replaced by the longer shown code either, as the comparison after the save shows.
    card->EGramaj->setValue(120);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(value(stored, {10200}).toString(), QStringLiteral("ABCDEFGHIJKLMNOP-10200|ABCDEFGHIJKLMNOP|120"));

    card = openCard("u", 10200);
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    QCOMPARE(QApplication::focusWidget(), card->EKumasKodu);
    // End puts the cursor behind the last character and drops a selection, so Backspace removes a
    // single character. That makes the code a changed one of 21 characters, which is still too
    // long.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, QString(RecordMessages::kTooLong).arg("Kumaş Kodu").arg(21).arg(20));
    QVERIFY(card->isVisible());
    // Deleting the card directly skips the question about unsaved changes, for which no answer is
    // queued. The QPointer becomes null and can take the next card.
    delete card.data();
    QCOMPARE(value(stored, {10200}).toString(), QStringLiteral("ABCDEFGHIJKLMNOP-10200|ABCDEFGHIJKLMNOP|120"));

    m_fx.messages().clear();
    card = new Card;
    // A copy is first prepared as a new card with key -1; klonla then fills it from the source
    // product.
    card->Hazirla(QStringLiteral("Klonla"), QStringLiteral("i"), QString(), -1, QString());
    card->klonla(10200);
    card->show();
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("ABCDEFGHIJKLMNOP"));
    card->EDesenNo->setValue("D2");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // 10201 follows the highest key in use. With the box unticked both codes are the same, and the
    // weight of 120 saved earlier has come along.
    QCOMPARE(value(stored, {10201}).toString(), QStringLiteral("ABCDEFGHIJKLMNOP|ABCDEFGHIJKLMNOP|120"));
}

// Takes one card through its refusals in the order the save checks them: empty fabric code, empty
// design number, then a code and design that already exist. Each correction uncovers the next
// refusal while the card stays open.
void TstDKINumuneIU::requiredAndDuplicate()
{
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE)"
        " values (10100, 'DUP', 'DUP', 'D1', 2)");
    QPointer<Card> card = openCard("i", -1);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, Card::kKumasKoduBos);
    card->EKumasKodu->setValue("dup");
    card->EDesenNo->setValue("   ");  // blanks only are trimmed to nothing
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, Card::kDesenNoBos);
    // Together with "dup" this matches the stored DUP and D1, because both fields turn to capitals
    // before the comparison.
    card->EDesenNo->setValue("d1");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, Card::kDuplicate);
    QVERIFY(card->isVisible());
    QCOMPARE(count("\"numune\""), 1);

    // The same code with another design is another product.
    card->EKumasKodu->setValue("DUP");
    card->EDesenNo->setValue("D2");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(count("\"numune\" where \"KaliteKodu\" = 'DUP'"), 2);
}

// The purchase price is a NUMERIC(18,4), kept in 64 bits: a price past
// them is refused naming the field, where it once wrapped around to a
// negative price.
void TstDKINumuneIU::priceBeyondItsColumnIsRefusedByName()
{
    // Types over whatever price is there. Moving the focus to the button first makes the price box
    // lose it before the save begins, as when a user leaves the field.
    auto typePrice = [](Card* card, const char* text) {
        card->EAlisFiyati.price->setFocus();
        card->EAlisFiyati.price->selectAll();
        QTest::keyClicks(card->EAlisFiyati.price, text);
        card->btnKaydet->setFocus();
        QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    };
    // With four decimals the 64-bit limit of 9223372036854775807 reads as
    // 922.337.203.685.477,5807. The price tried is 10^15, kept as 10^19, which is beyond it. The
    // message gives the label, the value and both limits in the card's own number format.
    const QString refused =
        QString(RecordMessages::kOutOfRange)
            .arg("Alış Fiyatı", "1.000.000.000.000.000", "-922.337.203.685.477,5808", "922.337.203.685.477,5807");
    QPointer<Card> card = openCard("i", -1);
    card->EKumasKodu->setValue("FIYAT-1");
    card->EDesenNo->setValue("D1");
    typePrice(card, "1000000000000000");
    QCOMPARE(m_fx.messages().shown().last().text, refused);
    QVERIFY(card->isVisible());
    // Asks the card and not the application for its focus widget, which gives an answer even if
    // the window is not active.
    QCOMPARE(card->focusWidget(), card->EAlisFiyati.price);
    QCOMPARE(count("\"numune\""), 0);

    // The largest whole price that fits: with four decimals it is kept as 9223372036854770000,
    // just under the limit.
    typePrice(card, "922337203685477");
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    const int key = value("select \"NunumeID\" from \"numune\" where DKI_ITEM_CODE = 'FIYAT-1'").toInt();
    QCOMPARE(value("select DKI_PRODUCER_PRICE from \"numune\"").toString(), QStringLiteral("922337203685477.0000"));

    // Changing the stored card: the same refusal, and the stored price stays.
    card = openCard("u", key);
    typePrice(card, "1000000000000000");
    QCOMPARE(m_fx.messages().shown().last().text, refused);
    QVERIFY(card->isVisible());
    QCOMPARE(value("select DKI_PRODUCER_PRICE from \"numune\"").toString(), QStringLiteral("922337203685477.0000"));
    m_fx.messages().queue(orv::ui::Answer::Yes);  // leave without saving
    QTest::keyClick(card, Qt::Key_Escape);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
}

// Shows what a copy takes over (codes, weight, producer, category, term, care symbol, note and
// colours) and what it leaves behind (DKI_COLOR, DKI_SAMPLE_STATUS, the picture and the DESIGN of
// the colour rows). The source fills all of these, so a wrongly copied value would be seen.
void TstDKINumuneIU::copy()
{
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE, DKI_GRAMAJ,"
        " DKI_PRODUCER, DKI_CATEGORYID, DKI_COLOR, DKI_SAMPLE_STATUS, DKI_SM2, DKI_PRODUCER_VADE, \"NotTxt\")"
        " values (10200, 'SRC', 'SRC', 'D1', 2, 150, ?, ?, 'LACİVERT', 'HAZIR', 102, 2, 'kaynak')",
        {kProducer, kCategory});
    for (const auto& [code, colour] : {std::pair{"00", "BEYAZ"}, {"01", "EKRU"}})
        exec("insert into DKI_NUMUNE_DESEN (NUMUNEID, URUN_KODU, DESIGN, COLOR) values (10200, ?, 'D1', ?)",
             {QString::fromLatin1(code), QString::fromUtf8(colour)});
    exec("insert into \"numune_resim\" (\"ResimID\", \"NunumeID\", \"Title\") values (100, 10200, 'resim')");
    // Switched on so that the unticked box of the copy can be told from the ordinary preselection.
    setIniOption(true);

    // Used twice: for a copy that is changed and saved, and for one closed untouched.
    auto fillCopy = [] {
        auto* card = new Card;
        card->Hazirla(QStringLiteral("Klonla"), QStringLiteral("i"), QString(), -1, QString());
        card->klonla(10200);
        card->show();
        return QPointer<Card>(card);
    };
    QPointer<Card> card = fillCopy();
    QVERIFY(card->klon);
    // The source's key must not come along, or the save would change product 10200 itself.
    QCOMPARE(card->RecordKey, -1);
    QVERIFY(!card->addUrunKodu->isChecked());
    // Filling the fields from the source does not count as a change; otherwise the untouched copy
    // at the end would ask before closing.
    QVERIFY(!card->RecordChanged);
    QCOMPARE(card->EKumasKodu->text(), QStringLiteral("SRC"));
    QCOMPARE(card->EUretici->value().toInt(), kProducer);
    QCOMPARE(card->EAlisVadesi->checkedId(), 2);
    QCOMPARE(card->symbol(2).toInt(), 102);
    QCOMPARE(gridRows(card), (QStringList{"00=BEYAZ", "01=EKRU"}));
    // Continues behind the copied codes 00 and 01, so the colour added next gets 02.
    QCOMPARE(card->UrunKodu, 2);
    // Unchanged, the copy is the same product again.
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, Card::kDuplicate);
    QVERIFY(typeColour(card, card->tvDesen->rowCount(), "GRİ"));
    card->EDesenNo->setValue("D2");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));

    // The coalesce calls turn the two columns that are not copied into "-"; a plain NULL would
    // wipe out the whole concatenated text.
    QCOMPARE(value("select \"KaliteKodu\" || '|' || DKI_ITEM_CODE || '|' || cast(DKI_GRAMAJ as integer) || '|' || "
                   "DKI_SM2 || '|'"
                   " || DKI_PRODUCER_VADE || '|' || \"NotTxt\" || '|' || coalesce(DKI_COLOR, '-') || '|'"
                   " || coalesce(DKI_SAMPLE_STATUS, '-') from \"numune\" where \"NunumeID\" = 10201")
                 .toString(),
             QStringLiteral("SRC|SRC|150|102|2|kaynak|-|-"));
    QCOMPARE(designRows(10201), (QStringList{"00=BEYAZ", "01=EKRU", "02=GRİ"}));
    QVERIFY(value("select count(*) from DKI_NUMUNE_DESEN where NUMUNEID = 10201 and DESIGN is not null").toInt() == 0);
    QCOMPARE(count("\"numune_resim\" where \"NunumeID\" = 10201"), 0);
    // The source keeps its two colours, so the copy got rows of its own and did not take these
    // over.
    QCOMPARE(designRows(10200), (QStringList{"00=BEYAZ", "01=EKRU"}));
    QVERIFY(iniOption());  // a copy leaves the workstation's option alone

    // An unchanged copy closes without a question.
    m_fx.messages().clear();
    card = fillCopy();
    QTest::mouseClick(card->btnVazgec, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// Opening with kFromRequest locks the card even though the mode is "u": no save button, "Vazgeç"
// reads "Tamam", and the editors, lookups, symbol buttons and grid accept no change.
void TstDKINumuneIU::readOnlyFromRequest()
{
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE, DKI_SM1)"
        " values (10300, 'RO', 'RO', 'D1', 2, 101)");
    exec("insert into DKI_NUMUNE_DESEN (NUMUNEID, URUN_KODU, COLOR) values (10300, '00', 'BEYAZ')");
    QPointer<Card> card = new Card;
    card->Hazirla(QStringLiteral("Ürün Parametreleri"), QStringLiteral("u"), Card::kFromRequest, 10300,
                  QStringLiteral("Seçmiş olduğunuz ürüne ait bilgiler aşağıdaki gibidir"));
    card->show();
    QVERIFY(card->btnKaydet->isHidden());
    QCOMPARE(card->btnVazgec->text(), QStringLiteral("Tamam"));
    // The editors are of different classes, so the casts give the list one element type. The
    // composition is a combo box, whose inner line edit is what has to be read-only.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(card->EKumasKodu), static_cast<QLineEdit*>(card->EGramaj),
                            card->EKarisim->lineEdit()})
        QVERIFY(edit->isReadOnly());
    QVERIFY(card->ENot->isReadOnly());
    // One widget of each kind stands for its group. The class name is printed on failure, because
    // the loop alone would not tell which one was still enabled.
    for (QWidget* locked : std::initializer_list<QWidget*>{
             card->EKullanimYeri->comboBox(), card->EUretici->definitionButton(),
             card->EAlisFiyati.currency->comboBox(), card->btnSilSymbols[0], card->addUrunKodu,
             card->EAlisVadesi->button(1), card->tvDesen->navigatorButton(ChildRowGrid::NavigatorButton::Insert)})
        QVERIFY2(!locked->isEnabled(), qPrintable(locked->metaObject()->className()));
    QCOMPARE(card->tvDesen->table()->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(card->tvDesen->table()->rowCount(), 1);  // no new-row line
    // Symbols are numbered from 1 and the pictures from 0: symbol 1, stored as 101, is shown in
    // imgSymbols[0].
    QVERIFY(!card->imgSymbols[0]->pixmap().isNull());
    // Calls the methods directly, so the lock must hold inside them and not just in the disabled
    // buttons. No ModalDriver stands ready here to close a picker.
    card->pickSymbol(2);  // no picker opens
    card->clearSymbol(1);
    QCOMPARE(card->symbol(1).toInt(), 101);
    QVERIFY(card->grab().save(m_shots + "/dkinumuneiu-readonly.png"));
    // A click on the picture is a second way to the picker and must stay without effect too; the
    // card can be closed right after it.
    QTest::mouseClick(card->imgSymbols[1], Qt::LeftButton);
    QTest::mouseClick(card->btnVazgec, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
}

void TstDKINumuneIU::codesBeyond99()
{
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE)"
        " values (10400, 'CK', 'CK', 'D1', 2)");
    // Inserted in text order, so neither the order of insertion nor a sort by text would give the
    // 11, 98, 99, 100 expected in the grid.
    for (const char* code : {"100", "11", "98", "99"})
        exec("insert into DKI_NUMUNE_DESEN (NUMUNEID, URUN_KODU, COLOR) values (10400, ?, 'R')",
             {QString::fromLatin1(code)});
    QPointer<Card> card = openCard("u", 10400);
    QCOMPARE(gridRows(card), (QStringList{"11=R", "98=R", "99=R", "100=R"}));
    // One more than 100, the highest as a number; going by text, 99 would lead to 100, which is
    // taken.
    QCOMPARE(card->UrunKodu, 101);
    QVERIFY(typeColour(card, card->tvDesen->rowCount(), "YENİ"));
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(count("DKI_NUMUNE_DESEN where NUMUNEID = 10400 and URUN_KODU = '101' and COLOR = 'YENİ'"), 1);
    QCOMPARE(count("DKI_NUMUNE_DESEN where NUMUNEID = 10400"), 5);
}

// Rows other programs wrote may hold NULL where the card writes 0 or a term.
void TstDKINumuneIU::nullColumnsRoundTrip()
{
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE)"
        " values (10500, 'NUL', 'NUL', 'D1', 2)");
    QPointer<Card> card = openCard("u", 10500);
    QVERIFY(m_fx.messages().shown().isEmpty());
    // -1 is what QButtonGroup returns when no button is checked: a NULL term is not shown as the
    // "A/S" of a new card.
    QCOMPARE(card->EAlisVadesi->checkedId(), -1);
    QVERIFY(card->EUretici->value().isNull());
    card->ENot->setValue("yalnız not");
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // Four times -1 stands for four columns still NULL: saving a changed note must not fill fields
    // the user did not touch.
    QCOMPARE(value("select coalesce(DKI_SM1, -1) || coalesce(DKI_SM5, -1) || coalesce(DKI_PRODUCER_VADE, -1)"
                   " || coalesce(DKI_PRODUCER, -1) || '|' || \"NotTxt\" from \"numune\"")
                 .toString(),
             QStringLiteral("-1-1-1-1|yalnız not"));

    // A slot or term the user sets is written; an empty slot of a new card is 0.
    card = openCard("u", 10500);
    card->EAlisVadesi->button(2)->setChecked(true);
    // Clearing a slot that is already empty still counts as setting it, so slot 3 turns from NULL
    // to 0 while slot 1, left alone, stays NULL.
    card->clearSymbol(3);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(
        value("select coalesce(DKI_SM1, -1) || '|' || DKI_SM3 || '|' || DKI_PRODUCER_VADE from \"numune\"").toString(),
        QStringLiteral("-1|0|2"));
}

void TstDKINumuneIU::careSymbols()
{
    QCOMPARE(count("DKI_CARE_SYMBOLS"), 47);
    QPointer<Card> card = openCard("i", -1);
    card->EKumasKodu->setValue("CARE");
    card->EDesenNo->setValue("D1");
    orv::test::ModalDriver driver;
    // Registered before the click, so that it is in place when the picker opens. The driver finds
    // the window by its class name, which is also what the cast inside relies on.
    driver.expect("TfrmDKIYikamaTalimatiIU", [](QWidget* w) {
        auto* picker = static_cast<TfrmDKIYikamaTalimatiIU*>(w);
        QCOMPARE(picker->LabelCaption->text(), QStringLiteral("Sembol Seç"));
        QCOMPARE(picker->btnKaydet->text(), QStringLiteral("Seç"));
        // The picker receives the slot's number as its key: imgSymbols[3] is slot 4.
        QCOMPARE(picker->RecordKey, 4);
        QVERIFY(picker->grid()->locate(u"ID", 301));
        // Every column is as wide as its caption.
        const QHeaderView* header = picker->grid()->view()->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            const QString text = header->model()->headerData(c, Qt::Horizontal).toString();
            // Hidden columns are passed over. For the others 12 pixels are added to the caption's
            // width, so that the text does not touch the edges.
            QVERIFY2(header->isSectionHidden(c)
                         || header->sectionSize(c) >= header->fontMetrics().horizontalAdvance(text) + 12,
                     qPrintable(text));
        }
        // The lambda captures nothing and so cannot reach m_shots; the path is put together here
        // instead.
        QVERIFY(picker->grab().save(QCoreApplication::applicationDirPath() + "/screenshots/dkiyikamatalimatiiu.png"));
        QTest::mouseClick(picker->btnKaydet, Qt::LeftButton);
        QCOMPARE(picker->symbol().toInt(), 301);
    });
    QTest::mouseClick(card->imgSymbols[3], Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(card->symbol(4).toInt(), 301);
    const QPixmap picture = card->imgSymbols[3]->pixmap();
    QCOMPARE(picture.size(), QSize(26, 26));
    // The picture of the neighbouring slot stays empty, which would reveal an index off by one.
    QVERIFY(card->imgSymbols[2]->pixmap().isNull());

    // The picker stands on the slot's symbol; "Vazgeç" changes nothing.
    driver.expect("TfrmDKIYikamaTalimatiIU", [](QWidget* w) {
        auto* picker = static_cast<TfrmDKIYikamaTalimatiIU*>(w);
        const int row = picker->grid()->currentRow();
        QCOMPARE(picker->grid()->view()->model()->rowCount() > 0, true);
        QVERIFY(row >= 0);
        // Moves away from the row the picker opened on, so a picker that handed over its current
        // row despite "Vazgeç" would be noticed by the unchanged 301 below.
        picker->grid()->setCurrentRow(0);
        QTest::mouseClick(picker->btnVazgec, Qt::LeftButton);
    });
    QTest::mouseClick(card->imgSymbols[3], Qt::LeftButton);
    QTRY_VERIFY(driver.done());
    QCOMPARE(card->symbol(4).toInt(), 301);
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    // A slot never touched on a new card is stored as 0, the chosen one as 301.
    QCOMPARE(value("select DKI_SM1 || '|' || DKI_SM4 from \"numune\"").toString(), QStringLiteral("0|301"));

    card = openCard("u", 10000);
    QTest::mouseClick(card->btnSilSymbols[3], Qt::LeftButton);
    QVERIFY(card->imgSymbols[3]->pixmap().isNull());
    QTest::mouseClick(card->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QCOMPARE(value("select DKI_SM4 from \"numune\"").toInt(), 0);
}

// A clerk fills a new card at the keyboard only: each value typed, then
// Enter (Tab out of a memo and out of the colour grid). Every value lands in
// the field beside its caption and is stored; the "+Ürün Kodu" box beside
// the fabric code is no stop of Enter, so the blank in a design number never
// ticks it.
void TstDKINumuneIU::keyboardWalk()
{
    QPointer<Card> card = openCard("i", -1);
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    // Compound editors such as the lookups keep the focus in a child widget, so the focus may be
    // the editor itself or anything inside it.
    const auto focusIn = [&card](QWidget* editor) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == editor || editor->isAncestorOf(focus));
    };
    // Each key goes where the focus is at that moment, as from a keyboard
    // (a grid cell opens its editor on the first key).
    const auto type = [](const char* text, Qt::Key then = Qt::Key_Return) {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
        QTest::keyClick(QApplication::focusWidget(), then);
    };
    // The order of this list is the order in which Enter must reach the fields. "G" and "D" are
    // enough for the lookups to pick the category and the producer from initTestCase, stored as 7
    // and 1500. A nullptr marks the memo.
    const std::pair<QWidget*, const char*> head[] = {
        {card->EKumasKodu, "kk-1"},   {card->EDesenNo, "d 12"},   {card->EKullanimYeri, "G"},
        {card->EUretici, "D"},        {card->EGoldKodu, "g1"},    {card->EGoldAciklama, nullptr},
        {card->EGramaj, "210"},       {card->EEn, "150"},         {card->EKarisim, "pamuk"},
        {card->EApre, "yumusak"},     {card->EAtkiCozgu, "40/1"}, {card->EDensity, "30x20"},
        {card->ETRKota, "serbest"},   {card->EEUKota, "kotali"},  {card->EMense, "TR"},
        {card->EGumrukVergisi, "12"}, {card->EAntiDumping, "3"}};
    for (const auto& [editor, text] : head) {
        // Checked before typing, so a wrong step is reported at once with the class that has the
        // focus, and not later as a value in the wrong column.
        QVERIFY2(focusIn(editor), QApplication::focusWidget()->metaObject()->className());
        if (text)
            type(text);
        else
            type("uzun aciklama", Qt::Key_Tab);  // a memo keeps Enter for its line breaks
    }
    // The colour grid: Enter walks its cells and opens the next row; Tab leaves it.
    QVERIFY(focusIn(card->tvDesen));
    for (const char* colour : {"kirmizi", "mavi", "yesil"})
        type(colour);
    // The Enter after "yesil" has opened a fourth row. Leaving it empty adds no colour, as the
    // footer and the stored rows show.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The price takes a decimal comma, and "U" selects USD, stored as 2. The last two lookups are
    // passed with Enter alone.
    const std::pair<QWidget*, const char*> prices[] = {{card->EMiktarBirim, "m"},
                                                       {card->EAlisFiyati.price, "3,25"},
                                                       {card->EAlisFiyati.currency, "U"},
                                                       {card->EAlisFiyati.payment, ""},
                                                       {card->EAlisFiyati.incoterm, ""}};
    for (const auto& [editor, text] : prices) {
        QVERIFY2(focusIn(editor), QApplication::focusWidget()->metaObject()->className());
        type(text);
    }
    // Focus enters the term group at its checked button, which is 1 on a new card. The Right key
    // moves the choice to 2, the value found in DKI_PRODUCER_VADE afterwards.
    QVERIFY2(focusIn(card->EAlisVadesi->checkedButton()), QApplication::focusWidget()->metaObject()->className());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);  // "90d"
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Each offer has four stops. Price and currency are filled for the first one; the other stops
    // are passed empty.
    for (int i = 0; i < 3; ++i) {
        QVERIFY2(focusIn(card->ETeklif[i].price), QApplication::focusWidget()->metaObject()->className());
        type(i == 0 ? "4,5" : "");
        type(i == 0 ? "U" : "");
        type("");
        type("");
    }
    QVERIFY(focusIn(card->EUretimTermini));
    type("4 hafta");
    QVERIFY(focusIn(card->ENumHazSuresi));
    type("2 hafta");  // past the care symbols' buttons, which Tab reaches
    QVERIFY(focusIn(card->ENot));
    type("not", Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->btnKaydet);
    QCoreApplication::processEvents();
    QCOMPARE(card->tvDesen->footer()->text(card->tvDesen->columnOf(u"URUN_KODU") + 1), QStringLiteral("3"));
    QVERIFY(card->grab().save(m_shots + "/dkinumuneiu-keyboard.png"));
    QTest::keyClick(card->btnKaydet, Qt::Key_Return);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());

    // The code, design and gold code typed in small letters come back in capitals, while the
    // composition, finish and quotas stay as typed. The integer casts take the decimals off the
    // numeric columns.
    QCOMPARE(
        value(
            "select DKI_ITEM_CODE || '|' || \"KaliteKodu\" || '|' || DKI_DESIGN || '|' || DKI_CATEGORYID || '|'"
            " || DKI_PRODUCER || '|' || DKI_GOLD_CODE || '|' || DKI_GOLD_ACIKLAMA || '|' || cast(DKI_GRAMAJ as integer)"
            " || '|' || cast(DKI_EN as integer) || '|' || DKI_COMPOSITION || '|' || DKI_FINISH || '|' || "
            "DKI_YARN_COUNTS || '|'"
            " || DKI_DENSITY || '|' || DKI_TR_QUOTA || '|' || DKI_EU_QUOTA || '|' || DKI_ORIGIN || '|'"
            " || cast(DKI_CUSTOMS_TAX as integer) || '|' || cast(DKI_ANTI_DUMPING as integer) from \"numune\"")
            .toString(),
        QStringLiteral("KK-1|KK-1|D 12|7|1500|G1|uzun aciklama|210|150|pamuk|yumusak|40/1|30x20|serbest|kotali|"
                       "TR|12|3"));
    // Unit 11 comes from "m". Both lead times are turned to capitals, the note is not.
    QCOMPARE(value("select DKI_MIKTAR_BIRIM || '|' || cast(DKI_PRODUCER_PRICE as varchar(20)) || '|'"
                   " || DKI_PRODUCER_PRICE_CUR || '|' || DKI_PRODUCER_VADE || '|' || cast(DKI_OFFER_PRICE_1 as"
                   " varchar(20)) || '|' || DKI_OFFER_PRICE_1_BIRIM || '|' || DKI_PRODUCTION_LEAD_TIME || '|'"
                   " || DKI_SAMPLE_PRE_LEAD_TIME || '|' || \"NotTxt\" from \"numune\"")
                 .toString(),
             QStringLiteral("11|3.2500|2|2|4.5000|2|4 HAFTA|2 HAFTA|not"));
    QCOMPARE(designRows(10000), (QStringList{"00=kirmizi", "01=mavi", "02=yesil"}));
}

// "Gold Açıklama" typed blind: a memo takes its line breaks, stops taking
// characters at its column's 200 while typing (the save never refuses it),
// and Tab leaves it for the next field.
void TstDKINumuneIU::goldNoteStopsAtItsMaximum()
{
    using orv::test::keyBlind;
    using orv::test::typeBlind;
    QPointer<Card> card = openCard("i", -1);
    card->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(card));
    // The focus may arrive shortly after the window becomes active, so this waits for it instead
    // of checking once.
    QTRY_COMPARE(QApplication::focusWidget(), card->EKumasKodu);
    // Code, design, two lookups passed empty, then the gold code; the next stop is the memo.
    for (const char* text : {"kk-7", "d 1", "", "", "g7"})
        typeBlind(QString::fromLatin1(text));
    QCOMPARE(QApplication::focusWidget(), card->EGoldAciklama);
    typeBlind("satir bir");  // Enter: a new line in the memo
    // "satir bir" and its line break take 10 of the 200 characters, so 190 of these 250 fit and
    // the rest is not accepted.
    typeBlind(QString(250, u'x'), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->EGramaj);
    QCOMPARE(card->EGoldAciklama->toPlainText().size(), 200);
    // Tab moved the focus on and left no tab character in the text.
    QVERIFY(!card->EGoldAciklama->toPlainText().contains(u'\t'));
    // The number of steps is limited so that a tab order which misses the button fails in the
    // comparison below instead of looping forever.
    for (int i = 0; i < 120 && QApplication::focusWidget() != card->btnKaydet; ++i)
        keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), card->btnKaydet);
    keyBlind(Qt::Key_Return);
    QTRY_VERIFY(orv::test::closedAndFreed(card));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // The line break is stored as a single character, so the column holds exactly 10 + 190 = 200.
    QCOMPARE(value("select DKI_GOLD_ACIKLAMA from \"numune\"").toString(),
             QStringLiteral("satir bir\n") + QString(190, u'x'));
}

// Provides main() with a QApplication, which the widgets need. The .moc file has to be included
// after the class, because Q_OBJECT is used in a .cpp file here.
QTEST_MAIN(TstDKINumuneIU)
#include "tst_dkinumuneiu.moc"
