#include "core/data/databasebackup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The engine writes a backup in whole blocks of this size; a file of any
// other length has lost its end, even where the restore (which stops at
// the backup's end record within the last block's padding) does not notice.
constexpr qint64 kBackupBlock = 512;

BackupError failure(const std::exception& error, const ServerAccount& account)
{
    const auto* db = dynamic_cast<const db::DbError*>(&error);
    return BackupError(withoutSecret(db ? db->message() : QString::fromUtf8(error.what()), account.password));
}

BackupError damaged(const std::exception& error, const ServerAccount& account)
{
    return BackupError(kBackupDamaged + QStringLiteral("\n") + failure(error, account).message(), true);
}

// A backup written here ends in one block of our own after the engine's:
// the digest of everything before it. The backup format has no check of
// its own, so a byte changed in a record restores without a word; the
// engine stops reading at the backup's end record and never sees the block
// (nor does gbak).
const QByteArray kSealMagic = QByteArrayLiteral("ORVELA-YEDEK-OZETI\n");

QByteArray digestOf(QFile& file, qint64 length)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    file.seek(0);
    QByteArray chunk;
    for (qint64 left = length; left > 0; left -= chunk.size()) {
        chunk = file.read(std::min<qint64>(left, 1 << 20));
        if (chunk.isEmpty())
            return {};
        hash.addData(chunk);
    }
    return hash.result().toHex();
}

// False with the reason when the block cannot be written (a full disk).
bool seal(const QString& path, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        reason = file.errorString();
        return false;
    }
    const qint64 length = file.size();
    QByteArray block =
        kSealMagic + "sha256=" + digestOf(file, length) + "\nuzunluk=" + QByteArray::number(length) + "\n";
    block.resize(kBackupBlock, '\0');
    file.seek(length);
    if (file.write(block) != block.size() || !file.flush()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

// What this computer can tell of a backup file the engine restored
// without complaint.
bool fileLooksBroken(const ServerAccount& account, const QString& backupPath)
{
    QFile file(backupPath);
    if (!serverIsThisComputer(account.server) || !file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size % kBackupBlock != 0)
        return true;
    if (size < 2 * kBackupBlock || !file.seek(size - kBackupBlock))
        return false;
    const QByteArray block = file.read(kBackupBlock);
    if (!block.startsWith(kSealMagic))
        return false;  // written elsewhere, or by an earlier version
    const QList<QByteArray> fields = block.mid(kSealMagic.size()).split('\n');
    const QByteArray expected = fields.value(0).startsWith("sha256=") ? fields.value(0).mid(7) : QByteArray();
    const qint64 length = fields.value(1).startsWith("uzunluk=") ? fields.value(1).mid(8).toLongLong() : -1;
    return length != size - kBackupBlock || expected.isEmpty() || digestOf(file, length) != expected;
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

// The side files of this database's earlier restores, which a restore
// killed part-way leaves at full size beside it. Only names this program
// gives (the live name's stem, the marker, a time stamp, the live name's
// extension) are taken; another database's files differ in stem.
void removeRestoreLeftovers(const ServerAccount& account, const QString& databasePath)
{
    if (!serverIsThisComputer(account.server) || !QFileInfo::exists(databasePath))
        return;
    const QFileInfo live(databasePath);
    const QString work = QFileInfo(restoreWorkPath(databasePath, QDateTime::currentDateTime())).fileName();
    const qsizetype marker = work.lastIndexOf(QStringLiteral("_geriyukleme_"));
    const qsizetype dot = work.lastIndexOf(u'.');
    const QRegularExpression ours(
        QStringLiteral("^%1_geriyukleme_\\d{8}_\\d{6}_\\d{3}%2$")
            .arg(QRegularExpression::escape(work.left(marker)), QRegularExpression::escape(work.mid(dot))));
    const QDir folder = live.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!ours.match(name).hasMatch() || name == live.fileName())
            continue;
        const QString path = folder.filePath(name);
        if (!QFile::remove(path))
            dropQuietly(account, path);
    }
}

}  // namespace

void setReplaceMode(ReplaceMode mode) { g_replaceMode = mode; }

bool serverIsThisComputer(const QString& server)
{
    const QString name = server.trimmed();
    return name.isEmpty() || name.compare(u"localhost", Qt::CaseInsensitive) == 0 || name == u"127.0.0.1";
}

bool prepareBackupFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (info.isDir()) {
#ifdef Q_OS_UNIX
        // A folder an earlier version made readable by everyone; another
        // user's folder is left as it is.
        if (info.ownerId() == ::geteuid())
            QFile::setPermissions(clean, kOwnerOnlyFolder);
#endif
        return true;
    }
    if (!QDir().mkpath(info.path()))
        return false;
    return QDir(info.path()).mkdir(info.fileName(), kOwnerOnlyFolder) || QFileInfo(clean).isDir();
}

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
    const auto taken = [](const QString& p) {
        return QFileInfo::exists(p) || QFileInfo::exists(partialBackupPath(p)) || handedOut().contains(p);
    };
    for (int n = 2; taken(path); ++n)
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
        // that creates the partial file keeps it. The engine writes over the
        // empty file, which keeps its owner-only mode.
        QFile file(partialBackupPath(path));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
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

QString partialBackupPath(const QString& backupPath) { return backupPath + QStringLiteral(".yaziliyor"); }

void backupDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                    const LineHandler& onLine)
{
    noteBackupPath(backupPath);
    const QString folder = backupPath.left(lastSeparator(backupPath) + 1);
    const bool here = serverIsThisComputer(account.server) && QFileInfo(folder).isDir();
    const QString target = here ? partialBackupPath(backupPath) : backupPath;
    const auto dropTarget = [&] {
        if (here)
            QFile::remove(target);
        else if (QFileInfo(target).isFile() && QFileInfo(target).size() == 0)
            QFile::remove(target);  // the empty file of a reservation is no backup
    };
    try {
        services(account).backup(databasePath, target, onLine);
    } catch (const db::ServiceRunIncomplete& e) {
        dropTarget();
        throw BackupError(kBackupNotFinished.arg(failure(e, account).message()));
    } catch (const std::exception& e) {
        dropTarget();
        throw failure(e, account);
    }
    if (!here)
        return;
    QFile::setPermissions(target, kOwnerOnlyFile);
    QString reason;
    if (!seal(target, reason)) {
        QFile::remove(target);
        throw BackupError(kBackupNotFinished.arg(reason));
    }
    if (!QFile::rename(target, backupPath)) {
        QFile::remove(target);
        throw BackupError(kFileStepFailed.arg(QStringLiteral("Dosya adı değiştirme"), backupPath));
    }
}

void restoreDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                     const LineHandler& onLine)
{
    removeRestoreLeftovers(account, databasePath);
    const QDateTime now = QDateTime::currentDateTime();
    const QString workPath = restoreWorkPath(databasePath, now);
    try {
        services(account).restore(backupPath, workPath, false, onLine);
    } catch (const db::ServiceRunIncomplete& e) {
        dropQuietly(account, workPath);
        throw damaged(e, account);
    } catch (const std::exception& e) {
        // A server may report its error before the lines that show the
        // restore had begun; the new file it made says so as well. A file
        // that is no backup fails before any is made.
        const bool begun = serverIsThisComputer(account.server) && QFileInfo::exists(workPath);
        dropQuietly(account, workPath);
        throw begun ? damaged(e, account) : failure(e, account);
    }
    if (fileLooksBroken(account, backupPath)) {
        dropQuietly(account, workPath);
        throw BackupError(kBackupDamaged, true);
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
