#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/filequestions.h"
#include "core/kit/picturepanel.h"
#include "core/kit/reportservice.h"
#include "core/kit/windowregistry.h"
#include "core/reports/printreport.h"
#include "core/reports/tfrmprintman.h"
#include "platform/report/model/preparedreport.h"
#include "platform/report/render/pageimage.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/grid/picturecards.h"
#include "platform/uikit/messages.h"
#include "samples/definitions/definitionwindows.h"
#include "samples/definitions/tfrmfirmaiu.h"
#include "samples/orders/orderwindows.h"
#include "samples/orders/tfrmsiparis.h"
#include "samples/orders/tfrmsiparisiu.h"
#include "samples/orders/tfrmsiparisverial.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/registrycheck.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"

using orv::db::Query;
using orv::report::PreparedItem;
using orv::report::PreparedReport;
using orv::test::SchemaFixture;
using orv::ui::Answer;

namespace {

using namespace orv::test::sql;

// Writes the order row straight to the table, past the dialog and its checks, so a test can choose
// the key itself. Both flags are stored as 0 unless given, which differs from leaving them out of
// the insert, as initTestCase does for order 1004.
void addOrder(int id, const QString& no, int customer, const QDate& date, int kapali = 0, int iptal = 0,
              const QString& quality = {})
{
    // An empty quality code goes in as null, not as an empty string, so the row looks like an
    // order whose code was never filled in.
    exec(
        "insert into ST_SIPARIS (ID, SIPARIS_NO, MUSTERI_FIRMA_ID, SIPARIS_TARIHI, KAPALI, IPTAL, KALITE_KODU)"
        " values (?, ?, ?, ?, ?, ?, ?)",
        {id, no, customer, date, kapali, iptal, quality.isEmpty() ? QVariant() : QVariant(quality)});
}

// Collects the ID column in the data set's own row order. Comparing the result with a literal list
// therefore checks the sorting as well as which orders were found.
QList<int> keys(TfrmSiparis& list)
{
    QList<int> result;
    const int column = list.dataSet().fieldIndex(u"ID");
    for (int row = 0; row < list.dataSet().recordCount(); ++row)
        result << list.dataSet().value(row, column).toInt();
    return result;
}

// Writes the edit right these tests depend on: 1 grants it, 0 withdraws it. A window must be built
// after the change to be sure of starting with the new value.
void setRight(int edit) { orv::test::sql::setEditRight(QStringLiteral("1029"), edit); }

// Encodes a plain 120 by 80 picture in memory, for rows that are inserted by SQL and not through
// the picture panel. The buffer writes into data, so the bytes are complete once save returns.
QByteArray jpeg(Qt::GlobalColor colour)
{
    QImage image(120, 80, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return data;
}

// Flattens the report into its non-empty texts, page by page and item by item. Callers look for
// whole entries in this list, so a text drawn as two items is found as two strings and not as one.
QStringList texts(const PreparedReport& report)
{
    QStringList found;
    for (const auto& page : report.pages)
        for (const auto& item : page.items)
            if (!item.text.isEmpty())
                found << item.text;
    return found;
}

QString shotFolder() { return orv::test::screenshotFolder(); }

// The footer text drawn under a grid column, once the grid has redrawn it.
QString footerUnder(orv::ui::ChildRowGrid& grid, QStringView field)
{
    // The pending events have to run first, because the footer takes its new sums when the grid
    // redraws, not at the moment a cell is set. The index is one higher than the grid's column
    // since the drawn table has an extra column in front; the header clicks further down use the
    // same offset.
    QCoreApplication::processEvents();
    return grid.footer()->text(grid.columnOf(field) + 1);
}

// Fills the colour grid's line: colour, code, fabric quantity, accessory 1 quantity.
void addLine(orv::ui::ChildRowGrid& grid, const QString& renk, double miktar, double garni)
{
    // The colour code is simply the first three letters, so "Mavi" gives "Mav". CREATED_BY is
    // filled with the signed-in user's name, which the save test later uses to count the lines.
    const int row = grid.appendRow();
    grid.setValue(row, grid.columnOf(u"RENK"), renk);
    grid.setValue(row, grid.columnOf(u"RENK_KODU"), renk.left(3));
    grid.setValue(row, grid.columnOf(u"MIKTAR"), miktar);
    grid.setValue(row, grid.columnOf(u"GARNI_MIKTARI"), garni);
    grid.setValue(row, grid.columnOf(u"CREATED_BY"), DataModul->UAdiSoyadi);
}

// Pixels near colour in the drawn cell of a row's column (the fixed band
// draws the first columns over the main view, so the band is looked at).
int pixelsLike(orv::ui::DataGrid* grid, int viewRow, int column, const QColor& colour)
{
    // Falls back to the main view when there is no fixed band or when the band hides this column.
    // The cell rectangle and the grab must come from the same view, as each has its own scroll
    // position.
    QTableView* band = grid->view()->findChild<QTableView*>();
    if (!band || band->isColumnHidden(column))
        band = grid->view();
    const QRect cell = band->visualRect(band->model()->index(viewRow, column));
    const QImage image = band->viewport()->grab(cell).toImage();
    int found = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The differences of the three channels are added and must stay below 40. For the
            // green (46, 158, 62) a pixel of (50, 150, 70) differs by 4 + 8 + 8 = 20 and counts,
            // so softened image edges are tolerated while red stays far outside. The comparison
            // yields 0 or 1, which is what gets added.
            const QColor c = image.pixelColor(x, y);
            found += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                         + std::abs(c.blue() - colour.blue())
                     < 40;
        }
    return found;
}

}  // namespace

// QtTest finds the private slots by name and runs them in the order written here. A slot ending in
// _data is not a test of its own: it feeds rows to the slot with the same stem. Moving a slot that
// adds orders above the query tests would change the lists they expect.
class TstSiparis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void registeredUnderItsName();
    void opensWithOpenOrdersNewestFirst();
    void stateColumnShowsItsImages();
    void sorgula_data();
    void sorgula();
    void saveCycleWithLinesAndLabels();
    void keyboardOnlyOrderWithTwoColours();
    void injectedFailureLeavesNothing();
    void stateChanges();
    void copyFromEarlierOrder();
    void newCustomerFromTheDialog();
    void pictures();
    void withoutRightEverythingIsReadOnly();
    void contracts();

private:
    // Lives as long as the test object, so its connection, recorded messages and folder are shared
    // by the slots. What one slot writes to the database is still there for the next.
    SchemaFixture m_fx{QStringLiteral("siparis")};
};

// Runs once before the other slots and leaves the rows that the list tests count on. The
// connection comes first because the right and the seed rows are written through it.
void TstSiparis::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    registerDefinitionWindows(WindowRegistry::instance());  // the firm list and dialog of the customer box
    // This name is expected back in CREATEDBY and CREATED_BY after saving, so changing it here
    // means changing those checks too.
    DataModul->UAdiSoyadi = QStringLiteral("Ayşe Yılmaz");
    setRight(1);
    // Two customers are needed so that a customer filter has something to leave out. Both codes
    // start with M, which lets the keyboard test reach MUS-A by letter and MUS-B with one step
    // down.
    exec(
        "insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\", \"TypeMusteri\", \"SelfCompany\")"
        " values (501, 'MUS-A', 1, 0)");
    exec(
        "insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\", \"TypeMusteri\", \"SelfCompany\")"
        " values (502, 'MUS-B', 1, 0)");
    // The dates rise with the keys, so "newest first" reads as falling keys. 1000 and 1003 are
    // open, 1001 is closed, and 1002 is closed and cancelled, which covers the flag combinations
    // the filters tell apart.
    addOrder(1000, "S-100", 501, QDate(2026, 1, 10));
    addOrder(1001, "S-101", 502, QDate(2026, 2, 10), 1);
    addOrder(1002, "S-102", 501, QDate(2026, 3, 10), 1, 1);
    addOrder(1003, "S-103", 502, QDate(2026, 3, 20));
    // Inserted without the flags: an order nobody closed is open.
    exec(
        "insert into ST_SIPARIS (ID, SIPARIS_NO, MUSTERI_FIRMA_ID, SIPARIS_TARIHI) values (1004, 'S-104', 501, "
        "'2026-04-01')");
}

// Runs before every slot, data rows included. Clearing the messages lets a test claim that nothing
// was shown during its own steps, and granting the right again undoes the slot that takes it away.
void TstSiparis::init()
{
    m_fx.messages().clear();
    setRight(1);
}

void TstSiparis::registeredUnderItsName()
{
    QVERIFY(orv::test::registeredAs<TfrmSiparis>(registerOrderWindows, "TfrmSiparis"));
}

void TstSiparis::opensWithOpenOrdersNewestFirst()
{
    TfrmSiparis list;
    list.show();
    QCOMPARE(list.cbDurum->currentText(), QStringLiteral("Açık"));
    // 1001 and 1002 are left out as closed, while 1004 with its null flag is listed as open. A
    // filter that compared the flag with 0 alone would lose 1004.
    QCOMPARE(keys(list), (QList<int>{1004, 1003, 1000}));
    QVERIFY(!list.actSil->isVisible());
    // The summary is filled in by the event loop after the window appears, so it is polled and not
    // read once.
    QTRY_COMPARE(list.grid()->summaryText(0), QStringLiteral("(3) kayıt"));
    QCOMPARE(list.pgDetay->currentIndex(), int(TfrmSiparis::ColourPage));
}

// "Kapalı?" shows the letter with an image: green for an open order (also
// one stored without the flag), red for a closed or cancelled one.
void TstSiparis::stateColumnShowsItsImages()
{
    // The window gets a fixed size because the test measures drawn pixels, and the state column
    // has to be laid out and visible for that.
    TfrmSiparis list;
    list.resize(1000, 600);
    list.show();
    list.cbDurum->setCurrentIndex(TfrmSiparis::Tumu);
    QTest::mouseClick(list.btnSorgula, Qt::LeftButton);
    QCOMPARE(keys(list), (QList<int>{1004, 1003, 1002, 1001, 1000}));
    // A window that is not yet exposed may have nothing painted, so the pixel counts wait for
    // this.
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    const QColor open(46, 158, 62);
    const QColor closed(200, 48, 48);
    const int column = list.grid()->model()->columnOf(u"KAPALI");
    // In row order: 1004 and 1003 open, 1002 and 1001 closed, 1000 open. The array has to follow
    // the key list checked above.
    const bool isClosed[] = {false, false, true, true, false};
    for (int row = 0; row < 5; ++row) {
        // More than 10 matching pixels show that the image is there, not just a stray dot, and the
        // row number is the failure text because the loop hides it.
        QVERIFY2(pixelsLike(list.grid(), row, column, isClosed[row] ? closed : open) > 10,
                 qPrintable(QString::number(row)));
        // None of the other colour may appear, which catches a cell that draws both images.
        QCOMPARE(pixelsLike(list.grid(), row, column, isClosed[row] ? open : closed), 0);
    }
    QVERIFY(list.grab().save(shotFolder() + "/siparis_states.png"));
}

// Each row gives the five filter values and then the keys expected, newest first. An empty string
// or an invalid QDate stands for a filter left blank.
void TstSiparis::sorgula_data()
{
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("durum");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("all") << ""
                         << "" << QDate() << QDate() << int(TfrmSiparis::Tumu)
                         << QList<int>{1004, 1003, 1002, 1001, 1000};
    // The cancelled order 1002 belongs here as well, since its KAPALI flag is 1 too.
    QTest::newRow("closed") << ""
                            << "" << QDate() << QDate() << int(TfrmSiparis::Kapali) << QList<int>{1002, 1001};
    // MUS-A owns 1000, 1002 and 1004; the state filter then drops the closed 1002, so this row
    // shows both filters working together.
    QTest::newRow("customer open") << ""
                                   << "MUS-A" << QDate() << QDate() << int(TfrmSiparis::Acik) << QList<int>{1004, 1000};
    // From 1 February to 15 March takes in 1001 of 10 February and 1002 of 10 March, and leaves
    // out 1003 of 20 March.
    QTest::newRow("range") << ""
                           << "" << QDate(2026, 2, 1) << QDate(2026, 3, 15) << int(TfrmSiparis::Tumu)
                           << QList<int>{1002, 1001};
    // The number alone counts, whatever the state and the other boxes say.
    QTest::newRow("number of a cancelled order")
        << "S-102"
        << "MUS-B" << QDate(2026, 1, 1) << QDate(2026, 1, 2) << int(TfrmSiparis::Acik) << QList<int>{1002};
}

// Runs once per data row on a fresh list window, so no filter value carries over from the row
// before.
void TstSiparis::sorgula()
{
    QFETCH(QString, no);
    QFETCH(QString, customer);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, durum);
    QFETCH(QList<int>, rows);
    TfrmSiparis list;
    list.show();
    // A blank filter is passed as a null QVariant and not as an empty string, so the box holds no
    // value at all.
    list.cbSiparisNo->setValue(no.isEmpty() ? QVariant() : QVariant(no));
    list.cbMusteri->setValue(customer.isEmpty() ? QVariant() : QVariant(customer));
    list.deTarih1->setValue(from);
    list.deTarih2->setValue(to);
    list.cbDurum->setCurrentIndex(durum);
    QTest::mouseClick(list.btnSorgula, Qt::LeftButton);
    QCOMPARE(keys(list), rows);
    // After a search by number the customer box must be empty and the state must read as open, so
    // the boxes do not show filters that had no part in the result.
    if (!no.isEmpty()) {
        QVERIFY(list.cbMusteri->text().isEmpty());
        QCOMPARE(list.cbDurum->currentIndex(), int(TfrmSiparis::Acik));
    }
}

// Takes one order through its whole life: added in the dialog, compared with the database, opened
// again, changed and compared once more. The second half needs the key and the two lines saved by
// the first.
void TstSiparis::saveCycleWithLinesAndLabels()
{
    TfrmSiparis list;
    list.show();
    orv::test::ModalDriver driver;
    // The steps are handed over before the action is triggered, because the modal dialog holds up
    // trigger() until it closes. The driver picks the steps by the window's class name.
    driver.expect("TfrmSiparisIU", [](QWidget* w) {
        auto* d = static_cast<TfrmSiparisIU*>(w);
        QCOMPARE(d->windowTitle(), QStringLiteral("Kayıt Ekle"));
        QCOMPARE(d->LabelKlavuz->text(), QStringLiteral("Yeni sipariş kaydı ekler"));
        QVERIFY(d->windowState() & Qt::WindowMaximized);
        QCOMPARE(d->aksesuarLabel(1), QStringLiteral("Aksesuar 1"));
        d->edSiparisNo->setText("S-200");
        d->deSiparisTarihi->setValue(QDate(2026, 5, 5));
        d->cbMusteri->setValue(502);
        d->cbKumas->setValue(QStringLiteral("Süprem"));
        d->cbKaliteKodu->setValue(QStringLiteral("K-1"));
        d->edKumasFiyati->setValue(3.1415);
        d->cbDoviz->setValue(2);
        d->memoOrgu->setValue(QStringLiteral("Örgü ğüşiöç"));
        addLine(*d->grdRenk, QStringLiteral("Kırmızı"), 100, 5);
        addLine(*d->grdRenk, QStringLiteral("Mavi"), 50.25, 0);
        // Reads the five summed columns in one go, so a total landing under the wrong column shows
        // up in a single comparison.
        auto footer = [d] {
            QStringList texts;
            for (const char* field : {"RENK", "MIKTAR", "GARNI_MIKTARI", "YAKA_MIKTARI", "RIBANA_MIKTARI"})
                texts << footerUnder(*d->grdRenk, QString::fromLatin1(field));
            return texts;
        };
        // 100 + 50.25 is 150.25, shown in the footer without decimals as 150. The exact sum is
        // checked in the table after saving.
        QCOMPARE(footer(), (QStringList{"(2) kayıt", "150", "5", "0", "0"}));
        d->resize(1100, 700);
        QVERIFY(d->grab().save(shotFolder() + "/tfrmsiparisiu.png"));
        // Must be the last step here: a successful save closes the dialog that d points to.
        d->btnKaydet->click();
    });
    list.actEkle->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(m_fx.messages().shown().isEmpty());
    const int id = MaxId("ST_SIPARIS", "ID");
    // One above 1004, the highest seeded key. An order inserted by an earlier slot would shift
    // this number.
    QCOMPARE(id, 1005);
    // The list must reload and stand on the new order, since the edit below acts on the focused
    // row.
    QCOMPARE(list.currentKey().toInt(), id);
    QCOMPARE(value("select CREATEDBY from ST_SIPARIS where ID = ?", {id}).toString(), QStringLiteral("Ayşe Yılmaz"));
    QCOMPARE(value("select ACIKLAMA_ORGU from ST_SIPARIS where ID = ?", {id}).toString(),
             QStringLiteral("Örgü ğüşiöç"));
    QCOMPARE(value("select BIRIM_FIYAT from ST_SIPARIS where ID = ?", {id}).toDouble(), 3.1415);
    QCOMPARE(value("select AKSESUAR1_ETIKET from ST_SIPARIS where ID = ?", {id}).toString(),
             QStringLiteral("Aksesuar 1"));
    // The totals are the database's.
    QCOMPARE(value("select KUMAS_MIKTARI from ST_SIPARIS where ID = ?", {id}).toDouble(), 150.25);
    QCOMPARE(value("select GARNI_MIKTARI from ST_SIPARIS where ID = ?", {id}).toDouble(), 5.0);
    // The first order line ever saved through the dialog gets key 1000, so the numbering of an
    // empty line table starts there.
    QCOMPARE(value("select min(ID) from ST_SIPARIS_DETAY where SIPARIS_ID = ?", {id}).toInt(), 1000);
    QCOMPARE(count(QStringLiteral("ST_SIPARIS_DETAY where SIPARIS_ID = %1 and CREATED_BY = 'Ayşe Yılmaz'").arg(id)), 2);
    // The page title carries the line count and is set once the details have been loaded, hence
    // the polling.
    QTRY_COMPARE(list.pgDetay->tabText(TfrmSiparis::ColourPage), QStringLiteral("Renk Bilgisi (2)"));
    QCOMPARE(list.memoOrgu->toPlainText(), QStringLiteral("Örgü ğüşiöç"));

    // Edit: rename accessory 1, change a line, remove the other, add one.
    driver.expect("TfrmSiparisIU", [&driver](QWidget* w) {
        auto* d = static_cast<TfrmSiparisIU*>(w);
        // The label box below returns the activity to this dialog while its
        // own checks still run the event loop: that is not a new window.
        driver.leaveAlone(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("Kayıt Düzelt"));
        QCOMPARE(d->edSiparisNo->text(), QStringLiteral("S-200"));
        QCOMPARE(d->edKumasFiyati->value().toDouble(), 3.1415);  // a DECIMAL column read back
        QCOMPARE(d->grdRenk->rowCount(), 2);
        // Queued from inside the running dialog, just before the header click, because the label
        // box is modal as well and holds up the emit below until it is answered.
        driver.expect("QInputDialog", [](QWidget* box) {
            auto* input = static_cast<QInputDialog*>(box);
            QCOMPARE(input->windowTitle(), QStringLiteral("Aksesuar 1 Etiketini Giriniz"));
            QCOMPARE(input->labelText(), QStringLiteral("Etiket"));
            QCOMPARE(input->textValue(), QStringLiteral("Aksesuar 1"));
            input->setTextValue(QStringLiteral("Ribana"));
            input->accept();
        });
        // Sends the header's own signal and so skips finding the section's position on screen. The
        // 1 is added for the table's leading column, as in footerUnder.
        emit d->grdRenk->table()->horizontalHeader()->sectionClicked(d->aksesuarColumn(1) + 1);
        QCOMPARE(d->grdRenk->table()->horizontalHeaderItem(d->aksesuarColumn(1) + 1)->text(), QStringLiteral("Ribana"));
        QCOMPARE(footerUnder(*d->grdRenk, u"MIKTAR"), QStringLiteral("150"));
        // The first line drops from 100 to 80, so the sum is 80 + 50.25 = 130.25 and reads 130.
        // Removing the second line leaves 80, and the new line of 7 brings it to 87; the accessory
        // sum goes from 5 to 6.
        d->grdRenk->setValue(0, d->grdRenk->columnOf(u"MIKTAR"), 80.0);
        QCOMPARE(footerUnder(*d->grdRenk, u"MIKTAR"), QStringLiteral("130"));
        // Takes out the "Mavi" line, which must also disappear from the table on saving and not
        // just from the grid.
        d->grdRenk->removeRow(1);
        QCOMPARE(footerUnder(*d->grdRenk, u"RENK"), QStringLiteral("(1) kayıt"));
        QCOMPARE(footerUnder(*d->grdRenk, u"MIKTAR"), QStringLiteral("80"));
        addLine(*d->grdRenk, QStringLiteral("Yeşil"), 7, 1);
        QCOMPARE(footerUnder(*d->grdRenk, u"RENK"), QStringLiteral("(2) kayıt"));
        QCOMPARE(footerUnder(*d->grdRenk, u"MIKTAR"), QStringLiteral("87"));
        QCOMPARE(footerUnder(*d->grdRenk, u"GARNI_MIKTARI"), QStringLiteral("6"));
        d->btnKaydet->click();
    });
    list.actDuzelt->trigger();
    QVERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(',')));
    // The save has to carry out an update, a delete and an insert of lines together with the
    // renamed label. The checks below look at the totals, the missing line and the final count of
    // two.
    QCOMPARE(value("select AKSESUAR1_ETIKET from ST_SIPARIS where ID = ?", {id}).toString(), QStringLiteral("Ribana"));
    QCOMPARE(value("select KUMAS_MIKTARI from ST_SIPARIS where ID = ?", {id}).toDouble(), 87.0);
    QCOMPARE(value("select GARNI_MIKTARI from ST_SIPARIS where ID = ?", {id}).toDouble(), 6.0);
    QCOMPARE(count(QStringLiteral("ST_SIPARIS_DETAY where SIPARIS_ID = %1 and RENK = 'Mavi'").arg(id)), 0);
    QCOMPARE(count(QStringLiteral("ST_SIPARIS_DETAY where SIPARIS_ID = %1").arg(id)), 2);
    QCOMPARE(list.currentKey().toInt(), id);

    list.resize(1200, 700);
    QTRY_COMPARE(list.pgDetay->tabText(TfrmSiparis::ColourPage), QStringLiteral("Renk Bilgisi (2)"));
    // The list has its own grid of lines with its own sums, filled after the reload, so it is
    // polled until it agrees with the edited 87.
    QTRY_COMPARE(list.grdRenk->summaryText(1), QStringLiteral("87"));
    QVERIFY(list.grab().save(shotFolder() + "/tfrmsiparis.png"));
}


// An order typed as a user types it: every key goes to the control that has
// the focus, Enter walks the head fields, then the colour grid cell by cell
// and row by row; Tab leaves the grid for "Tamam" and Enter saves.
void TstSiparis::keyboardOnlyOrderWithTwoColours()
{
    // Works on a dialog of its own, shown without exec, so the test can keep sending keys from the
    // same function.
    TfrmSiparisIU d;
    // "i" with a key of -1 prepares a new order; the read-only test passes "u" and a real key to
    // open an existing one.
    d.Hazirla("Kayıt Ekle", "i", QString(), -1, "Yeni sipariş kaydı ekler");
    d.resize(1100, 700);
    d.show();
    d.activateWindow();
    // Until the window is active there may be no focus widget, and the keys below would have
    // nowhere to go.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // Accepts the editor itself or a widget inside it, because a composite editor such as a combo
    // box can give the focus to its inner line edit.
    const auto focusIn = [](QWidget* editor) {
        QWidget* focus = QApplication::focusWidget();
        return focus && (focus == editor || editor->isAncestorOf(focus));
    };
    // Names the class that holds the focus, for the failure text when a step lands in the wrong
    // place.
    const auto where = [] {
        QWidget* focus = QApplication::focusWidget();
        return QByteArray(focus ? focus->metaObject()->className() : "no focus");
    };
    // A grid cell opens its editor on the first key, so each key is sent to
    // the focus of that moment; the event loop runs after Enter as it would.
    const auto type = [](const QString& text, Qt::Key then = Qt::Key_Return) {
        // The focus is looked up again for each character, as the first one can open a cell editor
        // that takes the rest. ASCII goes through keyClick; letters such as "Ğ" do not fit a char,
        // so they are sent as a key event that carries just the text.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(QApplication::focusWidget(), char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
        // Ends the entry with Enter unless told otherwise. With an empty text this is the sole key
        // sent, which passes a field by and leaves it blank.
        QTest::keyClick(QApplication::focusWidget(), then);
        QCoreApplication::processEvents();
    };
    // The order of the pairs is the tab order being tested, not just a list of values. Dates are
    // typed as day, month, year without separators, so "20062026" means 20 June 2026, and decimals
    // use a comma.
    const std::pair<QWidget*, QString> head[] = {
        {d.edSiparisNo, "S-300/Ğ"},
        {d.deSiparisTarihi, "05052026"},
        {d.deTermin, "20062026"},
        {d.cbMusteri, ""},  // "M" finds MUS-A, one down is MUS-B
        {d.cbKumas, "Süprem"},
        {d.cbKaliteKodu, "K-9"},
        {d.cbGarniKaliteKodu, "G-9"},
        {d.cbDoviz, "U"},
        {d.edKumasFiyati, "3,25"},
        {d.cbMiktarBirim, "k"},
        {d.edAksFiyat[0], "1,5"},
        {d.cbAksBirim[0], "m"},
        {d.edAksFiyat[1], ""},
        {d.cbAksBirim[1], ""},
        {d.edAksFiyat[2], "0,75"},
        {d.cbAksBirim[2], "k"},
    };
    for (const auto& [editor, text] : head) {
        // The focus is checked before typing, so a wrong tab stop fails at that field and does not
        // fill the following ones with misplaced text.
        QVERIFY2(focusIn(editor), where() + " before " + text.toUtf8());
        // The customer takes three steps: the letter M selects MUS-A, Down moves on to MUS-B, and
        // the empty type call below presses Enter to go to the next field. The saved order must
        // therefore hold 502.
        if (editor == d.cbMusteri)
            QTest::keyClick(QApplication::focusWidget(), 'M');
        type(text, editor == d.cbMusteri ? Qt::Key_Down : Qt::Key_Return);
        if (editor == d.cbMusteri)
            type("");
    }
    // The text tabs: Enter goes past the tab bar into the memo, which keeps
    // Enter for its line breaks; Tab leaves it.
    QVERIFY2(focusIn(d.memoOrgu), where());
    // The text itself contains a slash and a non-ASCII letter, and the other two memos stay
    // untouched, so they are expected as null in the saved row.
    type("30/1 süprem", Qt::Key_Tab);

    QVERIFY2(focusIn(d.grdRenk), where());
    // Eleven cells per line, in the order the grid visits them and also the order of the columns
    // selected further down. Empty strings are cells passed with Enter alone and must be stored as
    // null.
    const QStringList lines[] = {
        {"Kırmızı", "K01", "100", "Beyaz", "12,5", "Lacivert", "3", "Gri", "2,25", "180", "210"},
        {"Mavi", "M02", "50,5", "", "", "", "", "", "", "175", ""},
    };
    // Enter on the eleventh cell has to start the next line by itself, since nothing in this loop
    // moves between rows.
    for (const QStringList& line : lines) {
        for (const QString& cell : line) {
            QVERIFY2(focusIn(d.grdRenk), where() + " before " + cell.toUtf8());
            type(cell);
        }
    }
    // Past the last cell of the second line the new-row line waits, empty.
    QVERIFY2(focusIn(d.grdRenk), where());
    // The waiting new-row line is not counted, so an untouched one is not taken for a third order
    // line.
    QCOMPARE(d.grdRenk->rowCount(), 2);
    QCoreApplication::processEvents();
    // 100 + 50.5 is 150.5, which the footer rounds up to 151.
    QCOMPARE(footerUnder(*d.grdRenk, u"MIKTAR"), QStringLiteral("151"));
    QVERIFY(d.grab().save(shotFolder() + "/tfrmsiparisiu-keyboard.png"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Tab must go from the grid straight to the save button, or the Enter that follows would press
    // something else.
    QCOMPARE(QApplication::focusWidget(), d.btnKaydet);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // value(0) yields an empty message when none was shown, so building the failure text does not
    // fail on an empty list.
    QVERIFY2(m_fx.messages().shown().isEmpty(), qPrintable(m_fx.messages().shown().value(0).text));
    QCOMPARE(d.result(), int(QDialog::Accepted));

    // The dialog puts the key of the saved order here, which is how the test finds its row without
    // searching by number.
    const int id = d.RecordKey;
    QVERIFY(id >= 1000);
    // The columns stand in the same order as expectedHead, because they are compared by position.
    // A column added here needs a value at the same place there.
    Query order(DataModul->cnn,
               "select SIPARIS_NO, SIPARIS_TARIHI, TERMIN, MUSTERI_FIRMA_ID, KUMAS_CINSI, KALITE_KODU,"
               " GARNI_KALITE_KODU, FIYAT_BIRIM_ID, BIRIM_FIYAT, MIKTAR_BIRIM_ID, GARNI_FIYATI, AKSESUAR1_BIRIM_ID,"
               " YAKA_FIYATI, AKSESUAR2_BIRIM_ID, RIBANA_FIYATI, AKSESUAR3_BIRIM_ID, ACIKLAMA_ORGU, ACIKLAMA_BOYAMA,"
               " ACIKLAMA, AKSESUAR1_ETIKET, CREATEDBY, KUMAS_MIKTARI, GARNI_MIKTARI from ST_SIPARIS where ID = ?");
    order.setParams({id});
    order.open();
    QCOMPARE(order.recordCount(), 1);
    // The choices typed as "U", "k" and "m" are expected back as the keys 2, 2101 and 2100.
    // Accessory 2 was skipped, so its price and unit are both null, and 12.5 is the accessory
    // quantity of the first line alone.
    const QVariantList expectedHead{QStringLiteral("S-300/Ğ"), QDate(2026, 5, 5), QDate(2026, 6, 20), 502,
                                    QStringLiteral("Süprem"), "K-9", "G-9", 2, 3.25, 2101, 1.5, 2100, QVariant(),
                                    QVariant(), 0.75, 2101, QStringLiteral("30/1 süprem"), QVariant(), QVariant(),
                                    "Aksesuar 1", QStringLiteral("Ayşe Yılmaz"), 150.5, 12.5};
    for (int c = 0; c < expectedHead.size(); ++c) {
        const QVariant got = order.value(0, c);
        const QVariant want = expectedHead[c];
        // A null is compared as a null, so a stored 0 or empty string does not pass for a skipped
        // field. Doubles allow for rounding and dates are compared as dates. The rest are compared
        // as text, so the number 502 matches whatever integer type the column returns.
        const bool same = want.isNull() ? got.isNull()
                          : want.typeId() == QMetaType::Double ? qFuzzyCompare(got.toDouble(), want.toDouble())
                          : want.typeId() == QMetaType::QDate  ? got.toDate() == want.toDate()
                                                               : got.toString() == want.toString();
        QVERIFY2(same, qPrintable(QString("%1: %2, expected %3").arg(c).arg(got.toString(), want.toString())));
    }

    // Sorted by key so that the rows come back in the order they were typed; line r of the typed
    // texts is then row r here.
    Query rows(DataModul->cnn,
               "select RENK, RENK_KODU, MIKTAR, AKSESUAR1_RENK, GARNI_MIKTARI, AKSESUAR2_RENK, YAKA_MIKTARI,"
               " AKSESUAR3_RENK, RIBANA_MIKTARI, MAMUL_EN, MAMUL_GR from ST_SIPARIS_DETAY where SIPARIS_ID = ?"
               " order by ID");
    rows.setParams({id});
    rows.open();
    QCOMPARE(rows.recordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < lines[r].size(); ++c) {
            const QString typed = lines[r][c];
            const QVariant got = rows.value(r, c);
            const bool number = c == 2 || c == 4 || c == 6 || c == 8;
            const bool same = typed.isEmpty() ? got.isNull()
                              : number        ? qFuzzyCompare(got.toDouble(), QString(typed).replace(',', '.').toDouble())
                                              : got.toString() == typed;
            QVERIFY2(same, qPrintable(QString("line %1 column %2: %3, typed %4").arg(r).arg(c).arg(got.toString(), typed)));
        }
    }
}

// Makes the database refuse one of two lines in the middle of a save and checks that neither the
// order nor the good line stays behind.
void TstSiparis::injectedFailureLeavesNothing()
{
    // The exception has to exist before the trigger that raises it. For the same reason the
    // trigger is dropped first at the end.
    exec("create exception EXC_TEST_LINE 'injected line failure'");
    exec(
        "create trigger TEST_SIPARIS_LINE for ST_SIPARIS_DETAY active before insert position 5 as begin"
        " if (new.RENK = 'BOOM') then exception EXC_TEST_LINE; end");
    // Counts are compared before and after, as earlier slots have already left orders and lines in
    // both tables.
    const int before = count("ST_SIPARIS");
    const int linesBefore = count("ST_SIPARIS_DETAY");
    TfrmSiparisIU d;
    d.Hazirla("Kayıt Ekle", "i", QString(), -1, QString());
    d.show();
    d.edSiparisNo->setText("S-FAIL");
    // The good line stands before the failing one, so the test also covers work that has to be
    // undone and not just a save refused at once.
    addLine(*d.grdRenk, QStringLiteral("İyi"), 10, 0);
    addLine(*d.grdRenk, QStringLiteral("BOOM"), 10, 0);
    d.btnKaydet->click();
    QVERIFY(d.isVisible());  // the dialog stays open for another try
    QVERIFY(!m_fx.messages().shown().isEmpty());
    QVERIFY(m_fx.messages().shown().last().text.contains("injected line failure"));
    QCOMPARE(count("ST_SIPARIS"), before);
    QCOMPARE(count("ST_SIPARIS_DETAY"), linesBefore);
    d.reject();
    exec("drop trigger TEST_SIPARIS_LINE");
    exec("drop exception EXC_TEST_LINE");
}

// Walks one order through close, reopen, cancel and reopen, and reads both flags from the table
// after each step. Each part starts from the state the one before it left.
void TstSiparis::stateChanges()
{
    addOrder(1100, "DURUM", 501, QDate(2026, 6, 1));
    // Gives the pair (KAPALI, IPTAL) as stored, with null read as 0. Reading the table and not the
    // list keeps a stale row on screen from passing the test.
    auto flags = [] {
        return QPair<int, int>(value("select coalesce(KAPALI, 0) from ST_SIPARIS where ID = 1100").toInt(),
                               value("select coalesce(IPTAL, 0) from ST_SIPARIS where ID = 1100").toInt());
    };
    TfrmSiparis list;
    list.show();
    // Shows the orders of every state, so order 1100 stays in the list after it is closed and can
    // still be the focused row.
    list.cbDurum->setCurrentIndex(TfrmSiparis::Tumu);
    list.sorgula();
    QVERIFY(list.grid()->locate(u"ID", 1100));
    // The item texts and their enabled state depend on the focused order, so they are brought up
    // to date before being checked. The same call is repeated after the state changes.
    list.updateStateItems();
    QCOMPARE(list.actKapatAc->text(), TfrmSiparis::kKapat);
    QVERIFY(list.actIptal->isEnabled());

    // "No" changes nothing.
    m_fx.messages().queue(Answer::No);
    list.actKapatAc->trigger();
    // The question names the order by its key 1100, not by its number "DURUM".
    QCOMPARE(m_fx.messages().shown().last().text, TfrmSiparis::kDurumSoru.arg("1100", "KAPATILACAK"));
    QCOMPARE(flags(), qMakePair(0, 0));

    m_fx.messages().queue(Answer::Yes);
    list.actKapatAc->trigger();
    QCOMPARE(flags(), qMakePair(1, 0));
    QCOMPARE(list.currentKey().toInt(), 1100);
    // A closed order is reopened, not cancelled.
    list.updateStateItems();
    QCOMPARE(list.actKapatAc->text(), TfrmSiparis::kAc);
    QVERIFY(!list.actIptal->isEnabled());
    QVERIFY(list.actDuzelt->isEnabled());  // a closed order is still edited
    m_fx.messages().queue(Answer::Yes);
    // Qt emits nothing when a disabled action is triggered, so even with a Yes waiting the flags
    // stay at closed and not cancelled.
    list.actIptal->trigger();
    QCOMPARE(flags(), qMakePair(1, 0));

    m_fx.messages().queue(Answer::Yes);
    list.actKapatAc->trigger();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmSiparis::kDurumSoru.arg("1100", "AÇILACAK"));
    QCOMPARE(flags(), qMakePair(0, 0));

    m_fx.messages().queue(Answer::Yes);
    list.actIptal->trigger();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmSiparis::kIptalSoru.arg("1100"));
    // Cancelling sets both flags, which is why a cancelled order also counts as closed in the
    // list's filter.
    QCOMPARE(flags(), qMakePair(1, 1));
    list.updateStateItems();
    QCOMPARE(list.actKapatAc->text(), TfrmSiparis::kAc);
    QVERIFY(!list.actIptal->isEnabled());
    QVERIFY(list.actDuzelt->isEnabled());
    // Reopening a cancelled order clears both flags.
    m_fx.messages().queue(Answer::Yes);
    list.actKapatAc->trigger();
    QCOMPARE(flags(), qMakePair(0, 0));

    // A failing statement is reported, not passed over.
    exec("create exception EXC_TEST_STATE 'injected state failure'");
    // Limited to closing order 1100, so reopening it or changing other orders would still work
    // while the trigger exists.
    exec(
        "create trigger TEST_SIPARIS_STATE for ST_SIPARIS active before update position 5 as begin"
        " if (new.KAPALI = 1 and new.ID = 1100) then exception EXC_TEST_STATE; end");
    // Starts the count afresh, so the two messages expected below are the question and then the
    // error report.
    m_fx.messages().clear();
    m_fx.messages().queue(Answer::Yes);
    list.actKapatAc->trigger();
    QCOMPARE(m_fx.messages().shown().size(), 2);
    QVERIFY(m_fx.messages().shown().last().text.startsWith("Hata: "));
    QVERIFY(m_fx.messages().shown().last().text.contains("injected state failure"));
    QCOMPARE(flags(), qMakePair(0, 0));
    exec("drop trigger TEST_SIPARIS_STATE");
    exec("drop exception EXC_TEST_STATE");
}

void TstSiparis::copyFromEarlierOrder()
{
    // The source order has a quality code but no number or customer, and one of its three texts is
    // null. That null is what shows whether copying also clears a field.
    exec(
        "insert into ST_SIPARIS (ID, KALITE_KODU, KUMAS_CINSI, ACIKLAMA_ORGU, ACIKLAMA_BOYAMA, ACIKLAMA)"
        " values (1200, 'Q-COPY', 'Ribana', 'örgü eski', null, 'not eski')");
    TfrmSiparisIU d;
    d.Hazirla("Kayıt Ekle", "i", QString(), -1, QString());
    d.show();
    // The copy button needs a quality code to search by, so it stays disabled until one is
    // entered.
    QVERIFY(!d.btnVeriAl->isEnabled());
    // Text put in beforehand so that the copy has something to overwrite with the empty source
    // field.
    d.memoBoyama->setValue(QStringLiteral("silinecek reçete"));

    // A code no order uses: an empty list and "Kopyala" disabled.
    d.cbKaliteKodu->setValue(QStringLiteral("YOK"));
    QVERIFY(d.btnVeriAl->isEnabled());
    orv::test::ModalDriver driver;
    driver.expect("TfrmSiparisVeriAl", [](QWidget* w) {
        auto* copy = static_cast<TfrmSiparisVeriAl*>(w);
        QCOMPARE(copy->grid->rowCount(), 0);
        QVERIFY(!copy->btnKaydet->isEnabled());
        copy->reject();
    });
    d.btnVeriAl->click();
    QVERIFY(driver.done());

    d.cbKaliteKodu->setValue(QStringLiteral("Q-COPY"));
    // The same driver is used a second time; its steps match the code now in the box, which finds
    // the one order inserted above.
    driver.expect("TfrmSiparisVeriAl", [](QWidget* w) {
        auto* copy = static_cast<TfrmSiparisVeriAl*>(w);
        QCOMPARE(copy->windowTitle(), QStringLiteral("Kayıt Kopyala"));
        QCOMPARE(copy->grid->rowCount(), 1);
        QCOMPARE(copy->memoOrgu->toPlainText(), QStringLiteral("örgü eski"));
        QCOMPARE(copy->btnKaydet->text(), QStringLiteral("Kopyala"));
        QVERIFY(copy->btnKaydet->isEnabled());
        copy->btnKaydet->click();
    });
    // By keyboard: Tab goes from the quality code to the button beside it,
    // and Enter there presses that button, not the dialog's "Tamam".
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.cbKaliteKodu->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.btnVeriAl);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(driver.done());
    // The order dialog must still be open: had Enter reached its default button, it would have
    // tried to save.
    QVERIFY(d.isVisible());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(d.cbKumas->currentText(), QStringLiteral("Ribana"));
    QCOMPARE(d.memoOrgu->toPlainText(), QStringLiteral("örgü eski"));
    QCOMPARE(d.memoBoyama->toPlainText(), QString());  // an empty source empties the field
    QCOMPARE(d.memoAciklama->toPlainText(), QStringLiteral("not eski"));
    d.reject();
}

// Adds a firm from inside the order dialog and checks that the customer box picks it up. The firm
// dialog is reached through the window registry, which initTestCase filled.
void TstSiparis::newCustomerFromTheDialog()
{
    TfrmSiparisIU d;
    d.Hazirla("Kayıt Ekle", "i", QString(), -1, QString());
    d.show();
    // Counted beforehand because the number of customers depends on what the database already
    // holds.
    const int customers = d.cbMusteri->count();
    orv::test::ModalDriver driver;
    driver.expect("TfrmFirmaIU", [](QWidget* w) {
        auto* firm = static_cast<TfrmFirmaIU*>(w);
        QCOMPARE(firm->LabelKlavuz->text(), QStringLiteral("Yeni bir firma tanımı ekler"));
        // Opened from the customer box, the firm dialog comes with the customer mark already set;
        // a firm saved without it would not belong in this box.
        QVERIFY(firm->cbMusteri->isChecked());
        firm->edFirmaKodu->setText(QStringLiteral("YENİ-MÜŞ"));
        firm->btnKaydet->click();
    });
    // From the customer box by keys: Tab to "...", Tab to "+", Enter.
    d.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    d.cbMusteri->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.btnFirmaListe);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), d.btnFirmaYeni);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(d.cbMusteri->count(), customers + 1);
    QCOMPARE(d.cbMusteri->text(), QStringLiteral("YENİ-MÜŞ"));
    // The new firm has the highest key, so the box holds the firm just saved as its value and not
    // merely its typed name.
    QCOMPARE(d.cbMusteri->value().toInt(), MaxId("firma_bilgileri", "FirmaID"));
    d.reject();
}

// Covers the picture page from empty to two pictures and back to one, with the page title
// following the count.
void TstSiparis::pictures()
{
    addOrder(1300, "RESIM", 501, QDate(2026, 7, 1));
    TfrmSiparis list;
    list.show();
    QVERIFY(list.grid()->locate(u"ID", 1300));
    QTRY_COMPARE(list.pgDetay->tabText(TfrmSiparis::PicturePage), QStringLiteral("Resimler (0)"));
    // isVisibleTo is asked relative to the page because another tab is in front, and isVisible
    // would be false for whatever lies on a hidden page.
    QVERIFY(list.pnlResim->noPictureLabel()->isVisibleTo(list.pgDetay->widget(TfrmSiparis::PicturePage)));

    // "Yeni resim" stores the chosen JPEG under the focused order.
    const QString file = QDir(m_fx.folder()).filePath("kumas.jpg");
    // Larger than what gets stored on purpose: 1200 by 600 must come back as 400 by 200, scaled
    // down with the 2 to 1 shape kept.
    QImage big(1200, 600, QImage::Format_RGB32);
    big.fill(Qt::darkRed);
    QVERIFY(big.save(file, "JPG"));
    // Answers the file question with the prepared path so that no file dialog opens. The previous
    // answerer is put back right after the click, before any check can leave the function.
    auto files = std::make_shared<ScriptedFileQuestions>();
    files->queue(file);
    auto previous = setFileQuestions(files);
    list.pnlResim->addButton()->click();
    setFileQuestions(previous);
    QCOMPARE(count("ST_SIPARIS_IMAGES where SIPARIS_ID = 1300"), 1);
    // Picture keys start at 100, and the direct insert below passes the same lower bound to
    // NextId.
    QVERIFY(value("select min(ID) from ST_SIPARIS_IMAGES where SIPARIS_ID = 1300").toInt() >= 100);
    const QImage stored = QImage::fromData(
        value("select first 1 IMAGE from ST_SIPARIS_IMAGES where SIPARIS_ID = 1300").toByteArray(), "JPG");
    QCOMPARE(stored.size(), QSize(400, 200));
    // Inserted past the panel, so the window does not know about it until refreshDetails is
    // called.
    exec("insert into ST_SIPARIS_IMAGES (ID, SIPARIS_ID, TITLE, IMAGE) values (?, 1300, 'İkinci', ?)",
         {NextId("ST_SIPARIS_IMAGES", "ID", 100), jpeg(Qt::darkGreen)});
    list.refreshDetails();
    QCOMPARE(list.pgDetay->tabText(TfrmSiparis::PicturePage), QStringLiteral("Resimler (2)"));
    QCOMPARE(list.pnlResim->cards()->count(), 2);

    // The title is written to the table at once, with no save step in between.
    list.pnlResim->setTitle(1, QStringLiteral("Yakın çekim"));
    QCOMPARE(count("ST_SIPARIS_IMAGES where SIPARIS_ID = 1300 and TITLE = 'Yakın çekim'"), 1);

    list.pnlResim->cards()->setCurrentRow(0);
    // Removing asks first, so the Yes has to be waiting before the click. The row is chosen just
    // above because the removal works on the current card.
    m_fx.messages().queue(Answer::Yes);
    list.pnlResim->removeButton()->click();
    QCOMPARE(count("ST_SIPARIS_IMAGES where SIPARIS_ID = 1300"), 1);
    QCOMPARE(list.pgDetay->tabText(TfrmSiparis::PicturePage), QStringLiteral("Resimler (1)"));
}

// The right is withdrawn before the windows are built. The next slot gets it back from init, so
// nothing is restored here.
void TstSiparis::withoutRightEverythingIsReadOnly()
{
    setRight(0);
    TfrmSiparis list;
    list.show();
    QVERIFY(!list.actEkle->isEnabled());
    QVERIFY(!list.actDuzelt->isEnabled());
    QVERIFY(!list.pnlResim->addButton()->isEnabled());
    QVERIFY(!list.pnlResim->removeButton()->isEnabled());
    QVERIFY(!list.pnlResim->cards()->titlesEditable());
    list.updateStateItems();
    QVERIFY(!list.actKapatAc->isEnabled());
    QVERIFY(!list.actIptal->isEnabled());
    // Printing stays.
    QStringList printed;
    // Replaces the printing with a function that records the report's name, so the test shows the
    // action still works without building a report.
    list.reportPrinter = [&](const QString& id, const QString&, const QVariant&) { printed << id; };
    list.actSozlesme->trigger();
    QCOMPARE(printed, QStringList{"RP1001"});

    // An existing order is opened for editing and then made read-only before it is shown, which
    // hides the save button and fixes the grid's rows.
    TfrmSiparisIU d;
    d.Hazirla("Kayıt Düzelt", "u", QString(), 1000, QString());
    d.setReadOnly(true);
    d.show();
    QVERIFY(!d.btnKaydet->isVisible());
    QVERIFY(d.grdRenk->rowsFixed());
}

// Prints both contracts of one fully known order through the real report code and looks at the
// finished page, both its texts and its pictures.
void TstSiparis::contracts()
{
    // Just accessory 1 has a price while all three have labels, which gives the line "Ribana:
    // 1,5000   Yaka:    Manşet:    USD" with two gaps. The price 4.25 must print as "4,2500 USD"
    // and the line quantity 120 as "120,00 kg".
    exec(
        "insert into ST_SIPARIS (ID, SIPARIS_NO, MUSTERI_FIRMA_ID, KUMAS_CINSI, KALITE_KODU, BIRIM_FIYAT,"
        " FIYAT_BIRIM_ID, MIKTAR_BIRIM_ID, AKSESUAR1_ETIKET, AKSESUAR2_ETIKET, AKSESUAR3_ETIKET, GARNI_FIYATI)"
        " values (1400, 'SZL-1', 501, 'İnterlok', 'K-77', 4.25, 2, 2101, 'Ribana', 'Yaka', 'Manşet', 1.5)");
    exec(
        "insert into ST_SIPARIS_DETAY (ID, SIPARIS_ID, RENK, MIKTAR, AKSESUAR1_RENK, GARNI_MIKTARI)"
        " values (5000, 1400, 'Lacivert', 120, 'Beyaz', 12)");
    exec("insert into ST_SIPARIS_IMAGES (ID, SIPARIS_ID, TITLE, IMAGE) values (900, 1400, 'Desen', ?)",
         {jpeg(Qt::blue)});
    std::optional<PreparedReport> shown;
    // Keeps a copy of the prepared report instead of showing a preview. The handler refers to the
    // local variable shown, so it has to be taken out again before this function ends.
    TfrmPrintMan::setPreviewHandler([&](PreparedReport& report) { shown = report; });
    // Leads the list's print request to PrintReport, and returns the earlier viewer so that it can
    // be put back.
    const auto previous = ReportService::setViewer(
        [](const QString& reportId, bool printFlag, const QString& title, const QString& subtitle, int count,
           const QVariantList& values,
           const QString& masterSql) { PrintReport(reportId, printFlag, title, subtitle, count, values, masterSql); });
    TfrmSiparis list;
    list.show();
    QVERIFY(list.grid()->locate(u"ID", 1400));
    // Pairs each action with the texts its own contract must contain; the texts in common are
    // expected from both.
    const QList<std::pair<QAction*, QStringList>> cases{
        {list.actSozlesme, {"Lacivert", "120,00 kg", "Ribana", "Beyaz 12,00"}}, {list.actSozlesmeResimli, {"Desen"}}};
    for (const auto& [action, own] : cases) {
        // Emptied before each action, so the first contract cannot be mistaken for the second if
        // that one never arrives.
        shown.reset();
        action->trigger();
        QVERIFY2(m_fx.messages().shown().isEmpty(), qPrintable(m_fx.messages().shown().value(0).text));
        QVERIFY(shown);
        QCOMPARE(shown->pages.size(), 1);
        // The picture file is named after the action, with spaces turned into underscores, so the
        // two contracts do not overwrite each other.
        QVERIFY(orv::report::renderPageImage(shown->pages.first(), 100)
                    .save(shotFolder() + "/" + action->text().replace(' ', '_') + ".png"));
        const QStringList found = texts(*shown);
        const QStringList common{"SZL-1",
                                 "MUS-A",
                                 "İnterlok",
                                 "K-77",
                                 "4,2500 USD",
                                 "Kumaş Sipariş Sözleşmesi",
                                 "Ribana: 1,5000   Yaka:    Manşet:    USD"};
        // contains looks for a whole entry, so the text must match an item exactly, spaces
        // included; a longer item that merely includes it is not enough.
        for (const QString& expected : common + own)
            QVERIFY2(found.contains(expected), qPrintable(expected + " not in " + found.join('|')));
        // Only the contract with pictures carries the order's picture.
        QList<QImage> pictures;
        // The first page is enough, as the report was just checked to have one page. Picture items
        // without an image are skipped, so an empty frame does not count.
        for (const auto& item : shown->pages.first().items) {
            if (item.kind == PreparedItem::Kind::Picture && !item.picture.isNull())
                pictures << item.picture;
        }
        if (action == list.actSozlesmeResimli) {
            QCOMPARE(pictures.size(), 1);
            // JPEG changes colours slightly, so the centre is only required to be clearly blue:
            // above 200 in blue and below 60 in red. This also tells the order's picture from some
            // other image on the page.
            const QColor centre = pictures.first().pixelColor(pictures.first().rect().center());
            QVERIFY2(centre.blue() > 200 && centre.red() < 60, qPrintable(centre.name()));
        } else {
            QVERIFY(pictures.isEmpty());
        }
    }
    // Both hooks are global and would outlive this function, so the viewer is restored and the
    // preview handler is cleared.
    ReportService::setViewer(previous);
    TfrmPrintMan::setPreviewHandler({});
}

// Supplies main with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstSiparis)
#include "tst_siparis.moc"
