#include "core/data/databasebackup.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include "core/data/backupseal.h"
#include "core/data/dblocation.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/services.h"

namespace orv::backup {

namespace {

ReplaceMode g_replaceMode = ReplaceMode::Auto;
std::function<void(SwapStep)> g_swapStepHook;

// The names handed out and the claims held, shared by the window's thread
// and the worker that runs the backup.
QMutex& namesLock()
{
    static QMutex lock;
    return lock;
}

QSet<QString>& handedOut()
{
    static QSet<QString> paths;
    return paths;
}

// Partial file → the descriptor that holds its lock while the backup runs.
QHash<QString, int>& claims()
{
    static QHash<QString, int> held;
    return held;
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

const QString kRename = QStringLiteral("Dosya adı değiştirme");
const QString kJournalWrite = QStringLiteral("Geri yükleme kaydının yazılması");

BackupError failure(const std::exception& error, const ServerAccount& account)
{
    const auto* db = dynamic_cast<const db::DbError*>(&error);
    return BackupError(withoutSecret(db ? db->message() : QString::fromUtf8(error.what()), account.password));
}

BackupError damaged(const std::exception& error, const ServerAccount& account)
{
    return BackupError(kBackupDamaged + QStringLiteral("\n") + failure(error, account).message(), true);
}

QByteArray nativeName(const QString& path) { return QFile::encodeName(path); }

// --- Claims on partial backup files -------------------------------------

// A lock on the file that only a live claim holds; flock's lock goes with
// the process, so a killed backup's file is free at once.
int lockedDescriptor(const QString& path, int flags)
{
    const int fd = ::open(nativeName(path).constData(), flags | O_CLOEXEC, 0600);
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Creates the partial file already locked: made under a name of its own
// and linked to the partial name, which fails when that name exists, so no
// other program ever sees the claim unlocked.
enum class Claim { Made, Taken, Failed };
Claim claimPartial(const QString& partial)
{
    const QString scratch =
        partial + QStringLiteral(".%1.%2").arg(::getpid()).arg(QRandomGenerator::global()->generate(), 8, 16);
    const int fd = lockedDescriptor(scratch, O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0)
        return Claim::Failed;
    const int linked = ::link(nativeName(scratch).constData(), nativeName(partial).constData());
    const int linkError = errno;
    ::unlink(nativeName(scratch).constData());
    if (linked != 0) {
        ::close(fd);
        return linkError == EEXIST ? Claim::Taken : Claim::Failed;
    }
    QMutexLocker lock(&namesLock());
    claims().insert(partial, fd);
    return Claim::Made;
}

bool holdsClaim(const QString& partial)
{
    QMutexLocker lock(&namesLock());
    return claims().contains(partial);
}

void releaseClaim(const QString& partial)
{
    QMutexLocker lock(&namesLock());
    const auto it = claims().find(partial);
    if (it == claims().end())
        return;
    ::close(it.value());
    claims().erase(it);
}

// A partial file no backup writes any longer: nobody holds its lock, and it
// is an empty claim or its first record names this database.
bool isOwnDeadPartial(const QString& path, const QString& databasePath)
{
    const int fd = lockedDescriptor(path, O_RDONLY);
    if (fd < 0)
        return false;
    const QString madeFrom = QFileInfo(path).size() == 0 ? QString() : seal::readHeader(path).databaseFile;
    const bool ours = QFileInfo(path).size() == 0 || madeFrom == databasePath || madeFrom == QDir::cleanPath(databasePath);
    const bool removed = ours && ::unlink(nativeName(path).constData()) == 0;
    ::close(fd);
    return removed;
}

void removeBackupLeftovers(const QString& folder, const QString& databasePath)
{
    // The partial files, and the scratch names their claims are made under.
    static const QRegularExpression partialName(QStringLiteral("\\.gbk\\.yaziliyor(\\.\\d+\\.[0-9a-f]+)?$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        const QString path = dir.filePath(name);
        if (partialName.match(name).hasMatch() && !holdsClaim(path))
            isOwnDeadPartial(path, databasePath);
    }
}

// --- Restore -------------------------------------------------------------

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

bool holdsDbVersionQuietly(const ServerAccount& account, const QString& path)
{
    try {
        return holdsDbVersion(account, path);
    } catch (const std::exception&) {
        return false;
    }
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

// The engine refuses to bring online a database that is not shut down; one
// that opens is online whatever it said.
bool bringOnline(const ServerAccount& account, const QString& path, QString* reason = nullptr)
{
    try {
        services(account).bringOnline(path);
        return true;
    } catch (const std::exception& e) {
        try {
            db::Connection connection;
            connection.open(paramsFor(account, path));
            connection.close();
            return true;
        } catch (const std::exception&) {
            if (reason)
                *reason = failure(e, account).message();
            return false;
        }
    }
}

bool rename(const QString& from, const QString& to)
{
    return ::rename(nativeName(from).constData(), nativeName(to).constData()) == 0;
}

void stepDone(SwapStep step)
{
    if (g_swapStepHook)
        g_swapStepHook(step);
}

// Puts the file from before the swap back under the live name and brings it
// online; the restored copy goes. False, with the journal kept for the next
// start, when a file cannot be moved.
bool putBack(const ServerAccount& account, SwapJournal& journal, QString& reason)
{
    journal.write(SwapStep::PuttingBack);
    const bool liveIsRestored = QFileInfo::exists(journal.livePath) && QFileInfo::exists(journal.asidePath);
    if (liveIsRestored && !rename(journal.livePath, journal.workPath)) {
        reason = kFileStepFailed.arg(kRename, journal.livePath);
        return false;
    }
    if (!QFileInfo::exists(journal.livePath) && !rename(journal.asidePath, journal.livePath)) {
        reason = kFileStepFailed.arg(kRename, journal.asidePath);
        return false;
    }
    if (!bringOnline(account, journal.livePath, &reason))
        return false;
    dropQuietly(account, journal.workPath);
    journal.remove();
    return true;
}

[[noreturn]] void putBackAndThrow(const ServerAccount& account, SwapJournal& journal, const QString& message)
{
    QString reason;
    if (putBack(account, journal, reason))
        throw BackupError(message);
    throw BackupError(message + QStringLiteral("\n") + reason);
}

// Both files lie on this computer: the live one goes aside, the restored one
// takes its name, and only a new file that opens lets the old one go. The
// shutdown keeps every other attachment away from the swap; the server
// refuses it while anyone still works on the database. Each step is written
// to the journal first, so that a start after a killed swap finds the files
// and finishes or undoes it (recoverInterruptedSwap).
void swapFiles(const ServerAccount& account, const QString& livePath, const QString& workPath, const QString& stamp)
{
    SwapJournal journal{SwapStep::ShuttingDown, livePath, livePath + QStringLiteral(".eski_") + stamp, workPath};
    if (!journal.write(SwapStep::ShuttingDown)) {
        journal.remove();
        throw BackupError(kFileStepFailed.arg(kJournalWrite, SwapJournal::pathFor(livePath)));
    }
    try {
        services(account).shutdown(livePath);
    } catch (const std::exception& e) {
        journal.remove();
        throw BackupError(kDatabaseInUse + QStringLiteral("\n") + failure(e, account).message());
    }
    stepDone(SwapStep::ShuttingDown);
    if (!journal.write(SwapStep::LiveAside))
        putBackAndThrow(account, journal, kFileStepFailed.arg(kJournalWrite, SwapJournal::pathFor(livePath)));
    if (!rename(livePath, journal.asidePath))
        putBackAndThrow(account, journal, kFileStepFailed.arg(kRename, livePath));
    stepDone(SwapStep::LiveAside);
    if (!journal.write(SwapStep::RestoredInPlace))
        putBackAndThrow(account, journal, kFileStepFailed.arg(kJournalWrite, SwapJournal::pathFor(livePath)));
    if (!rename(workPath, livePath))
        putBackAndThrow(account, journal, kFileStepFailed.arg(kRename, workPath));
    stepDone(SwapStep::RestoredInPlace);
    journal.write(SwapStep::Checking);
    if (!holdsDbVersionQuietly(account, livePath))
        putBackAndThrow(account, journal, kRestoredFileNotOrvela);
    QFile::remove(journal.asidePath);
    journal.remove();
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
        if (holdsDbVersionQuietly(account, livePath)) {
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

// The restore into the new file; the engine's failure told as the user
// needs it: a file that is no backup, one that broke off, or the reason.
void restoreIntoWorkFile(const ServerAccount& account, const QString& backupPath, const QString& workPath,
                         const LineHandler& onLine)
{
    try {
        services(account).restore(backupPath, workPath, false, onLine);
    } catch (const db::ServiceRunIncomplete& e) {
        dropQuietly(account, workPath);
        throw damaged(e, account);
    } catch (const db::DbError& e) {
        // A server may report its error before the lines that show the
        // restore had begun; the new file it made says so as well. A file
        // that is no backup fails before any is made.
        const bool begun = serverIsThisComputer(account.server) && QFileInfo::exists(workPath);
        dropQuietly(account, workPath);
        if (begun)
            throw damaged(e, account);
        if (db::isNoBackupFile(e))
            throw BackupError(kNotOrvelaBackup + QStringLiteral("\n") + failure(e, account).message());
        throw failure(e, account);
    } catch (const std::exception& e) {
        dropQuietly(account, workPath);
        throw failure(e, account);
    }
}

}  // namespace

void setReplaceMode(ReplaceMode mode) { g_replaceMode = mode; }

void setSwapStepHook(std::function<void(SwapStep)> hook) { g_swapStepHook = std::move(hook); }

bool prepareBackupFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    const QFileInfo info(clean);
    if (info.isDir()) {
        // A folder an earlier version made readable by everyone; another
        // user's folder is left as it is.
        if (info.ownerId() == ::geteuid())
            QFile::setPermissions(clean, kOwnerOnlyFolder);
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
    QMutexLocker lock(&namesLock());
    const auto taken = [](const QString& p) {
        return QFileInfo::exists(p) || QFileInfo::exists(partialBackupPath(p)) || handedOut().contains(p);
    };
    for (int n = 2; taken(path); ++n)
        path = folder + QStringLiteral("Orvela_%1_%2.gbk").arg(base).arg(n);
    return path;
}

void noteBackupPath(const QString& path)
{
    QMutexLocker lock(&namesLock());
    handedOut().insert(path);
}

QString reserveBackupPath(const QString& folder, const QDateTime& when, bool onThisComputer)
{
    for (;;) {
        const QString path = newBackupPath(folder, when);
        noteBackupPath(path);
        if (!onThisComputer || !QFileInfo(folder).isDir())
            return path;
        // Another program on this computer (or a workstation sharing the
        // folder) may pick the same name in the same second; only the one
        // that creates the partial file keeps it. The engine writes over the
        // empty file, which keeps its owner-only mode.
        const Claim claim = claimPartial(partialBackupPath(path));
        if (claim == Claim::Made)
            return path;
        if (claim == Claim::Failed) {
            // A folder without hard links: the plain exclusive create.
            QFile file(partialBackupPath(path));
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile))
                return path;
        }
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
    const QString partial = partialBackupPath(backupPath);
    const auto released = qScopeGuard([&] { releaseClaim(partial); });
    if (!here) {
        // A claim made here for a server's own disk is no backup.
        if (holdsClaim(partial) && QFileInfo(partial).size() == 0)
            QFile::remove(partial);
        releaseClaim(partial);
    } else {
        removeBackupLeftovers(folder, databasePath);
        if (!holdsClaim(partial) && claimPartial(partial) == Claim::Taken && isOwnDeadPartial(partial, databasePath))
            claimPartial(partial);
    }
    const QString target = here ? partial : backupPath;
    try {
        services(account).backup(databasePath, target, onLine);
    } catch (const db::ServiceRunIncomplete& e) {
        if (here)
            QFile::remove(target);
        throw BackupError(kBackupNotFinished.arg(failure(e, account).message()));
    } catch (const std::exception& e) {
        if (here)
            QFile::remove(target);
        throw failure(e, account);
    }
    if (!here)
        return;
    QFile::setPermissions(target, kOwnerOnlyFile);
    QString reason;
    if (!seal::append(target, reason)) {
        QFile::remove(target);
        throw BackupError(kBackupNotFinished.arg(reason));
    }
    if (!rename(target, backupPath)) {
        QFile::remove(target);
        throw BackupError(kFileStepFailed.arg(kRename, backupPath));
    }
}

void restoreDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                     const LineHandler& onLine)
{
    const bool here = serverIsThisComputer(account.server);
    if (here && QFileInfo::exists(SwapJournal::pathFor(databasePath)))
        throw BackupError(kSwapPending);
    removeRestoreLeftovers(account, databasePath);
    // Before the engine reads a byte: a damaged file never starts a restore,
    // and the reading leaves the file in the page cache for the engine.
    if (here && seal::check(backupPath) == seal::State::Broken)
        throw BackupError(kBackupDamaged, true);
    const QDateTime now = QDateTime::currentDateTime();
    const QString workPath = restoreWorkPath(databasePath, now);
    restoreIntoWorkFile(account, backupPath, workPath, onLine);
    if (!holdsDbVersionQuietly(account, workPath)) {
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
        if (QFileInfo::exists(workPath) && !QFileInfo::exists(SwapJournal::pathFor(databasePath)))
            dropQuietly(account, workPath);
        throw;
    }
}

SwapRecovery recoverInterruptedSwap(const ServerAccount& account, const QString& databasePath)
{
    std::optional<SwapJournal> found = SwapJournal::read(databasePath);
    if (!found) {
        // A journal that names no swap of this file (cut short as it was
        // first written) goes; its swap had not begun.
        if (QFileInfo::exists(SwapJournal::pathFor(databasePath)) && QFileInfo::exists(databasePath)) {
            bringOnline(account, databasePath);
            QFile::remove(SwapJournal::pathFor(databasePath));
        }
        return SwapRecovery::None;
    }
    SwapJournal& journal = *found;
    const bool live = QFileInfo::exists(journal.livePath);
    const bool aside = QFileInfo::exists(journal.asidePath);
    // Both names are taken only while the restored file stands at the live
    // one; anything else the steps never leave is left alone.
    if ((!live && !aside) || (live && aside && journal.step < SwapStep::RestoredInPlace))
        throw BackupError(kSwapUndecidable.arg(swapFilesBeside(databasePath).join(QStringLiteral("\n\r"))));
    // The restored file stands at the live name from the third step on,
    // until a failed check puts the old one back.
    const bool restoredInPlace = live && aside && journal.step >= SwapStep::RestoredInPlace
                                 && journal.step != SwapStep::PuttingBack;
    if (restoredInPlace) {
        journal.write(SwapStep::Checking);
        if (holdsDbVersionQuietly(account, journal.livePath)) {
            QFile::remove(journal.asidePath);
            journal.remove();
            return SwapRecovery::Finished;
        }
    } else if (live && !aside && journal.step >= SwapStep::RestoredInPlace && journal.step != SwapStep::PuttingBack) {
        // The check had passed and the old file was gone.
        journal.remove();
        return SwapRecovery::Finished;
    }
    QString reason;
    if (!putBack(account, journal, reason))
        throw BackupError(reason);
    return SwapRecovery::Undone;
}

QStringList swapFilesBeside(const QString& databasePath)
{
    const QFileInfo live(databasePath);
    QStringList files;
    for (const QFileInfo& entry : live.dir().entryInfoList({live.fileName() + QStringLiteral(".eski_*"),
                                                            live.fileName() + QStringLiteral(".takas")},
                                                           QDir::Files | QDir::Hidden))
        files << entry.absoluteFilePath();
    return files;
}

}  // namespace orv::backup
