// Pelvane's window in this process, with scripted messages: the failures,
// which show an error box, and the window during a download. The programs it
// starts are real processes (the stand-in).
#include <memory>

#include <QLabel>
#include <QProgressBar>
#include <QtTest>

#include "platform/net/httpclient.h"
#include "platform/uikit/messages.h"
#include "tests/support/httptestserver.h"
#include "tests/support/testcertificates.h"
#include "tests/updater/updaterfolder.h"
#include "updater/pelvanearguments.h"
#include "updater/tfrmupdate.h"
#include "updater/verifieddownload.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::TestCertificates;

class TestTfrmUpdate : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void failedDownloadKeepsTheOldProgram_data();
    void failedDownloadKeepsTheOldProgram();
    void windowDuringADownload();

private:
    std::unique_ptr<TfrmUpdate> window(const QString& path);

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

QTEST_MAIN(TestTfrmUpdate)
#include "tst_tfrmupdate.moc"
