#pragma once

#include <functional>

#include <QString>

#include "platform/db/dberror.h"

namespace orv::db {

// A backup or restore that the engine left unfinished while it may report
// no error for the call: its verbose output holds an error line, or does not
// end the way a complete run ends (a restore from a truncated file writes
// "ERROR: Backup incomplete" and returns as if it had worked), or the engine
// failed after the restore had begun writing the new database. message()
// is the line or the engine's text that shows it.
class ServiceRunIncomplete : public DbError {
public:
    using DbError::DbError;
};

// The engine read the file and found no backup in it (no backup record at
// its start, or a format no engine writes).
bool isNoBackupFile(const DbError& error);

// What a verbose backup or restore output says of the run, fed line by line.
class ServiceOutputCheck {
public:
    enum class Action { Backup, Restore };

    explicit ServiceOutputCheck(Action action) : m_action(action) {}

    void add(const QString& line);
    // The restore had created its database: a later failure means the file
    // broke off or is damaged, not that it is no backup.
    bool begun() const { return m_begun; }
    // Empty when the output shows a complete run without an error line;
    // else the line that shows why not.
    QString fault() const;

private:
    Action m_action;
    QString m_errorLine;
    QString m_lastLine;
    bool m_finishSeen = false;
    bool m_begun = false;
};

// Backup and restore through the server's service manager (the embedded
// engine has one too). Verbose lines reach onLine as the server sends them.
// A run may take a worker thread of its own: it uses only its own service
// attachment. On the embedded engine the run never reads a console (see
// services.cpp), so a backup file that ends early fails within seconds.
class ServiceManager {
public:
    using LineHandler = std::function<void(const QString& line)>;

    // server: empty for the embedded engine, else a host name or address.
    ServiceManager(QString server, QString user, QString password);

    // Both throw ServiceRunIncomplete when the output shows an unfinished
    // run (for a restore also when the engine fails once it has begun), and
    // DbError for anything refused before that.
    void backup(const QString& databasePath, const QString& backupFile, const LineHandler& onLine);
    // replace: overwrite an existing database; otherwise the file must not exist.
    void restore(const QString& backupFile, const QString& databasePath, bool replace, const LineHandler& onLine);
    // Full shutdown, refused at once while any attachment uses the database,
    // so no other workstation can write to a file about to be swapped.
    void shutdown(const QString& databasePath);
    void bringOnline(const QString& databasePath);

private:
    void run(const QByteArray& startSpb, const QString& what, const LineHandler& onLine,
             ServiceOutputCheck* check = nullptr);

    QString m_server;
    QString m_user;
    QString m_password;
};

}  // namespace orv::db
