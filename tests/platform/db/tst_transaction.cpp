/*
 * Runs units of work, lock conflicts, backup and restore, and two kinds of breakdown against a
 * real Firebird database, and checks both the error told and the rows left behind. Most tests
 * share one connection and the table t. Qt Test runs the slots in the order they are declared, and
 * that order counts: the first unit test needs t empty and leaves rows 1 and 2, and the lock test
 * then updates row 1. A unit that leaves its scope without commit() is undone, and a second
 * attachment shows what was really committed. The lost connection test works on a private server
 * and a database of its own.
 */
#include <signal.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/services.h"
#include "tests/support/privateserver.h"
#include "tests/support/testdb.h"

using namespace orv::db;
using orv::test::TestDatabase;

// Rows stay in t from test to test, so each test on the shared database keeps to its own ids: 1
// and 2, 10 and 11, 100 to 121, and 900. A new test needs ids outside these, or it meets a primary
// key clash.
class TstTransaction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void unitOfWorkIsAllOrNothing();
    void nestedUnitRollsBackAlone();
    void unitsInTurnUndoOnlyTheirOwn();
    void lockConflictFailsAtOnce();
    void backupAndRestore();
    void turkishFolderNames();
    void lostConnectionIsToldAndMended();
    void fullDiskIsToldAndNothingStays();

private:
    // The condition is pasted into the SQL as it stands, so it must be a complete boolean
    // expression; the default 1=1 counts the whole table. The connection is a parameter because
    // restored copies and the private server's database have a table t as well.
    int count(Connection& conn, const QString& where = QStringLiteral("1=1"));
    TestDatabase m_db{QStringLiteral("tra")};
    // Borrowed from m_db, so it is not deleted here. Tests that close it must open it again for
    // the next one.
    Connection* c = nullptr;
};

int TstTransaction::count(Connection& conn, const QString& where)
{
    Query q(conn, "select count(*) from t where " + where);
    q.execute();
    return q.value(0).toInt();
}

void TstTransaction::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    c = &m_db.create();
    orv::test::runStatements(*c, {"create table t (id integer not null primary key, v varchar(20))"});
}

void TstTransaction::unitOfWorkIsAllOrNothing()
{
    // Prepared outside both units, so the same query must still run after the first unit was
    // rolled back.
    Query ins(*c, "insert into t (id, v) values (?, ?)");
    try {
        UnitOfWork unit(*c);
        ins.setParams({1, "bir"});
        ins.execute();
        ins.setParams({2, "iki"});
        ins.execute();
        ins.setParams({1, "yine bir"});  // primary key clash
        ins.execute();
        unit.commit();
        QFAIL("the third insert succeeded");
    } catch (const DbError& e) {
        QVERIFY(e.isUniqueViolation());
    }
    // The unit's destructor ran while the exception unwound, before the catch block, so the two
    // good inserts are already gone here.
    QCOMPARE(count(*c), 0);

    {
        UnitOfWork unit(*c);
        ins.setParams({1, "bir"});
        ins.execute();
        ins.setParams({2, "iki"});
        ins.execute();
        unit.commit();
    }
    Connection other;
    other.open(m_db.params());
    QCOMPARE(count(other), 2);  // committed, so visible to another attachment
}

void TstTransaction::nestedUnitRollsBackAlone()
{
    UnitOfWork outer(*c);
    Query(*c, "insert into t (id, v) values (10, 'dış')").execute();
    {
        UnitOfWork inner(*c);
        Query(*c, "insert into t (id, v) values (11, 'iç')").execute();
    }  // not committed: only the inner insert goes
    // Commits row 10 alone; the inner unit's end took back row 11 without ending the outer
    // transaction.
    outer.commit();
    QCOMPARE(count(*c, "id in (10, 11)"), 1);
}

// Units at one depth follow each other on the same kept savepoint
// statements: each one undone takes back its own rows only, also on a new
// attachment and after the kept statements were dropped inside a unit.
void TstTransaction::unitsInTurnUndoOnlyTheirOwn()
{
    // A new Query per call with an unchanging text, so that the connection's kept statement can
    // serve each insert.
    const auto insert = [&](int id) {
        Query q(*c, "insert into t (id, v) values (?, 'sıra')");
        q.setParams({id});
        q.execute();
    };
    // Looks at ten ids from the given one, so the rounds at 100, 110 and 120 do not see each
    // other's rows.
    const auto stored = [&](int from) {
        Query q(*c, "select id from t where id between ? and ? order by id");
        q.setParams({from, from + 9});
        q.execute();
        QList<int> ids;
        for (int r = 0; r < q.recordCount(); ++r)
            ids << q.value(r, 0).toInt();
        return ids;
    };
    // With base 100, rows 100, 101 and 103 must remain: 102 goes with the second unit and 104 with
    // the unit after the outer commit. Each round ends with a reconnect, so the round at 110
    // starts on a new attachment.
    for (const int base : {100, 110}) {
        {
            UnitOfWork outer(*c);
            insert(base);
            {
                UnitOfWork first(*c);
                insert(base + 1);
                first.commit();
            }
            {
                UnitOfWork second(*c);
                // Left uncommitted between two committed neighbours: a rollback that reached too
                // far back would take row 101 as well.
                insert(base + 2);
            }
            {
                UnitOfWork third(*c);
                insert(base + 3);
                third.commit();
            }
            outer.commit();
        }
        {
            UnitOfWork undone(*c);
            insert(base + 4);
        }
        QCOMPARE(stored(base), (QList<int>{base, base + 1, base + 3}));
        c->close();
        c->open(m_db.params());
    }
    {
        UnitOfWork outer(*c);
        insert(120);
        {
            UnitOfWork inner(*c);
            insert(121);
            // The inner unit is open at this point, so its rollback has to work although the kept
            // statements are gone. Row 121 must go and row 120 stay.
            c->dropStatementCache();
        }
        outer.commit();
    }
    QCOMPARE(stored(120), QList<int>{120});
}

void TstTransaction::lockConflictFailsAtOnce()
{
    // Outside a unit nothing commits by itself, so the row stays locked until commitRetaining()
    // below.
    Query(*c, "update t set v = 'A' where id = 1").execute();  // uncommitted change
    Connection other;
    other.open(m_db.params());
    // Both connections run on this one thread. A second writer that waited for the lock would hang
    // the test, since the commit that frees the row comes only after this block.
    try {
        Query(other, "update t set v = 'B' where id = 1").execute();
        QFAIL("the second writer was not stopped");
    } catch (const DbError& e) {
        QVERIFY2(e.isLockConflict(), qPrintable(e.message()));
    }
    c->transaction().commitRetaining();
    Query(other, "update t set v = 'B' where id = 1").execute();  // free again
    other.transaction().commitRetaining();
}

void TstTransaction::backupAndRestore()
{
    const QString backup = QDir(m_db.folder()).filePath("t.gbk");
    const QString restored = QDir(m_db.folder()).filePath("restored.fdb");
    const ConnectParams p = m_db.params();
    // On a server the database is named host:path, so srv:/d/t.fdb gives srv. The service manager
    // takes the host apart from the plain paths, while a connection needs the two joined again, as
    // for rp below.
    const QString host = m_db.onServer() ? p.database.section(u':', 0, 0) : QString();
    ServiceManager services(host, p.user, p.password);
    QStringList lines;
    services.backup(m_db.filePath(), backup, [&](const QString& l) { lines << l; });
    QVERIFY(lines.size() > 5);
    QVERIFY(QFileInfo::exists(backup));
    lines.clear();
    services.restore(backup, restored, false, [&](const QString& l) { lines << l; });
    QVERIFY(lines.size() > 5);
    Connection back;
    ConnectParams rp = p;
    rp.database = m_db.onServer() ? host + u':' + restored : restored;
    back.open(rp);
    QCOMPARE(count(back), count(*c));
    back.drop();
    // No backup exists under the name with the x added, so the restore must throw rather than end
    // quietly.
    QVERIFY_THROWS_EXCEPTION(DbError, services.restore(backup + "x", restored, false, {}));
}

void TstTransaction::turkishFolderNames()
{
    QDir folder(m_db.folder());
    const QString name = QStringLiteral("Çalışma Ğüşİöç");
    QVERIFY(folder.mkdir(name));
    QVERIFY(folder.cd(name));
    // Opens the folder to every account, since a database server may run under another one and has
    // to create its files here.
    QFile::setPermissions(folder.path(), QFileDevice::Permissions(0x7777));
    const ConnectParams p = m_db.params();
    const QString host = m_db.onServer() ? p.database.section(u':', 0, 0) : QString();
    auto at = [&](const QString& file) { return host.isEmpty() ? file : host + u':' + file; };

    const QString path = folder.filePath(QStringLiteral("veri tabanı.fdb"));
    ConnectParams tp = p;
    tp.database = at(path);
    Connection made;
    made.create(tp);
    orv::test::runStatements(made, {"create table t (v varchar(20))", "insert into t values ('şğı')"});
    made.close();
    QVERIFY(QFileInfo::exists(path));
    // Opening by the same name shows that the path is encoded alike for creating and for
    // attaching; the connection is also needed for the drop below.
    made.open(tp);

    const QString backup = folder.filePath(QStringLiteral("yedek İş.gbk"));
    const QString restored = folder.filePath(QStringLiteral("geri yüklenen.fdb"));
    ServiceManager services(host, p.user, p.password);
    QStringList lines;
    services.backup(path, backup, [&](const QString& l) { lines << l; });
    QVERIFY(QFileInfo::exists(backup));
    // The name must also come back intact in the engine's own progress lines, not only reach the
    // disk.
    QVERIFY(lines.join(u'\n').contains(QStringLiteral("yedek İş.gbk")));
    services.restore(backup, restored, false, {});
    made.drop();

    Connection back;
    tp.database = at(restored);
    back.open(tp);
    Query q(back, "select v from t");
    q.execute();
    QCOMPARE(q.value(0).toString(), QStringLiteral("şğı"));
    back.drop();
}

// A server killed while the program runs and started again: the action that
// meets the dead connection is told in Turkish that the connection broke
// and its work was lost (the unit's insert is indeed not stored), one while
// the server is still away that it could not be mended, and the first one
// after the server is back runs on a new attachment.
void TstTransaction::lostConnectionIsToldAndMended()
{
    if (m_db.onServer())
        QSKIP("runs on a server of its own, once");
    orv::test::PrivateServer server;
    if (!server.start())
        QSKIP(qPrintable(server.skipReason()));
    Connection lost;
    lost.create(server.params(QStringLiteral("lost.fdb")));
    orv::test::runStatements(lost, {"create table t (id integer not null primary key)", "insert into t values (1)"});
    Query insert(lost, "insert into t values (?)");
    // Asks for the fixed text, a line break and at least one character more, so a message without
    // the engine's detail fails.
    const auto startsWith = [](const DbError& e, const QString& text) {
        return e.message().startsWith(text + u'\n') && e.message().size() > text.size() + 1;
    };

    // Set only in the catch block, so the check after it also fails when nothing was thrown.
    bool told = false;
    try {
        UnitOfWork unit(lost);
        insert.setParams({2});
        insert.execute();
        // Killed after the insert went through, so the commit is the first call to meet the dead
        // connection.
        server.kill();
        unit.commit();
    } catch (const DbError& e) {
        told = e.isConnectionLost() && startsWith(e, DbError::kConnectionLostText);
        QVERIFY2(told, qPrintable(e.message()));
    }
    QVERIFY(told);
    QVERIFY(lost.isLost());

    told = false;
    try {
        // The server is still down, so the attempt to attach again fails and a different text is
        // expected.
        count(lost);
    } catch (const DbError& e) {
        told = startsWith(e, DbError::kReconnectFailedText);
        QVERIFY2(told, qPrintable(e.message()));
    }
    QVERIFY(told);

    QVERIFY2(server.start(), qPrintable(server.skipReason()));
    // No open() is called here: the query itself brings the new attachment about. Only row 1,
    // committed before the kill, is counted.
    QCOMPARE(count(lost), 1);  // the lost unit's insert is not there
    QVERIFY(!lost.isLost());
    {
        UnitOfWork unit(lost);
        // This query was made before the break and must prepare itself anew on the new attachment.
        insert.setParams({3});
        insert.execute();
        unit.commit();
    }
    Connection other;
    other.open(server.params(QStringLiteral("lost.fdb")));
    QCOMPARE(count(other), 2);
    // Firebird refuses to drop a database while another attachment is using it.
    other.close();
    lost.drop();
}

// The embedded engine under a file-size limit, as on a full disk: the
// save is told in Turkish with the engine's line after it, none of its rows
// stays (not even after a later commit), and the database works on once
// there is room again.
void TstTransaction::fullDiskIsToldAndNothingStays()
{
    if (m_db.onServer())
        QSKIP("the limit applies to the engine in this process");
    orv::test::runStatements(*c, {"create table wide (id integer not null primary key, v varchar(8000))"});
    const qint64 size = QFileInfo(m_db.filePath()).size();
    rlimit before{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // The engine's lock tables are files too: the limit stays above them.
    const rlimit limit{rlim_t(std::max<qint64>(size, 4 << 20) + (64 << 10)), before.rlim_max};
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with "File too large", the text looked for below.
    const auto previous = ::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard one is kept, so the old value can be put back
    // without privileges. A 2 MiB database gets 4 MiB + 64 KiB = 4,259,840 bytes, well below the
    // 8,000,000 letters of the thousand rows.
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    QString message;
    bool diskFull = false;
    try {
        UnitOfWork unit(*c);
        Query insert(*c, "insert into wide values (?, ?)");
        // Letters at random: the engine's compression would fold a repeated one.
        QRandomGenerator letters(46);
        for (int id = 1; id <= 1000; ++id) {
            QString text(8000, u' ');
            for (QChar& ch : text)
                ch = QChar(u'a' + letters.bounded(26));
            insert.setParams({id, text});
            insert.execute();
        }
        unit.commit();
    } catch (const DbError& e) {
        // Only noted here and checked once limit and signal handler are restored: a failing
        // QVERIFY returns at once and would leave both changed for the rest of the process.
        message = e.message();
        diskFull = e.isDiskFull();
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, previous);
    QVERIFY2(diskFull, qPrintable(message));
    QVERIFY2(message.startsWith(DbError::kDiskFullText + u'\n'), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("File too large")), qPrintable(message));

    // This commit on the same connection would carry along any row of the failed unit still
    // pending, so wide is counted after it, here and from a second attachment.
    Query(*c, "insert into t (id, v) values (900, 'sonra')").execute();
    c->transaction().commitRetaining();
    Query rows(*c, "select count(*) from wide");
    rows.execute();
    QCOMPARE(rows.value(0).toInt(), 0);
    Connection other;
    other.open(m_db.params());
    QCOMPARE(count(other, QStringLiteral("id = 900")), 1);
    Query theirs(other, "select count(*) from wide");
    theirs.execute();
    QCOMPARE(theirs.value(0).toInt(), 0);
}

QTEST_GUILESS_MAIN(TstTransaction)
#include "tst_transaction.moc"
