#pragma once

#include <memory>

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include "platform/db/connection.h"

namespace orv::test {

// A Firebird server of this test alone, for tests that kill and restart a
// server: its own port on 127.0.0.1, its own configuration, lock and
// temporary folders and its own security database with a password of its
// own, so the shared server and its databases are never touched.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // Why no server could be started (the skip reason); empty once start()
    // has succeeded.
    const QString& skipReason() const { return m_skipReason; }

    // Prepares the folders the first time, starts the server and waits for
    // its port.
    bool start();
    // Ends the server at once, as a crash does (SIGKILL).
    void kill();
    // Ends it in order.
    void stop();
    bool isRunning() const;

    quint16 port() const { return m_port; }
    // A database file in the server's own data folder, as the client names it.
    db::ConnectParams params(const QString& fileName) const;

private:
    bool prepare();
    bool makeSecurityDatabase();
    bool waitForPort(int ms) const;
    QProcessEnvironment environment() const;

    QString m_skipReason;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_password;
    quint16 m_port = 0;
    QProcess m_server;
};

}  // namespace orv::test
