/*
 * Drives the HTTP client against two test servers, one plain and one over TLS, and checks what
 * comes back: status, body, error text and the flags that tell a cancelled or unreachable request
 * from an answered one. The servers are started once and shared, and routes stay registered from
 * one test to the next, so a test that needs its own behaviour takes its own path. Data functions
 * add their routes before the rows that use them run. Limits on time, size and memory are checked
 * with servers that stall, crawl or send without end.
 */
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include <QBuffer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/net/httpclient.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testcertificates.h"

using namespace orv::net;
using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::TestCertificates;

namespace {

// The message constants are UTF-8 bytes; they have to be decoded before they can be compared with
// an error or filled in with arg().
QString text(const char* t) { return QString::fromUtf8(t); }

// Starts from the default options and changes nothing but the CA file, so the tests over TLS run
// with the client's normal limits.
Options trusting(const QString& caFile)
{
    Options options;
    options.caFile = caFile;
    return options;
}

// The content depends on nothing but the size, so a test can build the expected bytes a second
// time instead of keeping a copy.
QByteArray pattern(qsizetype size)
{
    // Skipping the fill is fine here because the loop below writes each byte before the array is
    // read.
    QByteArray bytes(size, Qt::Uninitialized);
    // The i / 251 term breaks the period of 256 that i * 7 alone would have: byte 0 is 0, byte 1
    // is 7, and byte 256 is 1 instead of 0 again. A block of 256 bytes that is lost or sent twice
    // therefore shows up as a difference.
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// The most the process may grow while a server sends without end.
constexpr qint64 kMemoryBound = 100 * 1024 * 1024;

// Peak resident memory above where it stood when the probe was made.
class MemoryProbe {
public:
    // The peak is reset first and the starting point read after it. Members are initialised in the
    // order of their declaration, so that order decides this, not the order written here.
    MemoryProbe() : m_reset(orv::test::resetPeakMemory()), m_start(orv::test::residentBytes()) {}
    // -1 when the kernel does not let the peak be reset.
    qint64 growth() const { return m_reset ? orv::test::peakResidentBytes() - m_start : -1; }

private:
    // Has to stay declared before m_start, or the starting point would be read before the reset.
    bool m_reset;
    qint64 m_start;
};

}  // namespace

// QtTest runs the private slots in the order they are declared. initTestCase, cleanupTestCase and
// init are called by their names, and a slot ending in _data fills the table for the slot of the
// same name without it. A new slot here becomes a test by itself.
class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void getIntoMemory();
    void errorStatusKeepsThePage();
    void downloadStreamsIntoTheDevice();
    void downloadOfAnErrorPageWritesNothing();
    void cancelFromProgressAndFromAnotherThread();
    void postSendsTheBodyByteForByte();
    void formEncodeTable_data();
    void formEncodeTable();
    void addressOnOrigin_data();
    void addressOnOrigin();
    void failures_data();
    void failures();
    void tlsVerification_data();
    void tlsVerification();
    void clientsOnSeveralThreads();
    void repliesInMemoryAreCapped_data();
    void repliesInMemoryAreCapped();
    void crawlingServerEndsWithinTheLimits_data();
    void crawlingServerEndsWithinTheLimits();
    void downloadIsBounded_data();
    void downloadIsBounded();
    void downloadToAFullDisk();
    void standaloneServerProgram();

private:
    // Holds the certificates, the downloaded files and the served folder. Declared first, it is
    // destroyed last, after the servers that may read from it.
    QTemporaryDir m_dir;
    TestCertificates m_certs;
    // A second authority that had no part in the server's certificate, for the case in which a
    // valid CA file is the wrong one.
    TestCertificates m_otherCa;
    HttpTestServer m_http;
    HttpTestServer m_https;
};

// A check that fails in here makes QtTest leave out the test functions, so they may rely on both
// servers running. The order matters too: the folder holds the certificates, and the TLS server
// needs the certificate and its key to start.
void TestHttpClient::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_certs = TestCertificates::make(m_dir.path());
    QVERIFY2(m_certs.ok(), qPrintable(m_certs.error));
    // The prefix keeps these files from overwriting the first set, which lies in the same folder.
    m_otherCa = TestCertificates::make(m_dir.path(), QStringLiteral("other-"));
    QVERIFY2(m_otherCa.ok(), qPrintable(m_otherCa.error));
    QVERIFY2(m_http.start(), qPrintable(m_http.errorString()));
    QVERIFY2(m_https.startTls(m_certs.serverCert, m_certs.serverKey), qPrintable(m_https.errorString()));
    // Set once for the whole run; tlsVerification fetches this address in its rows.
    m_https.setRoute("/ovupt/update.ini", HttpRoute::reply("[Update]\nVersion=2.10.213.5\n"));
}

void TestHttpClient::cleanupTestCase()
{
    m_http.stop();
    m_https.stop();
}

// Runs before each test and also before each row of a table. Tests that expect exactly one logged
// request depend on it. Routes are left as they are, since data functions have already set them by
// this time.
void TestHttpClient::init() { m_http.clearRequests(); }

void TestHttpClient::getIntoMemory()
{
    // The route is registered without the query, while the request carries ?x=1. The logged target
    // is compared with the query included, so the client has to send it on.
    m_http.setRoute("/kur.xml", HttpRoute::reply("<Tarih_Date/>", 200, {{"Content-Type", "text/xml"}}));
    Options options;
    options.headers = {{"Accept", "text/html, */*"}};
    HttpClient client(options);
    const Result r = client.get(m_http.url(QStringLiteral("/kur.xml?x=1")));
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.status, 200);
    QCOMPARE(r.body, QByteArray("<Tarih_Date/>"));
    QVERIFY(!r.unreachable);
    const auto requests = m_http.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("GET"));
    QCOMPARE(requests[0].target, QByteArray("/kur.xml?x=1"));
    // Asked for in lower case though it was set as "Accept": header names are compared without
    // regard to case.
    QCOMPARE(requests[0].header("accept"), QByteArray("text/html, */*"));
}

// An error status is still an answer. The request fails, but the server was reached, and the page
// it sent stays in the body for the caller to show or log.
void TestHttpClient::errorStatusKeepsThePage()
{
    m_http.setRoute("/missing", HttpRoute::reply("yok", 404));
    HttpClient client;
    const Result r = client.get(m_http.url(QStringLiteral("/missing")));
    QVERIFY(!r.ok());
    QCOMPARE(r.status, 404);
    // The text has a place marker for the code, so the message is expected to name the 404 and add
    // nothing else.
    QCOMPARE(r.error, text(texts::kHttpStatus).arg(404));
    QCOMPARE(r.body, QByteArray("yok"));
    QVERIFY(!r.unreachable);
}

// Follows a download over TLS from a file on the server to a file on the client, then checks the
// content and the progress reports collected on the way.
void TestHttpClient::downloadStreamsIntoTheDevice()
{
    // The 17 bytes over 3 MiB, 3145745 in all, keep the length from being a multiple of any usual
    // buffer size, so the last piece is a short one.
    const QByteArray content = pattern(3 * 1024 * 1024 + 17);
    const QString source = m_dir.filePath(QStringLiteral("program"));
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
    // Closing writes out what QFile still buffers, so the file is complete before a route serves
    // it.
    f.close();
    // The pause makes sure that a report arrives half-way, however fast the loopback.
    m_https.setRoute("/program", HttpRoute::fromFile(source).pausingAfter(1024 * 1024, 300));

    QList<QPair<qint64, qint64>> reports;
    Options options = trusting(m_certs.caCert);
    // Reports for the sending side are left out, because their totals would not match the size of
    // the file. Returning true lets the transfer go on.
    options.progress = [&](Direction d, qint64 total, qint64 done) {
        if (d == Direction::Receive)
            reports.append({total, done});
        return true;
    };
    HttpClient client(options);
    QFile target(m_dir.filePath(QStringLiteral("program.new")));
    QVERIFY(target.open(QIODevice::WriteOnly));
    const Result r = client.download(m_https.url(QStringLiteral("/program")), target);
    // Closed before it is opened again for reading, so that the comparison sees what reached the
    // file and not what is still in a buffer.
    target.close();
    QVERIFY2(r.ok(), qPrintable(r.error));
    // With a device as the target, the content of a successful reply does not appear in the body
    // as well.
    QVERIFY(r.body.isEmpty());
    QVERIFY(target.open(QIODevice::ReadOnly));
    QVERIFY(target.readAll() == content);

    // The last report has to show the end: 3145745 of 3145745 bytes.
    QCOMPARE(reports.last(), (QPair<qint64, qint64>(content.size(), content.size())));
    bool halfWay = false;
    for (qsizetype i = 0; i < reports.size(); ++i) {
        // A report made before the length is known, with a total of 0, would fail here. The amount
        // done may stay the same between two reports but must not fall.
        QCOMPARE(reports[i].first, qint64(content.size()));
        halfWay = halfWay || (reports[i].second > 0 && reports[i].second < content.size());
        if (i > 0)
            QVERIFY(reports[i].second >= reports[i - 1].second);
    }
    // At least one report lies strictly between nothing and everything; a client that reported
    // just the start and the end would fail.
    QVERIFY(halfWay);
}

// The page of a 404 goes into the body and the device stays empty. A caller that downloads a
// program to a file would otherwise find HTML in it.
void TestHttpClient::downloadOfAnErrorPageWritesNothing()
{
    m_http.setRoute("/gone", HttpRoute::reply("<html>yok</html>", 404));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    HttpClient client;
    const Result r = client.download(m_http.url(QStringLiteral("/gone")), out);
    QCOMPARE(r.status, 404);
    QVERIFY(!r.ok());
    QVERIFY(out.data().isEmpty());
    QCOMPARE(r.body, QByteArray("<html>yok</html>"));
}

// Covers the two ways to stop a request: returning false from the progress function, and calling
// cancel() while another thread is blocked in the request.
void TestHttpClient::cancelFromProgressAndFromAnotherThread()
{
    m_http.setRoute("/big", HttpRoute::reply(pattern(8 * 1024 * 1024)));
    {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        Options options;
        // Goes on while nothing has arrived and stops at the first report with data: done 0 gives
        // true, done 16384 gives false. The cancel thus falls into a running transfer.
        options.progress = [](Direction, qint64, qint64 done) { return done == 0; };
        HttpClient client(options);
        const Result r = client.download(m_http.url(QStringLiteral("/big")), out);
        QVERIFY(r.cancelled);
        QVERIFY(r.error.startsWith(text(texts::kCancelled)));
        // A cancel is the caller's doing and says nothing about the server.
        QVERIFY(!r.unreachable);
    }
    {
        // The server holds its answer for 20 seconds, far longer than the 200 ms after which the
        // other thread cancels, so the request is still waiting at that moment.
        m_http.setRoute("/slow", HttpRoute::reply("late").stalling(20000));
        HttpClient client;
        // get() blocks this thread, so the cancel has to come from another. The client is declared
        // before the thread and joined below, and so outlives the use of the reference.
        std::thread canceller([&client] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            client.cancel();
        });
        const Result r = client.get(m_http.url(QStringLiteral("/slow")));
        // Joined before the first check: a QVERIFY that fails returns from the function, and
        // destroying a std::thread that is still joinable ends the whole program.
        canceller.join();
        QVERIFY(r.cancelled);
        QVERIFY(!r.ok());
    }
}

void TestHttpClient::postSendsTheBodyByteForByte()
{
    QByteArray body = formEncode({{QStringLiteral("js"), QStringLiteral("{\"items\":[\"Örme kumaş\"]}")},
                                  {QStringLiteral("KEY"), QStringLiteral("a b&c")}});
    // Past curl's 1 MB mark for "Expect: 100-continue", with every byte value.
    for (int i = 0; i < 5000; ++i)
        body += pattern(256);
    m_http.setRoute("/ovio/uitems.php", HttpRoute::reply("{\"result\":\"ok\"}"));
    // Starting at -1 makes the comparison fail if no report for the sending side ever comes.
    qint64 sendTotal = -1, sent = -1;
    Options options;
    // The given type has to take the place of the form type that curl sets for a post by itself,
    // and the other headers must arrive as written.
    options.headers = {
        {"Accept", "text/javascript"}, {"Content-Type", "application/json"}, {"Content-Encoding", "utf-8"}};
    options.progress = [&](Direction d, qint64 total, qint64 done) {
        if (d == Direction::Send) {
            sendTotal = total;
            sent = done;
        }
        return true;
    };
    HttpClient client(options);
    const Result r = client.post(m_http.url(QStringLiteral("/ovio/uitems.php")), body);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.body, QByteArray("{\"result\":\"ok\"}"));
    // The reports are overwritten as they come, so these are the values of the last one: the whole
    // body announced and the whole body sent.
    QCOMPARE(sendTotal, body.size());
    QCOMPARE(sent, body.size());

    const auto requests = m_http.requests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests[0].method, QByteArray("POST"));
    QVERIFY(requests[0].body == body);
    QCOMPARE(requests[0].header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(requests[0].header("Content-Encoding"), QByteArray("utf-8"));
    QCOMPARE(requests[0].header("Accept"), QByteArray("text/javascript"));
    // curl would add this header by itself to a body of this size and then wait for the server's
    // go-ahead before sending it.
    QVERIFY(requests[0].header("Expect").isEmpty());
}

// The rules are those of HTML forms: a blank becomes a plus sign, letters, digits and * - . _
// stay, and other characters become their UTF-8 bytes in upper-case hex. The letter ğ is C4 9F in
// UTF-8 and so becomes %C4%9F. The tilde is encoded too, unlike in QUrl's percent-encoding, which
// keeps it.
void TestHttpClient::formEncodeTable_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("blank") << QStringLiteral("a b") << QByteArray("a+b");
    QTest::newRow("kept") << QStringLiteral("Az09*-._") << QByteArray("Az09*-._");
    QTest::newRow("tilde and separators") << QStringLiteral("~&=+%") << QByteArray("%7E%26%3D%2B%25");
    QTest::newRow("turkish") << QStringLiteral("ğüşıöçİ") << QByteArray("%C4%9F%C3%BC%C5%9F%C4%B1%C3%B6%C3%A7%C4%B0");
    QTest::newRow("json") << QStringLiteral("{\"a\":1}") << QByteArray("%7B%22a%22%3A1%7D");
    QTest::newRow("line break") << QStringLiteral("a\r\nb") << QByteArray("a%0D%0Ab");
}

void TestHttpClient::formEncodeTable()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, encoded);
    QCOMPARE(formEncode({{QStringLiteral("n"), value}}), "n=" + encoded);
    // Names go through the same encoding as values, an empty value keeps its equals sign, and
    // pairs are joined by &. For "a b" the result is "a+b=&b=2".
    QCOMPARE(formEncode({{value, QString()}, {QStringLiteral("b"), QStringLiteral("2")}}), encoded + "=&b=2");
}

// The origin column is what the configured host is turned into, empty if the host is not accepted;
// the last column tells whether the address lies on that origin. Scheme, host and port all have to
// agree.
void TestHttpClient::addressOnOrigin_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("origin");
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("on");
    const QString h = QStringLiteral("guncelleme.example");
    const QString o = QStringLiteral("https://guncelleme.example");
    QTest::newRow("bare host") << h << o << QStringLiteral("https://guncelleme.example/ovupt/orvela") << true;
    // 443 is the default port of https, so written out or left out it is the same origin.
    QTest::newRow("default port written") << h << o << QStringLiteral("https://guncelleme.example:443/x") << true;
    QTest::newRow("upper case host") << h << o << QStringLiteral("https://GUNCELLEME.example/x") << true;
    QTest::newRow("plain http") << h << o << QStringLiteral("http://guncelleme.example/x") << false;
    QTest::newRow("other host") << h << o << QStringLiteral("https://example.org/x") << false;
    // A comparison of the leading text alone would accept this address, as it begins with the
    // whole origin.
    QTest::newRow("host as prefix") << h << o << QStringLiteral("https://guncelleme.example.org/x") << false;
    // What stands before the @ is user information; the host of this address is example.org.
    QTest::newRow("host as user") << h << o << QStringLiteral("https://guncelleme.example@example.org/x") << false;
    QTest::newRow("user information") << h << o << QStringLiteral("https://u:p@guncelleme.example/x") << false;
    // User information is refused even when empty, so a check for a non-empty user name would not
    // be enough for this row and the next.
    QTest::newRow("empty user part") << h << o << QStringLiteral("https://@guncelleme.example/x") << false;
    QTest::newRow("empty user and password") << h << o << QStringLiteral("https://:@guncelleme.example/x") << false;
    // An @ after the first slash belongs to the path and does not count as user information.
    QTest::newRow("at sign in the path") << h << o << QStringLiteral("https://guncelleme.example/a@b") << true;
    QTest::newRow("other port") << h << o << QStringLiteral("https://guncelleme.example:8443/x") << false;
    QTest::newRow("not an address") << h << o << QStringLiteral("guncelleme.example/x") << false;
    QTest::newRow("host with port") << QStringLiteral("127.0.0.1:8443") << QStringLiteral("https://127.0.0.1:8443")
                                    << QStringLiteral("https://127.0.0.1:8443/orvela") << true;
    // Blanks around the host, the scheme and the closing slash are dropped, but the port stays.
    // The address names no port and so means 443, which is not 8443.
    QTest::newRow("written as address") << QStringLiteral(" https://127.0.0.1:8443/ ")
                                        << QStringLiteral("https://127.0.0.1:8443")
                                        << QStringLiteral("https://127.0.0.1/orvela") << false;
    QTest::newRow("http host") << QStringLiteral("http://guncelleme.example") << QString() << QString() << false;
    QTest::newRow("host with a path") << QStringLiteral("guncelleme.example/ovupt") << QString() << QString() << false;
    // No host gives no origin, and nothing may count as lying on an empty one.
    QTest::newRow("empty") << QString() << QString() << QStringLiteral("https://x/") << false;
}

void TestHttpClient::addressOnOrigin()
{
    QFETCH(QString, host);
    QFETCH(QString, origin);
    QFETCH(QString, url);
    QFETCH(bool, on);
    QCOMPARE(httpsOrigin(host), origin);
    // Takes the origin from httpsOrigin() and not from the table, so the two functions are tested
    // together as a caller would chain them.
    QCOMPARE(isOnOrigin(url, httpsOrigin(host)), on);
}

// Unreachable is expected where no answer came at all, as with a refused connection or a time-out.
// A reply that breaks off after 5000 of 100000 bytes had reached the server, and a protocol the
// client does not take says nothing about the server.
void TestHttpClient::failures_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("unreachable");
    m_http.setRoute("/stall", HttpRoute::reply("late").stalling(10000));
    m_http.setRoute("/broken", HttpRoute::reply(pattern(100000)).breakingOffAfter(5000));
    QTest::newRow("refused") << QStringLiteral("http://127.0.0.1:%1/").arg(HttpTestServer::closedPort()) << 5000
                             << text(texts::kRefused) << true;
    // The 300 ms have to stay well below the 10 seconds for which the route stalls, or the late
    // answer would arrive and the request succeed.
    QTest::newRow("time-out") << m_http.url(QStringLiteral("/stall")) << 300 << text(texts::kTimedOut) << true;
    QTest::newRow("broken off") << m_http.url(QStringLiteral("/broken")) << 5000 << text(texts::kBrokenOff) << false;
    QTest::newRow("other protocol") << QStringLiteral("ftp://127.0.0.1/x") << 5000 << text(texts::kTransferFailed)
                                    << false;
}

void TestHttpClient::failures()
{
    QFETCH(QString, url);
    QFETCH(int, timeoutMs);
    QFETCH(QString, error);
    QFETCH(bool, unreachable);
    Options options;
    options.timeoutMs = timeoutMs;
    HttpClient client(options);
    const Result r = client.get(url);
    QVERIFY(!r.ok());
    // Errors are built as the message, a blank and the detail in parentheses. Including the
    // opening parenthesis makes sure that the whole message matches, not just the beginning of a
    // longer one.
    QVERIFY2(r.error.startsWith(error + QStringLiteral(" (")), qPrintable(r.error));
    QVERIFY(r.error.endsWith(u')'));
    QCOMPARE(r.unreachable, unreachable);
    QVERIFY(!r.cancelled);
}

// The certificate paths can be read here because QtTest calls data functions after initTestCase
// has made the files.
void TestHttpClient::tlsVerification_data()
{
    QTest::addColumn<QString>("caFile");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("system store only") << QString() << false;
    QTest::newRow("another CA") << m_otherCa.caCert << false;
    QTest::newRow("the server's CA") << m_certs.caCert << true;
}

void TestHttpClient::tlsVerification()
{
    QFETCH(QString, caFile);
    QFETCH(bool, accepted);
    HttpClient client(trusting(caFile));
    const Result r = client.get(m_https.url(QStringLiteral("/ovupt/update.ini")));
    if (accepted) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.body, QByteArray("[Update]\nVersion=2.10.213.5\n"));
    } else {
        QVERIFY(!r.ok());
        QVERIFY2(r.error.startsWith(text(texts::kCertificateRefused)), qPrintable(r.error));
        // The handshake fails before a request is sent, so there is no HTTP status, and the server
        // counts as not reached.
        QVERIFY(r.unreachable);
        QCOMPARE(r.status, 0);
    }
}

void TestHttpClient::clientsOnSeveralThreads()
{
    m_https.setRoute("/a", HttpRoute::reply(pattern(200000)));
    std::vector<std::thread> threads;
    // Sized before the threads start. Each thread writes to its own element and the vector does
    // not grow meanwhile, so no lock is needed.
    std::vector<Result> results(4);
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, since the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&, i] {
            HttpClient client(trusting(m_certs.caCert));
            results[size_t(i)] = client.get(m_https.url(QStringLiteral("/a")));
        });
    }
    // The results are read after all threads have ended, and no check that could leave the
    // function comes before the joins.
    for (std::thread& t : threads)
        t.join();
    for (const Result& r : results) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        QVERIFY(r.body == pattern(200000));
    }
}

void TestHttpClient::repliesInMemoryAreCapped_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("error");   // empty: the reply arrives whole
    QTest::addColumn<qsizetype>("kept");  // bytes of body handed on
    // The cap is inclusive: 65536 bytes have to arrive whole, 65537 have to fail. The byte too
    // many is tried once with a length announced and once without, where the client can find out
    // just by counting.
    const qsizetype cap = 64 * 1024;
    m_http.setRoute("/endless", HttpRoute::sendingForever());
    m_http.setRoute("/announced", HttpRoute::reply(pattern(cap + 1)));
    m_http.setRoute("/unannounced", HttpRoute::sendingForever(pattern(cap + 1)));
    m_http.setRoute("/fits", HttpRoute::reply(pattern(cap)));
    // For an error status the page is cut at the cap instead of refused: the 503 stays the
    // reported error, and 65536 bytes of the page are kept.
    HttpRoute endlessPage = HttpRoute::sendingForever();
    endlessPage.status = 503;
    m_http.setRoute("/endless-page", endlessPage);
    const QString tooLarge = text(texts::kTooLarge);
    QTest::newRow("get, sent without end") << QByteArray("/endless") << false << tooLarge << qsizetype(0);
    QTest::newRow("post, sent without end") << QByteArray("/endless") << true << tooLarge << qsizetype(0);
    QTest::newRow("announced a byte too long") << QByteArray("/announced") << false << tooLarge << qsizetype(0);
    QTest::newRow("sent a byte too long") << QByteArray("/unannounced") << false << tooLarge << qsizetype(0);
    QTest::newRow("exactly the cap") << QByteArray("/fits") << false << QString() << cap;
    QTest::newRow("error page without end")
        << QByteArray("/endless-page") << false << text(texts::kHttpStatus).arg(503) << cap;
}

// A reply longer than it may be fails at its cap and hands nothing on;
// memory stays flat however long the server would go on.
void TestHttpClient::repliesInMemoryAreCapped()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, post);
    QFETCH(QString, error);
    QFETCH(qsizetype, kept);
    Options options;
    // Twice the 10 seconds allowed by the clock check below, so a request that ended by its
    // time-out and not by its cap would fail there.
    options.timeoutMs = 20000;
    options.maxBodyBytes = 64 * 1024;
    HttpClient client(options);
    // Made right before the request, so that earlier growth is not counted.
    const MemoryProbe memory;
    QElapsedTimer clock;
    clock.start();
    const QString url = m_http.url(QString::fromLatin1(path));
    const Result r = post ? client.post(url, "a=1") : client.get(url);
    QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
    // A growth of -1, for a peak that cannot be reset, lies below the bound and so does not fail
    // the test.
    QVERIFY2(memory.growth() < kMemoryBound, qPrintable(QString::number(memory.growth())));
    QCOMPARE(r.body.size(), kept);
    if (error.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.error));
        return;
    }
    QVERIFY2(r.error.startsWith(error), qPrintable(r.error));
    // Here the full text is compared, with the cap of 65536 bytes named in the parentheses.
    if (error == text(texts::kTooLarge))
        QCOMPARE(r.error, error + QStringLiteral(" (") + text(texts::kAtMost).arg(64 * 1024) + u')');
    QVERIFY(!r.unreachable);
}

// Each row sets one limit short and leaves the other far away, so it is clear which of them ended
// the transfer: 1500 ms against 30 seconds, or 1 second against 60.
void TestHttpClient::crawlingServerEndsWithinTheLimits_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("download");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("stallTimeoutMs");
    m_http.setRoute("/crawling", HttpRoute::oneBytePerSecond());
    m_http.setRoute("/crawling-faster", HttpRoute::sendingForever("x").trickling(200));
    // The whole time-out, and the low-speed limit well before it: a byte a
    // second keeps a transfer from standing still, not from crawling.
    const QByteArray crawling = "/crawling";
    QTest::newRow("get, time-out") << crawling << false << 1500 << 30000;
    QTest::newRow("get, low speed") << crawling << false << 60000 << 1000;
    QTest::newRow("download, low speed") << crawling << true << 60000 << 1000;
    // Five bytes a second is no stall either, and still far too slow.
    QTest::newRow("get, five bytes a second") << QByteArray("/crawling-faster") << false << 60000 << 1000;
}

void TestHttpClient::crawlingServerEndsWithinTheLimits()
{
    QFETCH(QByteArray, path);
    QFETCH(bool, download);
    QFETCH(int, timeoutMs);
    QFETCH(int, stallTimeoutMs);
    Options options;
    options.timeoutMs = timeoutMs;
    options.stallTimeoutMs = stallTimeoutMs;
    HttpClient client(options);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QElapsedTimer clock;
    clock.start();
    const QString url = m_http.url(QString::fromLatin1(path));
    const Result r = download ? client.download(url, out) : client.get(url);
    QVERIFY2(r.error.startsWith(text(texts::kTimedOut)), qPrintable(r.error));
    // Eight seconds leave room for a slow machine but lie well below the 30 and 60 seconds of the
    // other limit.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    // For get the body is left open; a download must not return one.
    QVERIFY(r.body.isEmpty() || !download);
}

void TestHttpClient::downloadIsBounded_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("error");
    QTest::addColumn<qint64>("written");  // -1: at most the limit
    const qint64 limit = 1024 * 1024;
    m_http.setRoute("/dl-endless", HttpRoute::sendingForever());
    // The announced 99999999999 bytes are far above the limit of 1048576, so the download has to
    // be refused from the header, before a byte is written.
    m_http.setRoute("/dl-announced", HttpRoute::sendingForever("x", {{"Content-Length", "99999999999"}}));
    m_http.setRoute("/dl-fits", HttpRoute::reply(pattern(limit)));
    QTest::newRow("no length, without end") << QByteArray("/dl-endless") << text(texts::kTooLarge) << qint64(-1);
    QTest::newRow("announced beyond the limit") << QByteArray("/dl-announced") << text(texts::kTooLarge) << qint64(0);
    QTest::newRow("exactly the limit") << QByteArray("/dl-fits") << QString() << limit;
}

void TestHttpClient::downloadIsBounded()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, error);
    QFETCH(qint64, written);
    Options options;
    options.maxDownloadBytes = 1024 * 1024;
    options.timeoutMs = 20000;
    HttpClient client(options);
    QFile target(m_dir.filePath(QStringLiteral("bounded")));
    // The rows share this file, and its size afterwards is what they measure, so each starts from
    // an empty one.
    QVERIFY(target.open(QIODevice::WriteOnly | QIODevice::Truncate));
    const MemoryProbe memory;
    const Result r = client.download(m_http.url(QString::fromLatin1(path)), target);
    target.close();
    QVERIFY2(memory.growth() < kMemoryBound, qPrintable(QString::number(memory.growth())));
    // Without an announced length it is open how much was written before the limit was noticed,
    // but it must not be more than the limit.
    if (written >= 0)
        QCOMPARE(target.size(), written);
    else
        QVERIFY(target.size() <= options.maxDownloadBytes);
    if (error.isEmpty()) {
        QVERIFY2(r.ok(), qPrintable(r.error));
    } else {
        QCOMPARE(r.error, error + QStringLiteral(" (") + text(texts::kAtMost).arg(1024 * 1024) + u')');
        QVERIFY(r.body.isEmpty());
    }
}

// A write that fails (here: the device that is always full) ends the
// download at once with the system's reason.
void TestHttpClient::downloadToAFullDisk()
{
    m_http.setRoute("/dl-big", HttpRoute::reply(pattern(4 * 1024 * 1024)));
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered, so that the failed write shows at once. With a buffer, QFile would take the
    // first bytes and meet the full device later.
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full");
    HttpClient client;
    const Result r = client.download(m_http.url(QStringLiteral("/dl-big")), full);
    QVERIFY2(r.error.startsWith(text(texts::kWriteFailed) + QStringLiteral(" (")), qPrintable(r.error));
    QVERIFY2(r.error.contains(QStringLiteral("No space left on device")), qPrintable(r.error));
    // The fault lies with the local device, so the server must not be reported as unreachable.
    QVERIFY(!r.unreachable);
}

// The program form of the server, as process-level tests and benchmarks use
// it: certificates made by it, a folder served over TLS, ended by SIGTERM.
void TestHttpClient::standaloneServerProgram()
{
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/orv-testhttpd");
    const QString certs = m_dir.filePath(QStringLiteral("program-certs"));
    // Waits for the program to end and gives its exit code; a program that cannot be started gives
    // a negative one and fails here as well.
    QCOMPARE(QProcess::execute(program, {QStringLiteral("--make-certs"), certs}), 0);
    const QString root = m_dir.filePath(QStringLiteral("www"));
    QVERIFY(QDir().mkpath(root + QStringLiteral("/ovupt")));
    QFile ini(root + QStringLiteral("/ovupt/update.ini"));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Pelvane]\n");
    ini.close();

    QProcess server;
    server.start(program, {QStringLiteral("--root"), root, QStringLiteral("--tls"),
                           certs + QStringLiteral("/server.pem"), certs + QStringLiteral("/server.key")});
    // The server picks its port and prints it, so the address is not known before this line
    // arrives. If a check fails from here on, the destructor of QProcess kills the server.
    QVERIFY(server.waitForReadyRead(10000));
    const QByteArray line = server.readLine().trimmed();
    QVERIFY2(line.startsWith("port: "), line.constData());
    // Six is the length of "port: ", so "port: 40123" gives "40123".
    const QString base = QStringLiteral("https://127.0.0.1:") + QString::fromLatin1(line.mid(6));

    HttpClient client(trusting(certs + QStringLiteral("/ca.pem")));
    const Result found = client.get(base + QStringLiteral("/ovupt/update.ini"));
    QVERIFY2(found.ok(), qPrintable(found.error));
    QCOMPARE(found.body, QByteArray("[Pelvane]\n"));
    // Seen from the served folder, this path would lead to the same file by way of the parent
    // folder; the answer has to be 404.
    QCOMPARE(HttpClient(trusting(certs + QStringLiteral("/ca.pem")))
                 .get(base + QStringLiteral("/../www/ovupt/update.ini"))
                 .status,
             404);

    server.terminate();
    QVERIFY(server.waitForFinished(10000));
    // Without a handler, SIGTERM would end the process as a crash in QProcess's terms. A normal
    // exit with code 0 shows that the server caught it and shut down.
    QCOMPARE(server.exitStatus(), QProcess::NormalExit);
    QCOMPARE(server.exitCode(), 0);
}

// Makes a main function with a QCoreApplication, so no display is needed. The moc file is included
// below because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
