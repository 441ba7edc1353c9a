/*
 * Works the stock receipt dialog by keyboard, code entry and card picker, and checks what its save
 * leaves in the database. Unlike an issue, a receipt gathers its lines in the grid and writes
 * header, new, changed and removed lines together at the save button, so the tests compare the
 * tables before and after that click. Code entry finds cards through STOCK_ITEM_CODE_PARTS, a
 * table of code tails kept by a database trigger, and two tests start from older layouts of it to
 * follow the upgrade. The cards come from init(), and the helpers receipt(), enter() and codes()
 * open a dialog, type a code and read the result.
 */
#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/recordmessages.h"
#include "core/schema/schemaupgrade.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/grid/childcelldelegate.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "stock/general/stockdocheader.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketiu.h"
#include "stock/general/tfrmstokhareketkartsec.h"
#include "tests/stock/general/stockdocfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/pacedkeys.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/userkeys.h"

using namespace stockdoctest;
using orv::test::SchemaFixture;
using Col = TfrmStokHareketIU::Column;

namespace {

// A negative key opens an empty receipt in mode "i", any other key the stored one in mode "u",
// each with its own title and guide text.
std::unique_ptr<TfrmStokHareketIU> receipt(int key = -1)
{
    auto d = std::make_unique<TfrmStokHareketIU>();
    if (key < 0)
        d->Hazirla(StockDocTexts::kTitleReceiptNew, "i", {}, -1, StockDocTexts::kGuideReceiptNew);
    else
        d->Hazirla(StockDocTexts::kTitleReceiptEdit, "u", {}, key, StockDocTexts::kGuideReceiptEdit);
    d->resize(1100, 600);
    d->show();
    QCoreApplication::processEvents();
    return d;
}

// Return is what starts the search; setting the text alone adds no line.
void enter(TfrmStokHareketIU& d, const QString& code)
{
    d.edKod->setText(code);
    QTest::keyClick(d.edKod, Qt::Key_Return);
}

// Lists the codes from top to bottom with duplicates kept. rowCount() leaves out the empty new-row
// line, so an untouched receipt gives an empty list.
QStringList codes(const TfrmStokHareketIU& d)
{
    QStringList list;
    for (int r = 0; r < d.grid->rowCount(); ++r)
        list << d.grid->value(r, Col::StokKodu).toString();
    return list;
}

}  // namespace

class TstStokHareketIU : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void codeEntry_data();
    void codeEntry();
    void onlyEnterActs();
    void fiveScansAndAQuantityByKeyboard();
    void lookupFollowsEveryCardChange();
    void upgradeIndexesTheCardsBeforeIt();
    void upgradeCapitalisesTheStoredTails();
    void lineNeedsDepot();
    void headerFieldsRequired();
    void saveMovesBalancesUnitsApart();
    void removedRowsWaitForKaydet();
    void failedLineLeavesNothingRetryStoresOne();
    void lineChangedElsewhereNotOverwritten();
    void lowerOrRemoveKeepsBalance_data();
    void lowerOrRemoveKeepsBalance();
    void pickerReplacesCardOfFocusedLine();
    void footerCountsTheLines();
    void ellipsisInStockCodeCellPicksTheCard();
    void readerBurstInTheDocumentNumber();
    void headerTypedBlind();

private:
    SchemaFixture m_fx{QStringLiteral("stokgiris")};
};

void TstStokHareketIU::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    // This name, and not UName, is what a saved document carries as INSERTED_BY.
    DataModul->UAdiSoyadi = "Ayşe Demir";
}

void TstStokHareketIU::init()
{
    clearStock();
    m_fx.messages().clear();
    // The one card whose own unit is given as MT, which lets a test tell the card's unit from the
    // KG of the entry bar.
    card(1000, "A10", "8690001", "Süprem", kMt);
    card(1001, "B100", "8690002", "Ribana");
    card(1002, "X-1", "10", "İnterlok");
    // Its barcode "10" is also part of the codes A10 and B100, so one entry can hit by barcode and
    // by code at once.
    card(1003, "P10", "8690004", "Pasif kumaş", kKg, 0);
    // Contains "10" as well, but is passive and so has to stay out of each result.
    card(1004, "Z_%9", "8690005", "Özel");
    // Holds both SQL wildcard characters as ordinary letters of the code.
    card(1005, "ŞĞ-Çİ5", "8690006", "Yerli");
}

void TstStokHareketIU::codeEntry_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("withBar");
    QTest::addColumn<QVariant>("miktar");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QString>("message");
    const QVariant two(2.0);
    // Codes match by any part, barcodes only as a whole: A10 and B100 contain "10", and X-1 has it
    // as barcode.
    QTest::newRow("part of several codes or the barcode, bar values")
        << "10" << true << two << QStringList{"A10", "B100", "X-1"} << "";
    QTest::newRow("barcode equals") << "8690002" << true << two << QStringList{"B100"} << "";
    QTest::newRow("part of a barcode finds nothing")
        << "869000" << true << two << QStringList{} << StockDocTexts::kCardNotFound;
    QTest::newRow("passive card never found") << "P10" << true << two << QStringList{} << StockDocTexts::kCardNotFound;
    // Read as wildcards, these two characters would match other codes too; taken literally they
    // occur in one.
    QTest::newRow("percent and underscore are literal") << "_%" << true << two << QStringList{"Z_%9"} << "";
    // As a pattern this would mean anything followed by 1 and would find A10, for one. No code
    // holds the two characters as they stand.
    QTest::newRow("percent alone matches no wildcard")
        << "%1" << true << two << QStringList{} << StockDocTexts::kCardNotFound;
    // "Contains" as the engine's CONTAINING takes it: small letters and
    // capitals alike by the card's collation, "i" going with "İ" and "ı"
    // with "I".
    QTest::newRow("small letters find capitals") << "x-1" << true << two << QStringList{"X-1"} << "";
    QTest::newRow("Turkish letters inside a code") << "Ğ-Çİ" << true << two << QStringList{"ŞĞ-Çİ5"} << "";
    QTest::newRow("Turkish letters in another case") << "şğ-çi" << true << two << QStringList{"ŞĞ-Çİ5"} << "";
    // The stored code has a dotted İ after the Ç, so the dotless capital is a different letter.
    QTest::newRow("dotless I is not İ") << "Ğ-ÇI" << true << two << QStringList{} << StockDocTexts::kCardNotFound;
    QTest::newRow("bar cleared: own unit, no quantity") << "A10" << false << QVariant() << QStringList{"A10"} << "";
    // With the bar switched on its quantity is required, and the check stops the entry before any
    // line is added.
    QTest::newRow("bar checked without quantity")
        << "A10" << true << QVariant() << QStringList{} << RecordMessages::kRequired.arg("Miktar");
}

void TstStokHareketIU::codeEntry()
{
    QFETCH(QString, code);
    QFETCH(bool, withBar);
    QFETCH(QVariant, miktar);
    QFETCH(QStringList, added);
    QFETCH(QString, message);
    auto d = receipt();
    // The box decides where quantity and unit come from: checked, from the entry bar; cleared, the
    // unit from the card and no quantity.
    d->chkIlave->setChecked(withBar);
    d->edMiktar->setValue(miktar);
    d->cbBirim->setValue(kKg);
    d->cbDepo->setValue(kMerkez);
    enter(*d, code);
    QCOMPARE(codes(*d), added);
    if (message.isEmpty())
        QVERIFY(m_fx.messages().shown().isEmpty());
    else
        QCOMPARE(m_fx.messages().shown().last().text, message);
    for (int r = 0; r < d->grid->rowCount(); ++r) {
        // The depot is taken from the bar in both cases, even with the box cleared.
        QCOMPARE(d->grid->value(r, Col::GirisDepo).toInt(), kMerkez);
        if (withBar) {
            QCOMPARE(d->grid->value(r, Col::Miktar).toDouble(), 2.0);
            QCOMPARE(d->grid->value(r, Col::Birim).toInt(), kKg);
        } else {
            QVERIFY(d->grid->value(r, Col::Miktar).isNull());
            QCOMPARE(d->grid->value(r, Col::Birim).toInt(), kMt);  // the card's own unit
        }
    }
    // A code that found something is cleared for the next one; a code that failed stays in the box
    // to be corrected.
    QCOMPARE(d->edKod->text().isEmpty(), !added.isEmpty());
    if (code == "10")
        shoot(*d, "receipt_scanned_lines");
}

// The codes' tails are kept by the database: a changed code, a changed key and
// a removed card are found as they now are, by this workstation or another.
void TstStokHareketIU::lookupFollowsEveryCardChange()
{
    // Plain SQL that goes past the dialogs, so only the trigger in the database can keep the tails
    // right.
    exec("update STOCK_ITEMS set STOCK_CODE = 'K77' where ID = 1000");
    // A changed key has to carry its tails along: none may stay under 1001.
    exec("update STOCK_ITEMS set ID = 1010 where ID = 1001");
    exec("update STOCK_ITEMS set AMOUNT_KG = 5 where ID = 1002");  // the code left alone
    exec("delete from STOCK_ITEMS where ID = 1004");
    // A10 is now K77, so "A1" finds nothing. For "10" card X-1 comes before B100, whose key has
    // grown from 1001 to 1010.
    const QList<std::pair<QString, QStringList>> cases{
        {"A1", {}}, {"K7", {"K77"}}, {"k7", {"K77"}}, {"10", {"X-1", "B100"}}, {"_%", {}}, {"8690002", {"B100"}}};
    for (const auto& [code, added] : cases) {
        auto d = receipt();
        d->chkIlave->setChecked(false);
        enter(*d, code);
        QVERIFY2(codes(*d) == added, qPrintable(code + ": " + codes(*d).join(u',')));
    }
    // One tail for each character: K77 gives "K77", "77" and "7", while the moved and the deleted
    // card have none left. B100 gives four under its new key.
    QCOMPARE(count("select count(*) from STOCK_ITEM_CODE_PARTS where ITEM_ID in (1000, 1001, 1004)"), 3);
    QCOMPARE(count("select count(*) from STOCK_ITEM_CODE_PARTS where ITEM_ID = 1010"), 4);
}

// A database of the version before the code index gets it at its next
// start, with the tails of the cards it already holds.
void TstStokHareketIU::upgradeIndexesTheCardsBeforeIt()
{
    // The upgrade runs when the module connects, so its connection is closed here and opened again
    // below.
    DataModul->cnn.close();
    {
        orv::db::Connection older;
        older.open(m_fx.database().params());
        // The trigger uses the procedure and the table, so it has to go before them.
        for (const char* sql : {"drop trigger STOCK_ITEMS_CODE_PARTS", "drop procedure SP_STOCK_ITEM_CODE_PARTS",
                                "drop table STOCK_ITEM_CODE_PARTS"}) {
            orv::db::Query(older, sql).execute();
            // Each drop is committed by itself, so the next one no longer meets the object that
            // depended on it.
            older.transaction().commitRetaining();
        }
        // Sets the stored version back to the first one, so the next start has the upgrade steps
        // to run. The quotes keep the case of the table and column names.
        orv::db::Query version(older, "update \"ayar\" set \"Ayar\" = ? where \"AyarStr\" = 'DBVERSION'");
        version.setParams({InitialDatabaseVersion()});
        version.execute();
        older.transaction().commitRetaining();
        older.close();
    }
    // The hook has to be in place before ConnectDatabase(), which is what calls it.
    m_fx.module().upgrade = [](TDataModul&) { UpgradeDatabase(); };
    QVERIFY(m_fx.module().ConnectDatabase());
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(GetSetting("DBVERSION"), FinalDatabaseVersion());
    auto d = receipt();
    d->chkIlave->setChecked(false);
    enter(*d, "10");
    QCOMPARE(codes(*d), (QStringList{"A10", "B100", "X-1"}));
    // ŞĞ-Çİ5 has six characters and so six tails, although the card was there before the table.
    QCOMPARE(count("select count(*) from STOCK_ITEM_CODE_PARTS where ITEM_ID = 1005"), 6);
}

namespace {

// The tails trigger as databases up to 2.10.215 have it: the code's own
// letters, so a small letter was found only by a small letter.
const char* const kOlderTailsTrigger = R"(CREATE OR ALTER TRIGGER STOCK_ITEMS_CODE_PARTS FOR STOCK_ITEMS
ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  IF (DELETING) THEN
    DELETE FROM STOCK_ITEM_CODE_PARTS WHERE ITEM_ID = OLD.ID;
  ELSE
  BEGIN
    DELETE FROM STOCK_ITEM_CODE_PARTS WHERE ITEM_ID = OLD.ID;
    EXECUTE PROCEDURE SP_STOCK_ITEM_CODE_PARTS NEW.ID, CAST(NEW.STOCK_CODE AS VARCHAR(50) CHARACTER SET OCTETS);
  END
END)";

}  // namespace

// A database of the version before the capitals gets them at its next
// start: the tails its cards already have are written again.
void TstStokHareketIU::upgradeCapitalisesTheStoredTails()
{
    QVERIFY(m_fx.reconnectFrom("2.10.215", [](orv::db::Connection& older) {
        // The older trigger goes in before the card, so the tails of the new card are written in
        // its own small letters.
        orv::db::Query(older, kOlderTailsTrigger).execute();
        older.transaction().commitRetaining();
        orv::db::Query insert(older,
                              "insert into STOCK_ITEMS (ID, ITEM_GROUP_ID, ITEM_NAME, STOCK_CODE, \"ACTIVE\") "
                              "values (1006, 1001, 'Eski', ?, 1)");
        insert.setParams({QStringLiteral("kk-ı9")});
        insert.execute();
    }));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(GetSetting("DBVERSION"), FinalDatabaseVersion());
    // The first two look for the new card in capitals and in small letters, the third for a card
    // that init() wrote.
    for (const QString& code : {QStringLiteral("KK-I"), QStringLiteral("k-ı9"), QStringLiteral("a10")}) {
        auto d = receipt();
        d->chkIlave->setChecked(false);
        enter(*d, code);
        // Only the tails are capitalised: the card itself keeps "kk-ı9" and shows it so.
        QCOMPARE(codes(*d), QStringList{code == u"a10" ? QStringLiteral("A10") : QStringLiteral("kk-ı9")});
    }
}

void TstStokHareketIU::onlyEnterActs()
{
    auto d = receipt();
    // The new-row hint stands in the first column shown, not in the hidden card key.
    QCOMPARE(d->grid->table()->item(0, Col::StokKodu + 1)->data(orv::ui::ChildCellDelegate::kHintRole).toString(),
             QStringLiteral("Yeni kayıt eklemek için tıklayın"));
    // The hint reads whole across the empty line, not cut at the end of its
    // first cell: its text goes on in the cells after it.
    QTableWidget* table = d->grid->table();
    // Takes away the selection and the current cell, whose colours would disturb the pixels
    // examined below.
    table->clearSelection();
    table->setCurrentCell(-1, -1);
    QCoreApplication::processEvents();
    const QRect first = table->visualRect(table->model()->index(0, Col::StokKodu + 1));
    // One row high, from the first visible cell to the right edge of the viewport.
    const QRect line(first.topLeft(), QPoint(table->viewport()->width() - 1, first.bottom()));
    const QImage drawn = table->viewport()->grab(line).toImage();
    QVERIFY(drawn.save(orv::test::screenshotFolder() + "/stokhareketiu_yenisatir.png"));
    // The width is measured in italics, to match the way the hint is drawn.
    QFont italic = table->font();
    italic.setItalic(true);
    const int hintWidth = QFontMetrics(italic).horizontalAdvance(QStringLiteral("Yeni kayıt eklemek için tıklayın"));
    QVERIFY(hintWidth > first.width());  // the first cell alone would cut it
    // The background colour is sampled close to the right edge, well beyond the end of the hint.
    const QColor base = drawn.pixelColor(drawn.width() - 2, drawn.height() / 2);
    int rightmost = -1;
    // Looks for the rightmost column with text in it. Three pixels at the top and bottom are left
    // out, as the grid lines run there.
    for (int x = 0; x < drawn.width(); ++x)
        for (int y = 3; y < drawn.height() - 3; ++y) {
            const QColor c = drawn.pixelColor(x, y);
            if (qAbs(c.lightness() - base.lightness()) > 60 && c.lightness() > 60)  // text, not a grid line
                rightmost = std::max(rightmost, x);
        }
    // A tenth is allowed for differences in drawing: a hint 200 pixels wide has to reach at least
    // pixel 180.
    QVERIFY2(rightmost >= hintWidth * 9 / 10, qPrintable(QString::number(rightmost) + " / " + QString::number(hintWidth)));
    d->edKod->setFocus();
    QTest::keyClick(d->edKod, Qt::Key_A);
    QCOMPARE(m_fx.messages().beeps(), 0);
    d->edKod->clear();
    // Spaces count as no code: Enter answers with a beep and neither searches nor shows a message.
    enter(*d, "   ");
    QCOMPARE(m_fx.messages().beeps(), 1);
    QCOMPARE(d->grid->rowCount(), 0);
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// A reader's codes, one after another, each landing in the code box; then
// a quantity typed into the grid and the receipt saved, all from the keys.
void TstStokHareketIU::fiveScansAndAQuantityByKeyboard()
{
    auto d = receipt();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    // Without a type the header would refuse the save at the end.
    d->header->cbTip->setValue(100);
    // Lines without the entry bar's values: the quantity is typed in the grid.
    d->chkIlave->setFocus();
    // The bar starts switched on, so one press of Space turns it off.
    QTest::keyClick(d->chkIlave, Qt::Key_Space);
    QVERIFY(!d->chkIlave->isChecked());
    d->edKod->setFocus();
    // Each key goes where the focus is at that moment, as a reader's do.
    const auto keys = [](const QString& text) {
        // The focus is asked for again at each character, so a scan that loses the focus halfway
        // would show up.
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    // The unknown code in the middle must not take the focus from the box, and a code scanned
    // twice gives two lines.
    for (const char* code : {"8690001", "8690002", "YOK-1", "8690005", "8690006", "8690001"}) {
        keys(QString::fromUtf8(code));
        QVERIFY2(QApplication::focusWidget() == d->edKod, code);
    }
    QCOMPARE(m_fx.messages().shown().size(), 1);  // the unknown code
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kCardNotFound);
    QCOMPARE(codes(*d), QStringList({"A10", "B100", "Z_%9", "ŞĞ-Çİ5", "A10"}));
    // The last line stands on its quantity: type it, Enter moves along the row.
    QTableWidget* table = d->grid->table();
    table->setFocus();
    QCOMPARE(table->currentColumn(), Col::Miktar + 1);
    // The comma is the decimal sign here: the cell takes "7,5" as 7.5.
    keys("7,5");
    // lineOf() turns a data row into a line of the table. Table columns lie one beyond those of
    // Column, hence the + 1 here and elsewhere.
    QCOMPARE(table->currentRow(), d->grid->lineOf(4));
    QCOMPARE(table->currentColumn(), Col::Birim + 1);
    QCOMPARE(d->grid->value(4, Col::Miktar).toDouble(), 7.5);
    d->btnKaydet->setFocus();
    QTest::keyClick(d->btnKaydet, Qt::Key_Return);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 5);
    // The other A10 line was saved without a quantity, and sum() passes over NULL, so 7.5 is all
    // there is.
    QCOMPARE(number("select sum(MIKTAR) from STOCK_ACTION_DETAILS where STOCK_ITEM_ID = 1000"), 7.5);
    // Booked in MT, the card's own unit, because the bar was off.
    QCOMPARE(balance(1000, kMt, kMerkez), 7.5);
}

void TstStokHareketIU::lineNeedsDepot()
{
    auto d = receipt();
    // Typed into the new-row line: the row starts with Merkez, the user clears it.
    QTableWidget* table = d->grid->table();
    const int line = d->grid->lineOf(0);
    table->setCurrentCell(line, Col::Miktar + 1);
    // Setting the edit role stands in for typing; the first value turns the empty line into a row
    // with the default depot.
    table->item(line, Col::Miktar + 1)->setData(Qt::EditRole, 4.0);
    QCOMPARE(d->grid->value(0, Col::GirisDepo).toInt(), kMerkez);
    table->item(line, Col::GirisDepo + 1)->setData(Qt::EditRole, QVariant());
    // The check belongs to the row: the edit cannot be completed while the depot is missing.
    QVERIFY(!d->grid->postEdit());
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kDepoRequired);
    d->btnKaydet->click();
    // The save stops at the same row before it writes anything, so no header is left without its
    // line.
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 0);
    QVERIFY(d->isVisible());
}

void TstStokHareketIU::headerFieldsRequired()
{
    auto d = receipt();
    // The date comes from the database server, not from the clock of the workstation.
    QCOMPARE(d->header->edTarih->date(), ServerDate());
    QCOMPARE(d->header->cbFirma->value().toInt(), 999);  // the own firm
    // Set first so that the firm is the one field missing; further down the firm is put back
    // before the type is cleared.
    d->header->cbTip->setValue(100);
    d->header->cbFirma->clear();
    d->btnKaydet->click();
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kFirmaRequired);
    d->header->cbFirma->setValue(999);
    d->header->cbTip->clear();
    d->btnKaydet->click();
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kTipRequired);
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 0);
    d->header->cbTip->setValue(100);
    d->btnKaydet->click();  // a receipt without lines is a receipt
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 1);
}

// The same card in KG and in MT keeps two balances; the card totals follow.
void TstStokHareketIU::saveMovesBalancesUnitsApart()
{
    auto d = receipt();
    d->header->cbTip->setValue(100);
    d->header->edBelgeNo->setText("İrs-1");
    d->edMiktar->setValue(12.5);
    d->cbBirim->setValue(kKg);
    d->cbDepo->setValue(kMerkez);
    enter(*d, "A10");
    // The depot stays in the bar from the first entry, so just quantity and unit change for the
    // second.
    d->edMiktar->setValue(3);
    d->cbBirim->setValue(kMt);
    enter(*d, "A10");
    // Row 1 is the MT line; the query by unit below looks for the price there.
    d->grid->setValue(1, Col::Fiyat, 999.99);
    d->btnKaydet->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 1);
    QCOMPARE(SelectValue("select INSERTED_BY from STOCK_ACTIONS").toString(), QStringLiteral("Ayşe Demir"));
    QCOMPARE(SelectValue("select ACTION_CODE from STOCK_ACTIONS").toString(), QStringLiteral("İrs-1"));
    // After the save RecordKey holds the key of the new document, which its lines carry as
    // STOCK_ACTION_ID.
    QCOMPARE(d->RecordKey, 1000);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = 1000"), 2);
    QCOMPARE(number("select FIYAT from STOCK_ACTION_DETAILS where STOCK_UNIT_ID = ?", {kMt}), 999.99);
    QCOMPARE(balance(1000, kKg, kMerkez), 12.5);
    QCOMPARE(balance(1000, kMt, kMerkez), 3.0);
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), 12.5);
    QCOMPARE(total(1000, "AMOUNT_M").toDouble(), 3.0);
    // A unit without any movement has a NULL total, not 0.
    QVERIFY(total(1000, "AMOUNT_PIECE").isNull());
}

void TstStokHareketIU::removedRowsWaitForKaydet()
{
    doc(2000, 100, "G-1");
    line(3000, 2000, 1000, kKg, 5, kMerkez);
    line(3001, 2000, 1001, kKg, 6, kMerkez);
    line(3002, 2000, 1002, kKg, 7, kMerkez);
    {
        auto d = receipt(2000);
        QCOMPARE(codes(*d), (QStringList{"A10", "B100", "X-1"}));
        // The type of a stored receipt is fixed and cannot be changed while editing.
        QVERIFY(!d->header->cbTip->isEnabled());
        d->grid->setCurrentRow(0);
        QVERIFY(d->grid->removeCurrentRow());
        // Row 0 again: after the first removal the next line has moved up, so the two calls take
        // A10 and B100 and leave X-1.
        d->grid->setCurrentRow(0);
        QVERIFY(d->grid->removeCurrentRow());
        // Cancelling drops the removals; they were kept in the grid and had not touched the table.
        d->btnVazgec->click();
    }
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 3);
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), 5.0);
    auto d = receipt(2000);
    d->grid->setCurrentRow(0);
    QVERIFY(d->grid->removeCurrentRow());
    d->grid->setCurrentRow(0);
    QVERIFY(d->grid->removeCurrentRow());
    // X-1 is the only line left, and its 7 becomes 8. One save now has two lines to delete and one
    // to update.
    d->grid->setValue(0, Col::Miktar, 8.0);
    d->btnKaydet->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 1);
    QCOMPARE(number("select MIKTAR from STOCK_ACTION_DETAILS where ID = 3002"), 8.0);
    // With its last line gone the card's total goes back to NULL.
    QVERIFY(total(1000, "AMOUNT_KG").isNull());
    QCOMPARE(balance(1002, kKg, kMerkez), 8.0);
}

// A card that vanished makes one line fail: nothing of the save stays, the
// dialog keeps its input, and the retry stores exactly one document.
void TstStokHareketIU::failedLineLeavesNothingRetryStoresOne()
{
    auto d = receipt();
    d->header->cbTip->setValue(100);
    // With the bar off the lines need no quantity, which keeps the test to the failing card.
    d->chkIlave->setChecked(false);
    enter(*d, "A10");
    enter(*d, "B100");
    QCOMPARE(d->grid->rowCount(), 2);
    // No card has this ID. The first line is valid, so this shows that work done before the
    // failure is taken back as well.
    d->grid->setValue(1, Col::StockItemId, 987654);
    d->btnKaydet->click();
    QVERIFY(d->isVisible());
    QVERIFY(m_fx.messages().shown().last().text.startsWith("Hata: "));
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 0);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 0);
    // Had the mode changed to "u", the retry would look for a document that was rolled back.
    QCOMPARE(d->RecordMode, QChar(u'i'));
    QCOMPARE(d->grid->rowCount(), 2);
    d->grid->setValue(1, Col::StockItemId, 1001);
    d->btnKaydet->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The failed attempt left nothing behind, so the retry cannot make a second document.
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 1);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 2);
}

// Another workstation changed a line after this dialog loaded it: the save
// writes nothing and says so.
void TstStokHareketIU::lineChangedElsewhereNotOverwritten()
{
    doc(2000, 100, "G-1");
    line(3000, 2000, 1000, kKg, 5, kMerkez);
    auto d = receipt(2000);
    // Comes after the dialog has read the 5, so the row no longer matches what was loaded.
    exec("update STOCK_ACTION_DETAILS set MIKTAR = 9 where ID = 3000");
    d->grid->setValue(0, Col::Miktar, 6.0);
    // The message about the change is a question, so its answer has to be queued before the click.
    m_fx.messages().queue(orv::ui::Answer::No);
    d->btnKaydet->click();
    QCOMPARE(m_fx.messages().shown().last().text, RecordMessages::kChanged);
    QVERIFY(d->isVisible());
    // The other workstation's 9 stands: neither the loaded 5 nor the typed 6 was written over it.
    QCOMPARE(number("select MIKTAR from STOCK_ACTION_DETAILS where ID = 3000"), 9.0);
}

// 8 of the 10 received have been issued: the receipt line may come down to
// 8, but not lower, not away, and not to another depot.
void TstStokHareketIU::lowerOrRemoveKeepsBalance_data()
{
    // Either a new quantity or a word for another kind of change, which the test turns into a grid
    // action.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("stored");
    // 8 received less 8 issued leaves 0, which is still allowed.
    QTest::newRow("lowered to what was issued") << "8" << true;
    // 5 received against 8 issued would leave Merkez at -3.
    QTest::newRow("lowered below it") << "5" << false;
    QTest::newRow("removed") << "remove" << false;
    // The move takes all 10 out of Merkez, where only 2 are left. A changed card does the same to
    // the balance of the old card.
    QTest::newRow("moved to another depot") << "depot" << false;
    QTest::newRow("card of the line changed") << "card" << false;
}

void TstStokHareketIU::lowerOrRemoveKeepsBalance()
{
    QFETCH(QString, change);
    QFETCH(bool, stored);
    depot(101, "B");
    doc(2000, 100, "G-1");
    line(3000, 2000, 1001, kKg, 10, kMerkez);
    // A second line keeps the receipt from becoming empty when the first one is removed.
    line(3001, 2000, 1002, kKg, 5, kMerkez);
    doc(2001, 201, "S-1");
    // The issue of 8 leaves 2 KG of the 10 at Merkez, the figure the refusal has to name.
    line(3010, 2001, 1001, kKg, 8, kMerkez);
    auto d = receipt(2000);
    d->grid->setCurrentRow(0);
    if (change == "remove")
        QVERIFY(d->grid->removeCurrentRow());
    else if (change == "depot")
        d->grid->setValue(0, Col::GirisDepo, 101);
    else if (change == "card")
        d->grid->setValue(0, Col::StockItemId, 1002);
    else
        d->grid->setValue(0, Col::Miktar, change.toDouble());
    d->btnKaydet->click();
    if (stored) {
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(balance(1001, kKg, kMerkez), 0.0);
        return;
    }
    QVERIFY(d->isVisible());
    // The text names the card and depot as stored, not as changed in the grid, since that is where
    // stock would run short.
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kLowerShort.arg("B100", "Merkez", "2", "KG"));
    QCOMPARE(number("select MIKTAR from STOCK_ACTION_DETAILS where ID = 3000"), 10.0);
    QCOMPARE(number("select PLACE_ID from STOCK_ACTION_DETAILS where ID = 3000"), double(kMerkez));
    QCOMPARE(balance(1001, kKg, kMerkez), 2.0);
    QCOMPARE(total(1001, "AMOUNT_KG").toDouble(), 2.0);
}

// The picked card and its unit replace those of the focused line; its
// quantity and depot stay.
void TstStokHareketIU::pickerReplacesCardOfFocusedLine()
{
    auto d = receipt();
    d->cbBirim->setValue(kKg);
    d->cbDepo->setValue(kMerkez);
    d->edMiktar->setValue(2.0);
    enter(*d, "B100");
    // The focus stands on the quantity: the picker button acts on the whole line, whichever cell
    // is current.
    d->grid->setCurrentRow(0, Col::Miktar);
    orv::test::ModalDriver driver;
    driver.expect("TfrmStokHareketKartSec", [](QWidget* w) {
        auto* picker = static_cast<TfrmStokHareketKartSec*>(w);
        QVERIFY(picker->grid->locate(u"STOCK_CODE", "A10"));
        picker->sec();
    });
    // The button is reached by its object name.
    d->findChild<QToolButton*>("btnKartSec")->click();
    QVERIFY(driver.done());
    QCOMPARE(d->grid->rowCount(), 1);
    QCOMPARE(d->grid->value(0, Col::StockItemId).toLongLong(), 1000);
    QCOMPARE(d->grid->value(0, Col::StokKodu).toString(), QStringLiteral("A10"));
    // The line had KG from the entry bar; the unit of the picked card takes its place.
    QCOMPARE(d->grid->value(0, Col::Birim).toInt(), kMt);
    QCOMPARE(d->grid->value(0, Col::Miktar).toDouble(), 2.0);
    QCOMPARE(d->grid->value(0, Col::GirisDepo).toInt(), kMerkez);
}

// The footer under "Stok Kodu" counts the lines as they are scanned,
// typed, removed, and as an edited receipt loads them.
void TstStokHareketIU::footerCountsTheLines()
{
    auto footer = [](TfrmStokHareketIU& d) {
        // The footer is read after the pending events have run, so a repaint or recount still
        // waiting is included.
        QCoreApplication::processEvents();
        return d.grid->footer()->text(Col::StokKodu + 1);
    };
    {
        auto d = receipt();
        QVERIFY(d->grid->footer()->isVisible());
        QCOMPARE(footer(*d), QStringLiteral("(0) kayıt"));
        d->cbBirim->setValue(kKg);
        d->cbDepo->setValue(kMerkez);
        // One entry adds three lines, A10, B100 and X-1, so the count has to go up by more than
        // one.
        enter(*d, "10");
        QCOMPARE(footer(*d), QStringLiteral("(3) kayıt"));
        d->grid->setCurrentRow(0, Col::Miktar);
        d->grid->navigatorButton(orv::ui::ChildRowGrid::NavigatorButton::Delete)->click();
        QCOMPARE(d->grid->rowCount(), 2);
        QCOMPARE(footer(*d), QStringLiteral("(2) kayıt"));
        d->grid->goToNewRow();
        // The key goes to whatever has the focus after goToNewRow(), as typing would.
        QTest::keyClicks(QApplication::focusWidget(), "4");  // a row typed into the new-row line
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(footer(*d), QStringLiteral("(3) kayıt"));
        shoot(*d, "receipt_footer");
    }
    // Now the other way in: lines loaded from the database have to be counted without any entry.
    doc(500, 100, "İRS-9");
    line(600, 500, 1000, kKg, 10, kMerkez);
    line(601, 500, 1001, kKg, 2, kMerkez);
    auto d = receipt(500);
    QCOMPARE(d->grid->rowCount(), 2);
    QCOMPARE(footer(*d), QStringLiteral("(2) kayıt"));
}

// The picker opens from the "..." button inside the focused "Stok Kodu"
// cell, and from Ctrl+Enter on that cell; the picked card fills the cell's
// line, a new one on the new-row line.
void TstStokHareketIU::ellipsisInStockCodeCellPicksTheCard()
{
    auto d = receipt();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QTableWidget* table = d->grid->table();
    // Takes the opening action as a parameter because it blocks while the picker is open: the
    // driver is primed first, then the action runs.
    auto pick = [&](const QString& code, const std::function<void()>& open) {
        orv::test::ModalDriver driver;
        driver.expect("TfrmStokHareketKartSec", [code](QWidget* w) {
            auto* picker = static_cast<TfrmStokHareketKartSec*>(w);
            QVERIFY(picker->grid->locate(u"STOCK_CODE", code));
            picker->sec();
        });
        open();
        QVERIFY(driver.done());
        QVERIFY(driver.unexpected().isEmpty());
    };

    // The keyboard: Ctrl+Enter on the new-row line's "Stok Kodu".
    d->grid->setCurrentRow(d->grid->rowCount(), Col::StokKodu);
    table->setFocus();
    pick("A10", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ControlModifier); });
    // On the new-row line the pick creates the row, with the card's own unit and the default
    // depot.
    QCOMPARE(d->grid->rowCount(), 1);
    QCOMPARE(d->grid->value(0, Col::StockItemId).toLongLong(), 1000);
    QCOMPARE(d->grid->value(0, Col::StokKodu).toString(), QStringLiteral("A10"));
    QCOMPARE(d->grid->value(0, Col::Birim).toInt(), kMt);
    QCOMPARE(d->grid->value(0, Col::GirisDepo).toInt(), kMerkez);

    // The button inside the cell replaces the line's card.
    d->grid->setCurrentRow(0, Col::StokKodu);
    table->setFocus();
    // The button is placed when the cell becomes current, so pending events have to run before it
    // is looked for.
    QCoreApplication::processEvents();
    auto* button = table->viewport()->findChild<QToolButton*>("btnEllipsis");
    QVERIFY(button && button->isVisible());
    // The centre is mapped to viewport coordinates, the same ones visualRect() uses, so the two
    // can be compared.
    const QPoint middle = button->mapTo(table->viewport(), button->rect().center());
    QVERIFY(table->visualRect(table->currentIndex()).contains(middle));  // inside the cell
    shoot(*d, "receipt_stock_code_ellipsis");
    pick("B100", [&] { QTest::mouseClick(button, Qt::LeftButton); });
    // On a filled line the pick replaces the card and adds no row.
    QCOMPARE(d->grid->rowCount(), 1);
    QCOMPARE(d->grid->value(0, Col::StockItemId).toLongLong(), 1001);
    // Checks the text shown in the table too, so a new value behind an old display would be
    // noticed. Name and barcode have to follow the card.
    QCOMPARE(table->item(d->grid->lineOf(0), Col::StokKodu + 1)->text(), QStringLiteral("B100"));
    QCOMPARE(d->grid->value(0, Col::UrunHizmet).toString(), QStringLiteral("Ribana"));
    QCOMPARE(d->grid->value(0, Col::Barkod).toString(), QStringLiteral("8690002"));
}

// The clerk typing the waybill number when a reader fires: the scan is the
// card's line, the number keeps what was typed. Saved by Ctrl+S.
void TstStokHareketIU::readerBurstInTheDocumentNumber()
{
    auto d = receipt();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    d->header->cbTip->setValue(100);
    d->cbBirim->setValue(kKg);
    d->cbDepo->setValue(kMerkez);
    QVERIFY(orv::test::tabTo(d->header->edBelgeNo));
    // The pace tells the two apart: keys 120 apart are a person typing, keys 2 apart are a reader.
    orv::test::PacedKeys keys(120);
    keys.drive(d.get());
    keys.type("IRS-7");
    // The pause separates the typed number from the scan, so the burst starts on its own.
    keys.pause(800);
    keys.setPace(2);
    keys.typeEnter("8690002");
    // None of the scanned digits may stay behind in the number, although the burst began while
    // this box had the focus.
    QCOMPARE(d->header->edBelgeNo->text(), QStringLiteral("IRS-7"));
    QCOMPARE(codes(*d), QStringList{"B100"});
    // The scan also moves the focus to the code box, so a further code would land there.
    QCOMPARE(QApplication::focusWidget(), d->edKod);
    orv::test::key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(SelectValue("select ACTION_CODE from STOCK_ACTIONS").toString(), QStringLiteral("IRS-7"));
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where STOCK_ITEM_ID = 1001"), 1);
}

// The header typed blind, each key to whatever has the focus: Enter from
// "Firma Kodu" passes its "+" and "..." buttons, so the document number
// typed next lands in its own box, and the note after it in the memo.
void TstStokHareketIU::headerTypedBlind()
{
    using orv::test::keyBlind;
    using orv::test::typeBlind;
    auto d = receipt();
    d->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    // Date, type and firm are composite editors whose focus may sit in an inner widget, so a plain
    // comparison would not do.
    const auto in = [](const QWidget* w) { return orv::test::focusIn(w); };
    // The focus arrives some time after the window becomes active, so this check is repeated until
    // it holds.
    QTRY_VERIFY(in(d->header->edTarih));
    keyBlind(Qt::Key_Return);
    QVERIFY(in(d->header->cbTip));
    // Down chooses a type without the mouse, and the Return after it moves on to the firm.
    keyBlind(Qt::Key_Down);
    keyBlind(Qt::Key_Return);
    QVERIFY(in(d->header->cbFirma));
    keyBlind(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->header->edBelgeNo);
    typeBlind("irs-1");
    QVERIFY(in(d->header->edAciklama));
    // Ended with Tab, because Return would be part of the text in a memo.
    typeBlind("ilk teslim", Qt::Key_Tab);
    QVERIFY(!in(d->header->edAciklama));
    // At most 40 steps to the save button, so a focus that goes in circles fails at the next check
    // and does not hang.
    for (int i = 0; i < 40 && QApplication::focusWidget() != d->btnKaydet; ++i)
        keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d->btnKaydet);
    keyBlind(Qt::Key_Return);
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QVERIFY(m_fx.messages().shown().isEmpty());
    orv::db::Query q(DataModul->cnn, "select ACTION_CODE, ACTION_NOTE, FIRMA_ID, ACTION_TYPE_ID from STOCK_ACTIONS");
    q.execute();
    QCOMPARE(q.recordCount(), 1);
    QCOMPARE(q.value(0, 0).toString(), QStringLiteral("irs-1"));
    QCOMPARE(q.value(0, 1).toString(), QStringLiteral("ilk teslim"));
    // The firm was passed with Enter alone, so the default has to be stored unchanged.
    QCOMPARE(q.value(0, 2).toInt(), 999);
    // Which type Down selects is left open; it matters just that one was stored.
    QVERIFY(!q.value(0, 3).isNull());
}

QTEST_MAIN(TstStokHareketIU)
#include "tst_stokhareketiu.moc"
