#pragma once

#include <memory>

#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/db/connection.h"

namespace orv::test {

// A throwaway database for one test: on the embedded engine by default, on
// the Firebird server when ORVELA_TEST_TARGET=server (host in
// ORVELA_TEST_SERVER, password in ORVELA_TEST_DBPASSWORD).
class TestDatabase {
public:
    explicit TestDatabase(const QString& name = QStringLiteral("test"));
    ~TestDatabase();

    bool available() const { return m_skipReason.isEmpty(); }
    const QString& skipReason() const { return m_skipReason; }
    bool onServer() const { return m_server; }

    db::ConnectParams params() const;
    QString filePath() const { return m_path; }
    QString folder() const;

    // Creates the database and returns the connection open on it.
    db::Connection& create();
    db::Connection& connection() { return *m_connection; }

private:
    QString m_skipReason;
    bool m_server = false;
    QString m_host;
    QString m_password;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<db::Connection> m_connection;
};

// Runs each statement; fails the test on the first error.
void runStatements(db::Connection& connection, const QStringList& statements);

}  // namespace orv::test

#define ORV_REQUIRE_DB(database)                        \
    do {                                                \
        if (!(database).available())                    \
            QSKIP(qPrintable((database).skipReason())); \
    } while (false)
