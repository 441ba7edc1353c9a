// The exchange-rate fetch against servers that misbehave: the feed may come
// over plain HTTP, so anyone on the way can answer it.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include "core/data/exchangerateupdater.h"
#include "platform/db/connection.h"
#include "tests/support/httptestserver.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;

class TstExchangeRateFetch : public QObject {
    Q_OBJECT
private slots:
    void misbehavingServerChangesNothing_data();
    void misbehavingServerChangesNothing();
};

void TstExchangeRateFetch::misbehavingServerChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("sends without end") << 0;
    QTest::newRow("announces too much") << 1;
    QTest::newRow("a byte a second") << 2;
}

// Each fetch fails within the time-out, memory stays flat, and nothing
// reaches the database (the connection is not even open: storing would
// throw).
void TstExchangeRateFetch::misbehavingServerChangesNothing()
{
    QFETCH(int, kind);
    HttpTestServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    const QByteArray feed = "<?xml version=\"1.0\"?><Tarih_Date Bulten_No=\"2026/1\">";
    const HttpRoute routes[] = {HttpRoute::sendingForever(feed + QByteArray(64 * 1024, ' ')),
                                HttpRoute::reply(feed + QByteArray(300 * 1024, ' ')), HttpRoute::oneBytePerSecond()};
    server.setRoute("/kurlar/today.xml", routes[kind]);
    orv::db::Connection closed;
    ExchangeRateUpdater updater(closed, 1500);
    QSignalSpy done(&updater, &ExchangeRateUpdater::finished);
    const bool peakReset = orv::test::resetPeakMemory();
    const qint64 resident = orv::test::residentBytes();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(updater.start(server.url(QStringLiteral("/kurlar/today.xml"))));
    QVERIFY(done.wait(10000));
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    if (peakReset)
        QVERIFY(orv::test::peakResidentBytes() - resident < 100 * 1024 * 1024);
    QCOMPARE(done.first().first().toBool(), false);
    QVERIFY(!updater.busy());
}

QTEST_GUILESS_MAIN(TstExchangeRateFetch)
#include "tst_exchangeratefetch.moc"
