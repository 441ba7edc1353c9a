#pragma once

#include <functional>

#include <QString>

namespace orv::db {

// Backup and restore through the server's service manager (the embedded
// engine has one too). Verbose lines reach onLine as the server sends them.
class ServiceManager {
public:
    using LineHandler = std::function<void(const QString& line)>;

    // server: empty for the embedded engine, else a host name or address.
    ServiceManager(QString server, QString user, QString password);

    void backup(const QString& databasePath, const QString& backupFile, const LineHandler& onLine);
    // replace: overwrite an existing database; otherwise the file must not exist.
    void restore(const QString& backupFile, const QString& databasePath, bool replace, const LineHandler& onLine);
    // Full shutdown, refused at once while any attachment uses the database,
    // so no other workstation can write to a file about to be swapped.
    void shutdown(const QString& databasePath);
    void bringOnline(const QString& databasePath);

private:
    void run(const QByteArray& startSpb, const QString& what, const LineHandler& onLine);

    QString m_server;
    QString m_user;
    QString m_password;
};

}  // namespace orv::db
