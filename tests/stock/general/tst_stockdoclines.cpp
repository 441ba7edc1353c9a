#include <atomic>
#include <thread>

#include <QtTest>

#include <QPushButton>

#include "core/data/dmodul.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "stock/general/stockdoclines.h"
#include "stock/general/stockdocheader.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketiu.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "tests/stock/general/stockdocfixture.h"
#include "tests/support/schemafixture.h"

using namespace stockdoctest;
using orv::test::SchemaFixture;

// Two workstations issuing the same card at the same moment: the second
// writer waits for the first one's lock and then sees what is left.
class TstStockDocLines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void race_data();
    void race();
    void deleteFollowsWhereGoodsWent();
    void deleteRace_data();
    void deleteRace();
    void receiptWaitsForNoHeldCard();
    void receiptPassesKeysHeldUncommitted();
    void lineKeysAfterTheTopLinesWentAway();

private:
    SchemaFixture m_fx{QStringLiteral("stockrace")};
};

void TstStockDocLines::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UAdiSoyadi = "Ayşe Demir";
}

void TstStockDocLines::init()
{
    clearStock();
    m_fx.messages().clear();
    card(1000, "A10", "8690001", "Süprem");
    doc(500, 100);
    line(600, 500, 1000, kKg, 10, kMerkez);
    doc(501, 201);
    doc(502, 201);
}

void TstStockDocLines::race_data()
{
    QTest::addColumn<double>("wanted");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<double>("left");
    QTest::newRow("what is left fits") << 3.0 << true << 0.0;
    QTest::newRow("more than is left") << 4.0 << false << 3.0;
}

void TstStockDocLines::race()
{
    QFETCH(double, wanted);
    QFETCH(bool, stored);
    QFETCH(double, left);
    orv::db::Connection other;
    other.open(m_fx.database().params());
    std::atomic<bool> holding = false;
    std::thread workstation([&] {
        // The other workstation's issue of 7, as its insertOutLine runs it.
        orv::db::Query lock(other, "select ID from STOCK_ITEMS where ID = 1000 with lock");
        lock.execute();
        orv::db::Query insert(other,
                              "insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, "
                              "STOCK_UNIT_ID, MIKTAR, PLACE_ID) values (700, 501, 1000, 3000, 7, 100)");
        insert.execute();
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.transaction().commit();
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    StockDocLines::OutLine out;
    out.document = 502;
    out.card = 1000;
    out.unit = kKg;
    out.fromDepot = kMerkez;
    out.miktar = wanted;
    QString refused;
    try {
        StockDocLines::insertOutLine(out);
    } catch (const StockDocLines::BalanceShort& e) {
        refused = e.message();
    }
    workstation.join();
    other.close();
    QCOMPARE(refused.isEmpty(), stored);
    if (!stored)
        QCOMPARE(refused, StockDocTexts::kBalanceShort.arg("A10", "Merkez", "3", "KG"));
    QCOMPARE(balance(1000, kKg, kMerkez), left);
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), left);
}

namespace {

// The refusal of deleteDocument, or empty when it deleted.
QString deleted(qint64 document)
{
    try {
        StockDocLines::deleteDocument(document);
    } catch (const StockDocLines::BalanceShort& e) {
        return e.message();
    }
    return {};
}

}  // namespace

// 10 received in Merkez, moved to B and issued from B: neither the transfer
// nor the receipt can go while the issue stands; after the issue they go
// in the reverse order, and every balance ends at zero.
void TstStockDocLines::deleteFollowsWhereGoodsWent()
{
    depot(101, "B");
    doc(503, 301);
    line(603, 503, 1000, kKg, 10, 101, kMerkez);
    line(604, 501, 1000, kKg, 10, 101);
    QCOMPARE(deleted(503), StockDocTexts::kDeleteShort.arg("A10", "B", "0", "KG"));
    QCOMPARE(balance(1000, kKg, 101), 0.0);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = 503"), 1);
    QCOMPARE(deleted(500), StockDocTexts::kDeleteShort.arg("A10", "Merkez", "0", "KG"));
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), 0.0);
    QCOMPARE(count("select count(*) from STOCK_ACTIONS where ID in (500, 503)"), 2);

    QCOMPARE(deleted(501), QString());
    QCOMPARE(balance(1000, kKg, 101), 10.0);
    QCOMPARE(deleted(500), StockDocTexts::kDeleteShort.arg("A10", "Merkez", "0", "KG"));  // the goods are in B
    QCOMPARE(deleted(503), QString());
    QCOMPARE(balance(1000, kKg, kMerkez), 10.0);
    QCOMPARE(deleted(500), QString());
    QCOMPARE(balance(1000, kKg, kMerkez), 0.0);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 0);
}

void TstStockDocLines::deleteRace_data()
{
    QTest::addColumn<bool>("otherCommits");
    QTest::addColumn<bool>("receiptStays");
    QTest::newRow("the issue is stored") << true << true;
    QTest::newRow("the issue is given up") << false << false;
}

// Another workstation issues the 10 of the receipt while this one deletes
// the receipt: the delete waits for the card and judges the balance the
// other left.
void TstStockDocLines::deleteRace()
{
    QFETCH(bool, otherCommits);
    QFETCH(bool, receiptStays);
    orv::db::Connection other;
    other.open(m_fx.database().params());
    std::atomic<bool> holding = false;
    std::thread workstation([&] {
        orv::db::Query lock(other, "select ID from STOCK_ITEMS where ID = 1000 with lock");
        lock.execute();
        orv::db::Query insert(other,
                              "insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, "
                              "STOCK_UNIT_ID, MIKTAR, PLACE_ID) values (700, 501, 1000, 3000, 10, 100)");
        insert.execute();
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (otherCommits)
            other.transaction().commit();
        else
            other.transaction().rollback();
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const QString refused = deleted(500);
    workstation.join();
    other.close();
    QCOMPARE(!refused.isEmpty(), receiptStays);
    QCOMPARE(count("select count(*) from STOCK_ACTIONS where ID = 500"), receiptStays ? 1 : 0);
    QCOMPARE(balance(1000, kKg, kMerkez), 0.0);
    QCOMPARE(total(1000, "AMOUNT_KG").toDouble(), 0.0);
}

namespace {

// A new receipt as the user fills it: one line per card, 5 KG each into Merkez.
std::unique_ptr<TfrmStokHareketIU> newReceipt(const QList<qint64>& cards)
{
    using Col = TfrmStokHareketIU::Column;
    auto d = std::make_unique<TfrmStokHareketIU>();
    d->Hazirla(StockDocTexts::kTitleReceiptNew, "i", {}, -1, StockDocTexts::kGuideReceiptNew);
    d->show();
    QCoreApplication::processEvents();
    d->header->cbTip->setValue(100);
    for (qint64 c : cards) {
        QVariantList values(Col::Aciklama + 1);
        values[Col::StockItemId] = c;
        values[Col::Miktar] = 5;
        values[Col::Birim] = kKg;
        values[Col::GirisDepo] = kMerkez;
        d->grid->appendRow(values);
    }
    return d;
}

}  // namespace

// Another workstation keeps a line of card B20 uncommitted past the wait:
// the receipt over A10, B20 and C30 is told B20 is in use, keeps its lines
// and stores nothing (A10, locked first, is released again); once the other
// workstation commits, the same dialog saves.
void TstStockDocLines::receiptWaitsForNoHeldCard()
{
    card(1001, "B20", "8690002", "Ribana");
    card(1002, "C30", "8690003", "İnterlok");
    orv::db::Connection other;
    other.open(m_fx.database().params());
    orv::db::Query hold(other, "insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, "
                               "STOCK_UNIT_ID, MIKTAR, PLACE_ID) values (700, 500, 1001, 3000, 1, 100)");
    hold.execute();
    auto d = newReceipt({1002, 1000, 1001});
    d->btnKaydet->click();
    QCOMPARE(d->result(), int(QDialog::Rejected));
    QVERIFY(d->isVisible());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, StockDocTexts::kCardBusy.arg("B20"));
    QCOMPARE(d->grid->rowCount(), 3);
    QCOMPARE(count("select count(*) from STOCK_ACTIONS"), 3);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 1);
    // Nothing of the failed save still holds a card.
    orv::db::Query lockA(other, "select ID from STOCK_ITEMS where ID in (1000, 1002) with lock");
    lockA.execute();
    other.transaction().commit();

    d->btnKaydet->click();
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS"), 5);
    QCOMPARE(balance(1001, kKg, kMerkez), 6.0);
    QCOMPARE(total(1001, "AMOUNT_KG").toDouble(), 6.0);
    QCOMPARE(total(1002, "AMOUNT_KG").toDouble(), 5.0);
    other.close();
}

// Slow saves on other workstations hold the next eight header keys and the
// next eight line keys uncommitted: the receipt passes over all of them.
void TstStockDocLines::receiptPassesKeysHeldUncommitted()
{
    card(1001, "B20", "8690002", "Ribana");
    orv::db::Connection other;
    other.open(m_fx.database().params());
    for (int k = 503; k <= 510; ++k) {
        orv::db::Query header(other, QStringLiteral("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_DATE, "
                                                    "FIRMA_ID) values (%1, 100, current_date, 999)")
                                         .arg(k));
        header.execute();
    }
    for (int k = 601; k <= 608; ++k) {
        orv::db::Query line(other, QStringLiteral("insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, "
                                                  "STOCK_ITEM_ID, STOCK_UNIT_ID, MIKTAR, PLACE_ID) values (%1, "
                                                  "501, 1001, 3000, 1, 100)")
                                       .arg(k));
        line.execute();
    }
    int saved = -1;
    auto d = newReceipt({1000, 1000});
    QObject::connect(d.get(), &TInsertEditForm::saved, [&saved](int k) { saved = k; });
    d->btnKaydet->click();
    other.transaction().rollback();
    other.close();
    QVERIFY2(m_fx.messages().shown().isEmpty(), qPrintable(m_fx.messages().shown().value(0).text));
    QCOMPARE(d->result(), int(QDialog::Accepted));
    QCOMPARE(saved, 511);
    QCOMPARE(count("select count(*) from STOCK_ACTION_DETAILS where STOCK_ACTION_ID = 511 and ID > 608"), 2);
    QCOMPARE(balance(1000, kKg, kMerkez), 20.0);
}

// A line key is read from the highest key this program has seen on; when
// the lines above it are gone, the next key still comes after the lines
// that remain.
void TstStockDocLines::lineKeysAfterTheTopLinesWentAway()
{
    StockDocLines::OutLine out;
    out.document = 501;
    out.card = 1000;
    out.unit = kKg;
    out.fromDepot = kMerkez;
    out.miktar = 1;
    line(650, 500, 1000, kKg, 10, kMerkez);
    QCOMPARE(StockDocLines::insertOutLine(out), 651);
    exec("delete from STOCK_ACTION_DETAILS where ID >= 650");
    QCOMPARE(StockDocLines::insertOutLine(out), 601);
    line(900, 500, 1000, kKg, 10, kMerkez);  // another workstation's line
    QCOMPARE(StockDocLines::insertOutLine(out), 901);
}

QTEST_MAIN(TstStockDocLines)
#include "tst_stockdoclines.moc"
