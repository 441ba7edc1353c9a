#include <QDir>
#include <QFile>
#include <QtTest>

#include "core/data/databasebackup.h"
#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "platform/db/query.h"
#include "tests/support/datamodulefixture.h"

using namespace orv::backup;
using orv::test::DataModuleFixture;

namespace {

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

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList({QStringLiteral("*_geriyukleme_*"), QStringLiteral("*.eski_*")}, QDir::Files);
}

}  // namespace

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

private:
    // A database with a DBVERSION row and one firm, backed up into a folder
    // whose name has a blank; the data module is left disconnected.
    bool prepare(DataModuleFixture& fx, QString& backup);
};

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
    QCOMPARE(orv::backup::backupFolder(path), folder);
}

void TstDatabaseBackup::namesInOneSecond()
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7));
    QCOMPARE(backupFileName(when), QStringLiteral("Orvela_2026_03_04_05_06_07.gbk"));
    QTemporaryDir dir;
    const QString folder = dir.path() + QStringLiteral("/Yedek klasörü/");
    const QString first = newBackupPath(folder, when);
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
    // The name of the backup about to be written is claimed on the disk, so
    // another program asking in the same second is given the next one.
    const QString claimed = reserveBackupPath(folder, later);
    QCOMPARE(claimed, folder + "Orvela_2026_03_04_05_06_08_2.gbk");
    QVERIFY(QFileInfo::exists(claimed));
    QCOMPARE(reserveBackupPath(folder, later), folder + "Orvela_2026_03_04_05_06_08_3.gbk");
}

void TstDatabaseBackup::secretMasked()
{
    QCOMPARE(withoutSecret("user SYSDBA password gizli123 refused", "gizli123"), "user SYSDBA password **** refused");
    QCOMPARE(withoutSecret("no secret here", QString()), "no secret here");
}

bool TstDatabaseBackup::prepare(DataModuleFixture& fx, QString& backup)
{
    if (!fx.connect())
        return false;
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
    fx.module().cnn.close();
    return true;
}

void TstDatabaseBackup::backupThenRestore_data()
{
    QTest::addColumn<bool>("serverRestore");
    QTest::newRow("files swapped") << false;
    QTest::newRow("restored over the live database") << true;
}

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
    const QString bogus = fx.folder() + "/bozuk yedek.gbk";
    QFile f(bogus);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QVERIFY_THROWS_EXCEPTION(BackupError,
                             restoreDatabase(accountOf(fx.database()), fx.database().filePath(), bogus, {}));
    fx.module().cnn.open(fx.database().params());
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
    QCOMPARE(ExecuteSQL("delete from \"ayar\""), QStringLiteral("0"));
    const QString foreign = fx.folder() + "/yabanci.gbk";
    backupDatabase(accountOf(fx.database()), fx.database().filePath(), foreign, {});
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
    for (ReplaceMode mode : {ReplaceMode::Auto, ReplaceMode::ServerRestore}) {
        setReplaceMode(mode);
        QVERIFY_THROWS_EXCEPTION(BackupError,
                                 restoreDatabase(accountOf(fx.database()), fx.database().filePath(), backup, {}));
    }
    setReplaceMode(ReplaceMode::Auto);
    QCOMPARE(rows(other), 3);
    other.close();
    QCOMPARE(leftovers(QFileInfo(fx.database().filePath()).path()), QStringList());
}

QTEST_GUILESS_MAIN(TstDatabaseBackup)
#include "tst_databasebackup.moc"
