/*
 * Drives the fair request dialog against a real database schema: openDialog builds it for a new
 * request (mode "i", key -1) or a stored one (mode "u"), scan feeds product keys into its capture
 * box, and lines reads back what the grid holds. The saved result is then checked with SQL. The
 * products are inserted once in initTestCase, while init empties the requests and their lines
 * before each test, so a test that edits a request must first create it. Message boxes go to the
 * fixture, which records them and hands out queued answers. The reader terminal is played by a
 * scripted device whose port is put into the TerminalPort setting before the read button is
 * pressed.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/recordmessages.h"
#include "core/kit/windowregistry.h"
#include "platform/terminal/serialterminal.h"
#include "platform/uikit/editors/upperedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/messages.h"
#include "samples/requests/tfrmdkifuartakipiu.h"
#include "samples/woven/tfrmdkinumuneiu.h"
#include "samples/woven/wovenwindows.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/pacedkeys.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/scriptedterminal.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::test::ScriptedTerminal;
using orv::test::terminalEntry;
using Dialog = TfrmDKIFuarTakipIU;

namespace {

// Key of the fair that initTestCase inserts and openDialog makes active; a saved request must
// carry it, hence the leading "5|" expected in saveCycle.
constexpr int kPlace = 5;

using namespace orv::test::sql;

// The caller gets a QPointer because the dialog frees itself after a save or a confirmed cancel,
// and the pointer then turns null. A test that leaves the dialog open deletes it itself.
QPointer<Dialog> openDialog(const QString& mode, int key)
{
    auto* dialog = new Dialog;
    dialog->ActiveFuarID = kPlace;
    dialog->ActiveFuarName = QStringLiteral("İSTANBUL FUARI");
    dialog->Hazirla(mode == u"i" ? QStringLiteral("Kayıt Ekle") : QStringLiteral("Kaydı Düzenle"), mode, QString(), key,
                    QString());
    // The dialog asks this factory for the terminal it reads from. terminalWaitShowsItsProgress
    // puts its own factory in place after openDialog returns, so the member has to be read at the
    // click, not earlier.
    dialog->terminalFactory = [] { return std::make_unique<orv::terminal::SerialTerminal>(500); };
    dialog->show();
    return dialog;
}

// Replaces the whole text of the box at once, so a refused code left there by an earlier scan does
// not mix with the new one. The burst tests type key by key instead, because there the pace
// matters.
void scan(Dialog* d, const QString& text)
{
    d->EKaliteKodu->setText(text);
    QTest::keyClick(d->EKaliteKodu, Qt::Key_Return);
}

// Passes every call to the serial terminal; the terminal's wait for the
// directory is where the user waits longest.
class WaitingTerminal : public orv::terminal::Terminal {
public:
    explicit WaitingTerminal(std::function<void()> whileWaiting) : m_whileWaiting(std::move(whileWaiting)) {}
    bool setComm(const QString& port, int baud, int dataBits, int parity, int stopBits) override
    {
        return m_serial.setComm(port, baud, dataBits, parity, stopBits);
    }
    void online() override { m_serial.online(); }
    void offline() override { m_serial.offline(); }
    bool getData(const QString& command, QString& data) override
    {
        // Runs before the blocking call, so the callback sees the dialog exactly as the user does
        // during the wait; after the call the time-out would already be over.
        m_whileWaiting();
        return m_serial.getData(command, data);
    }
    void upload(const QString& fileName) override { m_serial.upload(fileName); }
    bool getField(QString& field) override { return m_serial.getField(field); }
    void uploadFinish() override { m_serial.uploadFinish(); }
    void deleteData(const QString& fileName) override { m_serial.deleteData(fileName); }

private:
    std::function<void()> m_whileWaiting;
    orv::terminal::SerialTerminal m_serial{300};
};

// Each row becomes "key|fabric code|price". A product without a price gives an empty last part, as
// in "10026|WV-2|", and a line whose key is unknown gives "77777||".
QStringList lines(Dialog* d)
{
    QStringList rows;
    for (int r = 0; r < d->tvKumas->rowCount(); ++r)
        rows << QStringLiteral("%1|%2|%3")
                    .arg(d->tvKumas->value(r, Dialog::colNID).toInt())
                    .arg(d->tvKumas->value(r, Dialog::colItemCode).toString(),
                         d->tvKumas->value(r, Dialog::colFiyat).toString());
    return rows;
}

}  // namespace

// QtTest runs initTestCase once and init before every test function and every data row. The schema
// in m_fx is shared by all of them, so a trigger or exception created by one test has to be
// dropped by that test.
class TstDKIFuarTakipIU : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void capture_data();
    void capture();
    void priceTypeChange();
    void saveCycle();
    void ctrlDeleteLeavesTheLine();
    void failureLeavesNothing();
    void lineChangedByAnotherWorkstation();
    void doubleClickOpensCard();
    void terminalComplete();
    void terminalPartialAndUnknown();
    void terminalFailures_data();
    void terminalFailures();
    void scanFromHeaderField();
    void noLineTypedIntoTheGrid();
    void enterInOpenCellEditorCaptures();
    void deleteQuestions_data();
    void deleteQuestions();
    void terminalWaitShowsItsProgress();
    void burstIntoCountry_data();
    void burstIntoCountry();

private:
    QString m_shots;
    SchemaFixture m_fx{QStringLiteral("dkifuartakipiu")};
};

void TstDKIFuarTakipIU::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    registerWovenWindows(WindowRegistry::instance());  // the product card the request lines open
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (?, 'İSTANBUL FUARI')", {kPlace});
    // Two of the price types are filled, with different amounts and units, so a test can tell
    // which one was used: the first gives "4.5000", the third "6.2500" with EUR and FOB. Its
    // KaliteKodu and DKI_ITEM_CODE differ on purpose of the checks that tell these two columns
    // apart.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE, DKI_OFFER_PRICE_1,"
        " DKI_OFFER_PRICE_1_BIRIM, DKI_OFFER_PRICE_3, DKI_OFFER_PRICE_3_BIRIM, DKI_OFFER_PRICE_3_INCOTERMID)"
        " values (10025, 'WV-1', 'WV-1-10025', 'D1', 2, 4.5, 2, 6.25, 3, 3)");
    // All price columns stay null here, which must give a line with an empty price rather than a
    // refusal.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", DKI_ITEM_CODE, DKI_DESIGN, NTYPE)"
        " values (10026, 'WV-2', 'WV-2', 'D2', 2)");
    // NTYPE is 1 here and 2 on the two products above; that is the difference by which the capture
    // refuses key 9000 although the row exists.
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (9000, 'ORME', 1)");
    exec("insert into DKI_NUMUNE_DESEN (NUMUNEID, URUN_KODU, COLOR) values (10025, '00', 'BEYAZ')");
    m_shots = orv::test::screenshotFolder();
}

// Products and the fair stay, requests go. Several tests look for their first saved request under
// TalepID 1000, so they count on the emptied table giving that key again. Lines are deleted before
// the requests they refer to.
void TstDKIFuarTakipIU::init()
{
    m_fx.messages().clear();
    exec("delete from \"fuar_numune\"");
    exec("delete from \"fuar_talep\"");
}

void TstDKIFuarTakipIU::capture_data()
{
    QTest::addColumn<QString>("typed");
    // Expected grid line in the format of lines().
    QTest::addColumn<QString>("line");  // "" when the capture only beeps
    QTest::newRow("with an A/S price") << "10025"
                                       << "10025|WV-1-10025|4.5000";
    // The blanks around the key must not matter: " 10026 " is captured as 10026.
    QTest::newRow("without a price") << " 10026 "
                                     << "10026|WV-2|";
    QTest::newRow("a knitted sample's key") << "9000"
                                            << "";
    QTest::newRow("no product") << "12345"
                                << "";
    QTest::newRow("not a whole number") << "WV-1"
                                        << "";
    // Must be refused as a whole; cutting it down to 10025 would put a product on the request that
    // nobody asked for.
    QTest::newRow("a fraction") << "10025.5"
                                << "";
}

void TstDKIFuarTakipIU::capture()
{
    QFETCH(QString, typed);
    QFETCH(QString, line);
    QPointer<Dialog> d = openDialog("i", -1);
    scan(d, typed);
    // A refusal is one beep, no line and the typed text left in place; a success is silent and
    // empties the box for the next scan.
    if (line.isEmpty()) {
        QCOMPARE(m_fx.messages().beeps(), 1);
        QCOMPARE(d->tvKumas->rowCount(), 0);
        QCOMPARE(d->EKaliteKodu->text(), typed);  // the text stays for correction
    } else {
        QCOMPARE(m_fx.messages().beeps(), 0);
        QCOMPARE(lines(d), QStringList{line});
        QVERIFY(d->EKaliteKodu->text().isEmpty());
    }
    // Holds for both outcomes: a message box would stop a clerk who scans one product after
    // another.
    QVERIFY(m_fx.messages().shown().isEmpty());
    // The dialog is still open with a line in it. Deleting it directly avoids the close question
    // that saveCycle gets from btnVazgec.
    delete d.data();
}

// Changing the price type reprices the lines already captured, not just later ones. Index 0 is in
// force at first and gives 4.5; index 2 takes DKI_OFFER_PRICE_3 with its unit and delivery term,
// so row 0 goes to 6.25, EUR and FOB. The line of 10026 has no price under either type and stays
// empty.
void TstDKIFuarTakipIU::priceTypeChange()
{
    QPointer<Dialog> d = openDialog("i", -1);
    scan(d, "10025");
    scan(d, "10026");
    // Entered before the change, so that the check at the end shows the repricing leaves a typed
    // quantity alone.
    d->tvKumas->setValue(0, Dialog::colMiktar, 3.0);
    d->ETeklifFiyati->setCurrentIndex(2);  // 180d
    QCOMPARE(lines(d), (QStringList{"10025|WV-1-10025|6.2500", "10026|WV-2|"}));
    QCOMPARE(d->tvKumas->value(0, Dialog::colFiyatBr).toString(), QStringLiteral("EUR"));
    QCOMPARE(d->tvKumas->value(0, Dialog::colIncoterm).toString(), QStringLiteral("FOB"));
    QCOMPARE(d->tvKumas->value(0, Dialog::colMiktar).toDouble(), 3.0);
    delete d.data();
}

// Follows one request through its life: created and saved, opened and cancelled, opened again and
// saved. The second opening repeats the same edits as the cancelled one, so it also proves that
// the cancel wrote nothing.
void TstDKIFuarTakipIU::saveCycle()
{
    QPointer<Dialog> d = openDialog("i", -1);
    QCOMPARE(d->lblYer->text(), QStringLiteral("İSTANBUL FUARI"));
    // The outer blanks here and in the country below are expected to be gone in the stored row.
    d->EVFirma->setText("  ÖRNEK TEKSTİL ");
    d->EVULKE->setText("Almanya ");
    d->EVNumune->setChecked(true);
    // The stored FIYAT_TIPI is the index plus one: index 1 is saved as 2, and the edit below
    // expects index 1 again after loading.
    d->ETeklifFiyati->setCurrentIndex(1);
    scan(d, "10025");
    scan(d, "10026");
    scan(d, "10025");  // the same product twice gives two lines
    d->tvKumas->setValue(0, Dialog::colMiktar, 2.0);
    d->tvKumas->setValue(0, Dialog::colMiktarBirim, 11);
    // Lets queued updates run before the footer is read and the picture is taken.
    QCoreApplication::processEvents();
    // Table and footer count one column more on the left than the grid's own column numbers, hence
    // the + 1; doubleClickOpensCard uses the same shift.
    QCOMPARE(d->tvKumas->footer()->text(d->tvKumas->columnOf(u"NID") + 1), QStringLiteral("3"));
    QVERIFY(d->grab().save(m_shots + "/dkifuartakipiu.png"));
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    // The dialog is freed through the event loop, not within the click, so the test has to wait.
    // Only afterwards is it sure that the save is finished and d can take the next dialog.
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // One joined string checks five columns at once. In Firebird a null in any of them would make
    // the whole result null, so a column left unwritten fails the comparison too.
    QCOMPARE(value("select \"FuarID\" || '|' || \"VFirma\" || '|' || VULKE || '|' || RNUMUNE || '|' || FIYAT_TIPI"
                   " from \"fuar_talep\" where \"TalepID\" = 1000")
                 .toString(),
             QStringLiteral("5|ÖRNEK TEKSTİL|Almanya|1|2"));
    // A line keeps the product's own quality code, not its fabric code.
    QCOMPARE(value("select list(\"KaliteKodu\" || '/' || NID || '/' || DESIGNNO || '/' || cast(coalesce(\"Miktar\", 0) "
                   "as integer),"
                   " ',') from (select * from \"fuar_numune\" order by \"FuarNumuneID\")")
                 .toString(),
             QStringLiteral("WV-1/10025/D1/2,WV-2/10026/D2/0,WV-1/10025/D1/0"));

    // Edit one line, remove another, add a third; "Vazgeç" keeps all as it was.
    auto edit = [](Dialog* dialog) {
        // On the second call this also checks the cancelled first round: two lines or four would
        // mean that some of it had been stored.
        QCOMPARE(dialog->tvKumas->rowCount(), 3);
        QCOMPARE(dialog->ETeklifFiyati->currentIndex(), 1);
        dialog->tvKumas->setValue(0, Dialog::colMiktar, 5.0);
        // Row 1 is the line of 10026, between the two lines of 10025.
        dialog->tvKumas->setCurrentRow(1);
        // Asks kAktifSil first. No answer is queued at this point, and the results below show that
        // the fixture then lets the removal go ahead.
        dialog->aktifKaydiSil();
        scan(dialog, "10026");
    };
    d = openDialog("u", 1000);
    edit(d);
    // Queued after edit(d), because the deletion question inside it would otherwise use up this
    // answer.
    m_fx.messages().queue(orv::ui::Answer::No);
    QTest::mouseClick(d->btnVazgec, Qt::LeftButton);
    QVERIFY(d->isVisible());
    QCOMPARE(m_fx.messages().shown().last().text, Dialog::kCloseQuestion);
    QTest::keyClick(d, Qt::Key_Escape);  // Esc does not cancel
    QVERIFY(d->isVisible());
    m_fx.messages().queue(orv::ui::Answer::Yes);
    QTest::mouseClick(d->btnVazgec, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // The removed line, the added line and the new quantity were held by the dialog alone, so the
    // table still has its three lines.
    QCOMPARE(count("\"fuar_numune\""), 3);

    d = openDialog("u", 1000);
    edit(d);
    QCOMPARE(m_fx.messages().shown().last().text, Dialog::kAktifSil);
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // The added line comes last because the order is by FuarNumuneID: the first 10025 line with 5,
    // the second 10025 line without a quantity, then the new 10026 line.
    QCOMPARE(value("select list(\"KaliteKodu\" || '/' || cast(coalesce(\"Miktar\", 0) as integer), ',') from"
                   " (select * from \"fuar_numune\" order by \"FuarNumuneID\")")
                 .toString(),
             QStringLiteral("WV-1/5,WV-1/0,WV-2/0"));
    // Saving in mode "u" updates request 1000 and must not insert a second one.
    QCOMPARE(count("\"fuar_talep\""), 1);
}

void TstDKIFuarTakipIU::ctrlDeleteLeavesTheLine()
{
    // Lines go only through "Aktif Kaydı Sil" and "Tümünü Sil", never by a key in the grid.
    QPointer<Dialog> d = openDialog("i", -1);
    d->EVFirma->setText("KLAVYE TEKSTİL");
    scan(d, "10025");
    scan(d, "10026");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // The helper's text is the table name with a condition written behind it, so the count covers
    // request 1000 alone.
    QCOMPARE(count("\"fuar_numune\" where \"TalepID\" = 1000"), 2);

    d = openDialog("u", 1000);
    QCOMPARE(d->tvKumas->rowCount(), 2);
    d->tvKumas->setCurrentRow(0);
    // The key goes to the inner table, where a grid shortcut would act; the focus and the current
    // row are set so that a deletion would have a target.
    d->tvKumas->table()->setFocus();
    QTest::keyClick(d->tvKumas->table(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(d->tvKumas->rowCount(), 2);
    // Row count alone is not enough: a key noted here would have its stored line deleted at the
    // next save, which the count after the save checks as well.
    QVERIFY(d->tvKumas->removedKeys().isEmpty());
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QCOMPARE(count("\"fuar_numune\" where \"TalepID\" = 1000"), 2);
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// The save is all or nothing. The trigger lets 10025 in and raises on 10026, so the failure comes
// when the request and one line may already be written; both counts must still be 0.
void TstDKIFuarTakipIU::failureLeavesNothing()
{
    exec("create exception EXC_TEST_LINE 'injected line failure'");
    // Fires on the second product only, so the save gets past its first line before it fails.
    exec(
        "create trigger TEST_LINE_FAIL for \"fuar_numune\" active before insert position 5 as begin"
        " if (new.NID = 10026) then exception EXC_TEST_LINE; end");
    QPointer<Dialog> d = openDialog("i", -1);
    d->EVFirma->setText("HATA");
    scan(d, "10025");
    scan(d, "10026");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    // After a failed save the dialog keeps its input, and the same dialog is saved again below
    // once the cause is removed.
    QVERIFY(d->isVisible());
    QVERIFY(m_fx.messages().shown().last().text.contains("injected line failure"));
    QCOMPARE(count("\"fuar_talep\""), 0);
    QCOMPARE(count("\"fuar_numune\""), 0);
    // The trigger goes first, since Firebird does not drop an exception that a trigger still uses.
    // Both must go before the second attempt and before any later test saves 10026.
    exec("drop trigger TEST_LINE_FAIL");
    exec("drop exception EXC_TEST_LINE");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // One request and two lines, not more: the failed attempt left nothing behind that the second
    // one would add to.
    QCOMPARE(count("\"fuar_talep\""), 1);
    QCOMPARE(count("\"fuar_numune\""), 2);
}

// A line another workstation changed after the dialog read it is not
// overwritten: nothing of the save stays; reloaded, it saves on the
// stored values.
void TstDKIFuarTakipIU::lineChangedByAnotherWorkstation()
{
    QPointer<Dialog> d = openDialog("i", -1);
    d->EVFirma->setText("FİRMA");
    scan(d, "10025");
    scan(d, "10026");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // Kept as text because it is run twice, after the refused save and after the good one. A null
    // quantity is shown as 0.
    const QString stored = QStringLiteral(
        "select list(NID || '/' || cast(coalesce(\"Miktar\", 0) as integer), ',')"
        " from (select * from \"fuar_numune\" order by \"FuarNumuneID\")");

    // Opened before the other connection writes, so the dialog holds the quantities from before
    // the change.
    d = openDialog("u", 1000);
    // A connection of its own, and so a transaction of its own, stands in for the second
    // workstation. The change has to be committed before the dialog saves, or the dialog could not
    // meet it as a finished change.
    orv::db::Connection other;
    other.open(m_fx.database().params());
    orv::db::Query change(other, QStringLiteral("update \"fuar_numune\" set \"Miktar\" = 9 where NID = 10026"));
    change.execute();
    other.transaction().commitRetaining();
    other.close();
    // Row 0 was not touched by the other side. It is edited too, so that the check for "10025/0"
    // shows that a conflict on one line holds back the others as well.
    d->tvKumas->setValue(0, Dialog::colMiktar, 5.0);
    d->tvKumas->setValue(1, Dialog::colMiktar, 6.0);
    // No declines the reload: the dialog stays open and the other workstation's 9 remains in the
    // table.
    m_fx.messages().queue(orv::ui::Answer::No);
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, RecordMessages::kChanged);
    QVERIFY(d->isVisible());
    QCOMPARE(value(stored).toString(), QStringLiteral("10025/0,10026/9"));

    // Yes reloads instead of saving. The grid then shows the other side's 9 in place of the typed
    // 6, and only the next click on btnKaydet writes.
    m_fx.messages().queue(orv::ui::Answer::Yes);
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QCOMPARE(d->tvKumas->value(1, Dialog::colMiktar).toDouble(), 9.0);
    // The reload brought back the stored lines, so the edit of row 0 is entered anew.
    d->tvKumas->setValue(0, Dialog::colMiktar, 5.0);
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QCOMPARE(value(stored).toString(), QStringLiteral("10025/5,10026/9"));
}

void TstDKIFuarTakipIU::doubleClickOpensCard()
{
    QPointer<Dialog> d = openDialog("i", -1);
    scan(d, "10025");
    orv::test::ModalDriver driver;
    // Must be registered before the double click: the card is modal, and the click does not return
    // until the handler has closed it.
    driver.expect("TfrmDKINumuneIU", [](QWidget* w) {
        auto* card = static_cast<TfrmDKINumuneIU*>(w);
        QCOMPARE(card->windowTitle(), QStringLiteral("Ürün Parametreleri"));
        QCOMPARE(card->RecordKey, 10025);
        // Opened from a request line the card is for reading only: no save button and a locked
        // fabric code.
        QVERIFY(card->btnKaydet->isHidden());
        QVERIFY(card->EKumasKodu->isReadOnly());
        QCOMPARE(card->EKumasKodu->text(), QStringLiteral("WV-1-10025"));
        card->btnVazgec->click();
    });
    // A double click on the line's fabric code, as the user opens it.
    driver.leaveAlone(d);
    // The cell's rectangle is meaningful only once the window is on screen and laid out.
    QVERIFY(QTest::qWaitForWindowExposed(d));
    QTableWidget* table = d->tvKumas->table();
    QCOMPARE(d->tvKumas->rowOfLine(0), 0);
    const QRect cell = table->visualRect(table->model()->index(0, Dialog::colItemCode + 1));
    // A click at a point outside the viewport would miss the cell, and the test would then fail
    // far from its cause.
    QVERIFY(table->viewport()->rect().contains(cell.center()));
    // A real double click is preceded by a single one, which selects the cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTRY_VERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    delete d.data();
}

void TstDKIFuarTakipIU::terminalComplete()
{
    // The directory entry announces 3 records and 3 are sent. The equal numbers make the read
    // complete, and only a complete read may be erased from the device later.
    ScriptedTerminal device(terminalEntry("FUAR", "3"), {"10025", "10026", "10025"});
    SetSetting("TerminalPort", device.device());
    QPointer<Dialog> d = openDialog("i", -1);
    bool shot = false;
    // Runs in the middle of the transfer, once for each record. A failed QVERIFY in here leaves
    // just the lambda, but QtTest still counts the test as failed.
    connect(d, &Dialog::recordRead, d, [&](int i, int) {
        QVERIFY(!d->btnVeriAl->isEnabled() && !d->btnKaydet->isEnabled());  // no second read, no save meanwhile
        QVERIFY(d->pBar->isVisible());
        if (i == 2)
            shot = d->grab().save(m_shots + "/dkifuartakipiu-terminal.png");
    });
    d->btnVeriAl->click();
    // click() returned only after the whole read, so a picture taken at record 2 must exist by
    // now.
    QVERIFY(shot);
    QVERIFY(m_fx.messages().shown().isEmpty());
    // The repeated 10025 gives a second line, as it does in the capture box.
    QCOMPARE(lines(d), (QStringList{"10025|WV-1-10025|4.5000", "10026|WV-2|", "10025|WV-1-10025|4.5000"}));
    QCOMPARE(d->lblAktarma->text(), QStringLiteral("Verilen alınıyor... (3/3)"));
    QVERIFY(d->pBar->isHidden() && d->btnVeriAl->isEnabled());
    // The dialog remembers that the records are still on the device. It has them deleted after the
    // save, so a request that is never saved does not lose them.
    QVERIFY(d->terminalReadPending());
    QVERIFY(!device.commands().contains(QStringLiteral("DELETE 0")));  // not before the save
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QCOMPARE(count("\"fuar_numune\""), 3);
    // Polled, since the device may note the command a little later than the window closes.
    QTRY_VERIFY(device.commands().contains(QStringLiteral("DELETE 0")));
}

// Three records are announced but two arrive. The lines are kept and can be saved, but the device
// must not be told to delete, because a record may still be on it.
void TstDKIFuarTakipIU::terminalPartialAndUnknown()
{
    ScriptedTerminal device(terminalEntry("FUAR", "3"), {"10025", "77777"});
    SetSetting("TerminalPort", device.device());
    QPointer<Dialog> d = openDialog("i", -1);
    d->btnVeriAl->click();
    // The capture box refuses an unknown key with a beep, while the terminal read keeps it as a
    // line, so a code scanned away from the desk is not lost.
    QCOMPARE(lines(d),
             (QStringList{"10025|WV-1-10025|4.5000", "77777||"}));  // an unknown key: a line with the key only
    QVERIFY(d->tvKumas->value(1, Dialog::colKaliteKodu).isNull());
    QVERIFY(!d->terminalReadPending());
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // Checked after the save, because that is the moment at which a complete read sends the
    // command.
    QVERIFY(!device.commands().contains(QStringLiteral("DELETE 0")));
}

void TstDKIFuarTakipIU::terminalFailures_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("noPort");
    QTest::addColumn<QString>("message");
    // The message stays empty in this row and the next because its text contains the port, which
    // is known only once the device exists; the test builds it there.
    QTest::newRow("no such port") << QString() << true << true << "";
    QTest::newRow("no answer") << terminalEntry("FUAR", "3") << false << false << "";
    QTest::newRow("no records") << QString() << true << false << Dialog::kNoRecords;
    // The count field reads "1X3", and the message must quote it as received.
    QTest::newRow("count no number") << QStringLiteral("FUAR    1X3   ID ") << true << false
                                     << Dialog::kBadCount.arg("1X3");
}

void TstDKIFuarTakipIU::terminalFailures()
{
    QFETCH(QString, directory);
    QFETCH(bool, answers);
    QFETCH(bool, noPort);
    QFETCH(QString, message);
    ScriptedTerminal device(directory, {"10025"}, answers);
    const QString port = noPort ? QStringLiteral("/dev/orvela-no-such-port") : device.device();
    SetSetting("TerminalPort", port);
    QPointer<Dialog> d = openDialog("i", -1);
    d->btnVeriAl->click();
    QCOMPARE(m_fx.messages().shown().size(), 1);
    // The missing port wins over everything else, then the silent device; the message from the
    // data row is used only when the device is there and answers.
    const QString expected = noPort ? Dialog::kPortError.arg(port) : !answers ? Dialog::kNoAnswer.arg(port) : message;
    QCOMPARE(m_fx.messages().shown().first().text, expected);
    QCOMPARE(d->tvKumas->rowCount(), 0);
    // A failed read must give both buttons back, or the dialog could neither retry nor save.
    QVERIFY(d->btnVeriAl->isEnabled() && d->btnKaydet->isEnabled());
    delete d.data();
}

// The reader's code waits in the capture box while the clerk is in the
// visitor's fields: Enter there captures it (the key preview), an Enter with
// an empty box only moves on, and the next scan goes into the box again.
void TstDKIFuarTakipIU::scanFromHeaderField()
{
    QPointer<Dialog> d = openDialog("i", -1);
    // The checks on QApplication::focusWidget() below need an active window.
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QTest::keyClicks(d->EVFirma, "ACME");
    // The keys are sent straight to the box, which leaves a code waiting there without Enter. The
    // Return that follows goes to another field and still has to capture it.
    QTest::keyClicks(d->EKaliteKodu, "10025");
    QTest::keyClick(d->EVFirma, Qt::Key_Return);
    QCOMPARE(lines(d), QStringList{"10025|WV-1-10025|4.5000"});
    QCOMPARE(d->EVFirma->text(), QStringLiteral("ACME"));
    QVERIFY(d->EKaliteKodu->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), d->EKaliteKodu);

    QTest::keyClick(d->EVAdiSoyadi, Qt::Key_Return);  // nothing in the box: Enter moves on
    QCOMPARE(d->tvKumas->rowCount(), 1);
    QCOMPARE(m_fx.messages().beeps(), 0);
    QTest::keyClicks(d->EKaliteKodu, "10026");
    QTest::keyClick(d->tvKumas->table(), Qt::Key_Return);  // from the product grid as well
    QTest::keyClicks(d->EKaliteKodu, "9000");              // a knitted sample: refused, kept for correction
    QTest::keyClick(d->EVULKE, Qt::Key_Return);
    QCOMPARE(m_fx.messages().beeps(), 1);
    QCOMPARE(d->EKaliteKodu->text(), QStringLiteral("9000"));
    QCOMPARE(d->EKaliteKodu->selectedText(), QStringLiteral("9000"));  // the next scan replaces it
    QCOMPARE(QApplication::focusWidget(), d->EKaliteKodu);
    // The refused code is selected, so one Backspace empties the box, and the Enter on btnKaydet
    // below finds no waiting code.
    QTest::keyClick(d->EKaliteKodu, Qt::Key_Backspace);
    QCOMPARE(d->tvKumas->rowCount(), 2);

    QTest::keyClick(d->btnKaydet, Qt::Key_Return);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(value("select \"VFirma\" from \"fuar_talep\"").toString(), QStringLiteral("ACME"));
    QCOMPARE(value("select list(NID || '/' || \"KaliteKodu\", ',') from"
                   " (select * from \"fuar_numune\" order by \"FuarNumuneID\")")
                 .toString(),
             QStringLiteral("10025/WV-1,10026/WV-2"));
}

namespace {

// Digits, each to the widget holding the focus at that moment.
void typeDigits(const QString& digits)
{
    // Qt's key codes for digits equal their character codes. The focus is looked up anew for each
    // key because the first digit may open a cell editor that has to receive the rest.
    for (QChar c : digits)
        orv::test::key(Qt::Key(c.unicode()));
}

}  // namespace

// Lines come only from the capture (and the terminal), through the
// woven-product check: the grid has no new-row line, and a key typed over
// a line's product cells changes nothing, so no line is stored with a key
// that was never checked (a knitted sample's 9000 once was, without its
// quality code and design).
void TstDKIFuarTakipIU::noLineTypedIntoTheGrid()
{
    // Types a key over the product cell of the only line, then steps down and types again, where a
    // grid with a new-row line would start one. Both the cell and the number of rows must stay as
    // they were.
    QPointer<Dialog> d = openDialog("i", -1);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    QTableWidget* table = d->tvKumas->table();
    QCOMPARE(table->rowCount(), 0);
    scan(d, "10025");
    QCOMPARE(table->rowCount(), 1);  // the line, and no new-row line under it
    d->tvKumas->setCurrentRow(0, Dialog::colNID);
    table->setFocus();
    typeDigits("9000");
    orv::test::key(Qt::Key_Return);
    orv::test::key(Qt::Key_Down);
    typeDigits("9000");
    orv::test::key(Qt::Key_Return);
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(lines(d), QStringList{"10025|WV-1-10025|4.5000"});
    // The effect was tested above on one cell; the flags cover the other product columns. Quantity
    // and unit stay open to typing.
    for (int c : {Dialog::colNID, Dialog::colItemCode, Dialog::colDesign, Dialog::colComposition})
        QVERIFY2(d->tvKumas->columns()[c].readOnly, qPrintable(d->tvKumas->columns()[c].caption));
    QVERIFY(!d->tvKumas->columns()[Dialog::colMiktar].readOnly);
    QVERIFY(!d->tvKumas->columns()[Dialog::colMiktarBirim].readOnly);
    d->EVFirma->setText("FİRMA");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QCOMPARE(value("select list(NID || '/' || \"KaliteKodu\" || '/' || DESIGNNO, ',') from \"fuar_numune\"").toString(),
             QStringLiteral("10025/WV-1/D1"));
}

// The code waits in the capture box while the clerk types a quantity into
// an open cell editor: Enter there captures it, as Enter in any field of
// the dialog does, and the typed quantity stays.
void TstDKIFuarTakipIU::enterInOpenCellEditorCaptures()
{
    QPointer<Dialog> d = openDialog("i", -1);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    scan(d, "10025");
    // The digits typed next rely on this: they go to whichever widget has the focus, and no widget
    // is named.
    QCOMPARE(QApplication::focusWidget(), d->EKaliteKodu);
    typeDigits("10026");
    QTableWidget* table = d->tvKumas->table();
    d->tvKumas->setCurrentRow(0, Dialog::colMiktar);
    table->setFocus();
    // Typing on the current quantity cell opens its editor, which takes the focus from the table.
    typeDigits("5");
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != table && table->isAncestorOf(editor));  // the cell editor is open
    // One key has two effects: the editor's 5 is taken into row 0, and the waiting 10026 becomes
    // the second line.
    orv::test::key(Qt::Key_Return);
    QCOMPARE(lines(d), (QStringList{"10025|WV-1-10025|4.5000", "10026|WV-2|"}));
    QCOMPARE(d->tvKumas->value(0, Dialog::colMiktar).toDouble(), 5.0);
    QVERIFY(d->EKaliteKodu->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), d->EKaliteKodu);
    QCOMPARE(m_fx.messages().beeps(), 0);

    typeDigits("9000");  // a knitted sample: refused from the editor as well
    d->tvKumas->setCurrentRow(1, Dialog::colMiktar);
    table->setFocus();
    typeDigits("2");
    orv::test::key(Qt::Key_Return);
    QCOMPARE(m_fx.messages().beeps(), 1);
    QCOMPARE(d->tvKumas->rowCount(), 2);
    QCOMPARE(d->EKaliteKodu->text(), QStringLiteral("9000"));
    // The refusal concerns the code alone; the quantity typed in the editor is still accepted.
    QCOMPARE(d->tvKumas->value(1, Dialog::colMiktar).toDouble(), 2.0);
    delete d.data();
}

void TstDKIFuarTakipIU::deleteQuestions_data()
{
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");  // the lines stored after "Kaydet"
    // The answers travel through the data table as int and are turned back into Answer when
    // queued.
    const int yes = int(orv::ui::Answer::Yes), no = int(orv::ui::Answer::No), cancel = int(orv::ui::Answer::Cancel);
    QTest::newRow("Aktif Kaydı Sil: Evet") << false << yes << "10025";
    QTest::newRow("Aktif Kaydı Sil: Hayır") << false << no << "10025,10026";
    QTest::newRow("Aktif Kaydı Sil: İptal") << false << cancel << "10025,10026";
    QTest::newRow("Tümünü Sil: Evet") << true << yes << "";
    QTest::newRow("Tümünü Sil: Hayır") << true << no << "10025,10026";
    QTest::newRow("Tümünü Sil: İptal") << true << cancel << "10025,10026";
}

// Both buttons ask with Yes, No and Cancel; only Yes removes, and the
// removal of stored lines is written with the request.
void TstDKIFuarTakipIU::deleteQuestions()
{
    QFETCH(bool, all);
    QFETCH(int, answer);
    QFETCH(QString, stored);
    // Written by SQL, so that the test starts from stored lines; removing lines that were only
    // captured would not show whether the save deletes rows.
    exec("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VFirma\") values (1000, ?, 'FİRMA')", {kPlace});
    exec("insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\", NID) values (1000, 'WV-1', 10025)");
    exec("insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\", NID) values (1000, 'WV-2', 10026)");
    QPointer<Dialog> d = openDialog("u", 1000);
    QCOMPARE(d->tvKumas->rowCount(), 2);
    // Row 1 is the line of 10026, so "Aktif Kaydı Sil" with Yes must leave 10025.
    d->tvKumas->setCurrentRow(1);
    m_fx.messages().queue(orv::ui::Answer(answer));
    QTest::keyClick(all ? d->btnTumunuSil : d->btnAktifSil, Qt::Key_Space);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, all ? Dialog::kTumunuSil : Dialog::kAktifSil);
    QVERIFY(m_fx.messages().shown().first().buttons == orv::ui::Buttons::YesNoCancel);
    // The expected number of rows comes from the commas: "10025,10026" has one and gives 2,
    // "10025" has none and gives 1, and the empty text is handled apart as 0.
    QCOMPARE(d->tvKumas->rowCount(), stored.isEmpty() ? 0 : int(stored.count(u',')) + 1);
    QTest::keyClick(d->btnKaydet, Qt::Key_Return);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    // list() over no rows is null, and coalesce turns that into the empty text of the row in which
    // all lines go.
    QCOMPARE(value("select coalesce(list(NID, ','), '') from (select * from \"fuar_numune\" order by NID)").toString(),
             stored);
}

// A terminal that does not answer keeps the read waiting for its time-out:
// from the click on, the label says it is connecting under the wait cursor;
// afterwards the cursor is normal again and the message tells why.
void TstDKIFuarTakipIU::terminalWaitShowsItsProgress()
{
    ScriptedTerminal device(terminalEntry("FUAR", "3"), {"10025"}, false);
    SetSetting("TerminalPort", device.device());
    QPointer<Dialog> d = openDialog("i", -1);
    QStringList seen;
    bool shot = false;
    // Takes the place of the factory set in openDialog and wraps the real serial terminal, so the
    // time-out is a true one and the dialog can be looked at while it lasts.
    d->terminalFactory = [&] {
        return std::make_unique<WaitingTerminal>([&] {
            const QCursor* cursor = QApplication::overrideCursor();
            // Packs three facts into one text: the label if visible, whether the wait cursor is
            // set, and whether either button is enabled. A correct wait gives the connecting text
            // followed by "|1|0".
            seen << QStringLiteral("%1|%2|%3")
                        .arg(d->lblAktarma->isVisible() ? d->lblAktarma->text() : QString())
                        .arg(cursor && cursor->shape() == Qt::WaitCursor)
                        .arg(d->btnVeriAl->isEnabled() || d->btnKaydet->isEnabled());
            if (!shot)
                shot = d->grab().save(m_shots + "/dkifuartakipiu-waiting.png");
        });
    };
    QTest::keyClick(d->btnVeriAl, Qt::Key_Space);
    QVERIFY(shot);
    // A list with exactly one entry also shows that the silent device was asked once and not
    // retried.
    QCOMPARE(seen, QStringList{Dialog::kConnecting + "|1|0"});
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, Dialog::kNoAnswer.arg(device.device()));
    // No cursor may be left on the stack: an override that is not restored would stay over the
    // whole application.
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(d->lblAktarma->isHidden() && d->btnVeriAl->isEnabled());
    delete d.data();
}

// In "Ülke", reached by Enter from where the dialog opens: a reader's
// burst is a captured product and the country keeps what was typed; a
// person typing "Ankara" and Enter stays in "Ülke". Saved by Ctrl+S.
void TstDKIFuarTakipIU::burstIntoCountry_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("msPerKey");
    QTest::addColumn<QString>("burst");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("products");
    // What was already typed in the field must survive; the fast digits behind it must not end up
    // as "Almanya10025".
    QTest::newRow("reader, 2 ms a key") << "Almanya" << 2 << "10025"
                                        << "Almanya"
                                        << "10025";
    QTest::newRow("person, 120 ms a key") << "" << 120 << "Ankara"
                                          << "Ankara"
                                          << "";
}

void TstDKIFuarTakipIU::burstIntoCountry()
{
    QFETCH(QString, before);
    QFETCH(int, msPerKey);
    QFETCH(QString, burst);
    QFETCH(QString, country);
    QFETCH(QString, products);
    QPointer<Dialog> d = openDialog("i", -1);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d));
    // Limited to 30 steps, so a changed tab order fails at the comparison below and does not loop
    // for ever.
    for (int i = 0; i < 30 && QApplication::focusWidget() != d->EVULKE; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->EVULKE);
    orv::test::PacedKeys keys(120);
    keys.drive(d);
    keys.type(before);
    // The gap separates the country typed at 120 ms a key from the burst, which is then judged by
    // its own pace.
    keys.pause(800);
    keys.setPace(msPerKey);
    keys.typeEnter(burst);
    QCOMPARE(d->EVULKE->text(), country);
    QCOMPARE(d->tvKumas->rowCount(), products.isEmpty() ? 0 : 1);
    // After a captured burst the focus is in the capture box, ready for the next scan; without one
    // it stays in the country field.
    if (!products.isEmpty())
        QCOMPARE(QApplication::focusWidget(), d->EKaliteKodu);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(orv::test::closedAndFreed(d));
    QCOMPARE(value("select VULKE from \"fuar_talep\" where \"TalepID\" = 1000").toString(), country);
    QCOMPARE(value("select coalesce(list(NID, ','), '') from \"fuar_numune\"").toString(), products);
}

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here as well.
QTEST_MAIN(TstDKIFuarTakipIU)
#include "tst_dkifuartakipiu.moc"
