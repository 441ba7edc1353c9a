/*
 * Checks that a backup or restore run through Firebird's service manager counts as complete only
 * when its output says so. outputCheck needs no database: it feeds prepared gbak lines to
 * ServiceOutputCheck and looks at the fault it reports. truncatedRestoreIncomplete runs the real
 * services on a file with its end cut off and on a file that is no backup, and expects two
 * different kinds of error.
 */
#include <QDir>
#include <QFile>
#include <QtTest>

#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/services.h"
#include "tests/support/testdb.h"

using namespace orv::db;
using orv::test::TestDatabase;

namespace {

// The tail of a complete verbose restore as the service sends it.
const QStringList kRestoreTail = {
    "gbak:    activating and creating deferred index RDB$PRIMARY1 ",
    "gbak:fixing views dbkey length ",
    "gbak:updating ownership of packages, procedures and tables ",
    "gbak:adding missing privileges ",
    "gbak:adjusting system generators ",
    "gbak:finishing, closing, and going home ",
    "gbak:adjusting the ONLINE and FORCED WRITES flags ",
};
// Ends within the table data, so alone it stands for a run that broke off; kRestoreTail has to
// follow to make it complete.
const QStringList kRestoreHead = {
    "gbak:opened file /tmp/x.gbk ",
    "gbak:transportable backup -- data in XDR format ",
    "gbak:created database /tmp/x.fdb, page_size 8192 bytes ",
    "gbak:restoring table ERRORS ",
    "gbak:    restoring column ERROR_TEXT ",
    "gbak:   10000 records restored ",
};
// What gbak prints when the file ends too soon: it takes the file for one volume of several and
// asks for the next. The fault expected later quotes the prompt, the first sign of trouble, not
// the error line after it.
const QStringList kVolumePrompt = {
    "Done with volume #1, \"/tmp/x.gbk\"\tPress return to reopen that file, or type a new",
    "\tname followed by return to open a different file.  Name: ",
    "",
    "ERROR: Backup incomplete",
};

}  // namespace

class TstServices : public QObject {
    Q_OBJECT
private slots:
    void outputCheck_data();
    void outputCheck();
    void truncatedRestoreIncomplete();
};

void TstServices::outputCheck_data()
{
    QTest::addColumn<bool>("restore");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("fault");  // a text the fault holds; empty: a complete run

    QTest::newRow("complete restore") << true << kRestoreHead + kRestoreTail << QString();
    // Blank lines do not count as the last line, or a complete run would look broken off.
    QTest::newRow("complete restore, blank lines after")
        << true << kRestoreHead + kRestoreTail + QStringList{"", " "} << QString();
    // Six of the seven lines: the closing step is the last one kept, so the line about the flags
    // after it is optional.
    QTest::newRow("ends at the closing step") << true << kRestoreHead + kRestoreTail.mid(0, 6) << QString();
    QTest::newRow("without the service's prefix")
        << true << QStringList{"created database x", "finishing, closing, and going home"} << QString();
    QTest::newRow("file ended: volume prompt and error line")
        << true << kRestoreHead + kVolumePrompt << QStringLiteral("Done with volume #1");
    // A good ending does not make up for an error line earlier in the output.
    QTest::newRow("error line before a complete ending")
        << true << kRestoreHead + QStringList{"gbak: ERROR:attempt to store duplicate value"} + kRestoreTail
        << QStringLiteral("ERROR:attempt to store duplicate value");
    // The last line is quoted without its "gbak:" prefix and the blanks around it.
    QTest::newRow("stops within the data")
        << true << kRestoreHead << QStringLiteral("last line: 10000 records restored");
    // After the closing step the line about the flags may follow, but more table work means the
    // run had not ended.
    QTest::newRow("output goes on after the closing step")
        << true << kRestoreHead + kRestoreTail + QStringList{"gbak:restoring table T "}
        << QStringLiteral("restoring table T");
    QTest::newRow("no output at all") << true << QStringList{} << QStringLiteral("(none)");
    // Each action has its own closing line, so the check has to know which one it is watching.
    QTest::newRow("a backup's ending is no restore's")
        << true << QStringList{"gbak:closing file, committing, and finishing. 1024 bytes written"}
        << QStringLiteral("closing file");

    QTest::newRow("complete backup")
        << false
        << QStringList{"gbak:writing table ERRORS ",
                       "gbak:closing file, committing, and finishing. 689664 bytes written"}
        << QString();
    QTest::newRow("backup broken off") << false << QStringList{"gbak:writing data for table T "}
                                       << QStringLiteral("writing data for table T");
    QTest::newRow("backup with an error line")
        << false
        << QStringList{"gbak: ERROR:I/O error during write",
                       "gbak:closing file, committing, and finishing. 10 bytes written"}
        << QStringLiteral("I/O error");
}

void TstServices::outputCheck()
{
    QFETCH(bool, restore);
    QFETCH(QStringList, lines);
    QFETCH(QString, fault);
    ServiceOutputCheck check(restore ? ServiceOutputCheck::Action::Restore : ServiceOutputCheck::Action::Backup);
    // The lines go in one by one in their order, and the verdict is asked for after the last,
    // since the ending is part of it.
    for (const QString& line : lines)
        check.add(line);
    // An empty text is contained in every string, so the complete runs need a check of their own;
    // contains() would pass them whatever the fault said.
    if (fault.isEmpty())
        QVERIFY2(check.fault().isEmpty(), qPrintable(check.fault()));
    else
        QVERIFY2(check.fault().contains(fault), qPrintable(check.fault()));
}

// The service reports no error for a restore from a file cut at its end;
// the manager does, and a file that is no backup keeps the engine's error.
void TstServices::truncatedRestoreIncomplete()
{
    TestDatabase db(QStringLiteral("svc"));
    ORV_REQUIRE_DB(db);
    Connection& c = db.create();
    orv::test::runStatements(c, {"create table t (id integer not null primary key, v varchar(200))",
                                 "execute block as declare i integer = 0; begin while (i < 5000) do begin "
                                 "insert into t values (:i, lpad('', 150, 'x') || :i); i = i + 1; end end"});
    const ConnectParams p = db.params();
    // On a server the database is written host:path, and the part before the first colon is the
    // host. Without a server the host stays empty.
    const QString host = db.onServer() ? p.database.section(u':', 0, 0) : QString();
    ServiceManager services(host, p.user, p.password);
    const QString backup = QDir(db.folder()).filePath("t.gbk");
    services.backup(db.filePath(), backup, {});

    QFile full(backup);
    QVERIFY(full.open(QIODevice::ReadOnly));
    const QByteArray bytes = full.readAll();
    const QString cut = QDir(db.folder()).filePath("kesik.gbk");
    QFile out(cut);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Only the last 4096 bytes go, so the start of the backup is intact and the restore gets under
    // way before it meets the end.
    out.write(bytes.left(bytes.size() - 4096));
    // Closed before the restore so that the bytes still in the buffer are in the file when the
    // service opens it by its path.
    out.close();
    const QString restored = QDir(db.folder()).filePath("geri.fdb");
    QStringList lines;
    try {
        services.restore(cut, restored, false, [&lines](const QString& l) { lines << l; });
        QFAIL("a restore from a cut file passed");
    } catch (const ServiceRunIncomplete& e) {
        // The embedded engine prints its "Backup incomplete" on the console,
        // not into the service's output: only the missing ending shows it.
        QVERIFY(!e.message().isEmpty());
    }
    QVERIFY(lines.size() > 3);  // the lines still reach the caller
    // Clears away what the broken restore may have left, because the next restore writes to the
    // same path.
    QFile::remove(restored);

    const QString bogus = QDir(db.folder()).filePath("bos.gbk");
    QFile b(bogus);
    QVERIFY(b.open(QIODevice::WriteOnly));
    // 2048 equal bytes do not begin like a backup, so the engine rejects the file at once. That
    // error must come through as it is and not be reported as a run that stopped halfway.
    b.write(QByteArray(2048, 'x'));
    b.close();
    try {
        services.restore(bogus, restored, false, {});
        QFAIL("a file that is no backup was restored");
    } catch (const ServiceRunIncomplete& e) {
        QFAIL(qPrintable("taken for a cut backup: " + e.message()));
    } catch (const DbError& e) {
        QVERIFY(e.message().contains("backup"));
    }
}

QTEST_GUILESS_MAIN(TstServices)
#include "tst_services.moc"
