#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QString>

namespace orv::db {
class Connection;
}

// Fetches the exchange-rate feed off the user-interface thread, at most one
// fetch at a time, and stores what it brought on the thread that owns the
// updater (where the connection lives). A failed fetch, a body that is no
// feed or a bulletin already stored changes nothing and shows nothing.
class ExchangeRateUpdater : public QObject {
    Q_OBJECT
public:
    // The body of the address, or nothing when it could not be fetched in
    // time. Runs on a worker thread.
    using Fetch = std::function<std::optional<QByteArray>(const QString& url)>;

    ExchangeRateUpdater(orv::db::Connection& connection, Fetch fetch, QObject* parent = nullptr);
    ~ExchangeRateUpdater() override;

    // Starts a fetch of the address; false when one is still running or no
    // address is configured.
    bool start(const QString& url);
    bool busy() const { return m_busy; }

signals:
    // After every fetch; stored: a new bulletin's rates were stored.
    void finished(bool stored);

private:
    void store(const std::optional<QByteArray>& body);

    orv::db::Connection& m_connection;
    Fetch m_fetch;
    bool m_busy = false;
};
