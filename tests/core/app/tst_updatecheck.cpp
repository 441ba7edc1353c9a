// The update check against the local HTTPS server, and the hand-over to
// the updater in a real process.
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QtTest>

#include "core/app/tmainform.h"
#include "core/app/updatecheck.h"
#include "core/data/appversion.h"
#include "core/data/dmodul.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "platform/net/httpclient.h"
#include "platform/uikit/messagebox.h"
#include "platform/uikit/messages.h"
#include "tests/support/httptestserver.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testcertificates.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::TestCertificates;
using orv::ui::Answer;
using orv::ui::MessageKind;

namespace {

const QString kLocal = QStringLiteral("2.10.213.5");

// The blanks around the version and the CRLF line ends have to be read through:
// newerVersionIsOffered expects the bare number in the question. Both values go into one arg()
// call, so a percent sign inside the version is not taken for a place marker of the address.
QByteArray updateIni(const QString& version, const QString& url)
{
    return QStringLiteral("[Pelvane]\r\nupdated_version= %1 \r\nupdated_date=16.12.2026\r\ndownload_url=%2\r\n")
        .arg(version, url)
        .toUtf8();
}

// The child's part of the hand-over test: the menu command of a main window
// with the answer "Evet"; it must end this process itself.
// A version after this build's, for the test that runs the real main window.
QString newerThanThisBuild()
{
    QStringList parts = AppVersion(true, true).split(u'.');
    parts[2] = QString::number(parts[2].toInt() + 1);
    return parts.join(u'.');
}

// Runs in the child process that handOverToTheUpdater starts, never in the test process itself.
// The scripted Yes stands in for the user, so no dialog waits for a click.
int handOver(const QString& folder, const QString& host, const QString& caFile)
{
    // The folder and the message sink are set before the data module and the form are built, so
    // both are in place whatever those constructors do.
    setProgramFolder(folder);
    orv::ui::setMessageSink(std::make_shared<orv::ui::ScriptedMessages>(Answer::Yes));
    InstallConfig config;
    config.updateHost = host;
    config.updateCaFile = caFile;
    TDataModul dataModule(config);
    TMainForm form;
    form.checkForUpdates(true);
    // Reached only when the command came back instead of ending the process. The parent expects
    // exit code 0, so 3 fails the test.
    return 3;
}

}  // namespace

// One server, one folder and one message recorder serve all tests. Each test that runs the check
// sets its own route first, so none depends on what an earlier one published.
class TestUpdateCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void isNewerVersion_data();
    void isNewerVersion();
    void newerVersionIsOffered_data();
    void newerVersionIsOffered();
    void upToDate_data();
    void upToDate();
    void connectionErrors_data();
    void connectionErrors();
    void slowHostCountsAsUnreachable();
    void endlessOrCrawlingHost_data();
    void endlessOrCrawlingHost();
    void versionThatIsNotIntegers();
    void downloadElsewhereIsNotOffered();
    void questionScreenshot();
    void handOverToTheUpdater();

private:
    UpdateCheckSettings settings(bool withCa = true) const;
    void publish(const QString& version, const QString& url = {});
    QString downloadUrl() const { return m_server.url(QStringLiteral("/ovupt/orvela")); }

    // Declared before the server, so it is destroyed after it. It holds the certificates and is
    // also the program folder given to the check, which is why the tests look for upt.ini here.
    QTemporaryDir m_dir;
    TestCertificates m_certs;
    HttpTestServer m_server;
    // Shared with the message sink: the check shows its messages through it while the tests queue
    // answers and read back what was shown.
    std::shared_ptr<orv::ui::ScriptedMessages> m_messages = std::make_shared<orv::ui::ScriptedMessages>(Answer::No);
};

// The certificates come first because the server starts with them. If a check fails here, Qt Test
// runs none of the test functions.
void TestUpdateCheck::initTestCase()
{
    m_certs = TestCertificates::make(m_dir.filePath(QStringLiteral("certs")));
    QVERIFY2(m_certs.ok(), qPrintable(m_certs.error));
    QVERIFY2(m_server.startTls(m_certs.serverCert, m_certs.serverKey), qPrintable(m_server.errorString()));
    orv::ui::setMessageSink(m_messages);
}

void TestUpdateCheck::cleanupTestCase() { m_server.stop(); }

// Qt Test calls this before every data row as well, so a count of one message or one request
// refers to that row alone.
void TestUpdateCheck::init()
{
    m_messages->clear();
    m_server.clearRequests();
}

// Without the CA file the issuer of the server's certificate is unknown to the client;
// connectionErrors uses that to get the certificate refused.
UpdateCheckSettings TestUpdateCheck::settings(bool withCa) const
{
    UpdateCheckSettings s;
    s.updateHost = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    s.caFile = withCa ? m_certs.caCert : QString();
    s.folder = m_dir.path();
    s.localVersion = kLocal;
    return s;
}

// Tests for null, not for empty: leaving the argument out publishes the server's own download
// address, while an explicit empty text would be published as it stands.
void TestUpdateCheck::publish(const QString& version, const QString& url)
{
    m_server.setRoute("/ovupt/update.ini", HttpRoute::reply(updateIni(version, url.isNull() ? downloadUrl() : url)));
}

void TestUpdateCheck::isNewerVersion_data()
{
    QTest::addColumn<QString>("local");
    QTest::addColumn<QString>("remote");
    QTest::addColumn<bool>("newer");
    QTest::addColumn<bool>("readable");
    // As numbers 10 is above 9, so the remote version is older. Compared as text, "1.10" would
    // sort before "1.9" and the remote one would look newer.
    QTest::newRow("numbers, not text") << "1.10.2.0"
                                       << "1.9.9.9" << false << true;
    QTest::newRow("same text") << "2.0.0.1"
                               << "2.0.0.1" << false << true;
    QTest::newRow("2.1 reads 2.1.1.1") << "2.0.5.7"
                                       << "2.1" << true << true;
    // The missing parts take the value of the second, so the third part is 10. Against 213 that is
    // older, against the 5 of the next row it is newer. Filling with zeros would fail that next
    // row, as 0 is below 5.
    QTest::newRow("2.10 reads 2.10.10.10, older") << "2.10.213.5"
                                                  << "2.10" << false << true;
    QTest::newRow("2.10 reads 2.10.10.10, newer") << "2.10.5.0"
                                                  << "2.10" << true << true;
    QTest::newRow("build number") << "2.10.213.5"
                                  << "2.10.213.6" << true << true;
    QTest::newRow("first part decides") << "3.0.0.0"
                                        << "2.99.99.99" << false << true;
    QTest::newRow("three parts") << "2.10.213.5"
                                 << "2.10.214" << true << true;
    QTest::newRow("fifth part ignored") << "1.2.3.4"
                                        << "1.2.3.4.9" << false << true;
    // 01 and 1 are the same number, so differing text alone must not count as newer, nor as an
    // error.
    QTest::newRow("same value, other text") << "1.2.3.4"
                                            << "01.2.3.4" << false << true;
    // From here on the remote text cannot be read: the result is false as for an older version,
    // and only the error text tells the two apart.
    QTest::newRow("letters") << "2.0.0.1"
                             << "2.0.0.x" << false << false;
    QTest::newRow("empty") << "2.0.0.1"
                           << "" << false << false;
    QTest::newRow("empty part") << "2.0.0.1"
                                << "2..1" << false << false;
    QTest::newRow("blank inside") << "2.0.0.1"
                                  << "2. 1" << false << false;
}

void TestUpdateCheck::isNewerVersion()
{
    QFETCH(QString, local);
    QFETCH(QString, remote);
    QFETCH(bool, newer);
    QFETCH(bool, readable);
    QString error;
    QCOMPARE(IsNewerVersion(local, remote, &error), newer);
    // The error starts out empty and must stay so for readable versions, even when the answer is
    // "not newer".
    QCOMPARE(error.isEmpty(), readable);
}

void TestUpdateCheck::newerVersionIsOffered_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("menu, Evet") << true << Answer::Yes << true;
    QTest::newRow("menu, Hayır") << true << Answer::No << false;
    QTest::newRow("start, Evet") << false << Answer::Yes << true;
    QTest::newRow("start, İptal") << false << Answer::Cancel << false;
}

void TestUpdateCheck::newerVersionIsOffered()
{
    QFETCH(bool, verbose);
    QFETCH(Answer, answer);
    QFETCH(bool, accepted);
    publish(QStringLiteral("2.10.214.0"));
    // Queued before the call, because the check asks its question and takes the answer before it
    // returns.
    m_messages->queue(answer);
    const QString address = CheckForUpdate(verbose, settings());
    QCOMPARE(address, accepted ? downloadUrl() : QString());
    QCOMPARE(m_messages->shown().size(), 1);
    const auto& question = m_messages->shown().first();
    QCOMPARE(question.buttons, orv::ui::Buttons::YesNoCancel);
    // The version appears without the blanks it was published with, and the date is the one from
    // the published file.
    QCOMPARE(question.text, QStringLiteral("Mevcut versiyon:2.10.213.5,\nGüncel Versiyon:2.10.214.0 (16.12.2026)\n\n"
                                           "Güncelleme bulundu! Yazılımı güncellemek istiyor musunuz?"));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("upt.ini"))));
    // One request for the information file and no other: the check hands back the download address
    // but does not fetch it.
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_server.requests().first().target, QByteArray("/ovupt/update.ini"));
}

void TestUpdateCheck::upToDate_data()
{
    QTest::addColumn<bool>("verbose");
    QTest::addColumn<QString>("version");
    QTest::newRow("menu, same") << true << kLocal;
    QTest::newRow("menu, older") << true << QStringLiteral("2.9.999.0");
    QTest::newRow("start, same") << false << kLocal;
}

void TestUpdateCheck::upToDate()
{
    QFETCH(bool, verbose);
    QFETCH(QString, version);
    publish(version);
    QVERIFY(CheckForUpdate(verbose, settings()).isEmpty());
    // The menu command owes the user an answer even when there is nothing to do; the check at
    // start-up stays silent.
    if (verbose) {
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().text, QStringLiteral("Yazılımınız güncel!"));
    } else {
        QVERIFY(m_messages->shown().isEmpty());
    }
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("upt.ini"))));
}

void TestUpdateCheck::connectionErrors_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("withCa");
    QTest::addColumn<QString>("error");
    // Qt Test builds this table after initTestCase, so the server already has its port.
    const QString ours = QStringLiteral("127.0.0.1:%1").arg(m_server.port());
    QTest::newRow("certificate refused") << ours << false << QString::fromUtf8(orv::net::texts::kCertificateRefused);
    QTest::newRow("connection refused") << QStringLiteral("127.0.0.1:%1").arg(HttpTestServer::closedPort()) << true
                                        << QString::fromUtf8(orv::net::texts::kRefused);
    QTest::newRow("file missing") << ours << true << QString::fromUtf8(orv::net::texts::kHttpStatus).arg(404);
}

void TestUpdateCheck::connectionErrors()
{
    QFETCH(QString, host);
    QFETCH(bool, withCa);
    QFETCH(QString, error);
    // Set for every row, but only the last one gets to see the 404: the other two fail at the
    // certificate or at the connection, before any answer.
    m_server.setRoute("/ovupt/update.ini", HttpRoute::reply("yok", 404));
    UpdateCheckSettings s = settings(withCa);
    s.updateHost = host;
    // The silent run goes first, so the single message counted further down can only come from the
    // verbose one.
    QVERIFY(CheckForUpdate(false, s).isEmpty());
    QVERIFY(m_messages->shown().isEmpty());

    QVERIFY(CheckForUpdate(true, s).isEmpty());
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().first().text;
    QVERIFY2(text.startsWith(QStringLiteral("Bağlantı Hatası: ") + error), qPrintable(text));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("upt.ini"))));
}

// A host that takes the connection and never answers holds the start-up
// only for the time-out.
void TestUpdateCheck::slowHostCountsAsUnreachable()
{
    // The answer held back for 1500 ms would be a valid newer version. If the 200 ms time-outs
    // were ignored, it would be offered and the test would fail.
    m_server.setRoute("/ovupt/update.ini",
                      HttpRoute::reply(updateIni(QStringLiteral("2.10.214.0"), downloadUrl())).stalling(1500));
    UpdateCheckSettings s = settings();
    s.silentTimeoutMs = 200;
    s.verboseTimeoutMs = 200;
    QVERIFY(CheckForUpdate(false, s).isEmpty());
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(CheckForUpdate(true, s).isEmpty());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY2(m_messages->shown().first().text.startsWith(UpdateTexts::kConnectionError
                                                         + QString::fromUtf8(orv::net::texts::kTimedOut)),
             qPrintable(m_messages->shown().first().text));
}

void TestUpdateCheck::endlessOrCrawlingHost_data()
{
    // The kind is the index into the routes array of the test, so rows and array must keep the
    // same order.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("sends without end") << 0 << QString::fromUtf8(orv::net::texts::kTooLarge);
    QTest::newRow("announces too much") << 1 << QString::fromUtf8(orv::net::texts::kTooLarge);
    QTest::newRow("a byte a second") << 2 << QString::fromUtf8(orv::net::texts::kTimedOut);
}

// The information file is small: a host that sends without end fails the
// check at its cap, one that crawls at the time-out; memory stays flat and
// nothing is offered.
void TestUpdateCheck::endlessOrCrawlingHost()
{
    QFETCH(int, kind);
    QFETCH(QString, error);
    const QByteArray ini = updateIni(QStringLiteral("2.10.214.0"), downloadUrl());
    // Each body begins with a complete, valid offer, so a check that used what it had read before
    // the failure would be caught. The padded reply exceeds the cap by the length of that offer.
    const HttpRoute routes[] = {HttpRoute::sendingForever(ini),
                                HttpRoute::reply(ini + QByteArray(UpdateCheckSettings::kMaxInfoBytes, ';')),
                                HttpRoute::oneBytePerSecond(ini)};
    m_server.setRoute("/ovupt/update.ini", routes[kind]);
    UpdateCheckSettings s = settings();
    // Longer than the one-second gap between two bytes. A time-out that started afresh with each
    // byte would never run out here, so it has to cover the whole transfer.
    s.verboseTimeoutMs = 1500;
    // If the peak cannot be reset, it still contains the memory of earlier tests, and the limit
    // below is then not checked.
    const bool peakReset = orv::test::resetPeakMemory();
    const qint64 resident = orv::test::residentBytes();
    QElapsedTimer clock;
    clock.start();
    QVERIFY(CheckForUpdate(true, s).isEmpty());
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    if (peakReset)
        QVERIFY(orv::test::peakResidentBytes() - resident < 100 * 1024 * 1024);
    QCOMPARE(m_messages->shown().size(), 1);
    const QString text = m_messages->shown().first().text;
    QVERIFY2(text.startsWith(UpdateTexts::kConnectionError + error), qPrintable(text));
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("upt.ini"))));
}

void TestUpdateCheck::versionThatIsNotIntegers()
{
    // 11 against 10 would already make this newer, yet the unreadable third part must still count
    // as an error. The silent check swallows it; the verbose one throws and shows no message of
    // its own.
    publish(QStringLiteral("2.11.beta.1"));
    QVERIFY(CheckForUpdate(false, settings()).isEmpty());
    QVERIFY(m_messages->shown().isEmpty());
    try {
        CheckForUpdate(true, settings());
        QFAIL("no conversion error");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromStdString(e.what()), UpdateTexts::kNotInteger.arg(QStringLiteral("beta")));
    }
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("upt.ini"))));
}

// The updater would refuse the address and only start this version again.
void TestUpdateCheck::downloadElsewhereIsNotOffered()
{
    const QString elsewhere = QStringLiteral("https://127.0.0.2/ovupt/orvela");
    publish(QStringLiteral("2.10.214.0"), elsewhere);
    QVERIFY(CheckForUpdate(false, settings()).isEmpty());
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(CheckForUpdate(true, settings()).isEmpty());
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().text,
             UpdateTexts::kConnectionError + UpdateTexts::kNoDownloadOnHost.arg(elsewhere));
}

void TestUpdateCheck::questionScreenshot()
{
    publish(QStringLiteral("2.10.214.0"));
    // The real message box replaces the recorder for this test; the recorder is kept so it can be
    // put back for the tests that follow.
    const auto previous = orv::ui::setMessageSink(std::make_shared<orv::ui::MessageBoxSink>());
    QImage picture;
    QStringList buttons;
    orv::test::ModalDriver driver;
    // Called while CheckForUpdate is blocked in the open dialog, so everything it captures by
    // reference must outlive that call.
    driver.expect(QStringLiteral("QMessageBox"), [&](QWidget* w) {
        auto* box = static_cast<QMessageBox*>(w);
        // Taken before the click, which closes the box.
        picture = box->grab().toImage();
        for (QAbstractButton* b : box->buttons()) {
            buttons << b->text();
            if (b->text() == u"Evet")
                b->click();
        }
    });
    const QString address = CheckForUpdate(true, settings());
    // Put back before the comparisons, because a failing one leaves the function at once and the
    // later tests would then meet real dialogs.
    orv::ui::setMessageSink(previous);
    QCOMPARE(address, downloadUrl());
    QVERIFY(driver.unexpected().isEmpty());
    // The order of the buttons in a message box depends on the platform style, so they are
    // compared sorted.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal")}));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(picture.save(folder + QStringLiteral("/update_question.png")));
}

void TestUpdateCheck::handOverToTheUpdater()
{
    // A process of its own is needed because an accepted update ends the program, which would take
    // the test run with it.
    const QString folder = m_dir.filePath(QStringLiteral("handover"));
    QVERIFY(QDir().mkpath(folder));
    const QString updater = folder + QStringLiteral("/pelvane");
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/orv-standin"), updater));
    QVERIFY(QFile::setPermissions(updater, QFile::permissions(updater) | QFileDevice::ExeOwner));
    // The child runs the real main window, which compares with the version of this build and not
    // with kLocal.
    publish(newerThanThisBuild());

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child is this same test program; with its own name these make the five arguments that
    // main() looks for.
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--handover"), folder, QStringLiteral("127.0.0.1:%1").arg(m_server.port()), m_certs.caCert});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    const QString expected =
        QStringLiteral("pelvane|%1|tst_updatecheck|Orvela Numune Takip Programı").arg(downloadUrl());
    QString started;
    QDeadlineTimer deadline(10000);
    // The updater is started by the child and may still be at work after the child has ended, so
    // its file is polled. A file that exists but is still empty counts as not yet written; after
    // ten seconds the comparison below fails.
    while (!deadline.hasExpired()) {
        QFile f(folder + QStringLiteral("/started.txt"));
        if (f.open(QIODevice::ReadOnly)) {
            started = QString::fromUtf8(f.readAll()).trimmed();
            if (!started.isEmpty())
                break;
        }
        QTest::qWait(20);
    }
    QCOMPARE(started, expected);
}

// Written out instead of QTEST_MAIN because the program has two roles: with --handover and three
// values it plays the child, with anything else it runs the tests. Both need the application
// object first, as they create widgets.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 5 && qstrcmp(argv[1], "--handover") == 0)
        return handOver(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]));
    TestUpdateCheck test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_updatecheck.moc"
