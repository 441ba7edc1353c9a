// Statements kept prepared on a connection: reuse must give what a fresh
// prepare gives, and no metadata change, failure or reconnect may leave a
// kept statement that runs wrong or not at all.

#include <cmath>
#include <functional>
#include <optional>

#include <QtTest>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/text/win1254.h"
#include "tests/support/testdb.h"

using namespace orv::db;
using orv::test::TestDatabase;

namespace {

const QString kInsertLine =
    QStringLiteral("insert into line (id, doc, code, qty, note) values (:id, :doc, :code, :qty, :note)");
const QString kLineById = QStringLiteral("select id, doc, code, qty, note, stamp from line where id = ?");

QVariantList rowOf(Query& q)
{
    QVariantList values;
    for (int c = 0; c < q.fieldCount(); ++c)
        values << q.value(c);
    return values;
}

QVariantList lineRow(Connection& c, int id)
{
    Query q(c, kLineById);
    q.setParams({id});
    q.execute();
    return q.isEmpty() ? QVariantList() : rowOf(q);
}

qint64 countOf(Connection& c, const QString& sql)
{
    Query q(c, sql);
    q.execute();
    return q.value(0).toLongLong();
}

}  // namespace

class TstStatementCache : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void reuseGivesTheRowsOfAFreshPrepare();
    void runAfterRunLeavesNothingBehind();
    void rowAfterRowsOfOneShape();
    void resultsOfEverySizeInARow();
    void secondUserOfATextGetsItsOwnStatement();
    void boundFreesTheLeastRecentlyUsed();
    void ownMetadataChangeIsNotBlockedAndIsSeen();
    void procedureChangedInAUnitIsSeen();
    void alterationByAnotherAttachment();
    void reconnectStartsEmpty();
    void failureInAUnitLeavesStatementsUsable_data();
    void failureInAUnitLeavesStatementsUsable();

private:
    TestDatabase m_db{QStringLiteral("statements")};
    Connection* c = nullptr;
    int m_defaultLimit = 0;
};

void TstStatementCache::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    c = &m_db.create();
    m_defaultLimit = c->statementCacheLimit();
    QVERIFY(m_defaultLimit > 0);
    orv::test::runStatements(*c,
                             {
                                 "create table line (id integer not null primary key, doc integer, code varchar(12), "
                                 "qty numeric(15,2) check (qty is null or qty >= 0), note varchar(40), stamp integer)",
                                 // A trigger fills a column, so a statement that fires an old
                                 // version of it is seen in the rows.
                                 "create trigger line_bi for line before insert as begin new.stamp = 1; end",
                                 "create exception e_div 'bölünemez'",
                             });
}

void TstStatementCache::init()
{
    ORV_REQUIRE_DB(m_db);
    c->setStatementCacheLimit(m_defaultLimit);
    Query(*c, "delete from line").execute();
    c->transaction().commitRetaining();
}

// What the program does on every line of a document: a fresh Query of the
// same text per line, with values of whatever type the editor holds.
void TstStatementCache::reuseGivesTheRowsOfAFreshPrepare()
{
    const QList<QVariantList> lines = {
        {1, 7, "ÇÖZGÜ-1", 12.5, "ilk"},
        {2, 7, "Ş-2", QVariant::fromValue(Decimal{1999, 2}), QVariant()},
        {3, 7, QVariant(), QStringLiteral("3.75"), QStringLiteral("ğüşiöç İI")},
        {4, 8, "K-4", QVariant(), QString()},
        {5, 8, "K-5", qlonglong(40), "son"},
    };
    const quint64 before = c->statementsPrepared();
    {
        UnitOfWork unit(*c);
        for (const QVariantList& line : lines) {
            Query insert(*c, kInsertLine);
            insert.setParams(line);
            insert.execute();
        }
        unit.commit();
    }
    for (const QVariantList& line : lines)
        lineRow(*c, line[0].toInt());
    QCOMPARE(c->statementsPrepared() - before, quint64(2));  // the insert and the select, once each

    Connection fresh;
    fresh.open(m_db.params());
    fresh.setStatementCacheLimit(0);
    for (const QVariantList& line : lines) {
        const QVariantList reused = lineRow(*c, line[0].toInt());
        QCOMPARE(reused, lineRow(fresh, line[0].toInt()));
        QCOMPARE(reused.value(3).toString(),
                 line[3].isNull() ? QString() : QString::number(line[3].toDouble(), 'f', 2));
    }
    QCOMPARE(fresh.cachedStatements(), 0);
}

// One query run line after line, as a save runs it: each run's message is
// built in buffers kept from the run before, so a shorter text, a NULL after
// a value, another type for the same parameter or a refused value in between
// must leave nothing of an earlier run behind.
void TstStatementCache::runAfterRunLeavesNothingBehind()
{
    // Every character of the code page, 40 to a note.
    QByteArray codePage;
    for (int b = 0x20; b <= 0xFF; ++b)
        codePage.append(char(b));
    QString all = orv::text::fromWin1254(codePage);
    all.remove(QChar(0xFFFD));
    // The number goes as a double, a Decimal and an integer of another scale
    // in a row: a message laid out for the run before would store 0.40.
    QList<QVariantList> lines = {
        {1, 7, "ÇÖZGÜ-UZUN-1", 12.5, QString(40, u'ş')},
        {2, 7, "Ş", QVariant::fromValue(Decimal{1999, 2}), "a"},
        {3, 8, "K-3", qlonglong(40), QStringLiteral("İıĞğ € “tırnak” ş?")},
        {4, QVariant(), QVariant(), QStringLiteral("3.75"), QVariant()},
        {5, 8, "", QVariant(), "son"},
    };
    for (int i = 0; i * 40 < all.size(); ++i)
        lines.append({10 + i, 9, "KOD", 1, all.mid(i * 40, 40)});
    Query insert(*c, kInsertLine);
    {
        UnitOfWork unit(*c);
        for (int i = 0; i < lines.size(); ++i) {
            insert.setParams(lines[i]);
            insert.execute();
            if (i == 3) {
                insert.setParams({99, 7, "x", 1, QString(41, u'x')});
                QVERIFY_THROWS_EXCEPTION(ValueRefused, insert.execute());
            }
        }
        unit.commit();
    }
    // A value set by name after a whole row changes the query's copy only.
    const QVariantList last{6, 9, "K-6", 1, "liste"};
    insert.setParams(last);
    insert.setParam(u"note", QStringLiteral("değişti"));
    insert.execute();
    c->transaction().commitRetaining();
    QCOMPARE(last[4].toString(), QStringLiteral("liste"));
    lines.append({6, 9, "K-6", 1, QStringLiteral("değişti")});

    Connection fresh;
    fresh.open(m_db.params());
    fresh.setStatementCacheLimit(0);
    for (const QVariantList& line : lines) {
        const QVariantList stored = lineRow(fresh, line[0].toInt());
        QVERIFY2(stored.size() == 6, qPrintable(line[0].toString()));
        for (int col : {1, 2, 4}) {
            QCOMPARE(stored[col].isNull(), line[col].isNull());
            QCOMPARE(stored[col].toString(), line[col].toString());
        }
        QCOMPARE(stored[3].isNull(), line[3].isNull());
        if (!line[3].isNull())
            QCOMPARE(stored[3].toDouble(), line[3].toDouble());
    }
    QVERIFY(lineRow(fresh, 99).isEmpty());
}

// Rows that travel as the row before are written into its message: each of
// these follows such rows and must be stored or refused as it would be on a
// fresh statement, and the rows after it as well.
void TstStatementCache::rowAfterRowsOfOneShape()
{
    using Reason = ValueRefused::Reason;
    struct Case {
        QVariantList values;  // doc, code, qty, note
        std::optional<Reason> refused;
    };
    const QVariant money = QVariant::fromValue(Decimal{5, 2});
    const QList<Case> cases = {
        {{1, "K-1", QVariant::fromValue(Decimal{150, 2}), QString(40, u'ş')}, {}},  // the column full
        {{2, "K", money, "a"}, {}},                                                 // shorter than the row before
        {{QVariant(), QVariant(), QVariant(), QVariant()}, {}},
        {{QVariant(QMetaType::fromType<int>()), "K-4", money, "tipli boş"}, {}},
        {{5, "K-5", money, QStringLiteral("€ “tırnak” ş")}, {}},  // letters only the full table knows
        {{6, "K-6", money, QString(41, u'x')}, Reason::TooLong},
        {{7, "K-7", QVariant::fromValue(Decimal{5, 2}), QStringLiteral("abЖ")}, Reason::OutsideCodePage},
        {{qlonglong(1) << 40, "K-8", money, "büyük"}, Reason::OutOfRange},
        {{9, "K-9", std::nan(""), "nan"}, Reason::NotFinite},
        {{10, "K-10", 2.5, "double"}, {}},
        {{11, "K-11", QStringLiteral("3.75"), 12}, {}},
        {{12, QString(13, u'k'), money, "uzun kod"}, Reason::TooLong},
    };
    const QVariantList usual{100, "TABAN", QVariant::fromValue(Decimal{250, 2}), "taban satırı"};
    QList<QVariantList> stored;
    Query insert(*c, kInsertLine);
    const auto run = [&](const QVariantList& values) {
        const QVariantList line = QVariantList{stored.size() + 1} + values;
        insert.setParams(line);
        insert.execute();
        stored.append(line);
    };
    for (const Case& k : cases) {
        run(usual);
        run(usual);
        if (!k.refused) {
            run(k.values);
            continue;
        }
        try {
            run(k.values);
            QFAIL(qPrintable(k.values.value(1).toString() + QStringLiteral(" was sent")));
        } catch (const ValueRefused& e) {
            QCOMPARE(e.reason(), *k.refused);
        }
    }
    run(usual);
    c->transaction().commitRetaining();

    Connection fresh;
    fresh.open(m_db.params());
    fresh.setStatementCacheLimit(0);
    QCOMPARE(countOf(fresh, "select count(*) from line"), stored.size());
    for (const QVariantList& line : stored) {
        const QVariantList got = lineRow(fresh, line[0].toInt());
        const QString id = line[0].toString();
        for (int col = 1; col <= 4; ++col) {
            QVERIFY2(got[col].isNull() == line[col].isNull(), qPrintable(id));
            if (col == 3)
                QCOMPARE(got[col].toDouble(), line[col].toDouble());
            else if (!line[col].isNull())
                QCOMPARE(got[col].toString(), line[col].toString());
        }
    }
}

// A select run again with results of very different sizes gives each run's
// own rows, never those of a larger or smaller run before.
void TstStatementCache::resultsOfEverySizeInARow()
{
    constexpr int kRows = 600;  // more than the first block of rows holds
    {
        UnitOfWork unit(*c);
        Query insert(*c, kInsertLine);
        for (int id = 1; id <= kRows; ++id) {
            insert.setParams({id, id % 7, QStringLiteral("K-%1").arg(id), QVariant(), QStringLiteral("satır %1").arg(id)});
            insert.execute();
        }
        unit.commit();
    }
    Query q(*c, "select id, note from line where id <= ? order by id");
    for (int n : {1, kRows, 2, 0, kRows, 3}) {
        q.setParams({n});
        q.execute();
        QCOMPARE(q.recordCount(), n);
        for (int r : {0, n / 2, n - 1}) {
            if (r < 0 || r >= n)
                continue;
            QCOMPARE(q.value(r, 0).toInt(), r + 1);
            QCOMPARE(q.value(r, 1).toString(), QStringLiteral("satır %1").arg(r + 1));
        }
    }
}

void TstStatementCache::secondUserOfATextGetsItsOwnStatement()
{
    Query(*c, "insert into line (id, code) values (1, 'bir')").execute();
    Query(*c, "insert into line (id, code) values (2, 'iki')").execute();
    c->dropStatementCache();
    const quint64 before = c->statementsPrepared();
    {
        Query first(*c, kLineById);
        first.setParams({1});
        first.execute();
        Query second(*c, kLineById);
        second.setParams({2});
        second.execute();
        QCOMPARE(first.value(2).toString(), QStringLiteral("bir"));
        QCOMPARE(second.value(2).toString(), QStringLiteral("iki"));
        first.reopen(false);
        second.setParams({1});
        second.execute();
        QCOMPARE(first.value(2).toString(), QStringLiteral("bir"));
        QCOMPARE(second.value(2).toString(), QStringLiteral("bir"));
        QCOMPARE(c->statementsPrepared() - before, quint64(2));
    }
    // Both came back; one is kept and serves the next user.
    QCOMPARE(lineRow(*c, 2).value(2).toString(), QStringLiteral("iki"));
    QCOMPARE(c->statementsPrepared() - before, quint64(2));
}

void TstStatementCache::boundFreesTheLeastRecentlyUsed()
{
    Connection watcher;
    watcher.open(m_db.params());
    const qint64 id = countOf(*c, "select current_connection from rdb$database");
    // The engine's own view of the statements the attachment holds.
    const auto onServer = [&] {
        watcher.transaction().commit();  // a fresh monitoring snapshot
        return countOf(watcher,
                       QStringLiteral("select count(*) from mon$statements where mon$attachment_id = %1").arg(id));
    };
    c->setStatementCacheLimit(3);
    c->dropStatementCache();
    const auto text = [](int n) { return QStringLiteral("select %1 from rdb$database").arg(n); };
    for (int n = 1; n <= 5; ++n)
        QCOMPARE(countOf(*c, text(n)), qint64(n));
    QCOMPARE(c->cachedStatements(), 3);
    QCOMPARE(onServer(), qint64(3));

    const quint64 before = c->statementsPrepared();
    countOf(*c, text(5));
    countOf(*c, text(3));
    QCOMPARE(c->statementsPrepared(), before);  // still kept
    countOf(*c, text(1));
    QCOMPARE(c->statementsPrepared(), before + 1);  // freed, prepared again
    c->setStatementCacheLimit(1);
    QCOMPARE(c->cachedStatements(), 1);
    QCOMPARE(onServer(), qint64(1));
}

// A kept statement holds its table in use: without the cache giving way,
// this attachment's own drop would fail at commit with "object in use".
void TstStatementCache::ownMetadataChangeIsNotBlockedAndIsSeen()
{
    orv::test::runStatements(*c, {"create table scratch (id integer)"});
    Query(*c, "insert into scratch (id) values (1)").execute();
    QCOMPARE(countOf(*c, "select count(*) from scratch"), qint64(1));
    QVERIFY(c->cachedStatements() >= 2);
    Query drop(*c, "drop table scratch", ParamMode::Raw);
    drop.execute();
    c->transaction().commitRetaining();
    QVERIFY_THROWS_EXCEPTION(DbError, countOf(*c, "select count(*) from scratch"));

    // A changed trigger reaches the next run of a statement that was kept.
    {
        Query insert(*c, kInsertLine);
        insert.setParams({1, 1, "a", 1, "x"});
        insert.execute();
    }
    Query alter(*c, "alter trigger line_bi as begin new.stamp = 2; end", ParamMode::Raw);
    alter.execute();
    c->transaction().commitRetaining();
    {
        Query insert(*c, kInsertLine);
        insert.setParams({2, 1, "b", 1, "y"});
        insert.execute();
    }
    QCOMPARE(lineRow(*c, 1).value(5).toInt(), 1);
    QCOMPARE(lineRow(*c, 2).value(5).toInt(), 2);
    orv::test::runStatements(*c, {"alter trigger line_bi as begin new.stamp = 1; end"});
}

// A schema upgrade step: the procedure changed inside a unit of work with
// other statements, then a statement that was kept calls it again.
void TstStatementCache::procedureChangedInAUnitIsSeen()
{
    const auto body = [](int n) {
        return QStringLiteral("create or alter procedure p_version returns (v integer) as begin v = %1; suspend; "
                              "end")
            .arg(n);
    };
    orv::test::runStatements(*c, {body(1)});
    QCOMPARE(countOf(*c, "select v from p_version"), qint64(1));
    {
        UnitOfWork unit(*c);
        countOf(*c, "select count(*) from line");
        Query step(*c, body(2), ParamMode::Raw);
        step.execute();
        Query(*c, "update line set stamp = stamp where id = -1").execute();
        unit.commit();
    }
    QCOMPARE(countOf(*c, "select v from p_version"), qint64(2));
}

// Another workstation's schema upgrade widens a column while this one keeps
// the insert prepared for the old width: the value must not be refused.
void TstStatementCache::alterationByAnotherAttachment()
{
    {
        Query insert(*c, kInsertLine);
        insert.setParams({1, 1, "a", 1, "x"});
        insert.execute();
    }
    c->transaction().commitRetaining();
    {
        Connection other;
        other.open(m_db.params());
        orv::test::runStatements(other, {"alter table line alter code type varchar(20)"});
    }
    const QString longCode = QStringLiteral("ÇOK UZUN KOD-15");  // longer than the old width
    const quint64 before = c->statementsPrepared();
    {
        Query insert(*c, kInsertLine);
        insert.setParams({2, 1, longCode, 2, "y"});
        insert.execute();
        QCOMPARE(c->statementsPrepared(), before + 1);
        insert.setParams({3, 1, longCode + "-ek", 3, "z"});
        insert.execute();
    }
    QCOMPARE(lineRow(*c, 2).value(2).toString(), longCode);
    QCOMPARE(lineRow(*c, 3).value(2).toString(), longCode + "-ek");
    QCOMPARE(lineRow(*c, 1).value(2).toString(), QStringLiteral("a"));
    // Past the new width the value is still refused, naming its parameter.
    try {
        Query insert(*c, kInsertLine);
        insert.setParams({4, 1, QString(21, u'x'), 1, "w"});
        insert.execute();
        QFAIL("a value longer than the column went in");
    } catch (const ValueRefused& e) {
        QCOMPARE(e.paramName(), QStringLiteral("code"));
        QCOMPARE(e.limit(), 20);
    }
    c->transaction().commitRetaining();
}

void TstStatementCache::reconnectStartsEmpty()
{
    Query kept(*c, kLineById);
    kept.setParams({1});
    kept.execute();
    countOf(*c, "select count(*) from line");
    QVERIFY(c->cachedStatements() >= 1);
    c->close();
    QCOMPARE(c->cachedStatements(), 0);
    c->open(m_db.params());
    QCOMPARE(c->cachedStatements(), 0);
    // A query that outlived the old attachment prepares on the new one.
    Query(*c, "insert into line (id, code) values (9, 'dokuz')").execute();
    kept.setParams({9});
    kept.execute();
    QCOMPARE(kept.value(2).toString(), QStringLiteral("dokuz"));
}

void TstStatementCache::failureInAUnitLeavesStatementsUsable_data()
{
    QTest::addColumn<QString>("failing");
    QTest::addColumn<QVariantList>("bad");
    QTest::addColumn<QVariantList>("good");
    QTest::addColumn<bool>("selects");

    QTest::newRow("key clash") << kInsertLine << QVariantList{1, 2, "x", 1, "dup"} << QVariantList{3, 2, "x", 1, "ok"}
                               << false;
    QTest::newRow("check constraint") << kInsertLine << QVariantList{3, 2, "x", -1, "neg"}
                                      << QVariantList{3, 2, "x", 1, "ok"} << false;
    QTest::newRow("error while fetching")
        << QStringLiteral("select 10 / (id - cast(? as integer)) from line order by id") << QVariantList{1}
        << QVariantList{100} << true;
    QTest::newRow("exception from a block") << QStringLiteral(
        "execute block (d integer = ?) returns (r integer) as begin if (d = 0) then exception "
        "e_div; r = 10 / d; suspend; end") << QVariantList{0}
                                            << QVariantList{5} << true;
    QTest::newRow("value refused before sending")
        << kInsertLine << QVariantList{3, 2, "x", 1, QString(41, u'x')} << QVariantList{3, 2, "x", 1, "ok"} << false;
}

void TstStatementCache::failureInAUnitLeavesStatementsUsable()
{
    QFETCH(QString, failing);
    QFETCH(QVariantList, bad);
    QFETCH(QVariantList, good);
    QFETCH(bool, selects);
    {
        Query insert(*c, kInsertLine);
        insert.setParams({1, 1, "önce", 1, QVariant()});
        insert.execute();
        c->transaction().commitRetaining();
    }
    const auto run = [&](const QVariantList& params) {
        Query q(*c, failing);
        q.setParams(params);
        q.execute();
        return selects ? q.recordCount() : int(q.rowsAffected());
    };
    try {
        UnitOfWork unit(*c);
        Query insert(*c, kInsertLine);
        insert.setParams({2, 1, "birim içinde", 1, QVariant()});
        insert.execute();
        run(bad);
        unit.commit();
        QFAIL("the failing statement ran");
    } catch (const DbError&) {
    }
    QVERIFY(lineRow(*c, 2).isEmpty());  // the unit was undone whole

    // Right after the rollback the same texts run, kept or prepared again.
    UnitOfWork unit(*c);
    Query insert(*c, kInsertLine);
    insert.setParams({2, 1, "sonra", 1, QVariant()});
    insert.execute();
    QCOMPARE(run(good), selects ? (failing.contains("line") ? 2 : 1) : 1);
    unit.commit();
    QCOMPARE(lineRow(*c, 2).value(2).toString(), QStringLiteral("sonra"));
}

QTEST_GUILESS_MAIN(TstStatementCache)
#include "tst_statementcache.moc"
