#include "core/data/exchangerateupdater.h"

#include <QThread>

#include "core/data/exchangerates.h"
#include "platform/net/httpclient.h"

ExchangeRateUpdater::ExchangeRateUpdater(orv::db::Connection& connection, int timeoutMs, QObject* parent)
    : QObject(parent), m_connection(connection), m_timeoutMs(timeoutMs)
{}

ExchangeRateUpdater::~ExchangeRateUpdater()
{
    if (m_worker) {
        m_client->cancel();
        m_worker->wait();
    }
}

bool ExchangeRateUpdater::start(const QString& url)
{
    if (m_busy || url.trimmed().isEmpty())
        return false;
    m_busy = true;
    orv::net::Options options;
    options.timeoutMs = m_timeoutMs;
    options.connectTimeoutMs = std::min(m_timeoutMs, 5000);
    options.stallTimeoutMs = m_timeoutMs;
    // The daily bulletin is some twenty kilobytes; anyone on a plain-HTTP
    // path could answer with more, which must not fill the memory.
    options.maxBodyBytes = 256 * 1024;
    m_client = std::make_shared<orv::net::HttpClient>(options);
    auto result = std::make_shared<orv::net::Result>();
    // The worker only downloads; the database is touched back on this
    // object's thread, which owns the connection.
    QThread* worker = QThread::create([client = m_client, result, url] { *result = client->get(url); });
    m_worker = worker;
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    connect(worker, &QThread::finished, this, [this, result] { store(result->body, result->ok()); });
    worker->start();
    return true;
}

void ExchangeRateUpdater::store(const QByteArray& body, bool fetched)
{
    const bool stored = fetched && UpdateExchangeRates(m_connection, body);
    m_busy = false;
    emit finished(stored);
}
