#pragma once

#include <QString>
#include <QTemporaryDir>

#include "platform/db/connection.h"

namespace orv::bench {

// A throwaway database in a temporary folder, on the embedded engine (no
// host) or on a Firebird server ("host:path"); dropped at destruction.
class BenchDatabase {
public:
    BenchDatabase(const QString& name, const QString& host = {}, const QString& password = {});
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;

    bool onServer() const { return !m_host.isEmpty(); }
    db::ConnectParams params() const;

    // Creates the database and returns the connection open on it.
    db::Connection& create();
    db::Connection& connection() { return m_connection; }

private:
    QString m_host;
    QString m_password;
    QTemporaryDir m_dir;
    QString m_path;
    db::Connection m_connection;
};

}  // namespace orv::bench
