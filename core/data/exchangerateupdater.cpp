#include "core/data/exchangerateupdater.h"

#include <memory>

#include <QThread>

#include "core/data/exchangerates.h"

ExchangeRateUpdater::ExchangeRateUpdater(orv::db::Connection& connection, Fetch fetch, QObject* parent)
    : QObject(parent), m_connection(connection), m_fetch(std::move(fetch))
{}

ExchangeRateUpdater::~ExchangeRateUpdater() = default;

bool ExchangeRateUpdater::start(const QString& url)
{
    if (m_busy || url.trimmed().isEmpty() || !m_fetch)
        return false;
    m_busy = true;
    auto body = std::make_shared<std::optional<QByteArray>>();
    const Fetch fetch = m_fetch;
    // The worker only downloads; the database is touched back on this
    // object's thread, which owns the connection. An updater gone before the
    // download ends takes its connection with it and nothing is stored.
    QThread* worker = QThread::create([body, fetch, url] {
        try {
            *body = fetch(url);
        } catch (...) {
            body->reset();
        }
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, body] { store(*body); });
    worker->start();
    return true;
}

void ExchangeRateUpdater::store(const std::optional<QByteArray>& body)
{
    const bool stored = body && UpdateExchangeRates(m_connection, *body);
    m_busy = false;
    emit finished(stored);
}
