#include <cmath>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/recordmessages.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/editors/spinedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "stock/rolls/rollscan.h"
#include "stock/rolls/rolltexts.h"
#include "stock/rolls/tfrmtbksstokfisicikis.h"
#include "stock/rolls/tfrmtbksstokfisigiris.h"
#include "stock/rolls/tfrmtbksstokfisigirisiu.h"
#include "stock/rolls/tfrmtbksstokhizligiris.h"
#include "stock/rolls/tqrtbksetiket.h"
#include "stock/rolls/tqrtbksstokfisisecim.h"
#include "tests/stock/rolls/rollfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/otherworkstation.h"
#include "tests/support/pacedkeys.h"
#include "tests/support/schemafixture.h"
#include "tests/support/userkeys.h"

using namespace rolltest;
using orv::test::SchemaFixture;

namespace {

int lineCount(int header)
{
    return SelectValue("select count(*) from CEKILIST_STOK where STOKANAID = ?", {header}).toInt();
}

void typeHeader(TfrmTBKSStokFisiGiris& w, int type, const QString& number)
{
    w.actEkle->trigger();
    w.cbFisTipi->setValue(type);
    w.edFisNo->setText(number);
    w.deFisTarihi->setValue(QDate(2026, 3, 5));
}

void scan(TfrmTBKSStokFisiGiris& w, const QString& text)
{
    w.edBarkod->setFocus();
    w.edBarkod->setText(text);
    QTest::keyClick(w.edBarkod, Qt::Key_Return);
}

// Types one quick-receipt row: the new-row line, then its cells.
double luminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The middle of the box as drawn, left of its arrow: its most common colour
// is the background, the pixel farthest from it the text; they differ as
// much as readable text must (a contrast of 4.5 to 1).
bool readsWell(QWidget* box)
{
    const QImage image = box->grab().toImage();
    QHash<QRgb, int> counts;
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y)
        for (int x = 5; x < image.width() * 2 / 3; ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    const double lb = luminance(QColor(background));
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double lt = luminance(QColor(it.key()));
        best = std::max(best, (std::max(lb, lt) + 0.05) / (std::min(lb, lt) + 0.05));
    }
    return best >= 4.5;
}

void typeRow(orv::ui::ChildRowGrid* grid, const QVariant& topNo, double miktar)
{
    const int row = grid->rowCount();
    grid->setCurrentRow(row, 1);
    grid->table()->item(grid->lineOf(row), 2)->setData(Qt::EditRole, miktar);
    if (!topNo.isNull())
        grid->table()->item(grid->lineOf(row), 1)->setData(Qt::EditRole, topNo);
    QVERIFY(grid->postEdit());
}

// What the user types into the focused control, then Enter; the events the
// key leaves queued run before the next key, as between a user's keys.
void typeEnter(const QString& text)
{
    for (QChar c : text)  // the first key opens the cell's editor, the others go to it
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::qWait(10);
}

using orv::test::tabTo;
using orv::test::typeBlind;

// The window as the main menu opens it: active, the focus in "Fiş Tipi".
void openActive(TfrmTBKSStokFisiGiris& w)
{
    w.resize(900, 420);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QTRY_VERIFY(w.cbFisTipi->comboBox()->hasFocus());
}

int focusedColumn(orv::ui::ChildRowGrid* grid) { return grid->table()->currentColumn() - 1; }

// What the footer under a column shows.
QString footer(orv::ui::ChildRowGrid* grid, QStringView field)
{
    return grid->footer()->text(grid->columnOf(field) + 1);
}

// The quick receipt for header 100 with card 1100001 and unit Metre chosen
// from the keyboard; the focus ends in the grid's new-row line.
void openQuickReceipt(TfrmTBKSStokHizliGiris& q)
{
    q.STOKANAID = 100;
    q.show();
    q.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&q));
    q.cbStokKodu->comboBox()->setFocus();
    QTest::keyClicks(q.cbStokKodu->comboBox(), "1");
    typeEnter({});
    QTest::keyClicks(q.cbBirim->comboBox(), "M");
    typeEnter({});
    QCOMPARE(q.cbStokKodu->value().toString(), QStringLiteral("1100001"));
    QCOMPARE(q.cbBirim->value().toString(), QStringLiteral("2"));
    QTRY_VERIFY(q.grid->table()->hasFocus());
}

}  // namespace

class TstTBKSStokFisiGiris : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void typeRulesAndRequiredLabel();
    void everyToolbarCommandHasItsPicture();
    void scanAddsLineAndFixesType();
    void scanBeforeAnyHeaderStoresNothing();
    void lineDialogRebuildsStyleOneOnly_data();
    void lineDialogRebuildsStyleOneOnly();
    void issuedRollProtected();
    void headerWithLinesNotDeleted();
    void pickerMovesToDocument();
    void quickReceiptStyles_data();
    void quickReceiptStyles();
    void quickReceiptNeedsCardFirst();
    void quickReceiptUnknownStyle();
    void quickReceiptByKeyboard();
    void quickReceiptRowWithoutRollNumberRefused();
    void quickReceiptAutomaticNumbersByKeyboard();
    void quickReceiptCodesTheStoredQuantity();
    void leavingEmptyTypeRefusedAtOnce();
    void withoutEditRight();
    void headerChangedElsewhereIsNotOverwritten();
    void printOpensLabelsOfTheDocument();
    void documentsTypedBlind();
    void burstIntoHeaderFieldIsARoll();
    void refreshAsksAboutTheHeaderBeingTyped_data();
    void refreshAsksAboutTheHeaderBeingTyped();
    void quickReceiptSavesByCtrlS();

private:
    SchemaFixture m_fx{QStringLiteral("tbksgiris")};
    std::unique_ptr<orv::test::OtherWorkstation> m_other;
};

void TstTBKSStokFisiGiris::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    m_other = std::make_unique<orv::test::OtherWorkstation>(m_fx.database().params());
}

void TstTBKSStokFisiGiris::init()
{
    clearRolls();
    m_fx.messages().clear();
    exec("update USER_GROUP_RIGHTS set ISEDIT = 1 where RIGHT_CODE = '1021'");
    card("1100001");
}

void TstTBKSStokFisiGiris::typeRulesAndRequiredLabel()
{
    TfrmTBKSStokFisiGiris w;
    w.show();
    typeHeader(w, 100, "");
    QVERIFY(!w.cbMusteri->isEnabled());
    QCOMPARE(w.lblFisTarihi->text(), QStringLiteral("Geliş Tarihi"));
    QCOMPARE(w.lblFisNo->text(), QStringLiteral("Fiş No"));
    w.cbFisTipi->setValue(110);
    QVERIFY(w.cbMusteri->isEnabled());
    QCOMPARE(w.lblFisTarihi->text(), QStringLiteral("İade Tarihi"));
    QVERIFY(!w.post());
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("'İrsaliye No' alanı boş geçilemez!"));
    QCOMPARE(CountRecords("CEKILIST_STOK_ANA"), 0);
    w.cbFisTipi->setValue(100);
    w.edFisNo->setText("G-100");
    QVERIFY(w.post());
    QCOMPARE(w.state(), TBKSFisForm::State::Browse);
    QCOMPARE(w.currentHeaderId(), 100);
    QVERIFY(SelectValue("select FIRMA from CEKILIST_STOK_ANA where ID = 100").isNull());
    typeHeader(w, 100, "G-101");
    QVERIFY(w.post());
    QCOMPARE(w.currentHeaderId(), 101);
}

// Both document windows: every toolbar command shows a picture of its own,
// "Kaydet", "Vazgeç" and "Seç" as well as the list commands.
void TstTBKSStokFisiGiris::everyToolbarCommandHasItsPicture()
{
    TfrmTBKSStokFisiGiris receipt;
    TfrmTBKSStokFisiCikis issue;
    for (TBKSFisForm* w : {static_cast<TBKSFisForm*>(&receipt), static_cast<TBKSFisForm*>(&issue)}) {
        QSet<size_t> pictures;
        QStringList names;
        for (QAction* a : w->findChild<QToolBar*>(QStringLiteral("ToolBar"))->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            names << a->text();
            QVERIFY2(!a->icon().isNull(), qPrintable(a->text()));
            const QImage picture = a->icon().pixmap(24, 24).toImage();
            pictures.insert(qHash(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes())));
        }
        for (const char* name : {"Kaydet", "Vazgeç", "Seç"})
            QVERIFY(names.contains(QString::fromUtf8(name)));
        QCOMPARE(pictures.size(), names.size());
    }
}

void TstTBKSStokFisiGiris::scanAddsLineAndFixesType()
{
    TfrmTBKSStokFisiGiris w;
    w.resize(900, 420);
    w.show();
    typeHeader(w, 110, "İ-7");
    w.cbMusteri->setCurrentText("Deniz Konfeksiyon");
    // Scanning posts the header being typed first.
    scan(w, "110000105501");
    QCOMPARE(w.state(), TBKSFisForm::State::Browse);
    const int id = w.currentHeaderId();
    QCOMPARE(lineCount(id), 1);
    QCOMPARE(number("select MIKTAR from CEKILIST_STOK where STOKANAID = ?", {id}), 5.5);
    QCOMPARE(SelectValue("select BIRIM || '/' || TOP_NO || '/' || STOKCODE from CEKILIST_STOK").toString(),
             QStringLiteral("1/0/1100001"));
    QVERIFY(!w.cbFisTipi->isEnabled());
    QVERIFY(readsWell(w.cbFisTipi->comboBox()));
    QCOMPARE(w.edBarkod->text(), QString());
    scan(w, "11000010550");  // 11 characters: a beep, the text stays
    QCOMPARE(m_fx.messages().beeps(), 1);
    QCOMPARE(w.edBarkod->text(), QStringLiteral("11000010550"));
    w.edBarkod->clear();
    scan(w, "1100001??001");
    QCOMPARE(m_fx.messages().shown().last().text, RollScanTexts::kUnreadable.arg("1100001??001"));
    scan(w, "990000112502");  // a stock code without a card is stored too
    scan(w, "110000102002");
    QCOMPARE(lineCount(id), 3);
    QTRY_COMPARE(w.gridLines->summaryText(1), QStringLiteral("20,00"));
    QVERIFY(w.grab().save(shots() + "/tbks_fisgiris.png"));
    // The last line gone makes the type editable again.
    w.gridLines->view()->selectAll();
    w.lineSil();
    QCOMPARE(lineCount(id), 0);
    QVERIFY(w.cbFisTipi->isEnabled());
}

void TstTBKSStokFisiGiris::scanBeforeAnyHeaderStoresNothing()
{
    TfrmTBKSStokFisiGiris w;
    QCOMPARE(w.currentHeaderId(), 0);
    scan(w, "110000105501");
    QCOMPARE(CountRecords("CEKILIST_STOK"), 0);
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kNoHeader);
}

void TstTBKSStokFisiGiris::lineDialogRebuildsStyleOneOnly_data()
{
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("after");
    QTest::newRow("style 1 follows the quantity") << "110000105502"
                                                  << "110000107252";
    QTest::newRow("style 2 keeps its number") << "110000110004"
                                              << "110000110004";
}

void TstTBKSStokFisiGiris::lineDialogRebuildsStyleOneOnly()
{
    QFETCH(QString, barcode);
    QFETCH(QString, after);
    header(100, 100);
    roll(1, 100, "1100001", 5.5, barcode, {}, 10004);
    TfrmTBKSStokFisiGiris w;
    w.show();
    w.gridLines->setCurrentRow(0);
    w.gridLines->view()->selectRow(0);
    orv::test::ModalDriver driver;
    driver.expect("TfrmTBKSStokFisiGirisIU", [](QWidget* d) {
        auto* dialog = static_cast<TfrmTBKSStokFisiGirisIU*>(d);
        QCOMPARE(dialog->edTopNo->value().toInt(), 10004);
        dialog->edMiktar->setFocus();
        dialog->edMiktar->selectAll();
        QTest::keyClicks(dialog->edMiktar, "100");  // the last "0" would pass 99
        QCOMPARE(dialog->edMiktar->text(), QStringLiteral("10"));
        QVERIFY(dialog->grab().save(shots() + "/tbks_fisgirisiu.png"));
        dialog->edMiktar->setValue(7.25);
        dialog->btnKaydet->click();
    });
    w.btnLineDuzelt->click();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(SelectValue("select BARCODE from CEKILIST_STOK where ID = 1").toString(), after);
    QCOMPARE(number("select MIKTAR from CEKILIST_STOK where ID = 1"), 7.25);
}

void TstTBKSStokFisiGiris::issuedRollProtected()
{
    header(100, 100);
    header(200, 200, "S-1");
    roll(1, 100, "1100001", 20, "110000120002");
    roll(2, 100, "1100001", 10, "110000110002");
    roll(3, 100, "1100001", 12, "110000112002");
    roll(4, 200, "1100001", 4, "110000120002", 1, QVariant());
    QCOMPARE(number("select SEVK_MIKTARI from CEKILIST_STOK where ID = 1"), 4.0);
    TfrmTBKSStokFisiGiris w;
    w.show();
    QCOMPARE(w.currentHeaderId(), 100);
    w.gridLines->view()->selectRow(0);
    w.btnLineDuzelt->click();
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kIssued);
    w.btnLineSil->click();
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kIssued);
    QCOMPARE(lineCount(100), 3);
    // Three selected, one issued: the other two go without a word.
    m_fx.messages().clear();
    w.gridLines->view()->selectAll();
    w.btnLineSil->click();
    QCOMPARE(m_fx.messages().shown().size(), 1);  // the question alone
    QCOMPARE(lineCount(100), 1);
    // The line dialog refuses a roll issued after it was opened.
    exec("delete from CEKILIST_STOK where ID = 4");
    TfrmTBKSStokFisiGirisIU dialog;
    dialog.Hazirla("Kaydı Düzenle", "u", {}, 1, {});
    QTimer::singleShot(0, &dialog, [&] {
        roll(5, 200, "1100001", 3, "110000120002", 1, QVariant());
        dialog.edMiktar->setValue(15.0);
        dialog.btnKaydet->click();
        dialog.reject();
    });
    dialog.exec();
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kIssued);
    QCOMPARE(number("select MIKTAR from CEKILIST_STOK where ID = 1"), 20.0);
}

void TstTBKSStokFisiGiris::headerWithLinesNotDeleted()
{
    header(100, 100);
    header(101, 100, "F-2");
    roll(1, 100, "1100001", 5, "110000105002");
    TfrmTBKSStokFisiGiris w;
    w.moveToHeader(100);
    w.actSil->trigger();
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kHeaderHasLines);
    w.moveToHeader(101);
    w.actSil->trigger();
    QCOMPARE(CountRecords("CEKILIST_STOK_ANA"), 1);
}

void TstTBKSStokFisiGiris::pickerMovesToDocument()
{
    header(100, 100, "A-1");
    header(101, 110, "B-2");
    header(102, 200, "C-3");
    TfrmTBKSStokFisiGiris w;
    w.show();
    typeHeader(w, 100, "X");
    w.actSec->trigger();
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kUnsaved);
    w.cancel();
    orv::test::ModalDriver driver;
    QChar direction;
    driver.expect("TqrTBKSStokFisiSecim", [&direction](QWidget* d) {
        auto* picker = static_cast<TqrTBKSStokFisiSecim*>(d);
        direction = picker->direction();
        QCOMPARE(picker->grid->rowCount(), 2);  // receipts only
        picker->cbFisNo->setEditText("A-1");
        picker->btnSec->click();
    });
    w.actSec->trigger();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(direction, QChar(u'G'));
    QCOMPARE(w.currentHeaderId(), 100);
}

void TstTBKSStokFisiGiris::quickReceiptStyles_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QStringList>("barcodes");
    QTest::addColumn<QList<int>>("topNos");
    QTest::newRow("style 1, metre") << "1" << QStringList{"110000112502", "110000107002"} << QList<int>{1, 2};
    QTest::newRow("style 2") << "2" << QStringList{"110000110001", "110000110002"} << QList<int>{10001, 10002};
}

void TstTBKSStokFisiGiris::quickReceiptStyles()
{
    QFETCH(QString, style);
    QFETCH(QStringList, barcodes);
    QFETCH(QList<int>, topNos);
    SetSetting("TBKSGenBarStyl", style);
    header(100, 100);
    TfrmTBKSStokFisiGiris w;
    w.show();
    orv::test::ModalDriver driver;
    driver.expect("TfrmTBKSStokHizliGiris", [&](QWidget* d) {
        auto* q = static_cast<TfrmTBKSStokHizliGiris*>(d);
        QCOMPARE(q->windowTitle(), TfrmTBKSStokHizliGiris::kCaption);
        q->cbStokKodu->setValue("1100001");
        q->cbBirim->setValue("2");
        typeRow(q->grid, style == "1" ? QVariant(1) : QVariant(), 12.5);
        QVERIFY(!q->cbStokKodu->isEnabled());
        typeRow(q->grid, style == "1" ? QVariant(2) : QVariant(), 7);
        if (style == "2")
            QCOMPARE(q->grid->value(1, 0).toInt(), 2);  // the running number the user sees
        q->btnKaydet->click();
    });
    w.btnLineEkle->click();
    QVERIFY(driver.unexpected().isEmpty());
    orv::db::Query rows(DataModul->cnn, "select BARCODE, TOP_NO, BIRIM from CEKILIST_STOK order by ID");
    rows.execute();
    QCOMPARE(rows.recordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        QCOMPARE(rows.value(r, 0).toString(), barcodes[r]);
        QCOMPARE(rows.value(r, 1).toInt(), topNos[r]);
        QCOMPARE(rows.value(r, 2).toString(), QStringLiteral("2"));
    }
    QCOMPARE(w.lines().recordCount(), 2);
}

void TstTBKSStokFisiGiris::quickReceiptNeedsCardFirst()
{
    exec("delete from \"ayar\" where \"AyarStr\" = 'TBKSGenBarStyl'");
    TfrmTBKSStokHizliGiris q;
    QCOMPARE(GetSetting("TBKSGenBarStyl"), QStringLiteral("1"));
    q.show();
    q.grid->setCurrentRow(0, 1);
    q.grid->table()->item(0, 2)->setData(Qt::EditRole, 5.0);
    QTRY_COMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("'Stok Kodu' alanı boş geçilemez!"));
    QCOMPARE(q.grid->rowCount(), 0);
    // Nothing typed: "Kaydet" closes with OK and adds nothing.
    q.btnKaydet->click();
    QCOMPARE(q.result(), int(QDialog::Accepted));
    QCOMPARE(CountRecords("CEKILIST_STOK"), 0);
}

void TstTBKSStokFisiGiris::quickReceiptUnknownStyle()
{
    SetSetting("TBKSGenBarStyl", "3");
    TfrmTBKSStokHizliGiris q;
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSStokHizliGiris::kUnknownStyle.arg("3"));
    QCOMPARE(q.GenBarcodeType, QStringLiteral("1"));
}

// Enter walks the cells and, after "Miktar", opens the next row; keystrokes
// past a cell's range are refused while typing; the footer follows every
// row added, changed and removed.
void TstTBKSStokFisiGiris::quickReceiptByKeyboard()
{
    SetSetting("TBKSGenBarStyl", "1");
    header(100, 100);
    TfrmTBKSStokHizliGiris q;
    openQuickReceipt(q);
    QCOMPARE(focusedColumn(q.grid), 0);
    typeEnter("1");
    QCOMPARE(focusedColumn(q.grid), 1);
    typeEnter("12,5");
    QCOMPARE(q.grid->rowCount(), 1);
    QCOMPARE(focusedColumn(q.grid), 0);  // the next row, from its roll number
    typeEnter("2,");                     // a roll number takes no decimal comma
    typeEnter("750");                    // the "0" would pass 99
    QCOMPARE(q.grid->rowCount(), 2);
    QCOMPARE(q.grid->value(1, 0).toInt(), 2);
    QCOMPARE(q.grid->value(1, 1).toDouble(), 75.0);
    QVERIFY(q.grid->table()->hasFocus());
    QTRY_COMPARE(footer(q.grid, u"TOP_NO"), QStringLiteral("2"));
    QCOMPARE(footer(q.grid, u"MIKTAR"), QStringLiteral("87,50"));
    // The first roll's quantity changed from the keyboard.
    QTest::keyClick(q.grid->table(), Qt::Key_Up);
    QTest::keyClick(q.grid->table(), Qt::Key_Up);
    QTest::keyClick(q.grid->table(), Qt::Key_Right);
    typeEnter("10");
    QTRY_COMPARE(footer(q.grid, u"MIKTAR"), QStringLiteral("85,00"));
    QCOMPARE(q.grid->table()->currentRow(), q.grid->lineOf(1));  // on to the next roll
    // A third row, removed again.
    QTest::keyClick(q.grid->table(), Qt::Key_Down);
    typeEnter("3");
    typeEnter("1");
    QTRY_COMPARE(footer(q.grid, u"TOP_NO"), QStringLiteral("3"));
    QTest::keyClick(q.grid->table(), Qt::Key_Up);
    QTest::keyClick(q.grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QTRY_COMPARE(footer(q.grid, u"TOP_NO"), QStringLiteral("2"));
    QCOMPARE(footer(q.grid, u"MIKTAR"), QStringLiteral("85,00"));
    QVERIFY(q.grab().save(shots() + "/tbks_hizligiris.png"));
    // The four one-button navigators stand beside the grid, one under another.
    const QRect table(q.grid->table()->mapTo(&q, QPoint(0, 0)), q.grid->table()->size());
    int above = table.top() - 1;
    using B = orv::ui::ChildRowGrid::NavigatorButton;
    for (const B b : {B::Insert, B::Delete, B::Post, B::Cancel}) {
        QToolButton* tool = q.grid->navigatorButton(b);
        QVERIFY(tool && tool->isVisible());
        const QRect r(tool->mapTo(&q, QPoint(0, 0)), tool->size());
        QVERIFY(r.left() > table.right());
        QVERIFY(r.top() > above && r.bottom() <= table.bottom());
        above = r.bottom();
    }
    QCOMPARE(m_fx.messages().shown().size(), 0);  // nothing refused on the way
    q.btnKaydet->setFocus();
    QTest::keyClick(q.btnKaydet, Qt::Key_Space);
    QCOMPARE(q.result(), int(QDialog::Accepted));
    orv::db::Query rows(DataModul->cnn, "select TOP_NO, MIKTAR, BARCODE from CEKILIST_STOK order by ID");
    rows.execute();
    QCOMPARE(rows.recordCount(), 2);
    QCOMPARE(rows.value(0, 0).toInt(), 1);
    QCOMPARE(rollAmount(rows.value(0, 1)), 10.0);
    QCOMPARE(rows.value(0, 2).toString(), QStringLiteral("110000110002"));
    QCOMPARE(rows.value(1, 0).toInt(), 2);
    QCOMPARE(rows.value(1, 2).toString(), QStringLiteral("110000175002"));
}

// A row left by the arrow keys without its roll number: "Kaydet" names the
// column and stores none of the rolls.
void TstTBKSStokFisiGiris::quickReceiptRowWithoutRollNumberRefused()
{
    SetSetting("TBKSGenBarStyl", "1");
    header(100, 100);
    TfrmTBKSStokHizliGiris q;
    openQuickReceipt(q);
    typeEnter("1");
    typeEnter("5");
    QTest::keyClick(q.grid->table(), Qt::Key_Right);
    typeEnter("6");
    QTest::keyClick(q.grid->table(), Qt::Key_Up);
    m_fx.messages().clear();
    q.btnKaydet->setFocus();
    QTest::keyClick(q.btnKaydet, Qt::Key_Space);
    QVERIFY(!m_fx.messages().shown().isEmpty());
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("'Top No' alanı boş geçilemez!"));
    QCOMPARE(CountRecords("CEKILIST_STOK"), 0);
    QVERIFY(q.isVisible());
    QCOMPARE(focusedColumn(q.grid), 0);
}

// Roll numbers drawn at the save: the walk goes from quantity to quantity.
void TstTBKSStokFisiGiris::quickReceiptAutomaticNumbersByKeyboard()
{
    SetSetting("TBKSGenBarStyl", "2");
    header(100, 100);
    TfrmTBKSStokHizliGiris q;
    openQuickReceipt(q);
    QCOMPARE(focusedColumn(q.grid), 1);
    typeEnter("12,5");
    QCOMPARE(focusedColumn(q.grid), 1);
    typeEnter("7");
    QCOMPARE(q.grid->rowCount(), 2);
    QCOMPARE(q.grid->value(1, 0).toInt(), 2);  // the running number shown
    QCOMPARE(m_fx.messages().shown().size(), 0);
    q.btnKaydet->setFocus();
    QTest::keyClick(q.btnKaydet, Qt::Key_Space);
    QCOMPARE(SelectValue("select list(TOP_NO, ',') from (select TOP_NO from CEKILIST_STOK order by ID)").toString(),
             QStringLiteral("10001,10002"));
}

// The quantity takes two decimals from the keyboard, as its column stores
// them; a value that reaches the grid with more (pasted, or from code) is
// stored rounded, and its barcode codes that same rounded quantity.
void TstTBKSStokFisiGiris::quickReceiptCodesTheStoredQuantity()
{
    SetSetting("TBKSGenBarStyl", "1");
    header(100, 100);
    TfrmTBKSStokHizliGiris q;
    openQuickReceipt(q);
    typeEnter("1");
    typeEnter("9,996");  // the third decimal is refused as it is typed
    QCOMPARE(q.grid->value(0, 1).toDouble(), 9.99);
    typeRow(q.grid, 2, 9.996);
    typeRow(q.grid, 3, 0.995);
    q.btnKaydet->setFocus();
    QTest::keyClick(q.btnKaydet, Qt::Key_Space);
    QCOMPARE(q.result(), int(QDialog::Accepted));
    QCOMPARE(SelectValue("select list(MIKTAR || '=' || BARCODE, ' ') from (select MIKTAR, BARCODE from CEKILIST_STOK "
                         "order by TOP_NO)")
                 .toString(),
             QStringLiteral("9.99=110000109992 10.00=110000110002 1.00=110000101002"));
}

void TstTBKSStokFisiGiris::leavingEmptyTypeRefusedAtOnce()
{
    TfrmTBKSStokFisiGiris w;
    w.resize(900, 420);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.actEkle->trigger();
    QTRY_VERIFY(w.cbFisTipi->comboBox()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_COMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("'Fiş Tipi' alanı boş geçilemez!"));
    QTRY_VERIFY(w.cbFisTipi->comboBox()->hasFocus());
    QCOMPARE(w.state(), TBKSFisForm::State::Insert);
    // With a type chosen the focus moves on and nothing more is said.
    QTest::keyClicks(w.cbFisTipi->comboBox(), "D");
    QVERIFY(!w.cbFisTipi->value().isNull());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(w.edFisNo->hasFocus());
    QTest::qWait(20);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QVERIFY(w.grab().save(shots() + "/tbks_fisgiris_tip.png"));
}

void TstTBKSStokFisiGiris::withoutEditRight()
{
    exec("update USER_GROUP_RIGHTS set ISEDIT = 0 where RIGHT_CODE = '1021'");
    header(100, 100);
    TfrmTBKSStokFisiGiris w;
    QVERIFY(!w.actEkle->isVisible());
    QVERIFY(!w.btnLineEkle->isEnabled());
    QVERIFY(!w.edBarkod->isEnabled());
    QVERIFY(!w.actIceriAktar->isEnabled());
    QVERIFY(w.actDisariAktar->isEnabled());
    w.edFisNo->setText("değişti");
    emit w.edFisNo->textEdited("değişti");
    QCOMPARE(w.state(), TBKSFisForm::State::Browse);
    QCOMPARE(w.edFisNo->text(), QStringLiteral("F-1"));
}

// The header typed over was changed by another workstation meanwhile: the
// post is refused with the kit's text and the other's change stays.
void TstTBKSStokFisiGiris::headerChangedElsewhereIsNotOverwritten()
{
    header(100, 100);
    TfrmTBKSStokFisiGiris w;
    w.show();
    w.edFisNo->setFocus();
    QTest::keyClicks(w.edFisNo, "-A");
    QCOMPARE(w.state(), TBKSFisForm::State::Edit);
    m_other->run("update CEKILIST_STOK_ANA set FIRMA = 'B' where ID = 100");
    QVERIFY(!w.post());
    QCOMPARE(m_fx.messages().shown().last().text, RecordMessages::kChanged);
    QCOMPARE(SelectValue("select IRSALIYE_NO from CEKILIST_STOK_ANA where ID = 100").toString(), QStringLiteral("F-1"));
    QCOMPARE(SelectValue("select FIRMA from CEKILIST_STOK_ANA where ID = 100").toString(), QStringLiteral("B"));

    // Shown again, the document takes the edit.
    w.cancel();
    QCOMPARE(w.cbMusteri->currentText(), QStringLiteral("B"));
    QTest::keyClicks(w.edFisNo, "-A");
    QVERIFY(w.post());
    QCOMPARE(SelectValue("select IRSALIYE_NO from CEKILIST_STOK_ANA where ID = 100").toString(),
             QStringLiteral("F-1-A"));
}

void TstTBKSStokFisiGiris::printOpensLabelsOfTheDocument()
{
    {
        // No document at all: the label window opens, listing nothing.
        TfrmTBKSStokFisiGiris empty;
        orv::test::ModalDriver driver;
        int rows = -1;
        driver.expect("TqrTBKSEtiket", [&rows](QWidget* d) {
            rows = static_cast<TqrTBKSEtiket*>(d)->grid->rowCount();
            static_cast<QDialog*>(d)->reject();
        });
        empty.actYazdir->trigger();
        QVERIFY(driver.done());
        QCOMPARE(rows, 0);
    }
    header(100, 100);
    header(101, 100, "F-2");
    roll(1, 100, "1100001", 5, "110000105002");
    TfrmTBKSStokFisiGiris w;
    w.moveToHeader(100);
    orv::test::ModalDriver driver;
    int rows = -1;
    int document = -1;
    driver.expect("TqrTBKSEtiket", [&rows, &document](QWidget* d) {
        rows = static_cast<TqrTBKSEtiket*>(d)->grid->rowCount();
        document = static_cast<TqrTBKSEtiket*>(d)->document();
        static_cast<QDialog*>(d)->reject();
    });
    w.actYazdir->trigger();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(document, 100);
    QCOMPARE(rows, 1);
}

// A clerk's day at the receipt window, from the keyboard alone: the first
// document typed straight into the empty window, its rolls scanned, a second
// one started by Insert and posted by Ctrl+S, and the focus back in the
// lines after the quick receipt, where the F-keys work again.
void TstTBKSStokFisiGiris::documentsTypedBlind()
{
    SetSetting("TBKSGenBarStyl", "1");
    TfrmTBKSStokFisiGiris w;
    openActive(w);
    QCOMPARE(w.currentHeaderId(), 0);
    typeBlind("D", Qt::Key_unknown);  // "Depo Giriş": the typing starts the first document
    QCOMPARE(w.state(), TBKSFisForm::State::Insert);
    orv::test::key(Qt::Key_Tab);
    typeBlind("G-55", Qt::Key_unknown);
    QVERIFY(tabTo(w.deFisTarihi));
    typeBlind("05032026", Qt::Key_unknown);
    QCOMPARE(w.edFisNo->text(), QStringLiteral("G-55"));
    QVERIFY(tabTo(w.edBarkod));  // leaving the header posts it
    QTRY_COMPARE(w.state(), TBKSFisForm::State::Browse);
    QCOMPARE(w.currentHeaderId(), 100);
    typeBlind("110000105501", Qt::Key_unknown);
    orv::test::key(Qt::Key_Return);
    typeBlind("110000112502", Qt::Key_unknown);
    orv::test::key(Qt::Key_Return);
    QCOMPARE(lineCount(100), 2);
    QCOMPARE(QApplication::focusWidget(), w.edBarkod);

    orv::test::key(Qt::Key_Insert);
    QTRY_VERIFY(w.cbFisTipi->comboBox()->hasFocus());
    QCOMPARE(w.state(), TBKSFisForm::State::Insert);
    typeBlind("D", Qt::Key_unknown);
    orv::test::key(Qt::Key_Tab);
    typeBlind("G-56", Qt::Key_unknown);
    QVERIFY(tabTo(w.deFisTarihi));
    typeBlind("06032026", Qt::Key_unknown);
    orv::test::key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.state(), TBKSFisForm::State::Browse);
    QCOMPARE(SelectValue("select IRSALIYE_NO || '|' || IRSALIYE_TARIHI || '|' || HAREKETID from CEKILIST_STOK_ANA "
                         "where ID = 101")
                 .toString(),
             QStringLiteral("G-56|2026-03-06|100"));
    QCOMPARE(m_fx.messages().shown().size(), 0);

    // The line "Ekle": the quick receipt, and the lines have the focus after it.
    orv::test::ModalDriver driver;
    driver.expect("TfrmTBKSStokHizliGiris", [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
    QVERIFY(tabTo(w.btnLineEkle));
    orv::test::key(Qt::Key_Space);
    QVERIFY(driver.done());
    QVERIFY(orv::test::windowActiveAgain(&w));
    QTRY_COMPARE(QApplication::focusWidget(), w.gridLines->view());
    orv::test::key(Qt::Key_F4);  // the header has no lines: asked, and deleted
    QCOMPARE(CountRecords("CEKILIST_STOK_ANA"), 1);
    QCOMPARE(SelectValue("select IRSALIYE_NO from CEKILIST_STOK_ANA").toString(), QStringLiteral("G-55"));
    QVERIFY(w.grab().save(shots() + "/tbks_fisgiris_blind.png"));
}

// A reader's scan while the focus is in "Fiş No" of a saved document is the
// document's roll; the number keeps what it was.
void TstTBKSStokFisiGiris::burstIntoHeaderFieldIsARoll()
{
    header(100, 100, "G-1");
    TfrmTBKSStokFisiGiris w;
    openActive(w);
    orv::test::key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.edFisNo);
    orv::test::PacedKeys reader(2);
    reader.drive(&w);
    reader.typeEnter("110000105501");
    QTRY_COMPARE(lineCount(100), 1);
    QCOMPARE(w.edFisNo->text(), QStringLiteral("G-1"));
    QCOMPARE(SelectValue("select IRSALIYE_NO from CEKILIST_STOK_ANA where ID = 100").toString(),
             QStringLiteral("G-1"));
    QCOMPARE(w.state(), TBKSFisForm::State::Browse);
    QCOMPARE(QApplication::focusWidget(), w.edBarkod);
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// "Tazele" while a header is being typed says so: Yes saves it first, No
// drops the typing, Cancel stays with it.
void TstTBKSStokFisiGiris::refreshAsksAboutTheHeaderBeingTyped_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("yes saves") << int(orv::ui::Answer::Yes) << "G-1X"
                               << "G-1X";
    QTest::newRow("no drops") << int(orv::ui::Answer::No) << "G-1"
                              << "G-1";
    QTest::newRow("cancel stays") << int(orv::ui::Answer::Cancel) << "G-1"
                                  << "G-1X";
}

void TstTBKSStokFisiGiris::refreshAsksAboutTheHeaderBeingTyped()
{
    QFETCH(int, answer);
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    header(100, 100, "G-1");
    TfrmTBKSStokFisiGiris w;
    openActive(w);
    orv::test::key(Qt::Key_Tab);
    orv::test::key(Qt::Key_End);
    typeBlind("X", Qt::Key_unknown);
    QCOMPARE(w.state(), TBKSFisForm::State::Edit);
    m_fx.messages().queue(orv::ui::Answer(answer));
    orv::test::key(Qt::Key_F5);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kRefreshUnsaved);
    QCOMPARE(SelectValue("select IRSALIYE_NO from CEKILIST_STOK_ANA where ID = 100").toString(), stored);
    QCOMPARE(w.edFisNo->text(), shown);
    QCOMPARE(w.state(), answer == int(orv::ui::Answer::Cancel) ? TBKSFisForm::State::Edit : TBKSFisForm::State::Browse);
}

// The quick receipt is no edit dialog of the kit; its "Kaydet" answers
// Ctrl+S all the same.
void TstTBKSStokFisiGiris::quickReceiptSavesByCtrlS()
{
    SetSetting("TBKSGenBarStyl", "1");
    header(100, 100);
    TfrmTBKSStokHizliGiris q;
    openQuickReceipt(q);
    typeEnter("1");
    typeEnter("5");
    QCOMPARE(q.btnKaydet->toolTip(), QStringLiteral("Kaydet (Ctrl+S)"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(q.result(), int(QDialog::Accepted));
    QCOMPARE(lineCount(100), 1);
}

QTEST_MAIN(TstTBKSStokFisiGiris)
#include "tst_tbksstokfisigiris.moc"
