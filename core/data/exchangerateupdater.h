#pragma once

#include <memory>

#include <QObject>
#include <QPointer>
#include <QString>

class QThread;

namespace orv::db {
class Connection;
}
namespace orv::net {
class HttpClient;
}

// Fetches the exchange-rate feed off the user-interface thread, at most one
// fetch at a time, and stores what it brought on the thread that owns the
// updater (where the connection lives). A failed fetch, a body that is no
// feed or a bulletin already stored changes nothing and shows nothing.
class ExchangeRateUpdater : public QObject {
    Q_OBJECT
public:
    explicit ExchangeRateUpdater(orv::db::Connection& connection, int timeoutMs = 15000, QObject* parent = nullptr);
    // A fetch still running is cancelled and waited for.
    ~ExchangeRateUpdater() override;

    // Starts a fetch of the address; false when one is still running or no
    // address is configured.
    bool start(const QString& url);
    bool busy() const { return m_busy; }

signals:
    // After every fetch; stored: a new bulletin's rates were stored.
    void finished(bool stored);

private:
    void store(const QByteArray& body, bool fetched);

    orv::db::Connection& m_connection;
    int m_timeoutMs;
    bool m_busy = false;
    QPointer<QThread> m_worker;
    std::shared_ptr<orv::net::HttpClient> m_client;
};
