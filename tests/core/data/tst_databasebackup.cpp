/*
 * Exercises backing up and restoring a Firebird database: the naming and claiming of backup files,
 * the closing block that shows damage, and the swap that puts a restored file in the live one's
 * place. The restore tests back a database up, change it and close the connection; the restore
 * then either brings the earlier rows back or throws BackupError and leaves the live rows alone.
 * Tests that need a killed process or another console start this same program again with
 * environment variables, which main() reads before it creates the test object. The damage tests
 * share one large backup, made once by prepareDamageFixture().
 */
#include <csignal>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

#include "core/data/backupseal.h"
#include "core/data/databasebackup.h"
#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "platform/db/query.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/schemafixture.h"

using namespace orv::backup;
using orv::test::DataModuleFixture;
using orv::test::SchemaFixture;

namespace {

// An empty server name stands for the embedded engine. On a server the name comes from the
// environment, while user and password are those the test database was opened with.
ServerAccount accountOf(const orv::test::TestDatabase& db)
{
    const auto params = db.params();
    return {db.onServer() ? qEnvironmentVariable("ORVELA_TEST_SERVER") : QString(), params.user, params.password};
}

int rows(orv::db::Connection& c)
{
    orv::db::Query q(c, QStringLiteral("select count(*) from \"firma_bilgileri\""));
    q.execute();
    return q.value(0).toInt();
}

// Looks for side files by the two name patterns a restore may leave beside the live database. An
// empty list is the expected state after a restore, whether it succeeded or was refused.
QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*_geriyukleme_*"), QStringLiteral("*.eski_*")}, QDir::Files);
}

// The name goes into the SQL as it stands, so a case-sensitive table has to bring its own double
// quotes, as two entries of kWatched do. No connection is passed: the data module must be open.
int countOf(const QString& table) { return SelectValue(QStringLiteral("select count(*) from %1").arg(table)).toInt(); }

// Tables whose rows a restore from a broken-off backup lost in the live
// database: exchange rates, report designs, group rights, firms.
const QStringList kWatched = {QStringLiteral("FIYAT_DOVIZ_KURLARI"), QStringLiteral("\"reports\""),
                              QStringLiteral("USER_GROUP_RIGHTS"), QStringLiteral("\"firma_bilgileri\"")};

// The counts come in the order of kWatched, so two lists taken at different times can be compared
// as a whole.
QList<int> watchedCounts()
{
    QList<int> counts;
    for (const QString& table : kWatched)
        counts << countOf(table);
    return counts;
}

QFileDevice::Permissions modeOf(const QString& path)
{
    // The owner's, the group's and the others' bits (Qt's "user" bits are
    // this process's own rights, not the file's mode).
    return QFileInfo(path).permissions() & QFileDevice::Permissions(0x7077);
}

// The children below take the account and the files from the environment.
ServerAccount childAccount()
{
    return {qEnvironmentVariable("ORVELA_BACKUP_CHILD_SERVER"), qEnvironmentVariable("ORVELA_BACKUP_CHILD_USER"),
            qEnvironmentVariable("ORVELA_BACKUP_CHILD_PASSWORD")};
}

// Counterpart of childAccount(): the three names must stay the same in both, or the child would
// work with an empty account.
void setChildAccount(QProcessEnvironment& env, const ServerAccount& account)
{
    env.insert("ORVELA_BACKUP_CHILD_SERVER", account.server);
    env.insert("ORVELA_BACKUP_CHILD_USER", account.user);
    env.insert("ORVELA_BACKUP_CHILD_PASSWORD", account.password);
}

// The child of killedBackupLeavesNoFile: starts a backup and stops at its
// first line until it is killed.
const char* const kChildDatabase = "ORVELA_BACKUP_CHILD_DB";

// The callback runs inside backupDatabase, so sleeping in it holds the backup open in the middle
// of its work. The parent waits for the word on standard output and kills the process during the
// sleep.
int runBackupChild()
{
    const ServerAccount account = childAccount();
    bool told = false;
    backupDatabase(account, qEnvironmentVariable(kChildDatabase), qEnvironmentVariable("ORVELA_BACKUP_CHILD_FILE"),
                   [&told](const QString&) {
                       if (told)
                           return;
                       // Set before the sleep, so later lines pass straight through and a child
                       // that nobody kills still comes to its end.
                       told = true;
                       fputs("basladi\n", stdout);
                       // Standard output is a pipe here and therefore buffered; without the flush
                       // the parent would wait in vain for the word.
                       fflush(stdout);
                       QThread::sleep(60);
                   });
    return 0;
}

// The child of killedSwapRecovers: a restore whose process is killed (as by
// a power cut or the task manager) once the given step of the swap is done.
const char* const kSwapChildStep = "ORVELA_SWAP_CHILD_STEP";

// SIGKILL cannot be caught, so no destructor and no clean-up code runs after the chosen step, and
// the files stay exactly as that step left them. The hook has to be set before the restore starts.
int runSwapChild()
{
    const int killAt = qEnvironmentVariableIntValue(kSwapChildStep);
    setSwapStepHook([killAt](SwapStep done) {
        if (int(done) == killAt)
            ::raise(SIGKILL);
    });
    restoreDatabase(childAccount(), qEnvironmentVariable("ORVELA_SWAP_CHILD_DB"),
                    qEnvironmentVariable("ORVELA_SWAP_CHILD_BACKUP"), {});
    return 3;  // the step never came
}

// The child of restoreNeverReadsConsole: a restore of a file cut at its end,
// run as a user starts the program; says how it ended.
const char* const kConsoleChildBackup = "ORVELA_CONSOLE_CHILD_BACKUP";

// Reports one of three endings on standard error: restored, damaged, or another error with its
// text. The parent compares the whole output with the word for damaged, so the other two show up
// in the failure message.
int runConsoleChild()
{
    try {
        restoreDatabase(childAccount(), qEnvironmentVariable("ORVELA_CONSOLE_CHILD_DB"),
                        qEnvironmentVariable(kConsoleChildBackup), {});
        fputs("geri yuklendi\n", stderr);
    } catch (const BackupError& e) {
        fputs(e.damagedBackup() ? "hasarli\n" : qPrintable("baska: " + e.message() + "\n"), stderr);
    }
    return 0;
}

// Looks for the marker at the start of the last 512 bytes. It tells that a closing block is there,
// not that its digest fits; seal::check is what judges the content.
bool sealed(const QString& backup)
{
    QFile file(backup);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 1024 || !file.seek(file.size() - 512))
        return false;
    return file.read(512).startsWith("ORVELA-YEDEK-OZETI");
}

// Flipping a bit with XOR is certain to change the byte, whatever it held: 0x41 becomes 0x40. The
// length stays the same, so size alone cannot give the change away.
QString copyWithFlippedByte(const QString& from, const QString& to)
{
    QFile in(from);
    in.open(QIODevice::ReadOnly);
    QByteArray bytes = in.readAll();
    bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x01);
    QFile out(to);
    out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    out.write(bytes);
    return to;
}

QString thisHostName()
{
    // gethostname need not end a shortened name with a zero. The buffer starts zeroed and one byte
    // less than its size is offered, so the last zero stays.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QString::fromLocal8Bit(name);
}

// QDir sorts by name unless told otherwise, so the result can be compared with a list written in
// name order.
QStringList partials(const QString& folder) { return QDir(folder).entryList({"*.yaziliyor*"}, QDir::Files); }

}  // namespace

// Qt Test runs the slots in the order of their declaration, and a slot ending in _data fills the
// table for the slot of the same name. Order matters here, because several tests share the damage
// fixture and SQL helpers such as SelectValue are given no connection. A new test that creates its
// own data module should not come between those that use the shared one for SQL.
class TstDatabaseBackup : public QObject {
    Q_OBJECT
private slots:
    void backupFolder_data();
    void backupFolder();
    void namesInOneSecond();
    void secretMasked();
    void backupThenRestore_data();
    void backupThenRestore();
    void notABackupLeavesLive();
    void foreignDatabaseRefused();
    void databaseInUseRefused();
    void damagedBackupLeavesLive_data();
    void damagedBackupLeavesLive();
    // Uses the damaged-backup fixture while its data module is the latest.
    void restoreNeverReadsConsole_data();
    void restoreNeverReadsConsole();
    void earlierVersionsBlockChecked();
    void sealAcrossManyParts();
    void restoreClearsOnlyOwnLeftovers();
    void backupFilesOwnerOnly();
    void failedBackupLeavesNoFile();
    void killedBackupLeavesNoFile();
    void nextBackupClearsOwnLeftovers();
    void addressesOfThisComputer_data();
    void addressesOfThisComputer();
    void sealedThroughEveryLocalAddress_data();
    void sealedThroughEveryLocalAddress();
    void killedSwapRecovers_data();
    void killedSwapRecovers();
    void cleanupTestCase();

private:
    // The full schema with rates added, its backup, and a change made after
    // it, so a replaced live database shows in the counts.
    bool prepareDamageFixture();
    // Created on first use and kept until cleanupTestCase(). Call this before
    // prepareDamageFixture(), which uses m_damage without checking the pointer.
    SchemaFixture& damageFixture()
    {
        if (!m_damage)
            m_damage = std::make_unique<SchemaFixture>(QStringLiteral("hasar"));
        return *m_damage;
    }
    // Gives an empty array when the backup cannot be opened.
    QByteArray goodBackupBytes() const;
    std::unique_ptr<SchemaFixture> m_damage;
    // Shared by the rows of sealedThroughEveryLocalAddress(), so the database is built once and
    // not for each address.
    std::unique_ptr<DataModuleFixture> m_address;
    // Empty until the shared backup has been made and found large enough, so it also serves as the
    // mark that the preparation is done.
    QString m_goodBackup;
    // Taken after the firm added behind the backup's back, so these counts differ from what the
    // backup holds.
    QList<int> m_liveCounts;

    // A database with a DBVERSION row and one firm, backed up into a folder
    // whose name has a blank; the data module is left disconnected.
    bool prepare(DataModuleFixture& fx, QString& backup);
};

// The backup folder lies beside the folder that holds the database: the file name and its folder
// are dropped and "Yedek" is added. A database directly in the root has no folder to drop, and its
// backups go into the root itself. Windows paths must be split at the backslash even when the test
// runs on Unix.
void TstDatabaseBackup::backupFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::newRow("unix") << "/srv/App/data/ndb.gdb"
                          << "/srv/App/Yedek/";
    QTest::newRow("windows") << "C:\\App\\data\\ndb.gdb"
                             << "C:\\App\\Yedek\\";
    QTest::newRow("drive root folder") << "C:\\data\\ndb.gdb"
                                       << "C:\\Yedek\\";
    QTest::newRow("no parent, windows") << "C:\\ndb.gdb"
                                        << "C:\\";
    QTest::newRow("no parent, unix") << "/ndb.gdb"
                                     << "/";
}

void TstDatabaseBackup::backupFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    // The full qualification is needed: inside the class the plain name finds this test method,
    // not the function under test.
    QCOMPARE(orv::backup::backupFolder(path), folder);
}

void TstDatabaseBackup::namesInOneSecond()
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    QCOMPARE(backupFileName(when), QStringLiteral("Orvela_2026_03_04_05_06_07.gbk"));
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Yedek klasörü/");
    const QString first = newBackupPath(folder, when);
    // Nothing lies on the disk yet, so this note is what makes the second call move on to "_2".
    // Asking for a name does not reserve it.
    noteBackupPath(first);
    const QString second = newBackupPath(folder, when);
    QCOMPARE(first, folder + "Orvela_2026_03_04_05_06_07.gbk");
    QCOMPARE(second, folder + "Orvela_2026_03_04_05_06_07_2.gbk");
    // A file already lying there (another program's backup) is skipped too.
    QDir().mkpath(folder);
    const QDateTime later = when.addSecs(1);
    QFile existing(folder + backupFileName(later));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    QCOMPARE(newBackupPath(folder, later), folder + "Orvela_2026_03_04_05_06_08_2.gbk");
    // The name of the backup about to be written is claimed on the disk by
    // its partial file, so another program asking in the same second is
    // given the next one; nothing lies under the final name yet.
    const QString claimed = reserveBackupPath(folder, later);
    // Again "_2", the name newBackupPath gave just before: that call left no trace, while
    // reserveBackupPath does, and so the next request gets "_3".
    QCOMPARE(claimed, folder + "Orvela_2026_03_04_05_06_08_2.gbk");
    QVERIFY(QFileInfo::exists(partialBackupPath(claimed)));
    QVERIFY(!QFileInfo::exists(claimed));
    // With another ending, a partial file is not picked up by a listing of *.gbk files.
    QVERIFY(!partialBackupPath(claimed).endsWith(u".gbk"));
    QCOMPARE(reserveBackupPath(folder, later), folder + "Orvela_2026_03_04_05_06_08_3.gbk");
}

void TstDatabaseBackup::secretMasked()
{
    // The mask is four asterisks whatever the secret's length; the eight characters here become
    // four, so the text does not tell how long the password is.
    QCOMPARE(withoutSecret("user SYSDBA password gizli123 refused", "gizli123"), "user SYSDBA password **** refused");
    // Without a password there is nothing to mask. This needs a case of its own, because a plain
    // search and replace finds an empty text at each position.
    QCOMPARE(withoutSecret("no secret here", QString()), "no secret here");
}

// Leaves three firms in the live database and two in the backup: the one the fixture brings,
// number 2 from before the backup, and number 3 from after it. The tests tell by these counts
// which data they are looking at. False means that connecting failed, or that the backup gave no
// output or no file.
bool TstDatabaseBackup::prepare(DataModuleFixture& fx, QString& backup)
{
    if (!fx.connect())
        return false;
    // A restore accepts a database only with this setting in it; foreignDatabaseRefused() shows
    // what happens without it.
    SetSetting(QStringLiteral("DBVERSION"), QStringLiteral("9.9"));
    ExecuteSQL("insert into \"firma_bilgileri\" values (2, 'YEDEKTE', 0)");
    backup = newBackupPath(fx.folder() + "/Yedek dosyaları/", QDateTime::currentDateTime());
    QDir().mkpath(fx.folder() + "/Yedek dosyaları");
    QStringList lines;
    backupDatabase(accountOf(fx.database()), fx.database().filePath(), backup,
                   [&lines](const QString& line) { lines << line; });
    if (lines.isEmpty() || !QFileInfo::exists(backup))
        return false;
    // A change after the backup, which the restore must take back.
    ExecuteSQL("insert into \"firma_bilgileri\" values (3, 'SONRADAN', 0)");
    // The backup could run with the data module connected, but a restore is refused while a
    // connection is open.
    fx.module().cnn.close();
    return true;
}

void TstDatabaseBackup::backupThenRestore_data()
{
    QTest::addColumn<bool>("serverRestore");
    QTest::newRow("files swapped") << false;
    QTest::newRow("restored over the live database") << true;
}

// Runs the same restore both ways of replacing the live database. Two firms afterwards mean that
// the backup's data is in place, since the live database held three.
void TstDatabaseBackup::backupThenRestore()
{
    QFETCH(bool, serverRestore);
    DataModuleFixture fx("backup");
    ORV_REQUIRE_DB(fx);
    QString backup;
    QVERIFY(prepare(fx, backup));
    setReplaceMode(serverRestore ? ReplaceMode::ServerRestore : ReplaceMode::Auto);
    QStringList lines;
    restoreDatabase(accountOf(fx.database()), fx.database().filePath(), backup,
                    [&lines](const QString& line) { lines << line; });
    // The mode is shared by the whole process, so it goes back before the checks: a failing check
    // returns at once and would pass the mode on to later tests.
    setReplaceMode(ReplaceMode::Auto);
    QVERIFY(!lines.isEmpty());
    fx.module().cnn.open(fx.database().params());
    QCOMPARE(rows(fx.module().cnn), 2);
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("9.9"));
    QCOMPARE(leftovers(QFileInfo(fx.database().filePath()).path()), QStringList());
}

void TstDatabaseBackup::notABackupLeavesLive()
{
    DataModuleFixture fx("notbackup");
    ORV_REQUIRE_DB(fx);
    QString backup;
    QVERIFY(prepare(fx, backup));
    // Text where the backup's first record belongs, and zeros, which read as
    // a backup of a format no engine writes.
    for (const char filler : {'x', '\0'}) {
        // Both passes use the same name; opening with Truncate replaces the first filler by the
        // second.
        const QString bogus = fx.folder() + "/bozuk yedek.gbk";
        QFile f(bogus);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, filler));
        f.close();
        try {
            restoreDatabase(accountOf(fx.database()), fx.database().filePath(), bogus, {});
            QFAIL("a file that is no backup was restored");
        } catch (const BackupError& e) {
            // Said in Turkish first, then the engine's own word on the file;
            // not the damaged-backup text.
            QVERIFY2(!e.damagedBackup() && !e.message().contains(kBackupDamaged), qPrintable(e.message()));
            QVERIFY2(e.message().startsWith(kNotOrvelaBackup + "\n"), qPrintable(e.message()));
            QVERIFY2(e.message().contains("backup", Qt::CaseInsensitive), qPrintable(e.message()));
        }
    }
    fx.module().cnn.open(fx.database().params());
    // Still three firms, so the live database was not replaced. The insert that follows shows that
    // it was not left shut down or read-only either.
    QCOMPARE(rows(fx.module().cnn), 3);
    QCOMPARE(ExecuteSQL("insert into \"firma_bilgileri\" values (4, 'SONRA', 0)"), QStringLiteral("0"));
    QCOMPARE(leftovers(QFileInfo(fx.database().filePath()).path()), QStringList());
}

void TstDatabaseBackup::foreignDatabaseRefused()
{
    DataModuleFixture fx("foreign");
    ORV_REQUIRE_DB(fx);
    QString backup;
    QVERIFY(prepare(fx, backup));
    // A sound backup of a database that is not one of ours.
    fx.module().cnn.open(fx.database().params());
    // Emptying the settings table removes DBVERSION, the mark by which a restored database is
    // recognised. The backup taken next is whole in itself and differs in just this.
    QCOMPARE(ExecuteSQL("delete from \"ayar\""), QStringLiteral("0"));
    const QString foreign = fx.folder() + "/yabanci.gbk";
    backupDatabase(accountOf(fx.database()), fx.database().filePath(), foreign, {});
    // The live database gets its mark back after the backup. If the foreign copy had taken its
    // place, the setting would be missing at the end.
    SetSetting("DBVERSION", "9.9");
    fx.module().cnn.close();
    try {
        restoreDatabase(accountOf(fx.database()), fx.database().filePath(), foreign, {});
        QFAIL("a database without DBVERSION was taken");
    } catch (const BackupError& e) {
        QCOMPARE(e.message(), kRestoredFileNotOrvela);
    }
    fx.module().cnn.open(fx.database().params());
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("9.9"));
    QCOMPARE(leftovers(QFileInfo(fx.database().filePath()).path()), QStringList());
}

void TstDatabaseBackup::databaseInUseRefused()
{
    DataModuleFixture fx("inuse");
    ORV_REQUIRE_DB(fx);
    QString backup;
    QVERIFY(prepare(fx, backup));
    orv::db::Connection other;  // another workstation still at work
    other.open(fx.database().params());
    // Both ways of replacing must refuse while the second connection is open. The data module is
    // already closed by prepare(), so that connection is the sole reason.
    for (ReplaceMode mode : {ReplaceMode::Auto, ReplaceMode::ServerRestore}) {
        setReplaceMode(mode);
        QVERIFY_THROWS_EXCEPTION(BackupError,
                                 restoreDatabase(accountOf(fx.database()), fx.database().filePath(), backup, {}));
    }
    setReplaceMode(ReplaceMode::Auto);
    // Asked through the connection that was open all along: the refused restores have neither cut
    // it off nor changed its rows.
    QCOMPARE(rows(other), 3);
    other.close();
    QCOMPARE(leftovers(QFileInfo(fx.database().filePath()).path()), QStringList());
}

// Makes the shared backup once; later calls return at the first check. Needs damageFixture() to
// have been called. After a failure m_goodBackup stays empty, so the next call tries again.
bool TstDatabaseBackup::prepareDamageFixture()
{
    if (!m_goodBackup.isEmpty())
        return true;
    if (!m_damage->connect())
        return false;
    // Six rates over three units: id % 3 + 1 gives 2, 3, 1, 2, 3, 1 for the ids 1 to 6.
    for (int id = 1; id <= 6; ++id)
        ExecuteSQL(QStringLiteral("insert into FIYAT_DOVIZ_KURLARI (ID_KUR, ID_BIRIM, KUR, TARIH, AKTIF) "
                                  "values (%1, %2, 30.5, current_date, 1)")
                       .arg(id)
                       .arg(id % 3 + 1));
    const QString folder = m_damage->folder() + QStringLiteral("/Yedek/");
    QDir().mkpath(folder);
    const QString backup = folder + QStringLiteral("iyi.gbk");
    backupDatabase(accountOf(m_damage->database()), m_damage->database().filePath(), backup, {});
    ExecuteSQL("insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\") values (900, 'SONRADAN')");
    // Counted after the extra firm and before closing, since the count needs the connection.
    m_liveCounts = watchedCounts();
    m_damage->module().cnn.close();
    // Large enough that the cuts differ and half the file is more than 80 KB.
    if (QFileInfo(backup).size() > 4 * 80 * 1024)
        m_goodBackup = backup;
    // The limit above is 327,680 bytes. A smaller backup makes this false, and the damage tests
    // then stop at their QVERIFY instead of running with cuts that overlap.
    return !m_goodBackup.isEmpty();
}

QByteArray TstDatabaseBackup::goodBackupBytes() const
{
    QFile good(m_goodBackup);
    return good.open(QIODevice::ReadOnly) ? good.readAll() : QByteArray();
}

void TstDatabaseBackup::damagedBackupLeavesLive_data()
{
    QTest::addColumn<qint64>("cut");  // bytes taken off the end; -1: half the file
    QTest::addColumn<bool>("flip");   // one byte in the middle changed instead
    QTest::newRow("a few bytes") << qint64(3) << false;
    QTest::newRow("1 KB") << qint64(1024) << false;
    QTest::newRow("30 KB") << qint64(30 * 1024) << false;
    QTest::newRow("80 KB") << qint64(80 * 1024) << false;
    QTest::newRow("half the file") << qint64(-1) << false;
    QTest::newRow("one byte changed in the middle") << qint64(0) << true;
}

// Damages a copy of the good backup, tries to restore it and expects three things: the error is
// the one for damaged files, the live tables have kept their counts, and no side file remains.
void TstDatabaseBackup::damagedBackupLeavesLive()
{
    QFETCH(qint64, cut);
    QFETCH(bool, flip);
    ORV_REQUIRE_DB(damageFixture());
    QVERIFY(prepareDamageFixture());
    QByteArray bytes = goodBackupBytes();
    // A changed byte takes nothing off, a negative cut means half the file, and other values are
    // used as they are. For the row of 3 bytes this is 3, which is no whole block, so the check
    // below demands that the engine printed nothing.
    const qint64 chopped = flip ? 0 : cut < 0 ? bytes.size() / 2 : cut;
    if (flip)
        bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0xff);
    else
        bytes.chop(chopped);
    const QString broken = m_damage->folder() + QStringLiteral("/Yedek/bozuk.gbk");
    QFile out(broken);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    out.close();

    const QString live = m_damage->database().filePath();
    QStringList lines;
    try {
        restoreDatabase(accountOf(m_damage->database()), live, broken,
                        [&lines](const QString& line) { lines << line; });
        QFAIL("a damaged backup was restored");
    } catch (const BackupError& e) {
        QVERIFY2(e.damagedBackup() && e.message().startsWith(kBackupDamaged), qPrintable(e.message()));
    }
    // A file whose closing block shows the damage never reaches the engine.
    if (flip || chopped % seal::kBlock != 0)
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    m_damage->module().cnn.open(m_damage->database().params());
    // Closes the connection even when a comparison fails and returns early. The next row restores
    // over the same database and would be refused if it were still open.
    const auto closed = qScopeGuard([this] { m_damage->module().cnn.close(); });
    QCOMPARE(watchedCounts(), m_liveCounts);
    QCOMPARE(leftovers(QFileInfo(live).path()), QStringList());
}

void TstDatabaseBackup::restoreClearsOnlyOwnLeftovers()
{
    DataModuleFixture fx("kalinti");
    ORV_REQUIRE_DB(fx);
    QString backup;
    QVERIFY(prepare(fx, backup));
    const QDir folder = QFileInfo(fx.database().filePath()).dir();
    // The name is built from the database's own name, the marker, a date, a time and three digits.
    // The fixture's name has to stay "kalinti" for these to count as its own.
    const QStringList own = {QStringLiteral("kalinti_geriyukleme_20250101_101010_123.fdb"),
                             QStringLiteral("kalinti_geriyukleme_20260301_235959_001.fdb")};
    // Another database's side files, and files that only look alike.
    const QStringList foreign = {QStringLiteral("kalinti2_geriyukleme_20250101_101010_123.fdb"),
                                 QStringLiteral("diger_geriyukleme_20250101_101010_123.fdb"),
                                 QStringLiteral("x_kalinti_geriyukleme_20250101_101010_123.fdb"),
                                 QStringLiteral("kalinti_geriyukleme_20250101_101010_123.fdb.not"),
                                 QStringLiteral("kalinti_geriyukleme_notlar.fdb")};
    for (const QString& name : own + foreign) {
        QFile f(folder.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(64 * 1024, 'k'));
    }
    restoreDatabase(accountOf(fx.database()), fx.database().filePath(), backup, {});
    for (const QString& name : own)
        QVERIFY2(!folder.exists(name), qPrintable(name));
    for (const QString& name : foreign)
        QVERIFY2(folder.exists(name), qPrintable(name));
    fx.module().cnn.open(fx.database().params());
    QCOMPARE(rows(fx.module().cnn), 2);
}

void TstDatabaseBackup::backupFilesOwnerOnly()
{
    DataModuleFixture fx("kip");
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    const QString fresh = fx.folder() + QStringLiteral("/App/Yedek/");
    QVERIFY(prepareBackupFolder(fresh));
    // In Qt's bits 0x7000 is read, write and enter for the owner and nothing for group and others,
    // mode 0700 on Unix. The 0x6000 further down is read and write for the owner, mode 0600.
    QCOMPARE(modeOf(fresh), QFileDevice::Permissions(0x7000));
    // A folder an earlier version left open to everyone is narrowed.
    const QString old = fx.folder() + QStringLiteral("/Eski Yedek");
    QVERIFY(QDir().mkpath(old));
    // Mode 0755: group and others may read and enter. The owner's bits are set twice because Qt
    // also keeps bits for the current user.
    QVERIFY(QFile::setPermissions(old, QFileDevice::Permissions(0x7755)));
    QVERIFY(prepareBackupFolder(old + u'/'));
    QCOMPARE(modeOf(old), modeOf(fresh));

    const QString path = reserveBackupPath(fresh, QDateTime::currentDateTime());
    // The partial file has its narrow mode as soon as the name is claimed, before the engine has
    // written data into it. The finished file must show the same mode.
    QCOMPARE(modeOf(partialBackupPath(path)), QFileDevice::Permissions(0x6000));
    backupDatabase(accountOf(fx.database()), fx.database().filePath(), path, {});
    QCOMPARE(modeOf(path), QFileDevice::Permissions(0x6000));
    QVERIFY(!QFileInfo::exists(partialBackupPath(path)));
    QVERIFY(QFileInfo(path).size() > 0);
}

void TstDatabaseBackup::failedBackupLeavesNoFile()
{
    DataModuleFixture fx("hatali");
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    const QString folder = fx.folder() + QStringLiteral("/Yedek/");
    QVERIFY(prepareBackupFolder(folder));
    // The claim already puts a partial file into the folder. An empty folder at the end therefore
    // proves that the failed backup removed the claim, not merely that it wrote nothing.
    const QString path = reserveBackupPath(folder, QDateTime::currentDateTime());
    QVERIFY_THROWS_EXCEPTION(
        BackupError, backupDatabase(accountOf(fx.database()), fx.folder() + QStringLiteral("/yok.fdb"), path, {}));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
}

// A backup killed part-way (the program ended by force) leaves nothing a
// restore would offer: the final name appears only after a complete run.
void TstDatabaseBackup::killedBackupLeavesNoFile()
{
    DataModuleFixture fx("oldurulen");
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    // The loop adds the numbers 10 to 2999, which makes 2990 firms, starting above the low numbers
    // the other tests use.
    ExecuteSQL(
        "execute block as declare i integer = 10; begin while (i < 3000) do begin "
        "insert into \"firma_bilgileri\" values (:i, 'F' || :i, 0); i = i + 1; end end");
    fx.module().cnn.close();  // the embedded engine lets one process at the file
    const QString folder = fx.folder() + QStringLiteral("/Yedek/");
    QVERIFY(prepareBackupFolder(folder));
    // Claimed here and written by the child, which is handed the same path. The final name is free
    // until a backup has finished.
    const QString path = reserveBackupPath(folder, QDateTime::currentDateTime());
    const ServerAccount account = accountOf(fx.database());

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This variable sends main() of the new process into runBackupChild() instead of the tests.
    env.insert(kChildDatabase, fx.database().filePath());
    env.insert("ORVELA_BACKUP_CHILD_FILE", path);
    setChildAccount(env, account);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForStarted(10000));
    QByteArray said;
    // The word may arrive in pieces, so the output is collected until it is complete. The wait
    // ends with false after 30 seconds of silence or when the child has ended.
    while (!said.contains("basladi") && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    QVERIFY2(said.contains("basladi"), child.readAllStandardError().constData());
    child.kill();
    QVERIFY(child.waitForFinished(10000));
    // Only the final name is checked. A killed process cannot clean up, and its partial file is
    // the matter of nextBackupClearsOwnLeftovers().
    QVERIFY(!QFileInfo::exists(path));
}

// Backups that an earlier version sealed carry one SHA-256 of the whole
// content: they are still told sound, and refused when a byte changed.
void TstDatabaseBackup::earlierVersionsBlockChecked()
{
    ORV_REQUIRE_DB(damageFixture());
    QVERIFY(prepareDamageFixture());
    // Takes today's closing block off, which leaves the content the engine wrote. The older block
    // is then built over it: marker, digest in hex, length, and zeros up to the block size.
    const QByteArray content = goodBackupBytes().chopped(seal::kBlock);
    QByteArray block = "ORVELA-YEDEK-OZETI\nsha256="
                       + QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex() + "\nuzunluk="
                       + QByteArray::number(content.size()) + "\n";
    block.resize(seal::kBlock, '\0');
    const QString earlier = m_damage->folder() + QStringLiteral("/Yedek/onceki.gbk");
    for (const bool changed : {false, true}) {
        QByteArray bytes = content + block;
        // The block was computed before this change, so content and digest no longer agree. The
        // first pass leaves the bytes alone and shows that the hand-made block is accepted at all.
        if (changed)
            bytes[content.size() / 3] = char(bytes.at(content.size() / 3) ^ 0x10);
        QFile out(earlier);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        QCOMPARE(int(seal::check(earlier)), int(changed ? seal::State::Broken : seal::State::Sound));
    }
    QCOMPARE(int(seal::check(m_goodBackup)), int(seal::State::Sound));
}

// A backup of many digest parts: any changed byte, two parts swapped or a
// cut end is refused.
void TstDatabaseBackup::sealAcrossManyParts()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("buyuk.gbk"));
    // The first record as the engine writes it: the database's name, then its end.
    QByteArray content = QByteArray(1, '\0') + "\x07\x09" + "buyuk.fdb" + QByteArray(1, '\0');
    // A fixed seed gives the same content on each run, so a failure can be repeated.
    QRandomGenerator random(46);
    while (content.size() < 70 * 1024 * 1024)
        content += QByteArray::number(random.generate64());
    content.resize(70 * 1024 * 1024);
    // 16 << 20 is 16,777,216 bytes, or 16 MiB. The 70 MiB of content make four such parts and a
    // shorter fifth of 6 MiB, so a last part that is not full is covered as well.
    const qint64 part = 16 << 20;
    // The file is closed before seal::append opens it by its path; bytes still in the buffer would
    // otherwise be missing from the digest.
    const auto sealedWith = [&](const QByteArray& bytes) {
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.close();
        QString reason;
        return seal::append(path, reason);
    };
    QVERIFY(sealedWith(content));
    QCOMPARE(int(seal::check(path)), int(seal::State::Sound));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    const QByteArray block = whole.right(seal::kBlock);
    const auto checkOf = [&](const QByteArray& bytes) {
        QFile out(path);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.close();
        return int(seal::check(path));
    };
    QByteArray changed = content;
    // Five bytes into the fourth part, at offset 50,331,653, well away from the beginning and the
    // end of the file.
    changed[3 * part + 5] = char(changed.at(3 * part + 5) ^ 0x40);
    QCOMPARE(checkOf(changed + block), int(seal::State::Broken));
    // The second and the third part change places. Length and bytes are the same as before, so
    // this is noticed only if the order of the parts counts.
    const QByteArray swapped = content.left(part) + content.mid(2 * part, part) + content.mid(part, part)
                               + content.mid(3 * part);
    QCOMPARE(checkOf(swapped + block), int(seal::State::Broken));
    QCOMPARE(checkOf(content.left(content.size() - 512) + block), int(seal::State::Broken));
    // The untouched content with the same block is sound again, which shows that the refusals
    // above came from the changes and not from the way the file was put together.
    QCOMPARE(checkOf(content + block), int(seal::State::Sound));
}

// A backup killed part-way leaves its partial file; the next backup of this
// database removes it, and leaves what is not its own: another database's,
// and one whose backup is still being written (its lock held elsewhere).
void TstDatabaseBackup::nextBackupClearsOwnLeftovers()
{
    DataModuleFixture fx("artik");
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    const ServerAccount account = accountOf(fx.database());
    const QString folder = fx.folder() + QStringLiteral("/Yedek/");
    QVERIFY(prepareBackupFolder(folder));
    const QString whole = folder + QStringLiteral("tam.gbk");
    backupDatabase(account, fx.database().filePath(), whole, {});
    QFile wholeFile(whole);
    QVERIFY(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray head = wholeFile.read(64 * 1024);
    const QByteArray ownName = QFile::encodeName(fx.database().filePath());
    // The start of a backup carries the path of its database, and that tells whose partial file it
    // is. If the path were missing here, the replacement below would change nothing and the
    // foreign file would be an own one.
    QVERIFY(head.contains(ownName));
    QByteArray otherHead = head;
    // The new name has the same length as the old one, so the rest of the first record stays where
    // it was.
    otherHead.replace(ownName, QByteArray(ownName).replace("artik.fdb", "artiz.fdb"));
    const auto leave = [&folder](const QString& name, const QByteArray& bytes) {
        QFile f(folder + name);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    const QString killed = QStringLiteral("Orvela_2025_01_01_10_00_00.gbk.yaziliyor");
    const QString emptyClaim = QStringLiteral("Orvela_2025_01_01_10_00_01.gbk.yaziliyor");
    const QString otherDatabase = QStringLiteral("Orvela_2025_01_01_10_00_02.gbk.yaziliyor");
    const QString stillWritten = QStringLiteral("Orvela_2025_01_01_10_00_03.gbk.yaziliyor");
    leave(killed, head);
    leave(emptyClaim, {});
    leave(otherDatabase, otherHead);
    leave(stillWritten, head);
    QProcess writer;  // another program's backup, holding its file's lock
    // flock runs the command once it holds the lock, so the word on its output is the sign that
    // the lock is in place. The sleep then keeps it held while the backup runs.
    writer.start("flock", {folder + stillWritten, "-c", "echo kilitli; sleep 60"});
    QVERIFY(writer.waitForReadyRead(10000));
    const auto stop = qScopeGuard([&writer] {
        writer.kill();
        writer.waitForFinished();
    });

    const QString next = reserveBackupPath(folder, QDateTime::currentDateTime());
    backupDatabase(account, fx.database().filePath(), next, {});
    QVERIFY(QFileInfo::exists(next));
    // The whole list is compared, in name order, so a file too many is noticed as well as one too
    // few.
    QCOMPARE(partials(folder), (QStringList{otherDatabase, stillWritten}));
}

// A server name may be followed by a slash and a port or service name, may be written in capitals,
// and has brackets around an IPv6 address. The three addresses of another computer come from
// ranges reserved for documentation, so no machine running the test should have them.
void TstDatabaseBackup::addressesOfThisComputer_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("here");
    QTest::newRow("embedded") << QString() << true;
    QTest::newRow("localhost") << "localhost" << true;
    QTest::newRow("localhost with port") << "LocalHost/3050" << true;
    QTest::newRow("loopback") << "127.0.0.1" << true;
    QTest::newRow("loopback with port") << "127.0.0.1/3050" << true;
    QTest::newRow("another loopback, service name") << "127.0.1.1/gds_db" << true;
    QTest::newRow("IPv6 loopback with port") << "[::1]/3050" << true;
    QTest::newRow("own name") << thisHostName() << true;
    QTest::newRow("own name with port") << thisHostName().toUpper() + "/3060" << true;
    QTest::newRow("another computer") << "192.0.2.7" << false;
    QTest::newRow("another computer with port") << "198.51.100.3/3050" << false;
    QTest::newRow("another computer, IPv6") << "[2001:db8::5]/3050" << false;
}

void TstDatabaseBackup::addressesOfThisComputer()
{
    QFETCH(QString, server);
    QFETCH(bool, here);
    QCOMPARE(serverIsThisComputer(server), here);
}

// Through every form of an address of this computer the backup gets its
// closing block, no partial file stays, and a copy with one byte changed is
// refused before the engine reads it.
void TstDatabaseBackup::sealedThroughEveryLocalAddress_data()
{
    QTest::addColumn<QString>("server");
    QTest::newRow("loopback with port") << "127.0.0.1/3050";
    QTest::newRow("localhost with port") << "localhost/3050";
    QTest::newRow("own name") << thisHostName();
    QTest::newRow("own name with port") << thisHostName() + "/3050";
}

// Each row goes through backup, check of the closing block and refused restore with another way of
// naming the same server. An address wrongly taken for another computer would show as a backup
// without its block.
void TstDatabaseBackup::sealedThroughEveryLocalAddress()
{
    QFETCH(QString, server);
    if (!m_address)
        m_address = std::make_unique<DataModuleFixture>(QStringLiteral("adres"));
    ORV_REQUIRE_DB(*m_address);
    if (!m_address->database().onServer())
        QSKIP("the addresses name the Firebird server");
    // The first row connects and stores the setting; a row that passes leaves the connection open
    // for the next. After a row that failed with the connection closed, this connects again.
    if (!m_address->module().cnn.isOpen()) {
        QVERIFY(m_address->connect());
        SetSetting(QStringLiteral("DBVERSION"), QStringLiteral("9.9"));
    }
    const ServerAccount account{server, m_address->database().params().user,
                                m_address->database().params().password};
    const QString live = m_address->database().filePath();
    const QString folder = m_address->folder() + QStringLiteral("/Yedek/");
    QVERIFY(prepareBackupFolder(folder));
    const QString backup = reserveBackupPath(folder, QDateTime::currentDateTime(), serverIsThisComputer(server));
    backupDatabase(account, live, backup, {});
    QVERIFY(sealed(backup));
    QCOMPARE(partials(folder), QStringList());

    const QString changed = copyWithFlippedByte(backup, m_address->folder() + QStringLiteral("/degisik.gbk"));
    const int before = SelectValue("select count(*) from \"firma_bilgileri\"").toInt();
    // The count has to be taken before this, and the restore needs the database without
    // connections.
    m_address->module().cnn.close();
    QStringList lines;
    try {
        restoreDatabase(account, live, changed, [&lines](const QString& line) { lines << line; });
        QFAIL("a changed backup was restored");
    } catch (const BackupError& e) {
        QVERIFY2(e.damagedBackup(), qPrintable(e.message()));
    }
    // No line from the engine: the change was found by the closing block before the restore began.
    QVERIFY(lines.isEmpty());
    m_address->module().cnn.open(m_address->database().params());
    QCOMPARE(SelectValue("select count(*) from \"firma_bilgileri\"").toInt(), before);
}

// The restore is killed after each step of the swap that changes the files
// or the database's state; the next start finds the database holding what
// it held before, or the restored data, online, with no file left over.
void TstDatabaseBackup::killedSwapRecovers_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("outcome");  // SwapRecovery
    QTest::addColumn<int>("firms");
    // The turning point is the moment the restored file takes the live name. Before it the
    // recovery goes back, to three firms; after it the recovery completes the swap, to the
    // backup's two.
    QTest::newRow("after the shutdown") << int(SwapStep::ShuttingDown) << int(SwapRecovery::Undone) << 3;
    QTest::newRow("after the live file went aside") << int(SwapStep::LiveAside) << int(SwapRecovery::Undone) << 3;
    QTest::newRow("after the restored file took its name")
        << int(SwapStep::RestoredInPlace) << int(SwapRecovery::Finished) << 2;
}

// The child restores and is killed in the middle of the swap; this process then plays the next
// start of the program. The live database must be usable again whatever step was the last.
void TstDatabaseBackup::killedSwapRecovers()
{
    QFETCH(int, step);
    QFETCH(int, outcome);
    QFETCH(int, firms);
    DataModuleFixture fx("takas");
    ORV_REQUIRE_DB(fx);
    QString backup;
    QVERIFY(prepare(fx, backup));
    const ServerAccount account = accountOf(fx.database());
    const QString live = fx.database().filePath();

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kSwapChildStep, QString::number(step));
    env.insert("ORVELA_SWAP_CHILD_DB", live);
    env.insert("ORVELA_SWAP_CHILD_BACKUP", backup);
    setChildAccount(env, account);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(120000));
    // A child that ended by itself, with the exit code 3 of runSwapChild(), means that the step
    // was never reached and the rest would test nothing.
    QVERIFY2(child.exitStatus() == QProcess::CrashExit, child.readAllStandardError().constData());
    // The journal outlives the killed process.
    QVERIFY(QFileInfo::exists(SwapJournal::pathFor(live)));
    if (step == int(SwapStep::LiveAside))
        QVERIFY(!QFileInfo::exists(live));  // what the next start meets

    QCOMPARE(int(recoverInterruptedSwap(account, live)), outcome);
    fx.module().cnn.open(fx.database().params());
    QCOMPARE(rows(fx.module().cnn), firms);
    // A count alone would not show whether the database takes changes again. The insert does.
    QCOMPARE(ExecuteSQL("insert into \"firma_bilgileri\" values (40, 'ACIK', 0)"), QStringLiteral("0"));
    QCOMPARE(leftovers(QFileInfo(live).path()), QStringList());
    QVERIFY(!QFileInfo::exists(SwapJournal::pathFor(live)));
    // With the journal gone a second call finds nothing to do, so the recovery may run at each
    // start.
    QCOMPARE(int(recoverInterruptedSwap(account, live)), int(SwapRecovery::None));
}

// A restore of a backup cut at its end: the engine asks for the next volume
// on the console. However the program was started, nobody is asked and the
// file is reported as damaged.
void TstDatabaseBackup::restoreNeverReadsConsole_data()
{
    QTest::addColumn<bool>("terminal");  // the process has a controlling terminal
    QTest::addColumn<QString>("input");  // "terminal", "answering" or "ended"
    QTest::newRow("from a terminal") << true << "terminal";
    QTest::newRow("from a terminal, input that keeps answering") << true << "answering";
    QTest::newRow("from a terminal, input at its end") << true << "ended";
    QTest::newRow("from the desktop") << false << "ended";
}

// Starts a restore of a shortened backup in a child whose terminal and standard input are arranged
// by the row. If the engine were allowed to ask, the child would hang, or go on taking empty
// answers, until the time limit.
void TstDatabaseBackup::restoreNeverReadsConsole()
{
    QFETCH(bool, terminal);
    QFETCH(QString, input);
    ORV_REQUIRE_DB(damageFixture());
    if (m_damage->database().onServer())
        QSKIP("the engine asks on a console only when it runs in this program");
    QVERIFY(prepareDamageFixture());
    const QByteArray bytes = goodBackupBytes();
    const QString cut = m_damage->folder() + QStringLiteral("/Yedek/sonu kesik.gbk");
    QFile out(cut);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes.left(bytes.size() - 4096));
    out.close();

    int master = -1;
    int slave = -1;
    // A pseudo-terminal takes the place of a real one. Nobody writes to its master side, so a read
    // from the slave side would block.
    QVERIFY(::openpty(&master, &slave, nullptr, nullptr, nullptr) == 0);
    const auto closed = qScopeGuard([&] {
        ::close(master);
        ::close(slave);
    });
    QProcess answers;  // "yes ''": an empty line, for ever
    QProcess child;
    // "answering" feeds the child empty lines without end, "ended" gives it the null device, where
    // the first read meets the end of input. For "terminal" the input is set in the modifier
    // below.
    if (input == u"answering")
        answers.setStandardOutputProcess(&child);
    else if (input == u"ended")
        child.setStandardInputFile(QProcess::nullDevice());
    // Runs in the new process before the program is loaded. setsid() cuts it off from the terminal
    // the tests were started in, and only the leader of a session without a terminal can take one
    // with TIOCSCTTY, so it has to come first. The row for the desktop stops there and has no
    // terminal at all.
    child.setChildProcessModifier([terminal, input, slave] {
        ::setsid();
        if (!terminal)
            return;
        ::ioctl(slave, TIOCSCTTY, 0);
        // In the other rows the terminal can still be reached as the controlling one, although
        // standard input leads elsewhere.
        if (input == u"terminal")
            ::dup2(slave, STDIN_FILENO);
    });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kConsoleChildBackup, cut);
    env.insert("ORVELA_CONSOLE_CHILD_DB", m_damage->database().filePath());
    setChildAccount(env, accountOf(m_damage->database()));
    child.setProcessEnvironment(env);
    if (input == u"answering")
        answers.start("yes", {""});
    child.start(QCoreApplication::applicationFilePath(), {});
    const bool ended = child.waitForFinished(60000);
    // Both processes are ended before the check below, because a failing QVERIFY returns at once;
    // "yes" would not stop by itself while its output is being read.
    if (!ended)
        child.kill();
    answers.kill();
    answers.waitForFinished();
    child.waitForFinished();
    QVERIFY2(ended, "the restore waited for an answer on the console");
    // The whole output must be this one word, so another error, or a restore that went through,
    // fails here and shows its text.
    QCOMPARE(child.readAllStandardError().trimmed(), QByteArray("hasarli"));

    m_damage->module().cnn.open(m_damage->database().params());
    const auto reclosed = qScopeGuard([this] { m_damage->module().cnn.close(); });
    QCOMPARE(watchedCounts(), m_liveCounts);
    QCOMPARE(leftovers(QFileInfo(m_damage->database().filePath()).path()), QStringList());
}

// Runs after the last test, also when some have failed, and ends the two shared fixtures while the
// test run is still in progress. Either may never have been created; resetting an empty pointer
// does nothing.
void TstDatabaseBackup::cleanupTestCase()
{
    m_damage.reset();
    m_address.reset();
}

// Written out in place of Qt's ready-made main, because the program is also its own helper
// process. The three variables are looked at before the test object exists; a child that missed
// its variable would run the tests and start children in turn. The application object comes first,
// since the helpers use Qt as well.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildDatabase))
        return runBackupChild();
    if (qEnvironmentVariableIsSet(kSwapChildStep))
        return runSwapChild();
    if (qEnvironmentVariableIsSet(kConsoleChildBackup))
        return runConsoleChild();
    TstDatabaseBackup test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_databasebackup.moc"
