#include "core/data/databasebackup.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "core/data/dblocation.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/services.h"

namespace orv::backup {

namespace {

ReplaceMode g_replaceMode = ReplaceMode::Auto;

QSet<QString>& handedOut()
{
    static QSet<QString> paths;
    return paths;
}

qsizetype lastSeparator(const QString& path) { return std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')); }

QChar separatorOf(const QString& path)
{
    const qsizetype at = lastSeparator(path);
    return at >= 0 ? path.at(at) : QChar(u'/');
}

db::ServiceManager services(const ServerAccount& account)
{
    return db::ServiceManager(account.server, account.user, account.password);
}

db::ConnectParams paramsFor(const ServerAccount& account, const QString& path)
{
    db::ConnectParams params;
    params.database = orv::dblocation::databaseName(account.server, path);
    params.user = account.user;
    params.password = account.password;
    return params;
}

BackupError failure(const std::exception& error, const ServerAccount& account)
{
    const auto* db = dynamic_cast<const db::DbError*>(&error);
    return BackupError(withoutSecret(db ? db->message() : QString::fromUtf8(error.what()), account.password));
}

// The restored database is taken only when it is one of ours.
bool holdsDbVersion(const ServerAccount& account, const QString& path)
{
    db::Connection connection;
    connection.open(paramsFor(account, path));
    db::Query q(connection, QStringLiteral("select count(*) from \"ayar\" where \"AyarStr\" = 'DBVERSION'"),
                db::ParamMode::Raw);
    q.execute();
    const bool found = q.value(0).toInt() > 0;
    connection.close();
    return found;
}

// Removes the restore's own file; it never names the live database.
void dropQuietly(const ServerAccount& account, const QString& workPath)
{
    try {
        db::Connection connection;
        connection.open(paramsFor(account, workPath));
        connection.drop();
    } catch (const std::exception&) {
        // A restore that failed early made no file.
    }
    if (QFileInfo::exists(workPath))
        QFile::remove(workPath);
}

void bringOnlineQuietly(const ServerAccount& account, const QString& path)
{
    try {
        services(account).bringOnline(path);
    } catch (const std::exception&) {
    }
}

// Both files lie on this computer: the live one goes aside, the restored one
// takes its name, and only a new file that opens lets the old one go. The
// shutdown keeps every other attachment away from the swap; the server
// refuses it while anyone still works on the database.
void swapFiles(const ServerAccount& account, const QString& livePath, const QString& workPath, const QString& stamp)
{
    try {
        services(account).shutdown(livePath);
    } catch (const std::exception& e) {
        throw BackupError(kDatabaseInUse + QStringLiteral("\n") + failure(e, account).message());
    }
    const QString asidePath = livePath + QStringLiteral(".eski_") + stamp;
    if (!QFile::rename(livePath, asidePath)) {
        bringOnlineQuietly(account, livePath);
        throw BackupError(kFileStepFailed.arg(QStringLiteral("Dosya adı değiştirme"), livePath));
    }
    const auto putBack = [&] {
        QFile::rename(asidePath, livePath);
        bringOnlineQuietly(account, livePath);
    };
    if (!QFile::rename(workPath, livePath)) {
        putBack();
        throw BackupError(kFileStepFailed.arg(QStringLiteral("Dosya adı değiştirme"), workPath));
    }
    bool opens = false;
    try {
        opens = holdsDbVersion(account, livePath);
    } catch (const std::exception&) {
    }
    if (!opens) {
        QFile::rename(livePath, workPath);
        putBack();
        throw BackupError(kRestoredFileNotOrvela);
    }
    QFile::remove(asidePath);
}

// A remote server's files cannot be renamed from here: the backup, proven
// by the restore just made, is restored once more over the live database.
// The server refuses that while other attachments use it, before it
// touches the file.
void restoreOverLive(const ServerAccount& account, const QString& livePath, const QString& workPath,
                     const QString& backupPath, const LineHandler& onLine)
{
    try {
        services(account).restore(backupPath, livePath, true, onLine);
    } catch (const std::exception& e) {
        bool liveOpens = false;
        try {
            liveOpens = holdsDbVersion(account, livePath);
        } catch (const std::exception&) {
        }
        if (liveOpens) {
            dropQuietly(account, workPath);
            throw BackupError(kDatabaseInUse + QStringLiteral("\n") + failure(e, account).message());
        }
        throw BackupError(kReplaceFailed.arg(workPath) + QStringLiteral("\n") + failure(e, account).message());
    }
    dropQuietly(account, workPath);
}

}  // namespace

void setReplaceMode(ReplaceMode mode) { g_replaceMode = mode; }

QString backupFolder(const QString& databasePath)
{
    const QChar sep = separatorOf(databasePath);
    const qsizetype fileAt = lastSeparator(databasePath);
    const QString dbFolder = fileAt >= 0 ? databasePath.left(fileAt) : QString();
    const qsizetype folderAt = lastSeparator(dbFolder);
    // "C:\ndb.gdb" or "/ndb.gdb": the database folder has no parent.
    if (folderAt < 0 || dbFolder.endsWith(u':'))
        return dbFolder + sep;
    return dbFolder.left(folderAt + 1) + QStringLiteral("Yedek") + sep;
}

QString backupFileName(const QDateTime& when)
{
    return QStringLiteral("Orvela_") + when.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss")) + QStringLiteral(".gbk");
}

QString newBackupPath(const QString& folder, const QDateTime& when)
{
    const QString base = when.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    QString path = folder + backupFileName(when);
    for (int n = 2; QFileInfo::exists(path) || handedOut().contains(path); ++n)
        path = folder + QStringLiteral("Orvela_%1_%2.gbk").arg(base).arg(n);
    return path;
}

void noteBackupPath(const QString& path) { handedOut().insert(path); }

QString reserveBackupPath(const QString& folder, const QDateTime& when)
{
    for (;;) {
        const QString path = newBackupPath(folder, when);
        noteBackupPath(path);
        if (!QFileInfo(folder).isDir())
            return path;
        // Another program on this computer (or a workstation sharing the
        // folder) may pick the same name in the same second; only the one
        // that creates the file keeps it. The engine writes over the empty
        // file.
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
    }
}

QString withoutSecret(QString text, const QString& secret)
{
    if (!secret.isEmpty())
        text.replace(secret, QStringLiteral("****"));
    return text;
}

QString restoreWorkPath(const QString& databasePath, const QDateTime& when)
{
    const qsizetype fileAt = lastSeparator(databasePath);
    const qsizetype dot = databasePath.lastIndexOf(u'.');
    const bool hasExtension = dot > fileAt;
    const QString stem = hasExtension ? databasePath.left(dot) : databasePath;
    const QString extension = hasExtension ? databasePath.mid(dot) : QStringLiteral(".fdb");
    return stem + QStringLiteral("_geriyukleme_") + when.toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")) + extension;
}

void backupDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                    const LineHandler& onLine)
{
    noteBackupPath(backupPath);
    try {
        services(account).backup(databasePath, backupPath, onLine);
    } catch (const std::exception& e) {
        // The empty file a reservation left is no backup.
        if (QFileInfo(backupPath).isFile() && QFileInfo(backupPath).size() == 0)
            QFile::remove(backupPath);
        throw failure(e, account);
    }
}

void restoreDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                     const LineHandler& onLine)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString workPath = restoreWorkPath(databasePath, now);
    try {
        services(account).restore(backupPath, workPath, false, onLine);
    } catch (const std::exception& e) {
        dropQuietly(account, workPath);
        throw failure(e, account);
    }
    bool ours = false;
    try {
        ours = holdsDbVersion(account, workPath);
    } catch (const std::exception&) {
    }
    if (!ours) {
        dropQuietly(account, workPath);
        throw BackupError(kRestoredFileNotOrvela);
    }
    // The file the server just made is visible here only when the server
    // (or the embedded engine) works on this computer's disks.
    const bool local = g_replaceMode == ReplaceMode::Auto && QFileInfo::exists(workPath);
    if (!local) {
        restoreOverLive(account, databasePath, workPath, backupPath, onLine);
        return;
    }
    try {
        swapFiles(account, databasePath, workPath, now.toString(QStringLiteral("yyyyMMdd_hhmmss_zzz")));
    } catch (const BackupError&) {
        if (QFileInfo::exists(workPath))
            dropQuietly(account, workPath);
        throw;
    }
}

}  // namespace orv::backup
