#include <memory>

#include <QtTest>

#include "core/data/dbroutines.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "tests/support/schemafixture.h"

using orv::db::DbError;
using orv::db::Decimal;
using orv::db::Query;
using orv::test::SchemaFixture;

namespace {

// The error a statement fails with; an empty message when it succeeds.
DbError attempt(const QString& sql, const QVariantList& params = {})
{
    try {
        Query q(SharedDatabase(), sql);
        q.setParams(params);
        q.execute();
        return {};
    } catch (const DbError& e) {
        return e;
    }
}

// Runs a statement without committing: every case runs inside a savepoint
// that cleanup() rolls back. Returns the server's message, empty on success.
QString exec(const QString& sql, const QVariantList& params = {}) { return attempt(sql, params).message(); }

QString show(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("-");
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return QString::number(v.value<Decimal>().toDouble());
    if (v.metaType().id() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v.toString();
}

// Every row of a select, its fields joined by "|" (NULL shows as "-").
QStringList rows(const QString& sql, const QVariantList& params = {})
{
    Query q(SharedDatabase(), sql);
    q.setParams(params);
    q.execute();
    QStringList out;
    for (int r = 0; r < q.recordCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < q.fieldCount(); ++c)
            fields << show(q.value(r, c));
        out << fields.join('|');
    }
    return out;
}

QString row(const QString& sql, const QVariantList& params = {})
{
    const QStringList all = rows(sql, params);
    return all.isEmpty() ? QStringLiteral("<none>") : all.first();
}

// The failure as the windows tell it apart.
QString refusalKind(const DbError& e)
{
    if (e.message().isEmpty())
        return {};
    if (e.isUserException())
        return QStringLiteral("exception");
    if (e.isForeignKeyViolation())
        return QStringLiteral("foreign key");
    if (e.isUniqueViolation())
        return QStringLiteral("unique");
    return QStringLiteral("other: ") + e.message();
}

constexpr int kKnitted = 10001;
constexpr int kWoven = 20001;
constexpr int kKnittedCard = 200000 + kKnitted;

QString addFabrics()
{
    QString e = exec("insert into \"kumas_cinsleri\" (\"TanimID\", \"KumasCinsi\") values (500, :k)", {"Süprem"});
    const QString fabric =
        "insert into \"kumas_tanimlari\" (\"TanimID\", \"KumasTanimi\", \"KumasCinsTanimID\")"
        " values (?, ?, ?)";
    e += exec(fabric, {600, "Penye Süprem", 500});
    e += exec(fabric, {601, "Ribana", QVariant()});
    return e;
}

QString addSample(int id, int ntype, const QString& code, const QVariant& design = {})
{
    return exec(
        "insert into \"numune\" (\"NunumeID\", NTYPE, \"KaliteKodu\", DKI_DESIGN, \"KumasTanimID\","
        " \"EnMamul\", \"GramajMamul\", \"Karisim\", \"Varyant\", \"EnMamulTolerans\","
        " \"GramajMamulTolerans\", \"Pus\", \"Fein\", \"IplikNo\")"
        " values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, ntype, code, design, 600, 180, 220.5, "%100 Pamuk", "V1", 2, 5, "30", "28", "30/1"});
}

int documentOf(int type) { return 1000 + type; }

// Document heads of each way: receipt (type 100), issue (201), transfer (301).
QString addStockDocuments()
{
    QString e;
    for (int type : {100, 201, 301})
        e += exec(
            "insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_CODE, ACTION_DATE)"
            " values (?, ?, ?, current_date)",
            {documentOf(type), type, QStringLiteral("D-%1").arg(type)});
    return e;
}

struct StockLine {
    qint64 card;
    int type;  // 100 receipt, 201 issue, 301 transfer
    int unit;
    double quantity;
    int place;
    int fromPlace = 0;  // transfers only
};

QString addStockLine(int id, const StockLine& l)
{
    return exec(
        "insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, STOCK_UNIT_ID, MIKTAR, PLACE_ID,"
        " FIRST_PLACE_ID) values (?, ?, ?, ?, ?, ?, ?)",
        {id, documentOf(l.type), l.card, l.unit, l.quantity, l.place,
         l.fromPlace ? QVariant(l.fromPlace) : QVariant()});
}

// A roll receipt document (100) and a roll issue document (101).
QString addRollDocuments()
{
    const QString head = "insert into CEKILIST_STOK_ANA (ID, IRSALIYE_NO, HAREKETID) values (?, ?, ?)";
    return exec(head, {100, "G-1", 100}) + exec(head, {101, "C-1", 200});
}

const char* kRollInsert =
    "insert into CEKILIST_STOK (ID, BARCODE, STOKCODE, MIKTAR, BIRIM, STOKANAID, TOP_NO, CIKISID)"
    " values (?, ?, 'A100001', ?, '1', ?, ?, ?)";

enum DeleteCase {
    KnittedWithMovements,
    KnittedWithoutMovements,
    WovenSample,
    RollCardInUse,
    RollCardUnused,
    IssuedRoll,
    UnissuedRoll,
};

struct OrderLine {
    int order;
    QVariant quantity, garni, collar, rib;
};

struct RollStep {
    char kind;  // 'i' insert issue line, 'q' new quantity, 'm' to another roll, 'd' delete, 's' write SEVK_MIKTARI
    int id;
    int roll = 0;
    double quantity = 0;
};

struct Rate {
    int currency;
    double rate;
};

}  // namespace

Q_DECLARE_METATYPE(QList<StockLine>)
Q_DECLARE_METATYPE(QList<OrderLine>)
Q_DECLARE_METATYPE(QList<RollStep>)
Q_DECLARE_METATYPE(QList<Rate>)

class TstDbBehaviour : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sampleSwatchAndStockCard_data();
    void sampleSwatchAndStockCard();
    void sampleUniqueness_data();
    void sampleUniqueness();
    void stockAmountsAndBalances_data();
    void stockAmountsAndBalances();
    void depotComparison_data();
    void depotComparison();
    void orderTotals_data();
    void orderTotals();
    void rollIssuedQuantity_data();
    void rollIssuedQuantity();
    void refusedDeletes_data();
    void refusedDeletes();
    void kartelaUrl_data();
    void kartelaUrl();
    void wovenKartela_data();
    void wovenKartela();
    void exchangeRates_data();
    void exchangeRates();
    void databaseAssignedKeys_data();
    void databaseAssignedKeys();

private:
    SchemaFixture m_fx{QStringLiteral("behaviour")};
    std::unique_ptr<orv::db::UnitOfWork> m_case;
};

void TstDbBehaviour::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
}

void TstDbBehaviour::init() { m_case = std::make_unique<orv::db::UnitOfWork>(SharedDatabase()); }

void TstDbBehaviour::cleanup() { m_case.reset(); }

void TstDbBehaviour::sampleSwatchAndStockCard_data()
{
    QTest::addColumn<int>("ntype");
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("kartela");
    QTest::addColumn<QString>("card");
    QTest::newRow("knitted insert") << 1 << false << "K-100|180|220.5|%100 Pamuk|Penye Süprem|V1|2|5|30|28|Süprem|30/1"
                                    << "210001|1003|Penye Süprem|K-100|NM10001|3006|1|10001|Orvela|1";
    QTest::newRow("knitted update: new code and fabric")
        << 1 << true << "K-200|175|220.5|%100 Pamuk|Ribana|V1|2|5|30|28|-|30/1"
        << "210001|1003|Ribana|K-200|NM10001|3006|1|10001|Orvela|1";
    QTest::newRow("woven insert") << 2 << false << "<none>"
                                  << "<none>";
    QTest::newRow("woven update") << 2 << true << "<none>"
                                  << "<none>";
}

void TstDbBehaviour::sampleSwatchAndStockCard()
{
    QFETCH(int, ntype);
    QFETCH(bool, update);
    QFETCH(QString, kartela);
    QFETCH(QString, card);
    QCOMPARE(addFabrics(), QString());
    QCOMPARE(addSample(kKnitted, ntype, "K-100", ntype == 2 ? QVariant("D-1") : QVariant()), QString());
    QString code = "K-100";
    if (update) {
        code = "K-200";
        QCOMPARE(exec("update \"numune\" set \"KaliteKodu\" = ?, \"KumasTanimID\" = ?, \"EnMamul\" = ?"
                      " where \"NunumeID\" = ?",
                      {code, 601, 175, kKnitted}),
                 QString());
    }
    QCOMPARE(row("select \"KaliteKodu\", \"Width\", \"Weight\", \"Karisim\", \"KumasTanimi\", \"Varyant\","
                 " \"EnMamulTolerans\", \"GramajMamulTolerans\", \"Pus\", \"Fein\", \"KumasCinsi\", \"IplikNo\""
                 " from \"kartela\" where \"KaliteKodu\" = ?",
                 {code}),
             kartela);
    QCOMPARE(row("select ID, ITEM_GROUP_ID, ITEM_NAME, BARCODE, STOCK_CODE, STOCK_UNIT_ID, \"ACTIVE\", KARTELA_ID,"
                 " INSERTED_BY, iif(cast(INSERTED as date) = current_date, 1, 0)"
                 " from STOCK_ITEMS where KARTELA_ID = ? or ID = ?",
                 {kKnitted, kKnittedCard}),
             card);
}

void TstDbBehaviour::sampleUniqueness_data()
{
    QTest::addColumn<int>("firstType");
    QTest::addColumn<QVariant>("firstDesign");
    QTest::addColumn<int>("secondType");
    QTest::addColumn<QVariant>("secondDesign");
    QTest::addColumn<QString>("refusedBy");
    const QVariant none;
    QTest::newRow("woven: same code and design") << 2 << QVariant("D-1") << 2 << QVariant("D-1") << "PK_numune1";
    QTest::newRow("woven: same code, other design") << 2 << QVariant("D-1") << 2 << QVariant("D-2") << "";
    QTest::newRow("knitted and woven share a code") << 1 << none << 2 << QVariant("D-1") << "";
    // Firebird compares a compound unique key on its non-NULL parts, so a
    // NULL design does not make two knitted samples distinct.
    QTest::newRow("two knitted samples, one code") << 1 << none << 1 << none << "PK_numune1";
}

void TstDbBehaviour::sampleUniqueness()
{
    QFETCH(int, firstType);
    QFETCH(QVariant, firstDesign);
    QFETCH(int, secondType);
    QFETCH(QVariant, secondDesign);
    QFETCH(QString, refusedBy);
    QCOMPARE(addFabrics(), QString());
    QCOMPARE(addSample(kKnitted, firstType, "Q-1", firstDesign), QString());
    const DbError e = attempt(
        "insert into \"numune\" (\"NunumeID\", NTYPE, \"KaliteKodu\", DKI_DESIGN)"
        " values (?, ?, ?, ?)",
        {kKnitted + 1, secondType, "Q-1", secondDesign});
    QCOMPARE(e.constraintName(), refusedBy);
    if (!refusedBy.isEmpty()) {
        QVERIFY(e.isUniqueViolation());
        // The sample cards look for both words in the error text.
        QVERIFY(e.message().contains(refusedBy) && e.message().contains("UNIQUE"));
    }
}

void TstDbBehaviour::stockAmountsAndBalances_data()
{
    QTest::addColumn<QList<StockLine>>("lines");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("amountsA");      // AMOUNT_KG|AMOUNT_M|AMOUNT_PIECE of card 1000
    QTest::addColumn<QString>("amountsB");      // the same of card 1001
    QTest::addColumn<QStringList>("balances");  // VW_STOCK_REPORT: card|unit|depot|quantity
    const qint64 a = 1000;
    QTest::newRow("receipt") << QList<StockLine>{{a, 100, 3000, 10, 100}} << ""
                             << "10|-|-"
                             << "-|-|-" << QStringList{"1000|KG|100|10"};
    QTest::newRow("receipts and an issue, per unit")
        << QList<StockLine>{{a, 100, 3000, 10, 100},
                            {a, 100, 3001, 4, 100},
                            {a, 100, 3006, 3, 100},
                            {a, 201, 3000, 2.5, 100}}
        << ""
        << "7.5|4|3"
        << "-|-|-" << QStringList{"1000|KG|100|7.5", "1000|MT|100|4", "1000|ADET|100|3"};
    QTest::newRow("transfer moves between depots, not the total")
        << QList<StockLine>{{a, 100, 3000, 10, 100}, {a, 301, 3000, 5, 101, 100}} << ""
        << "10|-|-"
        << "-|-|-" << QStringList{"1000|KG|100|5", "1000|KG|101|5"};
    QTest::newRow("other units leave the totals empty") << QList<StockLine>{{a, 100, 3002, 2, 100}} << ""
                                                        << "-|-|-"
                                                        << "-|-|-" << QStringList{"1000|TOP|100|2"};
    QTest::newRow("line moved to another card")
        << QList<StockLine>{{a, 100, 3000, 10, 100}, {a, 100, 3000, 4, 100}} << "move"
        << "10|-|-"
        << "4|-|-" << QStringList{"1000|KG|100|10", "1001|KG|100|4"};
    QTest::newRow("line deleted") << QList<StockLine>{{a, 100, 3000, 10, 100}, {a, 201, 3000, 4, 100}} << "delete"
                                  << "10|-|-"
                                  << "-|-|-" << QStringList{"1000|KG|100|10"};
    QTest::newRow("issue document retyped as receipt") << QList<StockLine>{{a, 201, 3000, 4, 100}} << "retype"
                                                       << "4|-|-"
                                                       << "-|-|-" << QStringList{"1000|KG|100|4"};
}

void TstDbBehaviour::stockAmountsAndBalances()
{
    QFETCH(QList<StockLine>, lines);
    QFETCH(QString, action);
    QFETCH(QString, amountsA);
    QFETCH(QString, amountsB);
    QFETCH(QStringList, balances);
    for (int card : {1000, 1001})
        QCOMPARE(exec("insert into STOCK_ITEMS (ID, ITEM_GROUP_ID, ITEM_NAME, STOCK_UNIT_ID) values (?, 1000, ?, 3000)",
                      {card, QStringLiteral("Kart %1").arg(card)}),
                 QString());
    QCOMPARE(exec("insert into STOCK_PLACE (ID, TITLE) values (101, ?)", {"Şube"}), QString());
    QCOMPARE(addStockDocuments(), QString());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(addStockLine(1000 + i, lines[i]), QString());
    const int last = 1000 + int(lines.size()) - 1;
    if (action == "move")
        QCOMPARE(exec("update STOCK_ACTION_DETAILS set STOCK_ITEM_ID = 1001 where ID = ?", {last}), QString());
    else if (action == "delete")
        QCOMPARE(exec("delete from STOCK_ACTION_DETAILS where ID = ?", {last}), QString());
    else if (action == "retype")
        QCOMPARE(exec("update STOCK_ACTIONS set ACTION_TYPE_ID = 100 where ID = ?", {documentOf(201)}), QString());
    const QString amounts = "select AMOUNT_KG, AMOUNT_M, AMOUNT_PIECE from STOCK_ITEMS where ID = ?";
    QCOMPARE(row(amounts, {1000}), amountsA);
    QCOMPARE(row(amounts, {1001}), amountsB);
    QCOMPARE(rows("select ID, BIRIM, PLACE_ID, MIKTAR from VW_STOCK_REPORT where ID in (1000, 1001)"
                  " order by ID, UNIT_ID, PLACE_ID"),
             balances);
}

void TstDbBehaviour::depotComparison_data()
{
    QTest::addColumn<QList<StockLine>>("lines");
    QTest::addColumn<QStringList>("expected");  // KARTELA_ID|BARCODE|depot 100 quantity|unit|depot 101 quantity|unit
    const qint64 c = kKnittedCard;
    QTest::newRow("card without lines") << QList<StockLine>{} << QStringList{"10001|K-100|-|-|-|-"};
    QTest::newRow("stock in one depot") << QList<StockLine>{{c, 100, 3000, 10, 100}}
                                        << QStringList{"10001|K-100|10|KG|0|-"};
    // Balance rows are compared one by one, not summed per card.
    QTest::newRow("each depot's balance is a row of its own")
        << QList<StockLine>{{c, 100, 3000, 10, 100}, {c, 100, 3000, 4, 101}}
        << QStringList{"10001|K-100|0|-|4|KG", "10001|K-100|10|KG|0|-"};
    QTest::newRow("one row per unit") << QList<StockLine>{{c, 100, 3000, 10, 100}, {c, 100, 3001, 3, 101}}
                                      << QStringList{"10001|K-100|0|-|3|MT", "10001|K-100|10|KG|0|-"};
    QTest::newRow("another depot counts on neither side")
        << QList<StockLine>{{c, 100, 3000, 5, 102}} << QStringList{"10001|K-100|0|-|0|-"};
    // The empty row follows the card's totals, not whether it has lines.
    QTest::newRow("stock gone out again") << QList<StockLine>{{c, 100, 3000, 10, 100}, {c, 201, 3000, 10, 100}}
                                          << QStringList{"10001|K-100|-|-|-|-", "10001|K-100|0|KG|0|-"};
    QTest::newRow("moved between depots only")
        << QList<StockLine>{{c, 301, 3000, 5, 101, 100}}
        << QStringList{"10001|K-100|-5|KG|0|-", "10001|K-100|-|-|-|-", "10001|K-100|0|-|5|KG"};
}

void TstDbBehaviour::depotComparison()
{
    QFETCH(QList<StockLine>, lines);
    QFETCH(QStringList, expected);
    QCOMPARE(addFabrics(), QString());
    QCOMPARE(addSample(kKnitted, 1, "K-100"), QString());
    QCOMPARE(exec("insert into STOCK_PLACE (ID, TITLE) values (101, ?)", {"Şube"}), QString());
    QCOMPARE(exec("insert into STOCK_PLACE (ID, TITLE) values (102, ?)", {"Atölye"}), QString());
    QCOMPARE(addStockDocuments(), QString());
    for (int i = 0; i < lines.size(); ++i)
        QCOMPARE(addStockLine(1000 + i, lines[i]), QString());
    QStringList actual = rows(
        "select KARTELA_ID, BARCODE, MIKTAR_DEPO1, BIRIM_DEPO1, MIKTAR_DEPO2, BIRIM_DEPO2"
        " from VW_STOCK_DEPO_KARSILASTIRMA where KARTELA_ID = ?",
        {kKnitted});
    actual.sort();
    QCOMPARE(actual, expected);
}

void TstDbBehaviour::orderTotals_data()
{
    QTest::addColumn<QList<OrderLine>>("lines");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("first");   // KUMAS|GARNI|YAKA|RIBANA_MIKTARI of order 1000
    QTest::addColumn<QString>("second");  // the same of order 1001
    const QVariant none;
    QTest::newRow("lines add up") << QList<OrderLine>{{1000, 10, 1, 2, 3}, {1000, 5.5, 0.5, 0, 1}} << ""
                                  << "15.5|1.5|2|4"
                                  << "-|-|-|-";
    QTest::newRow("empty parts stay out of the sums")
        << QList<OrderLine>{{1000, 10, none, none, none}, {1000, 2, none, 1, none}} << ""
        << "12|-|1|-"
        << "-|-|-|-";
    QTest::newRow("line moved to another order")
        << QList<OrderLine>{{1000, 10, 1, none, none}, {1000, 4, 2, none, none}} << "move"
        << "10|1|-|-"
        << "4|2|-|-";
    QTest::newRow("last line deleted") << QList<OrderLine>{{1000, 10, 1, 2, 3}} << "delete"
                                       << "-|-|-|-"
                                       << "-|-|-|-";
}

void TstDbBehaviour::orderTotals()
{
    QFETCH(QList<OrderLine>, lines);
    QFETCH(QString, action);
    QFETCH(QString, first);
    QFETCH(QString, second);
    for (int order : {1000, 1001})
        QCOMPARE(
            exec("insert into ST_SIPARIS (ID, SIPARIS_NO) values (?, ?)", {order, QStringLiteral("S-%1").arg(order)}),
            QString());
    for (int i = 0; i < lines.size(); ++i) {
        const OrderLine& l = lines[i];
        QCOMPARE(exec("insert into ST_SIPARIS_DETAY (ID, SIPARIS_ID, MIKTAR, GARNI_MIKTARI, YAKA_MIKTARI,"
                      " RIBANA_MIKTARI) values (?, ?, ?, ?, ?, ?)",
                      {1000 + i, l.order, l.quantity, l.garni, l.collar, l.rib}),
                 QString());
    }
    const int last = 1000 + int(lines.size()) - 1;
    if (action == "move")
        QCOMPARE(exec("update ST_SIPARIS_DETAY set SIPARIS_ID = 1001 where ID = ?", {last}), QString());
    else if (action == "delete")
        QCOMPARE(exec("delete from ST_SIPARIS_DETAY where ID = ?", {last}), QString());
    const QString totals =
        "select KUMAS_MIKTARI, GARNI_MIKTARI, YAKA_MIKTARI, RIBANA_MIKTARI from ST_SIPARIS where ID = ?";
    QCOMPARE(row(totals, {1000}), first);
    QCOMPARE(row(totals, {1001}), second);
}

void TstDbBehaviour::rollIssuedQuantity_data()
{
    QTest::addColumn<QList<RollStep>>("steps");
    QTest::addColumn<QString>("issued");  // SEVK_MIKTARI of receipt rolls 1 and 2
    QTest::newRow("nothing issued") << QList<RollStep>{} << "0|0";
    QTest::newRow("issue inserted") << QList<RollStep>{{'i', 10, 1, 4.5}} << "4.5|0";
    QTest::newRow("two issues of one roll") << QList<RollStep>{{'i', 10, 1, 4.5}, {'i', 11, 1, 3}} << "7.5|0";
    QTest::newRow("issue quantity updated") << QList<RollStep>{{'i', 10, 1, 4.5}, {'q', 10, 0, 6}} << "6|0";
    QTest::newRow("issue moved to another roll") << QList<RollStep>{{'i', 10, 1, 4.5}, {'m', 10, 2}} << "0|4.5";
    QTest::newRow("issue deleted") << QList<RollStep>{{'i', 10, 1, 4.5}, {'i', 11, 1, 3}, {'d', 10}} << "3|0";
    QTest::newRow("a written value is recomputed") << QList<RollStep>{{'i', 10, 1, 4.5}, {'s', 1, 0, 99}} << "4.5|0";
}

void TstDbBehaviour::rollIssuedQuantity()
{
    QFETCH(QList<RollStep>, steps);
    QFETCH(QString, issued);
    QCOMPARE(addRollDocuments(), QString());
    QCOMPARE(exec(kRollInsert, {1, "A10000120001", 20, 100, 1, QVariant()}), QString());
    QCOMPARE(exec(kRollInsert, {2, "A10000115001", 15, 100, 2, QVariant()}), QString());
    for (const RollStep& s : steps) {
        QString error;
        switch (s.kind) {
            case 'i':
                error = exec(kRollInsert, {s.id, "A10000104501", s.quantity, 101, s.id, s.roll});
                break;
            case 'q':
                error = exec("update CEKILIST_STOK set MIKTAR = ? where ID = ?", {s.quantity, s.id});
                break;
            case 'm':
                error = exec("update CEKILIST_STOK set CIKISID = ? where ID = ?", {s.roll, s.id});
                break;
            case 'd':
                error = exec("delete from CEKILIST_STOK where ID = ?", {s.id});
                break;
            case 's':
                error = exec("update CEKILIST_STOK set SEVK_MIKTARI = ? where ID = ?", {s.quantity, s.id});
                break;
        }
        QCOMPARE(error, QString());
    }
    QCOMPARE(rows("select SEVK_MIKTARI from CEKILIST_STOK where ID in (1, 2) order by ID").join('|'), issued);
}

void TstDbBehaviour::refusedDeletes_data()
{
    QTest::addColumn<int>("scenario");
    QTest::addColumn<QString>("refusal");    // "", "exception" or "foreign key"
    QTest::addColumn<QString>("message");    // part of the error text
    QTest::addColumn<QString>("remaining");  // what is left afterwards
    // Knitted samples: sample|stock card|lines of the card. Roll stock: cards|rolls.
    QTest::newRow("knitted sample whose card has movements")
        << int(KnittedWithMovements) << "exception"
        << "\"K-100\" kalite kodlu ürünün stok kartında stok hareketleri var"
        << "1|1|1";
    QTest::newRow("knitted sample without movements") << int(KnittedWithoutMovements) << ""
                                                      << ""
                                                      << "0|0|0";
    QTest::newRow("woven sample") << int(WovenSample) << ""
                                  << ""
                                  << "0|0|0";
    QTest::newRow("roll-stock card that rolls use") << int(RollCardInUse) << "exception"
                                                    << "A100001 stok koduna ait top kayıtları var"
                                                    << "1|1";
    QTest::newRow("roll-stock card without rolls") << int(RollCardUnused) << ""
                                                   << ""
                                                   << "0|0";
    QTest::newRow("issued roll") << int(IssuedRoll) << "foreign key"
                                 << "FK_CEKILIST_STOK_CIKISID"
                                 << "1|2";
    QTest::newRow("roll never issued") << int(UnissuedRoll) << ""
                                       << ""
                                       << "1|0";
}

void TstDbBehaviour::refusedDeletes()
{
    QFETCH(int, scenario);
    QFETCH(QString, refusal);
    QFETCH(QString, message);
    QFETCH(QString, remaining);
    QString del, left;
    QVariantList delParams, leftParams;
    if (scenario <= WovenSample) {
        const bool woven = scenario == WovenSample;
        const int id = woven ? kWoven : kKnitted;
        QCOMPARE(addFabrics(), QString());
        QCOMPARE(addSample(id, woven ? 2 : 1, "K-100", woven ? QVariant("D-1") : QVariant()), QString());
        if (scenario == KnittedWithMovements) {
            QCOMPARE(addStockDocuments(), QString());
            QCOMPARE(addStockLine(1000, {kKnittedCard, 100, 3006, 5, 100}), QString());
        }
        del = "delete from \"numune\" where \"NunumeID\" = ?";
        delParams = {id};
        left =
            "select (select count(*) from \"numune\" where \"NunumeID\" = ?),"
            " (select count(*) from STOCK_ITEMS where KARTELA_ID = ? or ID = ?),"
            " (select count(*) from STOCK_ACTION_DETAILS where STOCK_ITEM_ID = ?) from rdb$database";
        leftParams = {id, id, 200000 + id, 200000 + id};
    } else {
        QCOMPARE(exec("insert into CEKILIST_STOK_TANIMLARI (ID, STOKCODE, FIRMA, KUMAS, DESEN_NO, VARYANT)"
                      " values (500, 'A100001', ?, ?, '7', '1')",
                      {"Tedarikçi", "Kaşe"}),
                 QString());
        QCOMPARE(addRollDocuments(), QString());
        if (scenario != RollCardUnused)
            QCOMPARE(exec(kRollInsert, {1, "A10000120001", 20, 100, 1, QVariant()}), QString());
        if (scenario == IssuedRoll)
            QCOMPARE(exec(kRollInsert, {2, "A10000100501", 5, 101, 1, 1}), QString());
        if (scenario <= RollCardUnused) {
            del = "delete from CEKILIST_STOK_TANIMLARI where ID = ?";
            delParams = {500};
        } else {
            del = "delete from CEKILIST_STOK where ID = ?";
            delParams = {1};
        }
        left =
            "select (select count(*) from CEKILIST_STOK_TANIMLARI where ID = 500),"
            " (select count(*) from CEKILIST_STOK) from rdb$database";
    }
    const DbError e = attempt(del, delParams);
    QCOMPARE(refusalKind(e), refusal);
    QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    QCOMPARE(row(left, leftParams), remaining);
}

void TstDbBehaviour::kartelaUrl_data()
{
    QTest::addColumn<QVariant>("webUrl");  // null: no settings row
    QTest::addColumn<QVariant>("webKey");
    QTest::addColumn<QString>("url");
    const QVariant none;
    const QVariant address("https://ornek.test/ovio");
    QTest::newRow("both") << address << QVariant("A1B2") << "https://ornek.test/ovio/k.php?k=A1B2&n=10001";
    QTest::newRow("empty key, as a new installation has it")
        << address << QVariant("") << "https://ornek.test/ovio/k.php?k=&n=10001";
    QTest::newRow("empty address, as a new database has it") << QVariant("") << QVariant("A1B2") << "";
    QTest::newRow("blank address") << QVariant("   ") << QVariant("A1B2") << "";
    QTest::newRow("only WEB_URL") << address << none << "";
    QTest::newRow("only WEB_UNIQUE_KEY") << none << QVariant("A1B2") << "";
    QTest::newRow("neither") << none << none << "";
}

void TstDbBehaviour::kartelaUrl()
{
    QFETCH(QVariant, webUrl);
    QFETCH(QVariant, webKey);
    QFETCH(QString, url);
    QCOMPARE(exec("delete from \"ayar\" where \"AyarStr\" in ('WEB_URL', 'WEB_UNIQUE_KEY')"), QString());
    const QString set = "insert into \"ayar\" (\"AyarStr\", \"Ayar\") values (?, ?)";
    if (!webUrl.isNull())
        QCOMPARE(exec(set, {"WEB_URL", webUrl}), QString());
    if (!webKey.isNull())
        QCOMPARE(exec(set, {"WEB_UNIQUE_KEY", webKey}), QString());
    QCOMPARE(row("select URL from SP_GET_KARTELA_URL(?)", {kKnitted}), url);
}

void TstDbBehaviour::wovenKartela_data()
{
    QTest::addColumn<int>("product");
    QTest::addColumn<int>("priceType");
    QTest::addColumn<QString>("expected");
    const QString product = "20001|DK-1|DK-1-20001|TR|D-7|145.5|%100 Pamuk|Ne 30/1|Lacivert, Bej|";
    QTest::newRow("offer price 1") << kWoven << 1 << product + "12.5|USD|Peşin|EXW|m";
    QTest::newRow("offer price 2") << kWoven << 2 << product + "11.25|EUR|Havale|FOB|m";
    QTest::newRow("offer price 3") << kWoven << 3 << product + "10|GBP|Çek|CIF|m";
    QTest::newRow("price type 4: no price fields") << kWoven << 4 << product + "-|-|-|-|-";
    QTest::newRow("a knitted sample is no woven product") << kKnitted << 1 << "<none>";
}

void TstDbBehaviour::wovenKartela()
{
    QFETCH(int, product);
    QFETCH(int, priceType);
    QFETCH(QString, expected);
    QCOMPARE(addFabrics(), QString());
    QCOMPARE(addSample(kKnitted, 1, "K-100"), QString());
    QCOMPARE(exec("insert into \"numune\" (\"NunumeID\", NTYPE, \"KaliteKodu\", DKI_ITEM_CODE, DKI_ORIGIN, DKI_DESIGN,"
                  " DKI_GRAMAJ, DKI_COMPOSITION, DKI_YARN_COUNTS, DKI_MIKTAR_BIRIM,"
                  " DKI_OFFER_PRICE_1, DKI_OFFER_PRICE_1_BIRIM, DKI_OFFER_PRICE_1_OSEKLIID,"
                  " DKI_OFFER_PRICE_1_INCOTERMID, DKI_OFFER_PRICE_2, DKI_OFFER_PRICE_2_BIRIM,"
                  " DKI_OFFER_PRICE_2_OSEKLIID, DKI_OFFER_PRICE_2_INCOTERMID, DKI_OFFER_PRICE_3,"
                  " DKI_OFFER_PRICE_3_BIRIM, DKI_OFFER_PRICE_3_OSEKLIID, DKI_OFFER_PRICE_3_INCOTERMID)"
                  " values (?, 2, ?, ?, ?, ?, ?, ?, ?, 11, ?, 2, 1, 1, ?, 3, 2, 3, ?, 4, 3, 4)",
                  {kWoven, "DK-1", "DK-1-20001", "TR", "D-7", 145.5, "%100 Pamuk", "Ne 30/1", 12.5, 11.25, 10}),
             QString());
    const QString colour = "insert into DKI_NUMUNE_DESEN (NUMUNEID, URUN_KODU, DESIGN, COLOR) values (?, ?, 'D-7', ?)";
    QCOMPARE(exec(colour, {kWoven, "00", "Lacivert"}), QString());
    QCOMPARE(exec(colour, {kWoven, "01", "Bej"}), QString());
    QCOMPARE(row("select NUMUNEID, BARCODE, ITEM_CODE, ORIGIN, DESIGN, GRAMAJ, COMPOSITION, YARN_COUNTS, COLOR,"
                 " OFFER_PRICE, PRICE_BIRIM, ODEME_SEKLI, INCOTERM, MIKTAR_BIRIM from SP_DKI_GET_KARTELA(?, ?)",
                 {product, priceType}),
             expected);
}

void TstDbBehaviour::exchangeRates_data()
{
    QTest::addColumn<QList<Rate>>("inserted");
    QTest::addColumn<QStringList>("expected");  // ID_BIRIM|KUR|AKTIF in insertion order
    QTest::newRow("a new rate is active") << QList<Rate>{{2, 30.5}} << QStringList{"2|30.5|1"};
    QTest::newRow("a newer rate replaces the older")
        << QList<Rate>{{2, 30.5}, {2, 31.25}} << QStringList{"2|30.5|0", "2|31.25|1"};
    QTest::newRow("other currencies keep theirs")
        << QList<Rate>{{2, 30.5}, {3, 33.1}, {2, 31.25}} << QStringList{"2|30.5|0", "3|33.1|1", "2|31.25|1"};
}

void TstDbBehaviour::exchangeRates()
{
    QFETCH(QList<Rate>, inserted);
    QFETCH(QStringList, expected);
    int bulletin = 1;
    for (const Rate& r : inserted)
        QCOMPARE(exec("insert into FIYAT_DOVIZ_KURLARI (ID_BIRIM, KUR, TARIH, BULTEN_NO)"
                      " values (?, ?, current_date, ?)",
                      {r.currency, r.rate, QStringLiteral("2024/%1").arg(bulletin++)}),
                 QString());
    QCOMPARE(rows("select ID_BIRIM, KUR, AKTIF from FIYAT_DOVIZ_KURLARI order by ID_KUR"), expected);
}

void TstDbBehaviour::databaseAssignedKeys_data()
{
    QTest::addColumn<QString>("insert");  // one row, key omitted, marked by :v
    QTest::addColumn<QString>("lookup");  // the key of that row
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("minimum");  // 0: the program assigns the key, so the insert is refused
    auto add = [](const char* table, const char* key, const char* column, int minimum = 1,
                  const QVariant& value = QStringLiteral("9999")) {
        QTest::newRow(table) << QStringLiteral("insert into \"%1\" (\"%2\") values (:v)").arg(table, column)
                             << QStringLiteral("select \"%1\" from \"%2\" where \"%3\" = :v").arg(key, table, column)
                             << value << minimum;
    };
    add("makine_bilgileri", "MakineID", "MakineNo");
    add("kumas_cinsleri", "TanimID", "KumasCinsi");
    add("kumas_tanimlari", "TanimID", "KumasTanimi");
    add("elyaf_tanimlari", "TanimID", "Elyaf");
    add("boyama_islemleri", "TanimID", "Islem");
    add("iplik_elyaflari", "IElyafID", "IplikTanimID", 1, 4711);
    add("numune_iplik", "NumuneIplikID", "IplikMarkasi");
    add("numune_boyaislem", "BoyaIslemID", "BoyaIslemAciklama");
    add("fuar_tanimlari", "FuarID", "Fuar");
    add("fuar_numune", "FuarNumuneID", "KaliteKodu");
    add("USERS", "ID_USER", "USERNAME");
    add("USER_GROUP_RIGHTS", "ID_USER_GROUP_RIGHT", "RIGHT_CODE");
    add("DKI_NUMUNE_DESEN", "ID", "COLOR");
    add("DKI_CATEGORY", "ID", "CATEGORY");
    add("FIYAT_IPLIK", "ID_FIYAT_IPLIK", "USERNAME");
    add("FIYAT_FASON_MALIYET_GRUP", "ID_GRUP", "GRUP");
    QTest::newRow("CEKILIST_STOK_TANIMLARI (generator from 100000)")
        << "insert into CEKILIST_STOK_TANIMLARI (STOKCODE, FIRMA, KUMAS, DESEN_NO, VARYANT)"
           " values (:v, 'F', 'K', 'D', 'V')"
        << "select ID from CEKILIST_STOK_TANIMLARI where STOKCODE = :v" << QVariant("Z999999") << 100001;
    add("firma_bilgileri", "FirmaID", "FirmaKodu", 0);
    add("numune_resim", "ResimID", "Title", 0);
}

void TstDbBehaviour::databaseAssignedKeys()
{
    QFETCH(QString, insert);
    QFETCH(QString, lookup);
    QFETCH(QVariant, value);
    QFETCH(int, minimum);
    const QString error = exec(insert, {value});
    if (minimum == 0) {
        QVERIFY2(!error.isEmpty(), "the table has a key trigger the program does not expect");
        return;
    }
    QCOMPARE(error, QString());
    QVERIFY(SelectValue(lookup, {value}).toLongLong() >= minimum);
}

QTEST_GUILESS_MAIN(TstDbBehaviour)
#include "tst_dbbehaviour.moc"
