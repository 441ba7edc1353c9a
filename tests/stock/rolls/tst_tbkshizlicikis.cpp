#include <thread>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/data/dmodul.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "stock/rolls/rollscan.h"
#include "stock/rolls/rolltexts.h"
#include "stock/rolls/tfrmtbkshizlicikis.h"
#include "stock/rolls/tfrmtbksstokfisicikis.h"
#include "stock/rolls/tfrmtbksstokhizlicikisiu.h"
#include "tests/stock/rolls/rollfixture.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"

using namespace rolltest;
using orv::test::SchemaFixture;
using Col = TfrmTBKSHizliCikis::Column;

namespace {

constexpr int kReceipt = 100;
constexpr int kIssue = 200;

void scan(TfrmTBKSHizliCikis& q, const QString& text)
{
    q.edBarkod->setText(text);
    QTest::keyClick(q.edBarkod, Qt::Key_Return);
}

double sevk(int roll) { return number("select SEVK_MIKTARI from CEKILIST_STOK where ID = ?", {roll}); }

double issued(int roll) { return number("select sum(MIKTAR) from CEKILIST_STOK where CIKISID = ?", {roll}); }

// Prepared as the issue window prepares it.
std::unique_ptr<TfrmTBKSHizliCikis> quickIssue()
{
    auto q = std::make_unique<TfrmTBKSHizliCikis>();
    q->Hazirla("Kayıt Ekle", "i", {}, kIssue, "Yeni stok çıkışı yapmanızı sağlar");
    return q;
}

}  // namespace

class TstTBKSHizliCikis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void headerRules_data();
    void headerRules();
    void scanShowsAvailableAndSaveCaps();
    void secondScanOfExhaustedRollSkipped();
    void capIsTheFreshBalanceUnrounded();
    void tenthDoesNotQualifyAndSplit();
    void zeroQuantitySkippedEmptySave();
    void deletingIssueLinesGivesBack();
    void twoConnectionsNeverIssueMoreThanReceived();

private:
    SchemaFixture m_fx{QStringLiteral("tbkscikis")};
};

void TstTBKSHizliCikis::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
}

void TstTBKSHizliCikis::init()
{
    clearRolls();
    m_fx.messages().clear();
    card("1100001", "Süprem", "D-1");
    header(kReceipt, 100, "G-1");
    header(kIssue, 200, "S-1");
}

void TstTBKSHizliCikis::headerRules_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("withSevk");
    QTest::addColumn<bool>("withFirm");
    QTest::addColumn<QString>("refused");  // the field named, empty: posts
    QTest::newRow("200 without dispatch date") << 200 << false << true << "Sevk Tarihi";
    QTest::newRow("200 without customer") << 200 << true << false << "Müşteri";
    QTest::newRow("210 complete") << 210 << true << true << "";
}

void TstTBKSHizliCikis::headerRules()
{
    QFETCH(int, type);
    QFETCH(bool, withSevk);
    QFETCH(bool, withFirm);
    QFETCH(QString, refused);
    TfrmTBKSStokFisiCikis w;
    w.show();
    w.actEkle->trigger();
    w.cbFisTipi->setValue(type);
    w.edFisNo->setText("Ç-9");
    w.deFisTarihi->setValue(QDate(2026, 3, 9));
    if (withSevk)
        w.deSevkTarihi->setValue(QDate(2026, 3, 10));
    if (withFirm)
        w.cbMusteri->setCurrentText("Müşteri A");
    QCOMPARE(w.deSevkTarihi->isEnabled(), type == 200 || type == 210);
    QCOMPARE(w.lblFisNo->text(), type == 100 ? QStringLiteral("Fiş No") : QStringLiteral("İrsaliye No"));
    const int before = CountRecords("CEKILIST_STOK_ANA");
    QCOMPARE(w.post(), refused.isEmpty());
    if (refused.isEmpty()) {
        QCOMPARE(CountRecords("CEKILIST_STOK_ANA"), before + 1);
        QCOMPARE(w.currentHeaderId(), 201);
    } else {
        QCOMPARE(m_fx.messages().shown().last().text, RollTexts::kRequired.arg(refused));
        QCOMPARE(CountRecords("CEKILIST_STOK_ANA"), before);
    }
}

void TstTBKSHizliCikis::scanShowsAvailableAndSaveCaps()
{
    roll(1, kReceipt, "1100001", 20, "110000120002");
    roll(2, kIssue, "1100001", 15, "110000120002", 1, QVariant());
    QCOMPARE(sevk(1), 15.0);
    TfrmTBKSStokFisiCikis w;
    w.resize(900, 400);
    w.show();
    w.moveToHeader(kIssue);
    orv::test::ModalDriver driver;
    driver.expect("TfrmTBKSHizliCikis", [&](QWidget* d) {
        auto* q = static_cast<TfrmTBKSHizliCikis*>(d);
        QTRY_VERIFY(q->edBarkod->hasFocus());
        scan(*q, "110000120002");
        scan(*q, "990000105002");  // no card, no roll
        QCOMPARE(q->grid->value(0, Col::DepoStok).toDouble(), 5.0);
        QCOMPARE(q->grid->value(0, Col::Miktar).toDouble(), 20.0);
        QCOMPARE(q->grid->value(0, Col::Kumas).toString(), QStringLiteral("Süprem"));
        QVERIFY(q->grid->value(1, Col::DepoStok).isNull());
        QVERIFY(q->grab().save(shots() + "/tbks_hizlicikis.png"));
        q->btnKaydet->click();
    });
    w.btnLineEkle->click();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kSaved.arg(2).arg(1));
    QCOMPARE(SelectValue("select count(*) from CEKILIST_STOK where STOKANAID = ?", {kIssue}).toInt(), 2);
    QCOMPARE(number("select MIKTAR from CEKILIST_STOK where STOKANAID = ? and ID <> 2", {kIssue}), 5.0);
    QCOMPARE(sevk(1), 20.0);
    QCOMPARE(w.lines().recordCount(), 2);
    QTRY_COMPARE(w.gridLines->summaryText(1), QStringLiteral("20,00"));
    QVERIFY(w.grab().save(shots() + "/tbks_fiscikis.png"));
}

void TstTBKSHizliCikis::secondScanOfExhaustedRollSkipped()
{
    roll(1, kReceipt, "1100001", 20, "110000120002");
    auto q = quickIssue();
    q->show();
    scan(*q, "110000120002");
    scan(*q, "110000120002");
    QCOMPARE(q->grid->value(1, Col::DepoStok).toDouble(), 20.0);  // nothing saved yet
    q->kaydet();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kSaved.arg(2).arg(1));
    QCOMPARE(issued(1), 20.0);
    QCOMPARE(sevk(1), 20.0);
}

// 12.4 against 12.3 left: whole-number rounding would let 12.4 through.
void TstTBKSHizliCikis::capIsTheFreshBalanceUnrounded()
{
    roll(1, kReceipt, "1100001", 12.3, "110000112302");
    auto q = quickIssue();
    q->show();
    scan(*q, "110000112302");
    q->grid->setValue(0, Col::Miktar, 12.4);
    // Another workstation issues 2 after the scan: the save sees 10.3 left.
    roll(9, kIssue, "1100001", 2, "110000112302", 1, QVariant());
    q->kaydet();
    QCOMPARE(issued(1), 12.3);
    QCOMPARE(sevk(1), 12.3);
}

void TstTBKSHizliCikis::tenthDoesNotQualifyAndSplit()
{
    roll(1, kReceipt, "1100001", 10.1, "110000110102");
    roll(2, kIssue, "1100001", 10, "110000110102", 1, QVariant());
    roll(3, kReceipt, "1100001", 12.5, "110000112502");
    auto q = quickIssue();
    q->show();
    scan(*q, "110000110102");
    QVERIFY(q->grid->value(0, Col::DepoStok).isNull());
    q->grid->setCurrentRow(0);
    q->bol();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kNoStock);
    scan(*q, "110000112502");
    q->grid->setCurrentRow(1);
    orv::test::ModalDriver driver;
    driver.expect("TfrmTBKSStokHizliCikisIU", [](QWidget* d) {
        auto* split = static_cast<TfrmTBKSStokHizliCikisIU*>(d);
        QCOMPARE(split->LabelCaption->text(), QStringLiteral("Böl"));
        QCOMPARE(split->edMiktar->value().toDouble(), 12.5);
        split->edMiktar->setValue(13.0);  // more than the roll: refused
        split->btnKaydet->click();
        QVERIFY(split->isVisible());
        split->edMiktar->setValue(4.0);
        split->btnKaydet->click();
    });
    q->bol();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(q->grid->value(1, Col::Miktar).toDouble(), 4.0);
    q->kaydet();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kSaved.arg(2).arg(1));
    QCOMPARE(issued(3), 4.0);
}

void TstTBKSHizliCikis::zeroQuantitySkippedEmptySave()
{
    auto empty = quickIssue();
    empty->kaydet();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kSaved.arg(0).arg(0));
    QCOMPARE(empty->result(), int(QDialog::Accepted));
    roll(1, kReceipt, "1100001", 8, "110000108002");
    auto q = quickIssue();
    scan(*q, "110000108002");
    q->grid->setValue(0, Col::Miktar, 0.0);
    q->kaydet();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kSaved.arg(1).arg(0));
    QCOMPARE(sevk(1), 0.0);
}

void TstTBKSHizliCikis::deletingIssueLinesGivesBack()
{
    roll(1, kReceipt, "1100001", 20, "110000120002");
    roll(2, kReceipt, "1100001", 30, "110000130002");
    roll(3, kIssue, "1100001", 5, "110000120002", 1, QVariant());
    roll(4, kIssue, "1100001", 7, "110000130002", 2, QVariant());
    TfrmTBKSStokFisiCikis w;
    w.moveToHeader(kIssue);
    QCOMPARE(TfrmTBKSHizliCikis::available("110000130002").value(), 23.0);
    w.gridLines->view()->selectAll();
    w.btnLineSil->click();
    QCOMPARE(sevk(1), 0.0);
    QCOMPARE(sevk(2), 0.0);
    QCOMPARE(TfrmTBKSHizliCikis::available("110000130002").value(), 30.0);
    QCOMPARE(w.lines().recordCount(), 0);
}

// A second workstation issues from the same roll while this save runs: it
// holds the roll's row until it commits, and this save then sees what is left.
void TstTBKSHizliCikis::twoConnectionsNeverIssueMoreThanReceived()
{
    roll(1, kReceipt, "1100001", 10, "110000110002");
    auto q = quickIssue();
    scan(*q, "110000110002");
    QCOMPARE(q->grid->value(0, Col::DepoStok).toDouble(), 10.0);

    orv::db::Connection other;
    other.open(m_fx.database().params());
    std::atomic<bool> locked = false;
    std::thread workstation([&] {
        orv::db::Query lock(other, "select MIKTAR - SEVK_MIKTARI from CEKILIST_STOK where ID = 1 with lock");
        lock.execute();
        orv::db::Query insert(other,
                              "insert into CEKILIST_STOK (ID, BARCODE, STOKCODE, MIKTAR, BIRIM, STOKANAID, "
                              "CIKISID) values (500, '110000110002', '1100001', 7, '2', 200, 1)");
        insert.execute();
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.transaction().commit();
    });
    while (!locked)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    q->kaydet();
    workstation.join();
    other.close();
    QCOMPARE(issued(1), 10.0);
    QCOMPARE(sevk(1), 10.0);
    QCOMPARE(number("select MIKTAR from CEKILIST_STOK where CIKISID = 1 and ID <> 500"), 3.0);
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSHizliCikis::kSaved.arg(1).arg(1));
}

QTEST_MAIN(TstTBKSHizliCikis)
#include "tst_tbkshizlicikis.moc"
