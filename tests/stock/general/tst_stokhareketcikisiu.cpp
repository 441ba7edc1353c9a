/*
 * Drives the stock issue and depot transfer dialogs through their own widgets, then checks the
 * stored rows, the balances and the messages shown. Each test starts from the small stock that
 * init() writes and opens a dialog with opened(). The usual path is a code lookup, a balance row
 * made current and a press of the issue button, which opens a modal quantity dialog; a ModalDriver
 * has to be primed before that press. An issued line reaches the database at once, so balances can
 * be queried while the dialog is still open. Messages and beeps are recorded in the shared fixture
 * and emptied before each test.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "core/data/dmodul.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "stock/general/stockdocheader.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketcikisiu.h"
#include "stock/general/tfrmstokhareketkartsec.h"
#include "stock/general/tfrmstokhareketmiktarsec.h"
#include "stock/general/tfrmstokharekettransferiu.h"
#include "stock/general/tfrmstokharekettransfermiktarsec.h"
#include "tests/stock/general/stockdocfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/userkeys.h"

using namespace stockdoctest;
using orv::test::ModalDriver;
using orv::test::SchemaFixture;

namespace {

// The SQL texts below write this depot as a plain 101, so the two have to change together.
constexpr int kDepo2 = 101;

// The key picks the mode: the default -1 prepares a new document ("i"), while 0 or more opens the
// document of that ID for editing ("u"). The caller owns the dialog, which closes with its scope.
template <class Dialog>
std::unique_ptr<Dialog> opened(const QString& title, int key = -1)
{
    auto d = std::make_unique<Dialog>();
    d->Hazirla(title, key < 0 ? "i" : "u", {}, key, {});
    d->resize(1100, 700);
    d->show();
    // Lets the pending show and layout events run before a test reads widgets or focus.
    QCoreApplication::processEvents();
    return d;
}

// Runs a search the way a user does, with Return in the code box. The key is sent straight to that
// box, so it works without an active window.
void lookup(TfrmStokHareketCikisIU& d, const QString& code)
{
    d.edKod->setText(code);
    QTest::keyClick(d.edKod, Qt::Key_Return);
}

// Stands on the balance row of the card's depot.
void standOn(TfrmStokHareketCikisIU& d, qint64 cardId, int depot)
{
    // Row numbers of the query are used as grid rows, so both must keep the same order. With
    // several matches the last one wins: card 1000 has a KG and an MT row at Merkez, and the tests
    // that go on to expect KG rely on the KG row coming second. Without a match the current row
    // stays as it was.
    orv::db::Query& q = d.balances();
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, q.fieldIndex(u"ID")).toLongLong() == cardId
            && q.value(r, q.fieldIndex(u"PLACE_ID")).toInt() == depot)
            d.gridBakiye->setCurrentRow(r);
}

// "Çıkış Yap" with the quantity typed into the quantity dialog.
void issue(TfrmStokHareketCikisIU& d, const QString& typed)
{
    // The driver has to exist before the click, because the click does not return until the modal
    // dialog is closed.
    ModalDriver driver;
    // A transfer asks through its own quantity dialog, which also takes the target depot, so the
    // awaited class follows the type of the calling dialog.
    driver.expect(QString::fromLatin1(qobject_cast<TfrmStokHareketTransferIU*>(&d)
                                          ? TfrmStokHareketTransferMiktarSec::staticMetaObject.className()
                                          : TfrmStokHareketMiktarSec::staticMetaObject.className()),
                  [typed](QWidget* w) {
                      // The transfer's quantity dialog derives from this class, so one cast serves
                      // both.
                      auto* q = static_cast<TfrmStokHareketMiktarSec*>(w);
                      // Empty text becomes a null value and not 0; the dialog answers the two with
                      // different messages.
                      q->edMiktar->setValue(typed.isEmpty() ? QVariant() : QVariant(typed.toDouble()));
                      q->btnKaydet->click();
                      // A refused quantity leaves the dialog open. Rejecting it here lets the
                      // click below return instead of hanging the test.
                      if (q->isVisible())
                          q->reject();
                  });
    d.btnCikisYap->click();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
}

}  // namespace

class TstStokHareketCikisIU : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void lookupMessages_data();
    void lookupMessages();
    void issueAndTransferFollowTheBalanceRules();
    void quantityDialogBounds();
    void quantityDialogShowsStartOfLongName_data();
    void quantityDialogShowsStartOfLongName();
    void issueOverFreshBalanceRefused();
    void noDocumentWithoutFirm();
    void transferTargets();
    void undoOfEmptiedTransferRefused();
    void pickerCodeRunsTheLookup();
    void deleteClearsTheLineNote();
    void transferTypedBlindKeepsTheRow();

private:
    // One schema and one message recorder serve the whole run, so whatever a test changes has to
    // be undone by init().
    SchemaFixture m_fx{QStringLiteral("stokcikis")};
};

void TstStokHareketCikisIU::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    DataModul->UAdiSoyadi = "Ayşe Demir";
}

// Runs before each test and before each data row of a test, so the fixed IDs can be reused
// everywhere.
void TstStokHareketCikisIU::init()
{
    // Has to come first: the rows of the last test hold the same IDs that are inserted below.
    clearStock();
    m_fx.messages().clear();
    depot(kDepo2, "Depo 2");
    card(1000, "A10", "8690001", "Süprem");
    card(1001, "B20", "8690002", "Ribana");
    card(1002, "P30", "8690003", "Pasif", kKg, 0);
    // The receipt goes in before the lines that name it. Card A10 then stands at 10 KG and 4 MT in
    // Merkez, while B20 has no movement at all.
    doc(500, 100);
    line(600, 500, 1000, kKg, 10, kMerkez);
    line(601, 500, 1000, kMt, 4, kMerkez);
    line(602, 500, 1002, kKg, 4, kMerkez);
}

void TstStokHareketCikisIU::lookupMessages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    // Three lines carry stock, but one belongs to the passive card, which leaves the KG and the MT
    // row of A10.
    QTest::newRow("empty lists every positive balance") << "" << 2 << "";
    QTest::newRow("stock code") << "A10" << 2 << "";
    QTest::newRow("barcode") << "8690001" << 2 << "";
    // A known card without stock and a card that may not be used get different texts: B20 has no
    // balance, while the passive P30 counts as no card at all.
    QTest::newRow("card without balance") << "B20" << 0 << StockDocTexts::kNoBalance;
    QTest::newRow("barcode of card without balance") << "8690002" << 0 << StockDocTexts::kNoBalance;
    QTest::newRow("passive card") << "P30" << 0 << StockDocTexts::kNoSuchCard;
}

void TstStokHareketCikisIU::lookupMessages()
{
    QFETCH(QString, code);
    QFETCH(int, rows);
    QFETCH(QString, message);
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
    // Nothing is listed before the first Enter, not even the rows that an empty code would bring.
    QCOMPARE(d->gridBakiye->rowCount(), 0);
    lookup(*d, code);
    QCOMPARE(d->gridBakiye->rowCount(), rows);
    // An empty expected text stands for silence: no message whatever may have been shown.
    if (message.isEmpty())
        QVERIFY(m_fx.messages().shown().isEmpty());
    else
        QCOMPARE(m_fx.messages().shown().last().text, message);
}

// Receipt 10 KG and 4 MT at Merkez; issue 3 KG from Merkez, transfer 5 KG to
// depot 2: the view and the card totals move as the rules say.
void TstStokHareketCikisIU::issueAndTransferFollowTheBalanceRules()
{
    {
        auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
        // The value chosen here is stored as ACTION_TYPE_ID, which the count after this block
        // looks for.
        d->header->cbTip->setValue(201);
        lookup(*d, "A10");
        standOn(*d, 1000, kMerkez);
        issue(*d, "3");
        QCOMPARE(d->RecordMode, QChar(u'u'));  // the header went in before its first line
        QCOMPARE(d->gridLines->rowCount(), 1);
        d->btnKaydet->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }
    QCOMPARE(count("select count(*) from STOCK_ACTIONS where ACTION_TYPE_ID = 201"), 1);
    // 10 received less 3 issued.
    QCOMPARE(balance(1000, kKg, kMerkez), 7.0);
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), 7.0);
    {
        // No type is chosen here: the transfer dialog stores 301 by itself, as the count below
        // shows.
        auto d = opened<TfrmStokHareketTransferIU>(StockDocTexts::kTitleTransferNew);
        lookup(*d, "A10");
        standOn(*d, 1000, kMerkez);
        // The driver enters a quantity and no target. The only depot besides the source is
        // preselected, so the 5 KG go to depot 2.
        issue(*d, "5");
        QCOMPARE(d->gridLines->value(0, u"FIRST_DEPO").toString(), QStringLiteral("Merkez"));
        QCOMPARE(d->gridLines->value(0, u"DEPO").toString(), QStringLiteral("Depo 2"));
        shoot(*d, "transfer_dialog");
        d->btnKaydet->click();
    }
    QCOMPARE(count("select count(*) from STOCK_ACTIONS where ACTION_TYPE_ID = 301"), 1);
    // A transfer is a single line: FIRST_PLACE_ID holds the depot the goods leave and PLACE_ID the
    // one they reach.
    QCOMPARE(number("select FIRST_PLACE_ID from STOCK_ACTION_DETAILS d join STOCK_ACTIONS a on a.ID = "
                    "d.STOCK_ACTION_ID where a.ACTION_TYPE_ID = 301"),
             double(kMerkez));
    // Merkez goes from 7 to 2 and depot 2 from 0 to 5. The 4 MT do not move, because each unit has
    // a balance of its own.
    QCOMPARE(balance(1000, kKg, kMerkez), 2.0);
    QCOMPARE(balance(1000, kKg, kDepo2), 5.0);
    QCOMPARE(balance(1000, kMt, kMerkez), 4.0);
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), 7.0);  // a transfer leaves the total
    QCOMPARE(total(1000, "AMOUNT_M").toDouble(), 4.0);
}

// The quantity box takes values up to the row's balance and drops keys that would break this. Zero
// and empty get as far as the save button, which refuses each with its own text.
void TstStokHareketCikisIU::quantityDialogBounds()
{
    // Has to run before the lookup, which reads the balance. A fractional limit also shows that
    // decimals survive the way into the box.
    exec("update STOCK_ACTION_DETAILS set MIKTAR = 12.5 where ID = 600");
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
    d->header->cbTip->setValue(201);
    lookup(*d, "A10");
    standOn(*d, 1000, kMerkez);
    ModalDriver driver;
    driver.expect("TfrmStokHareketMiktarSec", [this](QWidget* w) {
        auto* q = static_cast<TfrmStokHareketMiktarSec*>(w);
        // The box starts with the whole balance, so issuing everything takes no typing.
        QCOMPARE(q->edMiktar->value().toDouble(), 12.5);
        QCOMPARE(q->edUrun->text(), QStringLiteral("Süprem"));
        QCOMPARE(q->edBirim->text(), QStringLiteral("KG"));
        shoot(*q, "issue_quantity_picker");
        q->edMiktar->setFocus();
        q->edMiktar->clear();
        // "1" stays below 12.5, but "13" would pass it, so the second key is dropped and the first
        // one remains.
        QTest::keyClicks(q->edMiktar, "13");
        QCOMPARE(q->edMiktar->text(), QStringLiteral("1"));  // "3" refused
        QTest::keyClick(q->edMiktar, Qt::Key_Minus);
        QCOMPARE(q->edMiktar->text(), QStringLiteral("1"));
        // One beep for the refused "3" and one for the minus sign.
        QCOMPARE(m_fx.messages().beeps(), 2);
        q->edMiktar->setValue(0.0);
        q->btnKaydet->click();
        QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kQuantityZero);
        q->edMiktar->setValue(QVariant());
        q->btnKaydet->click();
        QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kQuantityEmpty);
        // Both refusals have to leave the dialog open for another try.
        QVERIFY(q->isVisible());
        // Exactly the balance is allowed: the upper limit is inclusive, and 12.5 less 12.5 leaves
        // 0.
        q->edMiktar->setValue(12.5);
        q->btnKaydet->click();
    });
    d->btnCikisYap->click();
    QVERIFY(driver.done());
    QCOMPARE(balance(1000, kKg, kMerkez), 0.0);
    QCOMPARE(d->gridBakiye->rowCount(), 1);  // the KG row is gone, MT stays
    // RecordKey holds the key of the document that this first line brought into being.
    QCOMPARE(number("select MIKTAR from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = ?", {d->RecordKey}), 12.5);
}

void TstStokHareketCikisIU::quantityDialogShowsStartOfLongName_data()
{
    QTest::addColumn<bool>("transfer");
    QTest::addColumn<QString>("name");
    QTest::newRow("issue, typical name") << false << QStringLiteral("Penye Süprem Kumaş 30/1");
    QTest::newRow("transfer, typical name") << true << QStringLiteral("Penye Süprem Kumaş 30/1");
    // At 66 characters this name stands for those that do not fit and have to be cut.
    QTest::newRow("issue, name longer than the box")
        << false << QStringLiteral("Penye Süprem Kumaş 30/1 Likralı Yıkamalı Şardonlu Ekru Boyalı Ürün");
}

// The name is cut at its right end, never on the left, and a typical one
// fits whole.
void TstStokHareketCikisIU::quantityDialogShowsStartOfLongName()
{
    QFETCH(bool, transfer);
    QFETCH(QString, name);
    // One issue dialog serves as owner for both kinds of quantity dialog.
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
    std::unique_ptr<TfrmStokHareketMiktarSec> q;
    if (transfer)
        q = std::make_unique<TfrmStokHareketTransferMiktarSec>(*d, name, "KG", "Merkez", 5, d.get());
    else
        q = std::make_unique<TfrmStokHareketMiktarSec>(*d, name, "KG", 5, d.get());
    // Shown with show() and not run modally, so this test needs no driver.
    q->show();
    // Widths and focus mean something only once the window is laid out on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(q.get()));
    QCoreApplication::processEvents();
    QCOMPARE(q->edUrun->text(), name);
    // A line edit scrolls to keep its cursor in view, so a cursor at 0 is what makes the start of
    // a long name visible.
    QCOMPARE(q->edUrun->cursorPosition(), 0);
    QCOMPARE(q->focusWidget(), q->edMiktar);
    QTest::keyClick(q->edMiktar, Qt::Key_Tab);  // Tab passes the shown texts by
    QVERIFY(q->focusWidget() != q->edUrun);
    // Focus arriving by Tab would select the text and put the cursor at its end, scrolling the
    // start of the name away.
    QCOMPARE(q->edUrun->cursorPosition(), 0);
    const int room = q->edUrun->contentsRect().width() - 8;  // the box's own text margins
    // Names of kNameChars or more may be cut, so the pixel width is measured just for shorter
    // ones.
    if (name.size() < TfrmStokHareketMiktarSec::kNameChars)
        QVERIFY2(q->edUrun->fontMetrics().horizontalAdvance(name) <= room, qPrintable(QString::number(room)));
    shoot(*q, transfer ? "transfer_quantity_long_name" : "issue_quantity_long_name");
}

// Another workstation issued 8 after the grid was read: the write sees 2
// left and refuses 10, naming card, depot and balance.
void TstStokHareketCikisIU::issueOverFreshBalanceRefused()
{
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
    d->header->cbTip->setValue(201);
    lookup(*d, "A10");
    standOn(*d, 1000, kMerkez);
    // Written after the lookup on purpose: the grid still shows 10 while the database is down to
    // 2.
    doc(501, 201);
    line(603, 501, 1000, kKg, 8, kMerkez);
    // The quantity box takes its limit from the grid row as it was read, so 10 passes there and
    // the refusal has to come from the write.
    issue(*d, "10");
    const QString expected = StockDocTexts::kBalanceShort.arg("A10", "Merkez", "2", "KG");
    QCOMPARE(m_fx.messages().shown().last().text, expected);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = ?", {d->RecordKey}), 0);
    QCOMPARE(balance(1000, kKg, kMerkez), 2.0);
    orv::db::Query& q = d->balances();  // re-read after the refusal
    for (int r = 0; r < q.recordCount(); ++r)
        if (q.value(r, q.fieldIndex(u"UNIT_ID")).toInt() == kKg)
            QCOMPARE(q.value(r, q.fieldIndex(u"MIKTAR")).toDouble(), 2.0);
}

void TstStokHareketCikisIU::noDocumentWithoutFirm()
{
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
    d->header->cbTip->setValue(201);
    // A new document starts with a firm filled in, so the missing one has to be made.
    d->header->cbFirma->clear();
    d->activateWindow();
    d->edKod->setFocus();
    QCoreApplication::processEvents();
    // Called directly, without a line: this is the step that stores the header ahead of the first
    // issue.
    QVERIFY(!d->headerSave());
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kFirmaRequired);
    // 500 is the receipt written by init(); a second document would be the one that should not
    // exist.
    QCOMPARE(count("select count(*) from STOCK_ACTIONS where ID <> 500"), 0);
    // Still in insert mode, so the next attempt creates the document and does not look for one to
    // update.
    QCOMPARE(d->RecordMode, QChar(u'i'));
}

void TstStokHareketCikisIU::transferTargets()
{
    auto d = opened<TfrmStokHareketTransferIU>(StockDocTexts::kTitleTransferNew);
    {
        TfrmStokHareketTransferMiktarSec q(*d, "Süprem", "KG", "Merkez", 10, d.get());
        // Given the source depot, it offers the others as targets. With Merkez left out just depot
        // 2 remains, and it is chosen straight away.
        q.sorgula(kMerkez);
        QCOMPARE(q.cbHedefDepo->value().toInt(), kDepo2);
    }
    // Leaves Merkez as source without any depot to send to.
    exec("delete from STOCK_PLACE where ID = 101");
    TfrmStokHareketTransferMiktarSec q(*d, "Süprem", "KG", "Merkez", 10, d.get());
    q.sorgula(kMerkez);
    // The lack of a target is reported by the query itself, before the dialog is shown.
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kNoTargetDepot);
    q.show();
    q.btnKaydet->click();
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kTargetEmpty);
    QVERIFY(q.isVisible());
}

// Goods moved to depot 2 and issued from there cannot be moved back.
void TstStokHareketCikisIU::undoOfEmptiedTransferRefused()
{
    doc(502, 301);
    // The last argument is the source: 5 KG went from Merkez to depot 2. Issue 503 then takes 4 of
    // them, so 1 is left where the undo needs 5.
    line(610, 502, 1000, kKg, 5, kDepo2, kMerkez);
    doc(503, 201);
    line(611, 503, 1000, kKg, 4, kDepo2);
    auto d = opened<TfrmStokHareketTransferIU>(StockDocTexts::kTitleTransferEdit, 502);
    QCOMPARE(d->gridLines->rowCount(), 1);
    d->gridLines->setCurrentRow(0);
    // The undo asks for confirmation during the click, so the answer has to be waiting beforehand.
    m_fx.messages().queue(orv::ui::Answer::Yes);
    d->btnGeriAl->click();
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kUndoShort.arg("A10", "Depo 2", "1", "KG"));
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where ID = 610"), 1);
    // With the issue gone depot 2 has its 5 KG again, and the same undo goes through.
    exec("delete from STOCK_ACTION_DETAILS where ID = 611");
    m_fx.messages().queue(orv::ui::Answer::Yes);
    d->btnGeriAl->click();
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where ID = 610"), 0);
    // Merkez had dropped to 5 by the transfer and gets its 5 KG back.
    QCOMPARE(balance(1000, kKg, kMerkez), 10.0);
}

void TstStokHareketCikisIU::pickerCodeRunsTheLookup()
{
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueNew);
    ModalDriver driver;
    driver.expect("TfrmStokHareketKartSec", [](QWidget* w) {
        auto* picker = static_cast<TfrmStokHareketKartSec*>(w);
        // The picker has several modes, and this dialog has to open it in the one for issues.
        QCOMPARE(picker->mode(), int(TfrmStokHareketKartSec::Issue));
        QVERIFY(picker->grid->locate(u"STOCK_CODE", "A10"));
        picker->sec();
    });
    d->btnKartSec->click();
    QVERIFY(driver.done());
    // The picked code lands in the code box and is searched without an Enter, which brings both
    // rows of A10.
    QCOMPARE(d->edKod->text(), QStringLiteral("A10"));
    QCOMPARE(d->gridBakiye->rowCount(), 2);
}

// "Açıklama" of a line is emptied by Delete: its editor opens as soon as
// the cell is reached, and Delete there clears the whole note, wherever
// the cursor stands; the emptied note is what the line's edit writes back.
void TstStokHareketCikisIU::deleteClearsTheLineNote()
{
    doc(700, 201);
    line(701, 700, 1000, kKg, 2, kMerkez);
    // The price is there for the last check: writing the note back must leave the other fields of
    // the line alone.
    exec("update STOCK_ACTION_DETAILS set FIYAT = 3.5, ACTION_DETAIL_NOTE = 'Eski not' where ID = 701");
    auto d = opened<TfrmStokHareketCikisIU>(StockDocTexts::kTitleIssueEdit, 700);
    d->activateWindow();
    // The keys below go to whichever widget has the focus, and that needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    orv::ui::ChildRowGrid* grid = d->gridLines;
    QCOMPARE(grid->rowCount(), 1);
    QTableWidget* table = grid->table();
    table->setFocus();
    grid->setCurrentRow(0, grid->columnOf(u"ACTION_DETAIL_NOTE"));
    QCoreApplication::processEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor && table->isAncestorOf(editor));
    QCOMPARE(editor->text(), QStringLiteral("Eski not"));
    // Home and Right put the cursor behind the "E". An ordinary Delete would take just the "s" and
    // leave "Eki not".
    for (Qt::Key key : {Qt::Key_Home, Qt::Key_Right, Qt::Key_Delete}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }
    QVERIFY(editor->text().isEmpty());
    d->btnKaydet->click();  // "Kapat" posts the line's edit
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // An emptied note is stored as NULL, not as an empty text.
    QVERIFY(SelectValue("select ACTION_DETAIL_NOTE from STOCK_ACTION_DETAILS where ID = 701").isNull());
    QCOMPARE(number("select FIYAT from STOCK_ACTION_DETAILS where ID = 701"), 3.5);
}

// A transfer worked blind, each key to whatever has the focus: Tab goes round
// the whole dialog both ways (past the balance grid, never into its filter
// row for good); after a transfer the balance row the user was on stays
// focused, so a second "Çıkış Yap" takes from the same depot again, not from
// the target depot's new row.
void TstStokHareketCikisIU::transferTypedBlindKeepsTheRow()
{
    using orv::test::keyBlind;
    using orv::test::typeBlind;
    auto d = opened<TfrmStokHareketTransferIU>(StockDocTexts::kTitleTransferNew);
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    // From "İşlem Tarihi" through the header; Tab leaves the note's memo.
    QTRY_VERIFY(d->header->edTarih->isAncestorOf(QApplication::focusWidget())
                || QApplication::focusWidget() == d->header->edTarih);
    // An empty text sends just the closing Enter, so these two calls walk from the date to the
    // document number.
    typeBlind("");
    typeBlind("");
    QCOMPARE(QApplication::focusWidget(), d->header->edBelgeNo);
    typeBlind("T-1");
    typeBlind("depolar arası", Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->edKod);
    typeBlind("A10");
    // The search leaves the focus in the code box, ready for the next code.
    QCOMPARE(QApplication::focusWidget(), d->edKod);
    QCOMPARE(d->balances().recordCount(), 2);
    // Each round starts at the code box and has to come back to it. The limit of 30 steps turns a
    // focus trap into a failure instead of an endless loop, and the visited names show where it
    // got stuck.
    for (int direction : {1, -1}) {
        QStringList visited;
        for (int i = 0; i < 30; ++i) {
            keyBlind(direction > 0 ? Qt::Key_Tab : Qt::Key_Backtab);
            if (QApplication::focusWidget() == d->edKod)
                break;
            visited << QApplication::focusWidget()->objectName();
        }
        QVERIFY2(QApplication::focusWidget() == d->edKod, qPrintable(visited.join(", ")));
        // Guards against a round that returns early without passing through the lower part of the
        // dialog.
        QVERIFY(visited.contains("gridBakiye") || visited.contains("btnCikisYap"));
    }

    // To the balance grid, onto the KG row of Merkez, then "Çıkış Yap".
    while (QApplication::focusWidget() != d->gridBakiye->view())
        keyBlind(Qt::Key_Tab);
    keyBlind(Qt::Key_Home);
    // Names the current row by card, unit and depot, because row numbers shift when a new balance
    // row comes in.
    const auto focusedRow = [&d] {
        orv::db::Query& q = d->balances();
        const int r = d->gridBakiye->currentRow();
        return QStringLiteral("%1/%2/%3")
            .arg(q.value(r, q.fieldIndex(u"ID")).toLongLong())
            .arg(q.value(r, q.fieldIndex(u"UNIT_ID")).toInt())
            .arg(q.value(r, q.fieldIndex(u"PLACE_ID")).toInt());
    };
    const QString kgMerkez = QStringLiteral("1000/%1/%2").arg(kKg).arg(kMerkez);
    // The lookup gave two rows, so after Home a single step down is enough to reach the other one.
    if (focusedRow() != kgMerkez)
        keyBlind(Qt::Key_Down);
    QCOMPARE(focusedRow(), kgMerkez);
    keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->btnCikisYap);

    QList<double> offered;
    const auto transfer = [&offered](const char* quantity) {
        ModalDriver driver;
        driver.expect("TfrmStokHareketTransferMiktarSec", [&offered, quantity](QWidget* w) {
            auto* q = static_cast<TfrmStokHareketTransferMiktarSec*>(w);
            // Read before typing: the starting value is the balance of the row being taken from
            // and so tells which row that was.
            offered << q->edMiktar->value().toDouble();
            typeBlind(QString::fromLatin1(quantity));  // over the maximum it starts with
            // Enter may first have to pass the other fields of the dialog, so it is repeated up to
            // three times or until the dialog closes.
            for (int i = 0; i < 3 && q->isVisible(); ++i)
                keyBlind(Qt::Key_Return);
            if (q->isVisible())
                q->reject();
        });
        keyBlind(Qt::Key_Return);
        QVERIFY(driver.done());
        QVERIFY(driver.unexpected().isEmpty());
    };
    transfer("3");
    QCOMPARE(d->balances().recordCount(), 3);  // the target depot's row came in
    QCOMPARE(focusedRow(), kgMerkez);
    d->activateWindow();  // as the window manager does when the modal one closes
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QCOMPARE(QApplication::focusWidget(), d->btnCikisYap);
    transfer("2");
    // 10, then 10 less 3. Had the focus slipped to the row of depot 2, the second offer would have
    // been 3.
    QCOMPARE(offered, (QList<double>{10, 7}));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(balance(1000, kKg, kMerkez), 5.0);
    QCOMPARE(balance(1000, kKg, kDepo2), 5.0);
    // Each transfer writes a line of its own; the second is not added to the first.
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where FIRST_PLACE_ID = 100 and PLACE_ID = 101"), 2);
}

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(TstStokHareketCikisIU)
#include "tst_stokhareketcikisiu.moc"
