/*
 * Checks the path of an exchange-rate bulletin from feed text to stored rows: parsing alone,
 * storing through UpdateExchangeRates or storeExchangeBulletin, and fetching over HTTP with
 * ExchangeRateUpdater. The tests share one schema fixture and its DataModul connection, and the
 * rate table is emptied before each of them, so row counts start from zero. Most failure tests
 * first store a good bulletin, then offer a bad one and check that rows and active rates stay as
 * they were.
 */
#include <clocale>

#include <QLocale>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/exchangerates.h"
#include "core/data/exchangerateupdater.h"
#include "platform/db/connection.h"
#include "tests/support/httptestserver.h"
#include "tests/support/schemafixture.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::SchemaFixture;

namespace {

// Builds a feed with just the parts the tests need. Rates go in as raw text, so malformed ones
// reach the parser unchanged. The Tarih date is fixed and has no bearing on the date the tests
// expect in the table.
QByteArray feed(const QString& bulletin, const QList<std::pair<QString, QString>>& rates)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarih_Date Tarih=\"16.12.2026\"");
    // A null bulletin leaves the attribute out altogether; an empty but non-null one would still
    // write Bulten_No="".
    if (!bulletin.isNull())
        xml += QStringLiteral(" Bulten_No=\"%1\"").arg(bulletin);
    xml += u'>';
    for (const auto& [code, rate] : rates)
        xml += QStringLiteral(
                   "<Currency CrossOrder=\"0\" Kod=\"%1\" CurrencyCode=\"%1\"><Unit>1</Unit>"
                   "<ForexBuying>1.0</ForexBuying><ForexSelling>%2</ForexSelling></Currency>")
                   .arg(code, rate);
    return (xml + QStringLiteral("</Tarih_Date>")).toUtf8();
}

// Four currencies, of which AUD is not stored, so each new full bulletin adds 3 rows.
QByteArray fullFeed(const QString& bulletin)
{
    return feed(bulletin, {{"USD", "34.1234"}, {"AUD", "21.5"}, {"EUR", "36.5"}, {"GBP", "43.25"}});
}

int rows() { return SelectValue("select count(*) from FIYAT_DOVIZ_KURLARI").toInt(); }

// Reads through the view instead of the table, so the tests see which rate is current and not
// merely which rates exist.
double active(int currency)
{
    return SelectValue("select KUR from VW_FIYAT_DOVIZ_SON where ID_BIRIM = ?", {currency}).toDouble();
}

}  // namespace

class TstExchangeRates : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void parse_data();
    void parse();
    void pointIsTheSeparatorInEveryLocale();
    void sameBulletinStoresOnce();
    void missingPoundKeepsTheOldRate();
    void twoConnectionsStoreOnce();
    void rateFormsChangeNothing_data();
    void rateFormsChangeNothing();
    void brokenFeedsChangeNothing();
    void fetchedTwiceStoresOnce();
    void oneFetchAtATime();
    void failedFetchesChangeNothing_data();
    void failedFetchesChangeNothing();

private:
    SchemaFixture m_fx{QStringLiteral("kurlar")};
};

void TstExchangeRates::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
}

// Runs before every test and every data row. ExecuteSQL answers with the text "0" on success, so a
// failed delete stops the test before it counts leftover rows.
void TstExchangeRates::init() { QCOMPARE(ExecuteSQL("delete from FIYAT_DOVIZ_KURLARI"), QStringLiteral("0")); }

void TstExchangeRates::parse_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QList<double>>("rates");  // USD, EUR, GBP; 0: left out
    QTest::newRow("full") << fullFeed("2026/240") << true << "2026/240" << QList<double>{34.1234, 36.5, 43.25};
    QTest::newRow("four decimals") << feed("1", {{"USD", "1.2345"}}) << true << "1" << QList<double>{1.2345, 0, 0};
    // The null bulletin drops the attribute; a feed without a number is still valid and yields an
    // empty number.
    QTest::newRow("no number") << feed(QString(), {{"EUR", "2"}}) << true << "" << QList<double>{0, 2, 0};
    QTest::newRow("pound left out") << feed("2", {{"USD", "1"}, {"EUR", "2"}}) << true << "2" << QList<double>{1, 2, 0};
    // The form 1e5 would sink the feed for a stored currency, but AUD is skipped before its rate
    // matters.
    QTest::newRow("other currency in another form")
        << feed("3", {{"AUD", "1e5"}, {"GBP", "5"}}) << true << "3" << QList<double>{0, 0, 5};
    QTest::newRow("currency given twice takes the last")
        << feed("4", {{"USD", "1"}, {"USD", "1.5"}}) << true << "4" << QList<double>{1.5, 0, 0};
    // For invalid rows the number and rates columns are placeholders: parse() returns before
    // comparing them.
    QTest::newRow("rate no number") << feed("4", {{"USD", "abc"}}) << false << "" << QList<double>{};
    QTest::newRow("not xml") << QByteArray("<html><body>Hata") << false << "" << QList<double>{};
    QTest::newRow("plain text") << QByteArray("Service Unavailable") << false << "" << QList<double>{};
    QTest::newRow("empty") << QByteArray() << false << "" << QList<double>{};
}

void TstExchangeRates::parse()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(QString, number);
    QFETCH(QList<double>, rates);
    const std::optional<ExchangeBulletin> b = parseExchangeFeed(text);
    QCOMPARE(b.has_value(), valid);
    if (!valid)
        return;
    QCOMPARE(b->number, number);
    const int currencies[] = {CurrencyUsd, CurrencyEur, CurrencyGbp};
    for (int i = 0; i < 3; ++i) {
        // Stays 0 when the bulletin has no entry for the currency, which is how the expected lists
        // mark one left out. With several entries the last one counts.
        double found = 0;
        for (const auto& [currency, rate] : b->rates)
            if (currency == currencies[i])
                found = rate;
        QCOMPARE(found, rates[i]);
    }
}

void TstExchangeRates::pointIsTheSeparatorInEveryLocale()
{
    // Copies the default locale now in force, to be put back below.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // QLocale and the C library keep separate numeric settings, so both are switched to the
    // decimal comma; a parser leaning on either could read 1.2345 wrongly.
    std::setlocale(LC_NUMERIC, "tr_TR.UTF-8");
    const auto b = parseExchangeFeed(feed("5", {{"USD", "1.2345"}}));
    // Both settings go back before the first check, since a failing QVERIFY returns at once and
    // would leave the later tests in the Turkish locale.
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(previous);
    QVERIFY(b);
    // value(0) gives a default pair for an empty list, so a lost rate fails the comparison instead
    // of reading out of range.
    QCOMPARE(b->rates.value(0).second, 1.2345);
}

void TstExchangeRates::sameBulletinStoresOnce()
{
    QVERIFY(UpdateExchangeRates(DataModul->cnn, fullFeed("2026/240")));
    QCOMPARE(rows(), 3);
    // False means nothing was stored, which is also the answer for a bulletin already present, not
    // just for a bad feed.
    QVERIFY(!UpdateExchangeRates(DataModul->cnn, fullFeed("2026/240")));
    QCOMPARE(rows(), 3);
    QCOMPARE(active(CurrencyUsd), 34.1234);
    // The next bulletin becomes the active one.
    QVERIFY(UpdateExchangeRates(DataModul->cnn, feed("2026/241", {{"USD", "35"}, {"EUR", "37"}, {"GBP", "44"}})));
    QCOMPARE(rows(), 6);
    QCOMPARE(active(CurrencyUsd), 35.0);
    // Of the 6 rows just the newer 3 are active: storing 2026/241 must clear the flag on the rows
    // of 2026/240.
    QCOMPARE(SelectValue("select count(*) from FIYAT_DOVIZ_KURLARI where AKTIF = 1").toInt(), 3);
    const QList<ActiveRate> rates = activeRates(DataModul->cnn);
    QCOMPARE(rates.size(), 3);
    // Index 2 relies on activeRates returning the pound last, after the other two currencies.
    QCOMPARE(rates[2].currency, int(CurrencyGbp));
    QCOMPARE(rates[2].rate, 44.0);
    // The stored date is the day of storing, not the feed's Tarih of 16.12.2026.
    QCOMPARE(rates[2].date, QDate::currentDate());
}

void TstExchangeRates::missingPoundKeepsTheOldRate()
{
    // The day's number grows a digit: "2026/99" sorts after "2026/100" as a text.
    QVERIFY(UpdateExchangeRates(DataModul->cnn, fullFeed("2026/99")));
    QVERIFY(UpdateExchangeRates(DataModul->cnn, feed("2026/100", {{"USD", "40"}, {"EUR", "41"}})));
    // 3 rows from the full bulletin plus 2 from the one without a pound.
    QCOMPARE(rows(), 5);
    // A currency left out must not be written as a zero rate, which would then become the active
    // one.
    QCOMPARE(SelectValue("select count(*) from FIYAT_DOVIZ_KURLARI where KUR = 0").toInt(), 0);
    // The pound stays active from 2026/99 while the dollar already comes from 2026/100, so active
    // rates can span two bulletins.
    QCOMPARE(active(CurrencyGbp), 43.25);
    QCOMPARE(active(CurrencyUsd), 40.0);
    // The bulletin counts as stored: fetching it again adds nothing.
    QVERIFY(!UpdateExchangeRates(DataModul->cnn, feed("2026/100", {{"USD", "40"}, {"EUR", "41"}})));
    QCOMPARE(rows(), 5);
}

void TstExchangeRates::twoConnectionsStoreOnce()
{
    orv::db::Connection second;
    // A second attachment to the same database has its own transaction, which is what lets the two
    // writers collide.
    second.open(DataModul->cnn.params());
    const ExchangeBulletin bulletin = *parseExchangeFeed(fullFeed("2026/300"));
    // Starts at a value the check below does not accept, so the test also fails if the callback is
    // never run.
    RateStore secondResult = RateStore::Stored;
    // The first writer has its rows in but not committed when the second
    // one arrives with the same bulletin.
    const RateStore first = storeExchangeBulletin(DataModul->cnn, bulletin,
                                                  [&] { secondResult = storeExchangeBulletin(second, bulletin); });
    QCOMPARE(first, RateStore::Stored);
    // Busy is kept apart from AlreadyStored: while the first writer is uncommitted, the second
    // cannot yet say that the bulletin is in the table.
    QCOMPARE(secondResult, RateStore::Busy);
    // Once the first has committed, the second sees the bulletin stored.
    second.transaction().commitRetaining();
    QCOMPARE(storeExchangeBulletin(second, bulletin), RateStore::AlreadyStored);
    QCOMPARE(rows(), 3);
    // A writer that found its bulletin stored holds no lock over the next one.
    QCOMPARE(storeExchangeBulletin(DataModul->cnn, *parseExchangeFeed(fullFeed("2026/301"))), RateStore::Stored);
    QCOMPARE(rows(), 6);
    second.close();
}

// Only digits with at most one point make a rate, and only a finite one
// above 0; one rate in any other form leaves the stored rates untouched,
// also the other currencies of the same feed.
void TstExchangeRates::rateFormsChangeNothing_data()
{
    // The samples cover named non-numbers, exponents, signs, zero, comma decimals, missing digits
    // around the point, units, and digits or spaces outside ASCII. 1e308 is finite, yet it is
    // refused for its exponent.
    QTest::addColumn<QString>("rate");
    for (const char* rate : {"inf", "-inf",  "INF", "infinity", "nan",     "NaN",  "1e308",      "1E3",   "3.6e1",
                             "-1",  "+36.5", "0",   "0.0",      "0000",    "1,5",  "36,5000",    "1.5.0", "",
                             " ",   ".5",    "5.",  "0x10",     "36.5 TL", "٣٦.٥", "36\u00a0500"})
        QTest::addRow("'%s'", rate) << QString::fromUtf8(rate);
    // The form is right, digits only, but 400 nines exceed the largest double, about 1.8e308, so
    // this row tests the finite check alone.
    QTest::newRow("too large for a double") << QString(400, u'9');
}

void TstExchangeRates::rateFormsChangeNothing()
{
    QFETCH(QString, rate);
    // Bulletin 50 gives the bad feed something to damage. The USD and GBP values in bulletin 51
    // are good and differ from it, so a partial store would show up as 35 instead of 34.1234.
    QVERIFY(UpdateExchangeRates(DataModul->cnn, fullFeed("50")));
    // Checked at the parser first, then through the store, so a failure shows which of the two let
    // the rate in.
    QVERIFY(!parseExchangeFeed(feed("51", {{"USD", "35"}, {"EUR", rate}, {"GBP", "44"}})));
    QVERIFY(!UpdateExchangeRates(DataModul->cnn, feed("51", {{"USD", "35"}, {"EUR", rate}, {"GBP", "44"}})));
    QCOMPARE(rows(), 3);
    QCOMPARE(active(CurrencyUsd), 34.1234);
    QCOMPARE(active(CurrencyEur), 36.5);
    QCOMPARE(SelectValue("select max(BULTEN_NO) from FIYAT_DOVIZ_KURLARI where AKTIF = 1").toString(),
             QStringLiteral("50"));
}

void TstExchangeRates::brokenFeedsChangeNothing()
{
    QVERIFY(UpdateExchangeRates(DataModul->cnn, fullFeed("20")));
    // The last feed is well-formed and has a number but no currency; it too must be refused, or an
    // empty bulletin could displace the active rates.
    for (const QByteArray& text : {QByteArray("<html>"), QByteArray(), feed("21", {{"USD", "x"}}), feed("21", {})}) {
        QVERIFY(!UpdateExchangeRates(DataModul->cnn, text));
        QCOMPARE(rows(), 3);
    }
    QCOMPARE(active(CurrencyEur), 36.5);
}

namespace {

// Runs one fetch to its end and returns what it stored.
bool fetchOnce(ExchangeRateUpdater& updater, const QString& url)
{
    // The spy has to exist before start() so that no signal is missed. wait() counts just the
    // signals that arrive while it runs, so finished must come from the event loop after start()
    // has returned. A refused start, no signal within 10 seconds and a fetch that stored nothing
    // all give false.
    QSignalSpy done(&updater, &ExchangeRateUpdater::finished);
    if (!updater.start(url))
        return false;
    if (!done.wait(10000))
        return false;
    return done.first().first().toBool();
}

}  // namespace

void TstExchangeRates::fetchedTwiceStoresOnce()
{
    HttpTestServer server;
    QVERIFY(server.start());
    server.setRoute("/kurlar/today.xml", HttpRoute::reply(fullFeed("2026/250")));
    ExchangeRateUpdater updater(DataModul->cnn);
    QVERIFY(fetchOnce(updater, server.url("/kurlar/today.xml")));
    QCOMPARE(rows(), 3);
    QVERIFY(!fetchOnce(updater, server.url("/kurlar/today.xml")));
    QCOMPARE(rows(), 3);
    // Two requests prove that the second fetch really went out and was turned down at storing, not
    // skipped by start().
    QCOMPARE(server.requests().size(), 2);
    QCOMPARE(active(CurrencyGbp), 43.25);
}

void TstExchangeRates::oneFetchAtATime()
{
    HttpTestServer server;
    QVERIFY(server.start());
    // The 500 ms stall keeps the first fetch in flight while busy() and the second start() are
    // checked.
    server.setRoute("/kurlar/today.xml", HttpRoute::reply(fullFeed("2026/251")).stalling(500));
    ExchangeRateUpdater updater(DataModul->cnn);
    QSignalSpy done(&updater, &ExchangeRateUpdater::finished);
    QVERIFY(updater.start(server.url("/kurlar/today.xml")));
    QVERIFY(updater.busy());
    QVERIFY(!updater.start(server.url("/kurlar/today.xml")));
    QVERIFY(done.wait(10000));
    // One signal and one request: the refused start must neither report an end of its own nor
    // reach the server.
    QCOMPARE(done.size(), 1);
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(rows(), 3);
    QVERIFY(!updater.busy());
    // No address configured: nothing is fetched.
    QVERIFY(!updater.start(QString()));
}

// The kinds are matched by number in the test's if chain, so the two have to change together; any
// unlisted number would run as the server error.
void TstExchangeRates::failedFetchesChangeNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("unreachable") << 0;
    QTest::newRow("time-out") << 1;
    QTest::newRow("not xml") << 2;
    QTest::newRow("server error") << 3;
}

void TstExchangeRates::failedFetchesChangeNothing()
{
    QFETCH(int, kind);
    // Bulletin 31 carries the same rates as 30, so it is the row count that would reveal a wrong
    // store, by growing from 3 to 6.
    QVERIFY(UpdateExchangeRates(DataModul->cnn, fullFeed("30")));
    HttpTestServer server;
    QVERIFY(server.start());
    const QByteArray path = "/kurlar/today.xml";
    QString url = server.url(QString::fromLatin1(path));
    // Nothing listens on this port, so the connection itself fails and the test server is never
    // asked.
    if (kind == 0)
        url = QStringLiteral("http://127.0.0.1:%1/kurlar/today.xml").arg(HttpTestServer::closedPort());
    else if (kind == 1)
        server.setRoute(path, HttpRoute::reply(fullFeed("31")).stalling(3000));
    else if (kind == 2)
        server.setRoute(path, HttpRoute::reply("<html><body>Bakım çalışması</body>"));
    else
        server.setRoute(path, HttpRoute::reply(fullFeed("31"), 500));
    // The 600 ms limit lies well under the 3000 ms stall of the time-out case. In that case and
    // the server-error case the body is a good feed, so only the delay or the status 500 can cause
    // the failure.
    ExchangeRateUpdater updater(DataModul->cnn, 600);
    QVERIFY(!fetchOnce(updater, url));
    QCOMPARE(rows(), 3);
    QCOMPARE(active(CurrencyUsd), 34.1234);
    // A failed fetch is reported through finished alone and puts no message in front of the user.
    QVERIFY(m_fx.messages().shown().isEmpty());
}

QTEST_MAIN(TstExchangeRates)
#include "tst_exchangerates.moc"
