#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "tests/support/testdb.h"

#include <QtTest>

using namespace orv::db;
using orv::test::TestDatabase;

namespace {
const QString kTurkish = QStringLiteral("ğüşıöçĞÜŞİÖÇ");
}

class TstQuery : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void nullsEverywhere();
    void turkishThroughLiteralAndParameter();
    void exactMoney();
    void binaryBlob();
    void namedAndPositional();
    void navigationLocateAndReopen();
    void errorsCarryCodes();
    void tooLongTextIsRefused();

private:
    TestDatabase m_db{QStringLiteral("query")};
    Connection* c = nullptr;
};

void TstQuery::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    registerDecimalType();
    c = &m_db.create();
    orv::test::runStatements(*c, {
        "create table alltypes (id integer not null primary key,"
        " s smallint, i integer, b bigint, f float, d double precision,"
        " n numeric(15,2), m numeric(18,4), dt date, tm time, ts timestamp,"
        " ch char(10), vc varchar(40), tb blob sub_type 1, bb blob sub_type 0, bo boolean)",
        "create table parent (id integer not null primary key, code varchar(10) constraint UQ_PARENT_CODE unique)",
        "create table child (id integer not null primary key, pid integer constraint FK_CHILD_PARENT references parent(id))",
    });
}

void TstQuery::roundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");

    QTest::newRow("smallint") << "s" << QVariant(-32768) << QVariant(-32768);
    QTest::newRow("integer") << "i" << QVariant(2147483647) << QVariant(2147483647);
    QTest::newRow("bigint") << "b" << QVariant(qlonglong(9007199254740993LL)) << QVariant(qlonglong(9007199254740993LL));
    QTest::newRow("float keeps typed decimal") << "f" << QVariant(12.3) << QVariant(12.3);
    QTest::newRow("double") << "d" << QVariant(1.0 / 3.0) << QVariant(1.0 / 3.0);
    QTest::newRow("numeric from text") << "n" << QVariant("1234567.89") << QVariant::fromValue(Decimal{123456789, 2});
    QTest::newRow("numeric from int") << "n" << QVariant(5) << QVariant::fromValue(Decimal{500, 2});
    QTest::newRow("date") << "dt" << QVariant(QDate(2026, 2, 29 - 1)) << QVariant(QDate(2026, 2, 28));
    QTest::newRow("old date") << "dt" << QVariant(QDate(1858, 11, 16)) << QVariant(QDate(1858, 11, 16));
    QTest::newRow("time") << "tm" << QVariant(QTime(23, 59, 58, 123)) << QVariant(QTime(23, 59, 58, 123));
    QTest::newRow("timestamp") << "ts" << QVariant(QDateTime(QDate(2024, 12, 31), QTime(8, 5, 3)))
                               << QVariant(QDateTime(QDate(2024, 12, 31), QTime(8, 5, 3)));
    QTest::newRow("char is trimmed") << "ch" << QVariant("ab") << QVariant("ab");
    QTest::newRow("varchar turkish") << "vc" << QVariant(kTurkish) << QVariant(kTurkish);
    QTest::newRow("varchar empty") << "vc" << QVariant(QString("")) << QVariant(QString(""));
    QTest::newRow("text blob turkish") << "tb" << QVariant(kTurkish.repeated(3000)) << QVariant(kTurkish.repeated(3000));
    QTest::newRow("boolean") << "bo" << QVariant(true) << QVariant(true);
    QTest::newRow("string to integer") << "i" << QVariant("42") << QVariant(42);
}

void TstQuery::roundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    static int id = 0;
    ++id;
    Query ins(*c, QStringLiteral("insert into alltypes (id, %1) values (:id, :v)").arg(column));
    ins.setParam(u"id", id);
    ins.setParam(u"v", in);
    ins.execute();
    QCOMPARE(ins.rowsAffected(), 1);
    Query sel(*c, QStringLiteral("select %1 from alltypes where id = ?").arg(column));
    sel.setParams({id});
    sel.execute();
    QCOMPARE(sel.recordCount(), 1);
    const QVariant got = sel.value(0);
    QCOMPARE(got.typeId(), out.typeId());
    if (out.typeId() == qMetaTypeId<Decimal>())
        QCOMPARE(got.value<Decimal>().toString(), out.value<Decimal>().toString());
    else
        QCOMPARE(got, out);
}

void TstQuery::nullsEverywhere()
{
    Query ins(*c, "insert into alltypes (id, s, i, b, f, d, n, m, dt, tm, ts, ch, vc, tb, bb, bo)"
                  " values (1000, :s, :i, :b, :f, :d, :n, :m, :dt, :tm, :ts, :ch, :vc, :tb, :bb, :bo)");
    ins.execute();  // every parameter left unset is NULL
    Query sel(*c, "select * from alltypes where id = 1000");
    sel.execute();
    QCOMPARE(sel.fieldCount(), 16);
    for (int i = 1; i < sel.fieldCount(); ++i) {
        QVERIFY2(sel.isNull(i), qPrintable(sel.field(i).name));
        QVERIFY(sel.value(i).isNull());
    }
    Query explicitNull(*c, "update alltypes set vc = :v where id = 1000 and :v is null");
    explicitNull.setParam(u"v", QVariant());
    explicitNull.execute();
    QCOMPARE(explicitNull.rowsAffected(), 1);
}

void TstQuery::turkishThroughLiteralAndParameter()
{
    Query raw(*c, QStringLiteral("insert into alltypes (id, vc, ch) values (2000, '%1', 'İı')").arg(kTurkish), ParamMode::Raw);
    raw.execute();
    Query sel(*c, "select vc, ch, upper(vc) from alltypes where vc = :t and id = 2000");
    sel.setParam(u"t", kTurkish);
    sel.execute();
    QCOMPARE(sel.recordCount(), 1);
    QCOMPARE(sel.value(0).toString(), kTurkish);
    QCOMPARE(sel.value(1).toString(), QStringLiteral("İı"));
    QCOMPARE(sel.field(0).type, FieldType::VarChar);
}

void TstQuery::exactMoney()
{
    Query ins(*c, "insert into alltypes (id, m, n) values (?, ?, ?)");
    for (int i = 0; i < 100; ++i) {
        ins.setParams({3000 + i, QVariant::fromValue(Decimal{1, 4}), 0.1 + 0.2});
        ins.execute();
    }
    Query sum(*c, "select sum(m), min(n), max(n) from alltypes where id between 3000 and 3099");
    sum.execute();
    QCOMPARE(sum.value(0).value<Decimal>().toString(), QStringLiteral("0.0100"));
    QCOMPARE(sum.value(1).toString(), QStringLiteral("0.30"));
    Query big(*c, "select cast('99999999999999.99' as numeric(18,2)) + 0.01 from rdb$database");
    big.execute();
    QCOMPARE(big.value(0).toString(), QStringLiteral("100000000000000.00"));
    QCOMPARE(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    QCOMPARE(Decimal::fromDouble(-0.005, 2).toString(), QStringLiteral("-0.01"));
}

void TstQuery::binaryBlob()
{
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.append(char(i * 7 % 256));
    Query ins(*c, "insert into alltypes (id, bb) values (4000, :b)");
    ins.setParam(u"b", bytes);
    ins.execute();
    Query sel(*c, "select bb from alltypes where id = 4000");
    sel.execute();
    QCOMPARE(sel.field(0).type, FieldType::Blob);
    QCOMPARE(sel.value(0).toByteArray(), bytes);
}

void TstQuery::namedAndPositional()
{
    Query ins(*c, "insert into parent (id, code) values (:id, :code)");
    QCOMPARE(ins.paramNames(), (QStringList{"id", "code"}));
    ins.setParams({1, "A"});
    ins.execute();
    ins.setParam(u"CODE", "B");  // names match case-insensitively
    ins.setParam(u"ID", 2);
    ins.execute();
    Query twice(*c, "select count(*) from parent where id = :x or id = :x + 1");
    twice.setParams({1});
    twice.execute();
    QCOMPARE(twice.value(0).toInt(), 2);
    QVERIFY_THROWS_EXCEPTION(DbError, ins.setParam(u"nope", 1));
}

void TstQuery::navigationLocateAndReopen()
{
    orv::test::runStatements(*c, {"insert into parent (id, code) values (10, 'X')",
                                  "insert into parent (id, code) values (11, 'Y')",
                                  "insert into parent (id, code) values (12, 'Z')"});
    Query q(*c, "select id, code from parent where id >= :min order by id");
    q.setParams({10});
    q.execute();
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(q.locate(u"CODE", "Y"));
    QCOMPARE(q.value(u"id").toInt(), 11);
    QVERIFY(!q.locate(u"code", "nope"));
    orv::test::runStatements(*c, {"insert into parent (id, code) values (9, 'W')"});
    q.setParams({0});
    QCOMPARE(q.reopen(true), 6);
    QCOMPARE(q.value(u"code").toString(), QStringLiteral("Y"));
    orv::test::runStatements(*c, {"delete from parent where id = 11"});
    q.reopen(true);
    QCOMPARE(q.row(), 0);  // the row is gone: back to the first
    QVERIFY(q.last());
    QVERIFY(!q.next());
    QVERIFY(q.eof());
    QVERIFY_THROWS_EXCEPTION(DbError, q.value(u"nope"));
}

void TstQuery::errorsCarryCodes()
{
    Query dup(*c, "insert into parent (id, code) values (100, 'A')");
    try {
        dup.execute();
        QFAIL("a duplicate was accepted");
    } catch (const DbError& e) {
        QVERIFY(e.isUniqueViolation());
        QCOMPARE(e.constraintName(), QStringLiteral("UQ_PARENT_CODE"));
        QVERIFY(e.sqlText().contains("values (100"));
        QVERIFY(e.sqlCode() < 0);
    }
    Query orphan(*c, "insert into child (id, pid) values (1, 777)");
    try {
        orphan.execute();
        QFAIL("an orphan was accepted");
    } catch (const DbError& e) {
        QVERIFY(e.isForeignKeyViolation());
        QCOMPARE(e.constraintName(), QStringLiteral("FK_CHILD_PARENT"));
    }
    QVERIFY_THROWS_EXCEPTION(DbError, Query(*c, "select nothing from nowhere").execute());
}

void TstQuery::tooLongTextIsRefused()
{
    Query ins(*c, "insert into alltypes (id, vc) values (5000, :v)");
    ins.setParam(u"v", QString(41, u'x'));
    QVERIFY_THROWS_EXCEPTION(DbError, ins.execute());
    ins.setParam(u"v", QString(40, u'ş'));
    ins.execute();
}

QTEST_GUILESS_MAIN(TstQuery)
#include "tst_query.moc"
