#pragma once

#include <exception>
#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/data/swapjournal.h"
#include "core/data/thiscomputer.h"

// Backup and restore of the program's database through the engine's
// service manager: on the embedded engine when no server is named, else on
// that server over TCP, always with the installation's administrator account.
namespace orv::backup {

inline const QString kRestoredFileNotOrvela =
    QStringLiteral("Seçilen dosyadan geri yüklenen veritabanı bir Orvela veritabanı değil (DBVERSION bulunamadı).");
inline const QString kDatabaseInUse = QStringLiteral(
    "Veritabanı başka bağlantılar tarafından kullanılıyor; değiştirilemedi. Mevcut veritabanı olduğu gibi duruyor.");
// %1: the step that failed, %2: the file.
inline const QString kFileStepFailed = QStringLiteral("%1 yapılamadı: %2");
inline const QString kBackupDamaged =
    QStringLiteral("Yedek dosyası bozuk ya da eksik; geri yükleme yapılmadı. Mevcut veritabanı değiştirilmedi.");
// %1: the system's reason.
inline const QString kBackupNotFinished = QStringLiteral("Yedek dosyası tamamlanamadı: %1");
inline const QString kLiveUnchanged = QStringLiteral("Mevcut veritabanı değiştirilmedi.");
// Put before the engine's own words when the file is no backup at all.
inline const QString kNotOrvelaBackup = QStringLiteral("Seçilen dosya bir Orvela yedeği değil.");
inline const QString kSwapPending = QStringLiteral(
    "Bu veritabanında yarıda kalmış bir geri yükleme var; önce programı yeniden başlatın, yarım kalan iş "
    "tamamlansın ya da geri alınsın.");
// %1: the files of the swap that stand beside the database.
inline const QString kSwapUndecidable = QStringLiteral(
    "Yarıda kalmış geri yüklemenin dosyaları beklenmedik durumda; hiçbirine dokunulmadı:\n\r%1");
// %1: the verified copy on the server.
inline const QString kReplaceFailed =
    QStringLiteral("Veritabanı yedekten yeniden oluşturulamadı. Doğrulanmış geri yükleme kopyası sunucuda duruyor: %1");

using LineHandler = std::function<void(const QString& line)>;

struct ServerAccount {
    QString server;  // empty: the embedded engine
    QString user;
    QString password;
};

// A failure of a backup or a restore, with the text for the user.
class BackupError : public std::exception {
public:
    explicit BackupError(QString message, bool damagedBackup = false)
        : m_message(std::move(message)), m_what(m_message.toUtf8()), m_damagedBackup(damagedBackup)
    {}
    const char* what() const noexcept override { return m_what.constData(); }
    const QString& message() const { return m_message; }
    // The backup file broke off or is damaged (kBackupDamaged).
    bool damagedBackup() const { return m_damagedBackup; }

private:
    QString m_message;
    QByteArray m_what;
    bool m_damagedBackup = false;
};

// The folder that holds the database file's folder followed by "Yedek" and
// a separator in the path's own style (a server path may be a Windows one);
// the database folder itself when that folder has no parent.
QString backupFolder(const QString& databasePath);
// The backup files carry the users' password hashes and the web key: the
// folder is made (or, when ours, narrowed to) owner-only. False when it
// cannot be made.
bool prepareBackupFolder(const QString& folder);
// "Orvela_yyyy_MM_dd_hh_mm_ss.gbk".
QString backupFileName(const QDateTime& when);
// The time's file in the folder, or the same name with "_2", "_3", ... when
// that file exists here or this program already handed it out (a server's
// disk cannot be looked at), so two backups in one second never collide.
QString newBackupPath(const QString& folder, const QDateTime& when);
// Marks the path as handed out; backupDatabase does so for every backup.
void noteBackupPath(const QString& path);
// newBackupPath for the backup about to be written: where the folder is on
// this computer, the name is claimed by creating its partial file, so two
// programs backing up in the same second never write one file. The claim
// holds a lock on that file until backupDatabase ends, so that another
// backup's clearing of leftovers passes a backup still being written.
QString reserveBackupPath(const QString& folder, const QDateTime& when, bool onThisComputer = true);

// The text with every occurrence of the secret masked: what the server
// reports must never show the account's password.
QString withoutSecret(QString text, const QString& secret);

// Where a backup is written until it is complete: beside its final name,
// under a name no restore offers (it does not end in ".gbk").
QString partialBackupPath(const QString& backupPath);

// Writes the backup; throws BackupError with the server's text. Where the
// folder is on this computer the engine writes the partial file, which gets
// a closing block with the digest of its content and takes the final name
// (owner-only) only when the run is complete, so a failed or killed backup
// never leaves a file under that name. A server's own disks cannot be
// reached from here: there it writes the final name. Partial files that
// earlier backups of this database left (killed, or an empty claim) are
// removed first.
void backupDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                    const LineHandler& onLine);

// Checks that a backup file on this computer has its full length and
// matches its digest (where it carries one) before the engine reads it,
// restores into a new file beside the live database, checks that the run
// was complete and that the new file opens and holds a DBVERSION row, and
// only then puts it in place of the live one (under a journal, see
// recoverInterruptedSwap). Every failure throws BackupError and leaves the live database as it
// was; a broken-off or damaged backup gives kBackupDamaged. Side files that
// an earlier, killed restore of this database left are removed first. The
// live database must have no attachment of this program.
void restoreDatabase(const ServerAccount& account, const QString& databasePath, const QString& backupPath,
                     const LineHandler& onLine);

// The path of the restore's new file (tests look for leftovers).
QString restoreWorkPath(const QString& databasePath, const QDateTime& when);

// How the restored file replaces the live one: by renaming the files when
// they lie on this computer (the embedded engine, a local server), else by
// a second restore over the live database from the proven backup. Tests
// force the second way.
enum class ReplaceMode { Auto, ServerRestore };
void setReplaceMode(ReplaceMode mode);

// Called after each step of the swap is done; tests end the process there.
void setSwapStepHook(std::function<void(SwapStep done)> hook);

// What the start found of a swap that an ended program left.
enum class SwapRecovery {
    None,      // no swap was under way
    Undone,    // the database is the one from before the restore again
    Finished,  // the restored database had taken the live one's place
};
// Run at the start before anything else opens the database: finishes or
// undoes a swap that the journal beside the database shows under way and
// brings a database left shut down back online. Throws BackupError when
// the files are not where any step leaves them (nothing is touched then).
SwapRecovery recoverInterruptedSwap(const ServerAccount& account, const QString& databasePath);

// The journal and the set-aside files of a swap of this database: where
// they stand, a missing database file is no reason to make a new one.
QStringList swapFilesBeside(const QString& databasePath);

}  // namespace orv::backup
