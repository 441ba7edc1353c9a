/*
 * Checks that the main window fetches exchange rates, stores them and shows them in its status
 * bar, using a local HTTP server and a test database. The test activates the form while the reply
 * is held back, triggers again during that fetch, then serves a new bulletin and fires the timer
 * by hand. The steps build on each other: the final row count relies on the table being emptied
 * first and on two stored fetches.
 */
#include <QDir>
#include <QStatusBar>
#include <QtTest>

#include "core/app/tmainform.h"
#include "core/data/dbroutines.h"
#include "core/data/exchangerateupdater.h"
#include "tests/support/httptestserver.h"
#include "tests/support/schemafixture.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::SchemaFixture;

namespace {

QByteArray feed(const QString& bulletin, const QString& usd)
{
    // The feed writes a dot and the panels show a comma with four decimals, so 48.5 has to come
    // out as 48,5000.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Tarih_Date Bulten_No=\"%1\">"
               "<Currency CurrencyCode=\"USD\"><ForexSelling>%2</ForexSelling></Currency>"
               "<Currency CurrencyCode=\"EUR\"><ForexSelling>41.9876</ForexSelling></Currency>"
               "<Currency CurrencyCode=\"GBP\"><ForexSelling>48.5</ForexSelling></Currency>"
               "</Tarih_Date>")
        .arg(bulletin, usd)
        .toUtf8();
}

}  // namespace

// The main window's rates: fetched in the background at activation and by
// the hourly timer, shown in the status bar once stored.
class TstMainFormRates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void activationFetchesAndShowsTheRates();

private:
    SchemaFixture m_fx{QStringLiteral("mainformrates")};
};

void TstMainFormRates::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = QStringLiteral("admin");
    DataModul->UAdiSoyadi = QStringLiteral("Sistem Yöneticisi");
}

void TstMainFormRates::activationFetchesAndShowsTheRates()
{
    HttpTestServer server;
    QVERIFY(server.start());
    // The stalled reply keeps the first fetch running while the busy check and the second trigger
    // below take place.
    server.setRoute("/kurlar/today.xml", HttpRoute::reply(feed("2026/300", "38.1234")).stalling(300));
    QCOMPARE(ExecuteSQL("delete from FIYAT_DOVIZ_KURLARI"), QStringLiteral("0"));
    TMainForm form;
    form.setExchangeRateUrl(server.url("/kurlar/today.xml"));
    QCOMPARE(form.rateTimer().interval(), 3600000);
    form.resize(1100, 700);
    form.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The window answers while the feed is on its way; a second activation
    // starts no second fetch.
    form.FormActivate();
    QVERIFY(form.rateUpdater() && form.rateUpdater()->busy());
    // Raises the timer's signal directly, so the test need not wait out the 3600000 ms interval.
    QVERIFY(QMetaObject::invokeMethod(&form.rateTimer(), "timeout"));
    QTRY_COMPARE(form.panelText(1), QStringLiteral("USD:38,1234"));
    QCOMPARE(form.panelText(2), QStringLiteral("EUR:41,9876"));
    QCOMPARE(form.panelText(3), QStringLiteral("GBP:48,5000"));
    QCOMPARE(server.requests().size(), 1);
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    QVERIFY(form.statusBar()->grab().save(shots + "/statusbar_rates.png"));

    // The hourly timer brings the next bulletin in.
    server.setRoute("/kurlar/today.xml", HttpRoute::reply(feed("2026/301", "38.5")));
    // A trigger during a running fetch starts nothing, so the updater has to be idle before the
    // timer is fired again.
    QTRY_VERIFY(!form.rateUpdater()->busy());
    QVERIFY(QMetaObject::invokeMethod(&form.rateTimer(), "timeout"));
    QTRY_COMPARE(form.panelText(1), QStringLiteral("USD:38,5000"));
    // Two bulletins of three currencies each make six rows.
    QCOMPARE(SelectValue("select count(*) from FIYAT_DOVIZ_KURLARI").toInt(), 6);
}

QTEST_MAIN(TstMainFormRates)
#include "tst_mainformrates.moc"
