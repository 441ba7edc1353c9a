#include <atomic>
#include <thread>

#include <QtTest>

#include "core/data/dmodul.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "stock/general/stockdoclines.h"
#include "stock/general/stockdoctexts.h"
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

QTEST_MAIN(TstStockDocLines)
#include "tst_stockdoclines.moc"
