// Pelvane's window in this process, with scripted messages: the failures,
// which show an error box, and the window during a download. The programs it
// starts are real processes (the stand-in).
#include <memory>
#include <signal.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QTextStream>
#include <QtTest>

#include "platform/net/httpclient.h"
#include "platform/uikit/messages.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testcertificates.h"
#include "tests/updater/updaterfolder.h"
#include "updater/pelvanearguments.h"
#include "updater/pelvanerun.h"
#include "updater/tfrmupdate.h"
#include "updater/verifieddownload.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::TestCertificates;

namespace {

const QString kTitle = QStringLiteral("Orvela Numune Takip Programı");
// The most the process may grow while a server sends without end.
constexpr qint64 kMemoryBound = 100 * 1024 * 1024;

// The download into a file limited to 1 MB, as a full disk behaves: the
// window's run in this program started as a child, its messages on stdout.
int fullDiskChild(const QString& folder, const QString& url)
{
    auto messages = std::make_shared<orv::ui::ScriptedMessages>();
    orv::ui::setMessageSink(messages);
    TfrmUpdate w(PelvaneArguments::check({url, QStringLiteral("orvela"), kTitle}, folder));
    w.pauses = {0, 0, 0};
    w.Timer1Timer();
    // One line each, the messages' own line breaks kept inside.
    QTextStream out(stdout);
    for (const auto& shown : messages->shown())
        out << shown.text.toUtf8().toBase64() << '\n';
    out << w.startedWith().toUtf8().toBase64() << '\n';
    return 0;
}

}  // namespace

class TestTfrmUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void failedDownloadKeepsTheOldProgram_data();
    void failedDownloadKeepsTheOldProgram();
    void windowDuringADownload();
    void refusedCommandLine_data();
    void refusedCommandLine();
    void endlessOrCrawlingServer_data();
    void endlessOrCrawlingServer();
    void fullDiskKeepsTheOldProgram();
    void changedAfterVerification_data();
    void changedAfterVerification();
    void unannouncedLengthStopsNearTheProgramSize();

private:
    std::unique_ptr<TfrmUpdate> window(const QString& path);

    QByteArray m_big;
    QTemporaryDir m_certDir;
    TestCertificates m_certs;
    HttpTestServer m_server;
    std::unique_ptr<UpdaterFolder> m_folder;
    std::shared_ptr<orv::ui::ScriptedMessages> m_messages = std::make_shared<orv::ui::ScriptedMessages>();
};

void TestTfrmUpdate::initTestCase()
{
    orv::ui::setMessageSink(m_messages);
    m_certs = TestCertificates::make(m_certDir.path());
    QVERIFY2(m_certs.ok(), qPrintable(m_certs.error));
    QVERIFY2(m_server.startTls(m_certs.serverCert, m_certs.serverKey), qPrintable(m_server.errorString()));
    const QByteArray program = UpdaterFolder::newProgram();
    const QByteArray digest = UpdaterFolder::digestOf(program);
    m_server.setRoute("/broken", HttpRoute::reply(program).breakingOffAfter(program.size() / 2));
    m_server.setRoute("/broken.sha256", HttpRoute::reply(digest));
    m_server.setRoute("/wrong", HttpRoute::reply(program));
    m_server.setRoute("/wrong.sha256", HttpRoute::reply(UpdaterFolder::digestOf("something else") + "  wrong\n"));
    m_server.setRoute("/nodigest", HttpRoute::reply(program));
    m_server.setRoute("/garbled", HttpRoute::reply(program));
    m_server.setRoute("/garbled.sha256", HttpRoute::reply("<html>bulunamadı</html>"));
    m_server.setRoute("/missing.sha256", HttpRoute::reply(digest));
    // Half of it, then a pause long enough for the window to show the state.
    QByteArray big = program;
    while (big.size() < 4 * 1024 * 1024)
        big += program;
    big.resize(4 * 1024 * 1024);
    m_server.setRoute("/slow", HttpRoute::reply(big).pausingAfter(big.size() / 2, 1500));
    m_server.setRoute("/slow.sha256", HttpRoute::reply(UpdaterFolder::digestOf(big)));
    m_server.setRoute("/big", HttpRoute::reply(big));
    m_big = big;
    m_server.setRoute("/big.sha256", HttpRoute::reply(UpdaterFolder::digestOf(big)));

    // Servers that never stop sending, or send a byte a second: in place of
    // the digest, or of the program file after a good digest.
    m_server.setRoute("/endlessdigest.sha256", HttpRoute::sendingForever());
    m_server.setRoute("/crawlingdigest.sha256", HttpRoute::oneBytePerSecond());
    for (const char* name : {"/endless", "/crawling", "/toolong"})
        m_server.setRoute(QByteArray(name) + ".sha256", HttpRoute::reply(digest));
    m_server.setRoute("/endless", HttpRoute::sendingForever());
    m_server.setRoute("/crawling", HttpRoute::oneBytePerSecond());
    m_server.setRoute("/toolong", HttpRoute::sendingForever("x", {{"Content-Length", "99999999999"}}));
}

void TestTfrmUpdate::cleanupTestCase() { m_server.stop(); }

void TestTfrmUpdate::init()
{
    m_folder = std::make_unique<UpdaterFolder>();
    QVERIFY(m_folder->prepare(QStringLiteral("127.0.0.1:%1").arg(m_server.port()), m_certs.caCert));
    m_messages->clear();
}

std::unique_ptr<TfrmUpdate> TestTfrmUpdate::window(const QString& path)
{
    const PelvaneArguments arguments = PelvaneArguments::check(
        {m_server.url(path), QStringLiteral("orvela"), QStringLiteral("Orvela Numune Takip Programı")},
        m_folder->path());
    if (!arguments.ok())
        return nullptr;
    auto w = std::make_unique<TfrmUpdate>(arguments);
    w->pauses = {0, 0, 0};
    return w;
}

void TestTfrmUpdate::failedDownloadKeepsTheOldProgram_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString missing = VerifiedDownload::kDigestMissing.section(u':', 0, 0);
    QTest::newRow("broken off") << QStringLiteral("/broken") << QString::fromUtf8(orv::net::texts::kBrokenOff);
    QTest::newRow("wrong digest") << QStringLiteral("/wrong") << VerifiedDownload::kDigestMismatch;
    QTest::newRow("missing digest") << QStringLiteral("/nodigest") << missing;
    QTest::newRow("no digest in the reply") << QStringLiteral("/garbled") << missing;
    QTest::newRow("missing program file")
        << QStringLiteral("/missing") << QString::fromUtf8(orv::net::texts::kHttpStatus).arg(404);
}

void TestTfrmUpdate::failedDownloadKeepsTheOldProgram()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const QByteArray before = m_folder->program();
    auto w = window(path);
    QVERIFY(w);
    w->show();
    w->Timer1Timer();

    QCOMPARE(w->startedWith(), TfrmUpdate::kNotUpdated);
    QVERIFY(m_folder->program() == before);
    QVERIFY(!QFile::exists(w->tempfile));
    QCOMPARE(m_messages->shown().size(), 1);
    const auto& shown = m_messages->shown().first();
    QCOMPARE(shown.kind, orv::ui::MessageKind::Error);
    const QString prefix = TfrmUpdate::kDownloadFailed.section(u'(', 0, 0) + u'(';
    QVERIFY2(shown.text.startsWith(prefix + reason), qPrintable(shown.text));
    QVERIFY(shown.text.endsWith(u')'));
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/NotUpdate")));
}

void TestTfrmUpdate::windowDuringADownload()
{
    auto w = window(QStringLiteral("/slow"));
    QVERIFY(w);
    QImage picture;
    QString status;
    int percent = -1;
    w->onProgress = [&] {
        const int value = w->cxProgressBar1->value();
        if (value >= 40 && value <= 60) {
            percent = value;
            status = w->lblStatus->text();
            picture = w->grab().toImage();
        }
    };
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->windowTitle(), QStringLiteral("Güncelleniyor"));
    QCOMPARE(w->lblMessage->text(), QStringLiteral("Orvela Numune Takip Programı"));
    QCOMPARE(w->lblStatus->text(), TfrmUpdate::kConnecting);
    w->Timer1Timer();

    QCOMPARE(w->startedWith(), TfrmUpdate::kUpdated);
    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(!picture.isNull());
    QVERIFY(percent >= 40 && percent <= 60);
    const QRegularExpression form(QStringLiteral(
        "^İndiriliyor \\((\\d+,\\d\\d) Mb\\) -> İndirilen: (\\d+,\\d\\d) Mb, Kalan: (\\d+,\\d\\d) Mb\\.$"));
    const QRegularExpressionMatch m = form.match(status);
    QVERIFY2(m.hasMatch(), qPrintable(status));
    auto mb = [&m](int i) { return m.captured(i).replace(u',', u'.').toDouble(); };
    QCOMPARE(m.captured(1), QStringLiteral("4,00"));
    QVERIFY(qAbs(mb(2) + mb(3) - 4.0) < 0.011);
    QVERIFY(qAbs(mb(2) / 4.0 * 100 - percent) <= 1);
    QCOMPARE(w->lblStatus->text(), TfrmUpdate::kStarting);
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/Update")));

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(picture.save(folder + QStringLiteral("/pelvane_download.png")));
}

void TestTfrmUpdate::refusedCommandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("host");     // orvela.conf's UpdateHost; "-" for the test server's
    QTest::addColumn<QString>("message");  // shown in full; empty for none
    QTest::addColumn<QString>("startedWith");
    const QString url = m_server.url(QStringLiteral("/big"));
    const QString port = QString::number(m_server.port());
    const QString name = QStringLiteral("orvela");
    auto failed = [](const QString& reason) { return TfrmUpdate::kDownloadFailed.arg(reason); };
    auto notOnHost = [](const QString& address) { return PelvaneArguments::kNotOnUpdateHost.arg(address); };
    auto badProgram = [](const QString& n) { return PelvaneArguments::kBadProgramFile.arg(n); };

    const QString http = QStringLiteral("http://127.0.0.1:%1/big").arg(port);
    const QString otherHost = QStringLiteral("https://127.0.0.2:%1/big").arg(port);
    const QString otherPort = QStringLiteral("https://127.0.0.1:1/big");
    const QString withUser = QStringLiteral("https://u@127.0.0.1:%1/big").arg(port);
    QTest::newRow("plain http") << QStringList{http, name, kTitle} << "-" << failed(notOnHost(http)) << "/NotUpdate";
    QTest::newRow("another host") << QStringList{otherHost, name, kTitle} << "-" << failed(notOnHost(otherHost))
                                  << "/NotUpdate";
    QTest::newRow("another port") << QStringList{otherPort, name, kTitle} << "-" << failed(notOnHost(otherPort))
                                  << "/NotUpdate";
    QTest::newRow("user information") << QStringList{withUser, name, kTitle} << "-" << failed(notOnHost(withUser))
                                      << "/NotUpdate";
    QTest::newRow("no update host") << QStringList{url, name, kTitle} << ""
                                    << failed(PelvaneArguments::kNoUpdateHost.arg(QString())) << "/NotUpdate";
    QTest::newRow("folder part") << QStringList{url, QStringLiteral("baska/orvela"), kTitle} << "-"
                                 << badProgram(QStringLiteral("baska/orvela")) << "";
    QTest::newRow("parent folder") << QStringList{url, QStringLiteral("../orvela"), kTitle} << "-"
                                   << badProgram(QStringLiteral("../orvela")) << "";
    QTest::newRow("absolute path") << QStringList{url, QStringLiteral("/usr/bin/orvela"), kTitle} << "-"
                                   << badProgram(QStringLiteral("/usr/bin/orvela")) << "";
    QTest::newRow("no such program") << QStringList{url, QStringLiteral("orvela2"), kTitle} << "-"
                                     << badProgram(QStringLiteral("orvela2")) << "";
    QTest::newRow("no arguments") << QStringList{} << "-"
                                  << ""
                                  << "";
}

// Only a command line that is not Orvela's ends without a word; a refused
// address fails like a download and the old program starts again.
void TestTfrmUpdate::refusedCommandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, host);
    QFETCH(QString, message);
    QFETCH(QString, startedWith);
    if (host != u"-")
        QVERIFY(m_folder->prepare(host, m_certs.caCert));
    QVERIFY(UpdaterFolder::copyProgram(m_folder->path(QStringLiteral("orvela")),
                                       m_folder->path(QStringLiteral("baska/orvela"))));
    const QByteArray before = m_folder->program();
    m_server.clearRequests();

    QCOMPARE(RunPelvane(PelvaneArguments::check(arguments, m_folder->path()), {0, 0, 0}), 0);

    if (message.isEmpty()) {
        QVERIFY(m_messages->shown().isEmpty());
    } else {
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().kind, orv::ui::MessageKind::Error);
        QCOMPARE(m_messages->shown().first().text, message);
    }
    if (startedWith.isEmpty()) {
        QTest::qWait(300);
        QVERIFY(m_folder->started().isEmpty());
    } else {
        QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|") + startedWith));
        QCOMPARE(m_folder->started().size(), 1);
    }
    QVERIFY(m_folder->program() == before);
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(!QFile::exists(m_folder->path(QStringLiteral("update.bak"))));
}

void TestTfrmUpdate::endlessOrCrawlingServer_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("reason");
    const QString tooLarge = QString::fromUtf8(orv::net::texts::kTooLarge);
    const QString timedOut = QString::fromUtf8(orv::net::texts::kTimedOut);
    QTest::newRow("digest without end") << QStringLiteral("/endlessdigest")
                                        << VerifiedDownload::kDigestMissing.arg(tooLarge);
    QTest::newRow("digest a byte a second")
        << QStringLiteral("/crawlingdigest") << VerifiedDownload::kDigestMissing.arg(timedOut);
    QTest::newRow("program without end") << QStringLiteral("/endless") << tooLarge;
    QTest::newRow("program a byte a second") << QStringLiteral("/crawling") << timedOut;
    QTest::newRow("program announced too long") << QStringLiteral("/toolong") << tooLarge;
}

// Each ends within its time-out with the failed-download message, memory
// stays flat, and the old program starts again.
void TestTfrmUpdate::endlessOrCrawlingServer()
{
    QFETCH(QString, path);
    QFETCH(QString, reason);
    const QByteArray before = m_folder->program();
    auto w = window(path);
    QVERIFY(w);
    w->limits.digestTimeoutMs = 3000;
    w->limits.timeoutMs = 20000;
    w->limits.stallTimeoutMs = 1000;
    w->limits.maxFileBytes = 8 * 1024 * 1024;
    const bool peakReset = orv::test::resetPeakMemory();
    const qint64 resident = orv::test::residentBytes();
    QElapsedTimer clock;
    clock.start();
    w->Timer1Timer();
    const qint64 elapsed = clock.elapsed();

    QCOMPARE(w->startedWith(), TfrmUpdate::kNotUpdated);
    QCOMPARE(m_messages->shown().size(), 1);
    const QString prefix = TfrmUpdate::kDownloadFailed.section(u'(', 0, 0) + u'(';
    QVERIFY2(m_messages->shown().first().text.startsWith(prefix + reason),
             qPrintable(m_messages->shown().first().text));
    QVERIFY2(elapsed < 10000, qPrintable(QString::number(elapsed)));
    if (peakReset)
        QVERIFY2(orv::test::peakResidentBytes() - resident < kMemoryBound,
                 qPrintable(QString::number(orv::test::peakResidentBytes() - resident)));
    QVERIFY(m_folder->program() == before);
    QVERIFY(!QFile::exists(w->tempfile));
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/NotUpdate")));
}

// A disk that fills up half-way: the write fails at once, the partial file
// is removed, the reason is shown and the old program starts again.
void TestTfrmUpdate::fullDiskKeepsTheOldProgram()
{
    const QByteArray before = m_folder->program();
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.setChildProcessModifier([] {
        // A file may grow to 1 MB; a write past it fails with EFBIG instead
        // of the signal ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1 << 20, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--full-disk"), m_folder->path(), m_server.url(QStringLiteral("/big"))});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    QStringList lines;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (!line.isEmpty())
            lines << QString::fromUtf8(QByteArray::fromBase64(line));
    QVERIFY2(lines.size() >= 2, qPrintable(lines.join(u'|')));
    const QString prefix = TfrmUpdate::kDownloadFailed.section(u'(', 0, 0) + u'(';
    QVERIFY2(lines.first().startsWith(prefix + QString::fromUtf8(orv::net::texts::kWriteFailed)),
             qPrintable(lines.first()));
    QVERIFY2(lines.first().contains(QStringLiteral("File too large")), qPrintable(lines.first()));
    QCOMPARE(lines.last(), TfrmUpdate::kNotUpdated);
    QVERIFY(m_folder->program() == before);
    QVERIFY(!QFile::exists(m_folder->path(QStringLiteral("update.bak"))));
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/NotUpdate")));
}

// The file is checked and 500 ms later put in place: a file changed in
// between, where the download lies or where it used to lie, is never what
// goes in place.
void TestTfrmUpdate::changedAfterVerification_data()
{
    QTest::addColumn<bool>("changeTheDownload");
    QTest::newRow("the verified file changed") << true;
    QTest::newRow("a file put where the download used to lie") << false;
}

void TestTfrmUpdate::changedAfterVerification()
{
    QFETCH(bool, changeTheDownload);
    const QByteArray before = m_folder->program();
    auto w = window(QStringLiteral("/big"));
    QVERIFY(w);
    QFile::Permissions staging;
    w->onVerified = [&] {
        staging = QFileInfo(QFileInfo(w->tempfile).absolutePath()).permissions();
        QFile planted(changeTheDownload ? w->tempfile : m_folder->path(QStringLiteral("update.bak")));
        if (planted.open(QIODevice::ReadWrite)) {
            planted.seek(1000);
            planted.write("planted");
        }
    };
    w->Timer1Timer();

    QCOMPARE(staging, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                          | QFile::ExeUser);
    QVERIFY(!QFile::exists(w->tempfile));
    if (changeTheDownload) {
        QCOMPARE(w->startedWith(), TfrmUpdate::kNotUpdated);
        QVERIFY(m_folder->program() == before);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().text, TfrmUpdate::kReplaceFailed.arg(VerifiedDownload::kDigestMismatch));
        QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/NotUpdate")));
    } else {
        QCOMPARE(w->startedWith(), TfrmUpdate::kUpdated);
        QVERIFY(m_messages->shown().isEmpty());
        QVERIFY(m_folder->program() == m_big);
        QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/Update")));
    }
}

// A server that sends without end and announces no length: the download
// stops at a few times the running program's size, not at the outer limit.
void TestTfrmUpdate::unannouncedLengthStopsNearTheProgramSize()
{
    const QByteArray before = m_folder->program();
    auto w = window(QStringLiteral("/endless"));
    QVERIFY(w);
    w->limits.digestTimeoutMs = 3000;
    w->limits.stallTimeoutMs = 1000;
    const qint64 limit = VerifiedDownload::programLimit(before.size(), w->limits.maxFileBytes);
    QCOMPARE(limit, VerifiedDownload::kMinProgramLimit);  // the stand-in is small
    QVERIFY(limit < w->limits.maxFileBytes / 8);
    w->Timer1Timer();

    QCOMPARE(w->startedWith(), TfrmUpdate::kNotUpdated);
    QCOMPARE(m_messages->shown().size(), 1);
    const QString reason = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(orv::net::texts::kTooLarge),
                                                         QString::fromUtf8(orv::net::texts::kAtMost).arg(limit));
    QCOMPARE(m_messages->shown().first().text, TfrmUpdate::kDownloadFailed.arg(reason));
    QVERIFY(m_folder->program() == before);
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/NotUpdate")));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--full-disk") == 0)
        return fullDiskChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    TestTfrmUpdate test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_tfrmupdate.moc"
