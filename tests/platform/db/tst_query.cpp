/*
 * Runs Query against a live Firebird database that initTestCase creates once, and checks what
 * comes back: values, nulls, errors, cursor state and memory use. The slots share the connection c
 * and its tables, so rows stay behind from one slot to the next, and Qt Test calls the slots in
 * the order they are declared. Two slots build on that: navigationLocateAndReopen counts the
 * parent rows namedAndPositional left, and errorsCarryCodes needs its 'A' as the value to repeat.
 * In alltypes the slots keep apart by id: small numbers for roundTrip, then 1000, 2000 and so on,
 * so a new slot needs ids of its own.
 */
#include <QtTest>

#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "tests/support/testdb.h"

using namespace orv::db;
using orv::test::TestDatabase;

namespace {
// Twelve letters, among them the dotless ı and the dotted İ, which Latin-1 does not have. They fit
// vc with its 40 characters but not ch with its 10.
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
    void failedFetchLeavesQueryReusable();
    void reRunsKeepOnlyTheMemoryTheyNeed();
    void refusedValues_data();
    void refusedValues();
    void refusalNamesTheParameter();
    void fittingUnicodeAndBinaryValuesPass();
    void statementOutsideCodePageIsRefused();

private:
    // Holds the database that c points into: create() hands out a reference, and its address is
    // kept, not owned. c stays null until initTestCase has run, so no slot can work without it.
    TestDatabase m_db{QStringLiteral("query")};
    Connection* c = nullptr;
};

void TstQuery::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    c = &m_db.create();
    // The connection registers the Decimal converters itself, so editors and
    // cells that ask a NUMERIC value for text or a double get it.
    QCOMPARE(QVariant::fromValue(Decimal{1234, 2}).toString(), QStringLiteral("12.34"));
    // The first number is the value without its decimal point, the second the count of decimals:
    // {-5, 1} is -5 / 10. The result -0.5 has an exact binary form, so the comparison does not
    // hang on rounding.
    QCOMPARE(QVariant::fromValue(Decimal{-5, 1}).toDouble(), -0.5);
    // ROWS_THEN_ERROR hands out n = 1, 2, ... up to rows_before and raises its exception after the
    // last of them, so (1, 1) gives one row and then the error. With fail = 0 it is a plain row
    // source of any length. The constraints are named because errorsCarryCodes compares those
    // names, and widetext sets its own character sets so that limits in characters and in bytes
    // can be told apart.
    orv::test::runStatements(
        *c,
        {
            "create table alltypes (id integer not null primary key,"
            " s smallint, i integer, b bigint, f float, d double precision,"
            " n numeric(15,2), m numeric(18,4), dt date, tm time, ts timestamp,"
            " ch char(10), vc varchar(40), tb blob sub_type 1, bb blob sub_type 0, bo boolean)",
            "create table parent (id integer not null primary key, code varchar(10) constraint UQ_PARENT_CODE unique)",
            "create table child (id integer not null primary key, pid integer constraint FK_CHILD_PARENT references "
            "parent(id))",
            "create table lockable (id integer not null primary key, v integer)",
            "insert into lockable (id, v) values (1, 0)",
            // Rows handed out, then an error: the failure comes while fetching.
            "create exception E_AFTER_ROW 'after the rows'",
            "create procedure ROWS_THEN_ERROR (rows_before integer, fail integer) returns (n integer) as begin "
            "n = 0; while (n < rows_before) do begin n = n + 1; suspend; end "
            "if (fail = 1) then exception E_AFTER_ROW; end",
            "create table widetext (id integer not null primary key, vu varchar(10) character set utf8,"
            " vo varchar(4) character set octets, tu blob sub_type 1 character set utf8)",
        });
}

// The value sent and the value expected are separate columns because the type may change on the
// way: the text "1234567.89" and the integer 5 both come back from the numeric column as a Decimal
// with two decimals, the latter as 500 with scale 2.
void TstQuery::roundTrip_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("in");
    QTest::addColumn<QVariant>("out");

    // The lowest value a smallint holds. It is expected back as an int, since roundTrip compares
    // the type as well.
    QTest::newRow("smallint") << "s" << QVariant(-32768) << QVariant(-32768);
    QTest::newRow("integer") << "i" << QVariant(2147483647) << QVariant(2147483647);
    // This is 2^53 + 1, the first whole number a double cannot hold; a detour through double would
    // return 9007199254740992.
    QTest::newRow("bigint") << "b" << QVariant(qlonglong(9007199254740993LL))
                            << QVariant(qlonglong(9007199254740993LL));
    // As a 32-bit float 12.3 is about 12.30000019. Widening that to a double would show the extra
    // digits and fail here, so the reading side has to return the short decimal.
    QTest::newRow("float keeps typed decimal") << "f" << QVariant(12.3) << QVariant(12.3);
    QTest::newRow("double") << "d" << QVariant(1.0 / 3.0) << QVariant(1.0 / 3.0);
    QTest::newRow("numeric from text") << "n" << QVariant("1234567.89") << QVariant::fromValue(Decimal{123456789, 2});
    QTest::newRow("numeric from int") << "n" << QVariant(5) << QVariant::fromValue(Decimal{500, 2});
    QTest::newRow("date") << "dt" << QVariant(QDate(2026, 2, 29 - 1)) << QVariant(QDate(2026, 2, 28));
    // Firebird counts dates from 17 November 1858, so this one is stored as day -1 and checks the
    // sign of the day number.
    QTest::newRow("old date") << "dt" << QVariant(QDate(1858, 11, 16)) << QVariant(QDate(1858, 11, 16));
    QTest::newRow("time") << "tm" << QVariant(QTime(23, 59, 58, 123)) << QVariant(QTime(23, 59, 58, 123));
    QTest::newRow("timestamp") << "ts" << QVariant(QDateTime(QDate(2024, 12, 31), QTime(8, 5, 3)))
                               << QVariant(QDateTime(QDate(2024, 12, 31), QTime(8, 5, 3)));
    // The column pads to ten characters, so the server holds "ab" and eight blanks; the blanks
    // must be gone when the value is read.
    QTest::newRow("char is trimmed") << "ch" << QVariant("ab") << QVariant("ab");
    QTest::newRow("varchar turkish") << "vc" << QVariant(kTurkish) << QVariant(kTurkish);
    // ASCII blocks first, then letters of the code page within a block and in the tail.
    QTest::newRow("varchar ascii then turkish") << "vc" << QVariant(QStringLiteral("KRT-0001İ-07 Süprem gr/m² ş"))
                                                << QVariant(QStringLiteral("KRT-0001İ-07 Süprem gr/m² ş"));
    QTest::newRow("varchar empty") << "vc" << QVariant(QString("")) << QVariant(QString(""));
    // 12 letters times 3000 make 36,000, more than the 32,765 bytes a varchar can carry, so the
    // text has to travel as a blob.
    QTest::newRow("text blob turkish") << "tb" << QVariant(kTurkish.repeated(3000))
                                       << QVariant(kTurkish.repeated(3000));
    QTest::newRow("boolean") << "bo" << QVariant(true) << QVariant(true);
    QTest::newRow("string to integer") << "i" << QVariant("42") << QVariant(42);
}

// Called once for each data row: inserts the value by name under a fresh id, then reads it back by
// position through a second Query. The column name is put into the statement text because SQL
// takes no parameter in its place.
void TstQuery::roundTrip()
{
    QFETCH(QString, column);
    QFETCH(QVariant, in);
    QFETCH(QVariant, out);
    // Static, so the count goes on from one data row to the next and the primary key does not
    // repeat. The ids start at 1 and must stay below 1000, which nullsEverywhere uses.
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
    // Compared before the values because QVariant calls an int and a qlonglong with the same
    // number equal; a column read with the wrong integer type would otherwise pass.
    QCOMPARE(got.typeId(), out.typeId());
    // The text includes the scale, so 5.00 and 5 count as different here.
    if (out.typeId() == qMetaTypeId<Decimal>())
        QCOMPARE(got.value<Decimal>().toString(), out.value<Decimal>().toString());
    else
        QCOMPARE(got, out);
}

void TstQuery::nullsEverywhere()
{
    Query ins(*c,
              "insert into alltypes (id, s, i, b, f, d, n, m, dt, tm, ts, ch, vc, tb, bb, bo)"
              " values (1000, :s, :i, :b, :f, :d, :n, :m, :dt, :tm, :ts, :ch, :vc, :tb, :bb, :bo)");
    ins.execute();  // every parameter left unset is NULL
    Query sel(*c, "select * from alltypes where id = 1000");
    sel.execute();
    QCOMPARE(sel.fieldCount(), 16);
    // Starts at 1 because field 0 is the id, the one column that was given a value.
    for (int i = 1; i < sel.fieldCount(); ++i) {
        QVERIFY2(sel.isNull(i), qPrintable(sel.field(i).name));
        QVERIFY(sel.value(i).isNull());
    }
    // One name stands at two markers, so a single setParam has to fill both. The row matches only
    // if the second marker arrives as null too; one affected row proves it.
    Query explicitNull(*c, "update alltypes set vc = :v where id = 1000 and :v is null");
    explicitNull.setParam(u"v", QVariant());
    explicitNull.execute();
    QCOMPARE(explicitNull.rowsAffected(), 1);
}

// Writes the letters inside the statement text and looks them up with a bound parameter. The row
// is found only if both routes encode the letters alike, which an error made the same way in
// writing and reading one route would hide.
void TstQuery::turkishThroughLiteralAndParameter()
{
    Query raw(*c, QStringLiteral("insert into alltypes (id, vc, ch) values (2000, '%1', 'İı')").arg(kTurkish),
              ParamMode::Raw);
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
        // 0.1 + 0.2 is 0.30000000000000004 as a double; bound to a column with two decimals it has
        // to be stored as 0.30.
        ins.setParams({3000 + i, QVariant::fromValue(Decimal{1, 4}), 0.1 + 0.2});
        ins.execute();
    }
    Query sum(*c, "select sum(m), min(n), max(n) from alltypes where id between 3000 and 3099");
    sum.execute();
    QCOMPARE(sum.value(0).value<Decimal>().toString(), QStringLiteral("0.0100"));
    QCOMPARE(sum.value(1).toString(), QStringLiteral("0.30"));
    // Near 10^14 neighbouring doubles lie 0.015625 apart, so a step of 0.01 is lost in them. The
    // sum comes out right only if the value stays a scaled integer from the server to the text.
    Query big(*c, "select cast('99999999999999.99' as numeric(18,2)) + 0.01 from rdb$database");
    big.execute();
    QCOMPARE(big.value(0).toString(), QStringLiteral("100000000000000.00"));
    // The double nearest to 2.675 lies slightly below it, so rounding its exact binary value would
    // give 2.67. The expected 2.68 asks for rounding of the decimal as typed, and the next line
    // asks for halves to go away from zero.
    QCOMPARE(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    QCOMPARE(Decimal::fromDouble(-0.005, 2).toString(), QStringLiteral("-0.01"));
}

// Sends 200,000 bytes, more than one blob segment can take with its 16-bit length, so both writing
// and reading have to work in parts and join them in order.
void TstQuery::binaryBlob()
{
    QByteArray bytes;
    // 7 and 256 share no factor, so each stretch of 256 bytes runs through all byte values. A stop
    // at a zero byte or a character conversion would therefore show.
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

// Positional values follow the order of paramNames(), in which a repeated name has one place. The
// rows 1 'A' and 2 'B' stay in parent and are needed by the next two slots.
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
    // One value for two markers: the condition becomes id = 1 or id = 2, which finds both rows.
    twice.setParams({1});
    twice.execute();
    QCOMPARE(twice.value(0).toInt(), 2);
    QVERIFY_THROWS_EXCEPTION(DbError, ins.setParam(u"nope", 1));
}

// Follows one row, id 11, through a locate, a reopen that shifts it and a reopen after it was
// deleted.
void TstQuery::navigationLocateAndReopen()
{
    orv::test::runStatements(
        *c, {"insert into parent (id, code) values (10, 'X')", "insert into parent (id, code) values (11, 'Y')",
             "insert into parent (id, code) values (12, 'Z')"});
    Query q(*c, "select id, code from parent where id >= :min order by id");
    q.setParams({10});
    q.execute();
    QCOMPARE(q.recordCount(), 3);
    QVERIFY(q.locate(u"CODE", "Y"));
    QCOMPARE(q.value(u"id").toInt(), 11);
    // A search without a match must leave the current row where it was; the reopen below still
    // expects to be on 'Y'.
    QVERIFY(!q.locate(u"code", "nope"));
    orv::test::runStatements(*c, {"insert into parent (id, code) values (9, 'W')"});
    q.setParams({0});
    // With the lower bound at 0 the ids are 1, 2, 9, 10, 11 and 12. 'Y' moves from row 1 to row 4,
    // so keeping the place means finding the record again, not keeping its row number.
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
    // The id 100 is new and the code 'A' is taken, so the unique constraint is the one that fails,
    // not the primary key.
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

// A fetch that fails must close the statement's cursor: otherwise the same
// query run again is refused as reopening an open cursor (seen over TCP).
void TstQuery::failedFetchLeavesQueryReusable()
{
    const auto failure = [](Query& q) {
        try {
            q.execute();
        } catch (const DbError& e) {
            return e;
        }
        return DbError(QStringLiteral("no error"));
    };
    // The error comes with the first batch of rows, or after many batches.
    for (int before : {1, 5000}) {
        // The Query outlives both failing attempts and the good run after them; making it anew for
        // each attempt would hide a cursor left open.
        Query proc(*c, "select n from ROWS_THEN_ERROR(:before, :fail)");
        for (int attempt = 0; attempt < 2; ++attempt) {
            proc.setParams({before, 1});
            const DbError e = failure(proc);
            QVERIFY2(e.message().contains("E_AFTER_ROW"), qPrintable(e.message()));
            // Rows that arrived before the error do not count: after a failed run the query is
            // closed and empty, even if 5000 rows were fetched.
            QVERIFY(!proc.isOpen());
            QCOMPARE(proc.recordCount(), 0);
        }
        proc.setParams({before, 0});
        proc.execute();
        QCOMPARE(proc.recordCount(), before);
    }

    // The conflict with another attachment's uncommitted update is met when
    // the locked row is fetched.
    Connection other;
    other.open(m_db.params());
    // The temporary Query is gone after this line, but the update stays uncommitted in the
    // transaction of the other connection and goes on blocking the row.
    Query(other, "update lockable set v = 1 where id = 1").execute();
    Query lock(*c, "select id from lockable where id = ? with lock");
    lock.setParams({1});
    // This one thread drives both connections, so the attempt has to come back with an error; an
    // endless wait for the row would never reach the rollback below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DbError e = failure(lock);
        QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
    }
    other.transaction().rollback();
    lock.execute();
    QCOMPARE(lock.recordCount(), 1);
    lock.execute();  // the cursor of a successful run is closed as well
    QCOMPARE(lock.value(0).toInt(), 1);
    // Commits so that the row lock taken above is not carried into the slots that follow.
    c->transaction().commitRetaining();
}

// A query run again writes its rows over the memory of the run before, as
// a list window's refresh does; the rows read back must be the new run's,
// and a run that needs less gives the rest back.
void TstQuery::reRunsKeepOnlyTheMemoryTheyNeed()
{
    // Text columns of `width` characters, the row's number leading each.
    const auto statement = [](int width, int columns) {
        // lpad fills on the left, so each text is a repeated letter with the row number at its
        // end: for width 100, row 7 and the first column that is 99 times 'a' and then 7. The
        // second column uses 'b', so mixed-up columns show as well.
        QString sql = QStringLiteral("select n");
        for (int k = 0; k < columns; ++k)
            sql += QStringLiteral(", lpad(n, %1, '%2') as t%3").arg(width).arg(QChar(u'a' + k)).arg(k);
        return sql + QStringLiteral(" from ROWS_THEN_ERROR(:rows, 0)");
    };
    struct Run {
        int rows;
        int width;
        int columns;
    };
    // Many chunks, the same again, fewer, more, rows wider than the small
    // block, a handful, and none.
    const QList<Run> runs = {{5000, 2000, 1}, {5000, 2000, 1}, {200, 2000, 1}, {8000, 2000, 1},
                             {300, 20000, 2}, {7, 100, 1},     {0, 100, 1}};
    Query q(*c);
    QString sql;
    qint64 memoryBefore = -1;
    for (const Run& run : runs) {
        // The statement is set anew only when its text changes. The first four runs differ in
        // :rows alone and so run the same statement again, which is the case where old memory is
        // reused.
        if (statement(run.width, run.columns) != sql) {
            sql = statement(run.width, run.columns);
            q.setSql(sql);
        }
        q.setParams({run.rows});
        q.execute();
        const QString what = QStringLiteral("%1 rows of %2 x %3").arg(run.rows).arg(run.columns).arg(run.width);
        QVERIFY2(q.recordCount() == run.rows, qPrintable(what));
        // First, middle and last row. For a run without rows these are 0, 0 and -1, which the
        // range check skips.
        for (int row : {0, run.rows / 2, run.rows - 1}) {
            if (row < 0 || row >= run.rows)
                continue;
            const int n = row + 1;
            QVERIFY2(q.value(row, 0).toInt() == n,
                     qPrintable(what + QStringLiteral(": row %1 holds %2").arg(row).arg(q.value(row, 0).toInt())));
            for (int k = 0; k < run.columns; ++k) {
                const QString text = q.value(row, 1 + k).toString();
                QVERIFY2(
                    text.size() == run.width && text.endsWith(QString::number(n)) && text.startsWith(QChar(u'a' + k)),
                    qPrintable(what));
            }
        }
        // At most one 2 MiB chunk and the small block beyond the rows' own size.
        const qint64 rowBytes = qint64(4 + run.columns * (run.width + 2) + 2 * (1 + run.columns)) * run.rows;
        QVERIFY2(
            q.rowMemory() <= rowBytes + (qint64(2) << 20) + qMax<qint64>(16 << 10, rowBytes / qMax(1, run.rows) + 8),
            qPrintable(what + QStringLiteral(": %1 bytes").arg(q.rowMemory())));
        // Holds for the second run alone: the first has nothing before it, and no later run has
        // 5000 rows.
        if (memoryBefore >= 0 && run.rows == 5000)
            QCOMPARE(q.rowMemory(), memoryBefore);  // the same rows again take no more
        memoryBefore = q.rowMemory();
    }
    q.close();
    QVERIFY(q.rowMemory() <= 16 << 10);
}

// tooLong picks the reason expected. A value that is too long comes with its limit and no
// character; one outside the code page comes with the character and a limit of 0.
void TstQuery::refusedValues_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("tooLong");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("character");

    const QString alltypes = QStringLiteral("insert into alltypes (id, %1) values (6000, :v)");
    const QString wide = QStringLiteral("insert into widetext (id, %1) values (6000, :v)");
    // A 16-bit length prefix would have sent 65,546 characters as 10.
    QTest::newRow("length beyond 16 bits")
        << alltypes.arg("vc") << QVariant(QString(65546, u'x')) << true << 40 << QString();
    QTest::newRow("one over the column") << alltypes.arg("vc") << QVariant(QString(41, u'ş')) << true << 40
                                         << QString();
    // The blank counts: 40 + 1 characters are refused, not shortened to fit without a word.
    QTest::newRow("trailing blank over the column")
        << alltypes.arg("vc") << QVariant(QString(40, u'x') + u' ') << true << 40 << QString();
    QTest::newRow("char column") << alltypes.arg("ch") << QVariant(QString(11, u'a')) << true << 10 << QString();
    // Ten UTF-8 characters may take 40 bytes, and 11 times ş takes 22, so a check in bytes would
    // let this through.
    QTest::newRow("utf8 column counts characters")
        << wide.arg("vu") << QVariant(QString(11, u'ş')) << true << 10 << QString();
    // Parameters travel in the connection's character set, whatever the column's.
    QTest::newRow("cyrillic to a utf8 column")
        << wide.arg("vu") << QVariant(QStringLiteral("Ж")) << false << 0 << QStringLiteral("Ж");
    QTest::newRow("octets column counts bytes")
        << wide.arg("vo") << QVariant(QByteArray("12345")) << true << 4 << QString();
    // The target is an integer, so the column sets no text length; the limit is the 32,765 bytes
    // of Firebird's longest varchar.
    QTest::newRow("text to a number beyond a message field")
        << QStringLiteral("update alltypes set i = :v where id = 6000") << QVariant(QString(40000, u'1')) << true
        << int(32765) << QString();
    QTest::newRow("cyrillic") << alltypes.arg("vc") << QVariant(QStringLiteral("abЖc")) << false << 0
                              << QStringLiteral("Ж");
    // Latin-1 letters whose bytes are the Turkish letters' in the code page.
    QTest::newRow("latin-1 letter the code page lacks")
        << alltypes.arg("vc") << QVariant(QStringLiteral("kumaş Ð")) << false << 0 << QStringLiteral("Ð");
    // An encoder that puts '?' for what it cannot write makes the typed '?' look like the culprit.
    // The search has to pass over it and name þ.
    QTest::newRow("typed question mark before the character")
        << alltypes.arg("vc") << QVariant(QStringLiteral("ne? şu: þ")) << false << 0 << QStringLiteral("þ");
    // The emoji is two UTF-16 units, and both must be reported together; half a pair is no
    // readable character.
    QTest::newRow("emoji whole") << alltypes.arg("vc") << QVariant(QStringLiteral("ab\U0001F600")) << false << 0
                                 << QStringLiteral("\U0001F600");
    QTest::newRow("cjk in a text blob") << alltypes.arg("tb") << QVariant(QStringLiteral("kumaş 布")) << false << 0
                                        << QStringLiteral("布");
}

// Binds one value, expects the refusal before anything is stored, and then counts the rows with id
// 6000 to confirm that. An exception of another kind is not caught here and fails the slot.
void TstQuery::refusedValues()
{
    QFETCH(QString, sql);
    QFETCH(QVariant, value);
    QFETCH(bool, tooLong);
    QFETCH(int, limit);
    QFETCH(QString, character);
    Query q(*c, sql);
    q.setParam(u"v", value);
    try {
        q.execute();
        QFAIL("the value was sent");
    } catch (const ValueRefused& e) {
        QCOMPARE(e.reason(), tooLong ? ValueRefused::Reason::TooLong : ValueRefused::Reason::OutsideCodePage);
        QCOMPARE(e.limit(), limit);
        QCOMPARE(e.character(), character);
        QCOMPARE(e.paramName(), QStringLiteral("v"));
        QVERIFY(e.message().contains(u'v'));
        if (!character.isEmpty())
            QVERIFY(e.message().contains(character));
        QCOMPARE(e.sqlText(), sql);
    }
    Query none(*c, "select count(*) from alltypes where id = 6000");
    none.execute();
    QCOMPARE(none.value(0).toInt(), 0);
}

void TstQuery::refusalNamesTheParameter()
{
    Query named(*c, "insert into alltypes (id, vc, ch) values (:id, :aciklama, :kod)");
    // The first two values fit; the twelve letters for the char(10) column do not. Indexes count
    // from 0, so the refused parameter is number 2.
    named.setParams({6100, "uygun", QString(12, u'k')});
    try {
        named.execute();
        QFAIL("the value was sent");
    } catch (const DbError& e) {  // callers that know only DbError still get a readable error
        // The handler takes the error by reference, so its real type survives and the cast can
        // find the details; the cast yields null for another type of error.
        const auto* refused = dynamic_cast<const ValueRefused*>(&e);
        QVERIFY(refused);
        QCOMPARE(refused->paramIndex(), 2);
        QCOMPARE(refused->paramName(), QStringLiteral("kod"));
        QCOMPARE(refused->length(), 12);
        QCOMPARE(e.context(), QStringLiteral("bind"));
        QCOMPARE(QString::fromUtf8(e.what()), e.message());
    }
    Query raw(*c, "insert into alltypes (id, vc) values (?, ?)", ParamMode::Raw);
    raw.setParams({6101, QStringLiteral("Ω")});
    try {
        raw.execute();
        QFAIL("the value was sent");
    } catch (const ValueRefused& e) {
        QCOMPARE(e.paramIndex(), 1);
        QVERIFY(e.paramName().isEmpty());
        // Without names the message has to point by number, and it counts from 1 for the reader:
        // index 1 is shown as 2.
        QVERIFY(e.message().contains(ValueRefused::kParameterLabel.arg(2)));
    }
}

void TstQuery::fittingUnicodeAndBinaryValuesPass()
{
    // Exactly as long as the column is fine, also in two-byte Turkish letters.
    Query fits(*c, "insert into alltypes (id, vc, tb) values (6200, :v, :t)");
    fits.setParams({QString(40, u'ş'), QString(70000, u'ğ')});
    fits.execute();
    c->transaction().commitRetaining();

    // On a UTF-8 connection any character goes, and length counts characters.
    ConnectParams utf8 = m_db.params();
    utf8.charset = QStringLiteral("UTF8");
    Connection unicode;
    unicode.open(utf8);
    // Ten characters, but 20 UTF-16 units and 40 bytes in UTF-8. They fit varchar(10) only when
    // whole characters are counted, and the extra x further down makes eleven.
    const QString faces = QStringLiteral("\U0001F600").repeated(10);
    // The length is given because the second byte is zero, where a plain C string would end.
    const QByteArray binary("\x81\x00\xff!", 4);
    Query ins(unicode, "insert into widetext (id, vu, vo, tu) values (:id, :vu, :vo, :tu)");
    ins.setParams({1, faces, binary, QStringLiteral("Ж布").repeated(5000)});
    ins.execute();
    ins.setParams({2, faces + u'x', QVariant(), QVariant()});
    QVERIFY_THROWS_EXCEPTION(ValueRefused, ins.execute());
    Query sel(unicode, "select vu, vo, tu from widetext order by id");
    sel.execute();
    // One row: the second insert was refused on the client and left nothing behind.
    QCOMPARE(sel.recordCount(), 1);
    QCOMPARE(sel.value(0).toString(), faces);
    QCOMPARE(sel.value(1).toByteArray(), binary);
    QCOMPARE(sel.value(2).toString(), QStringLiteral("Ж布").repeated(5000));
    unicode.transaction().rollback();
}

// Here the letters stand in the statement itself, so there is no parameter to name; the message
// gives the first character that cannot be encoded, П.
void TstQuery::statementOutsideCodePageIsRefused()
{
    Query literal(*c, "insert into alltypes (id, vc) values (6300, 'Привет')", ParamMode::Raw);
    try {
        literal.execute();
        QFAIL("the statement was sent");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), Query::kStatementOutsideCodePageText.arg(QStringLiteral("П")));
    }
    Query none(*c, "select count(*) from alltypes where id = 6300");
    none.execute();
    QCOMPARE(none.value(0).toInt(), 0);
}

// Needs a QCoreApplication but no GUI. The moc include below belongs here because the Q_OBJECT
// class is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TstQuery)
#include "tst_query.moc"
