// Pelvane as a real process in a program folder of its own, against the
// local HTTPS server, with a stand-in program that records how it was started.
#include <memory>

#include <QProcess>
#include <QtTest>

#include "tests/support/httptestserver.h"
#include "tests/support/testcertificates.h"
#include "tests/updater/updaterfolder.h"

using orv::test::HttpRoute;
using orv::test::HttpTestServer;
using orv::test::TestCertificates;

namespace {

const QString kTitle = QStringLiteral("Orvela Numune Takip Programı");

// A program that keeps running until the test ends it.
std::unique_ptr<QProcess> startWaiting(const QString& program)
{
    auto p = std::make_unique<QProcess>();
    p->start(program, {QStringLiteral("--wait")});
    return p->waitForStarted(5000) ? std::move(p) : nullptr;
}

void endWaiting(QProcess* p)
{
    if (p && p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
    }
}

}  // namespace

class TestPelvane : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void goodUpdateSwapsAndRestarts();
    void wrongArgumentCountChangesNothing_data();
    void wrongArgumentCountChangesNothing();

private:
    int runPelvane(const QStringList& arguments);
    QString address(const QString& path) const { return m_server.url(path); }

    QTemporaryDir m_certDir;
    TestCertificates m_certs;
    HttpTestServer m_server;
    std::unique_ptr<UpdaterFolder> m_folder;
};

void TestPelvane::initTestCase()
{
    m_certs = TestCertificates::make(m_certDir.path());
    QVERIFY2(m_certs.ok(), qPrintable(m_certs.error));
    QVERIFY2(m_server.startTls(m_certs.serverCert, m_certs.serverKey), qPrintable(m_server.errorString()));
    const QByteArray program = UpdaterFolder::newProgram();
    m_server.setRoute("/ovupt/orvela", HttpRoute::reply(program));
    m_server.setRoute("/ovupt/orvela.sha256", HttpRoute::reply(UpdaterFolder::digestOf(program) + "  orvela\n"));
}

void TestPelvane::cleanupTestCase() { m_server.stop(); }

void TestPelvane::init()
{
    m_folder = std::make_unique<UpdaterFolder>();
    QVERIFY(m_folder->prepare(QStringLiteral("127.0.0.1:%1").arg(m_server.port()), m_certs.caCert));
    QVERIFY(UpdaterFolder::copyProgram(UpdaterFolder::testsDir() + QStringLiteral("/../bin/pelvane"),
                                       m_folder->path(QStringLiteral("pelvane"))));
    m_server.clearRequests();
}

int TestPelvane::runPelvane(const QStringList& arguments)
{
    QProcess pelvane;
    pelvane.setProcessChannelMode(QProcess::ForwardedChannels);
    pelvane.start(m_folder->path(QStringLiteral("pelvane")), arguments);
    if (!pelvane.waitForFinished(60000)) {
        pelvane.kill();
        pelvane.waitForFinished();
        return -1;
    }
    return pelvane.exitStatus() == QProcess::NormalExit ? pelvane.exitCode() : -2;
}

void TestPelvane::goodUpdateSwapsAndRestarts()
{
    const QString app = m_folder->path(QStringLiteral("orvela"));
    const QString other = m_folder->path(QStringLiteral("baska/orvela"));
    QVERIFY(UpdaterFolder::copyProgram(app, other));
    // A mode of its own, which the new file must take over.
    const QFileDevice::Permissions mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    QVERIFY(QFile::setPermissions(app, mode));
    // Orvela leaves this file behind when it ends in the middle of a check.
    QFile(m_folder->path(QStringLiteral("upt.ini"))).open(QIODevice::WriteOnly);

    // A copy of this program file still running, and a program of the same
    // name elsewhere (as another user's would be): only the first is ended.
    const auto running = startWaiting(app);
    const auto elsewhere = startWaiting(other);
    QVERIFY(running && elsewhere);
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|--wait")));

    QCOMPARE(runPelvane({address(QStringLiteral("/ovupt/orvela")), QStringLiteral("orvela"), kTitle}), 0);

    QVERIFY(m_folder->program() == UpdaterFolder::newProgram());
    QCOMPARE(QFileInfo(app).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
             mode);
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|/Update")));
    QVERIFY(!QFile::exists(m_folder->path(QStringLiteral("update.bak"))));
    QVERIFY(!QFile::exists(m_folder->path(QStringLiteral("upt.ini"))));

    QVERIFY(running->waitForFinished(5000));
    QCOMPARE(elsewhere->state(), QProcess::Running);
    endWaiting(elsewhere.get());

    QStringList paths;
    for (const auto& r : m_server.requests())
        paths << QString::fromLatin1(r.method + ' ' + r.target + ' ' + r.header("Accept"));
    QCOMPARE(paths, (QStringList{QStringLiteral("GET /ovupt/orvela.sha256 text/html, */*"),
                                 QStringLiteral("GET /ovupt/orvela text/html, */*")}));
}

void TestPelvane::wrongArgumentCountChangesNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Not Orvela's command line: Pelvane ends without a word. Every other
    // refusal shows a message (tested with the window in tst_tfrmupdate).
    const QString url = address(QStringLiteral("/ovupt/orvela"));
    const QString name = QStringLiteral("orvela");
    QTest::newRow("two arguments") << QStringList{url, name};
    QTest::newRow("four arguments") << QStringList{url, name, kTitle, QStringLiteral("fazla")};
}

void TestPelvane::wrongArgumentCountChangesNothing()
{
    QFETCH(QStringList, arguments);
    QVERIFY(UpdaterFolder::copyProgram(m_folder->path(QStringLiteral("orvela")),
                                       m_folder->path(QStringLiteral("baska/orvela"))));
    const QByteArray before = m_folder->program();
    const auto running = startWaiting(m_folder->path(QStringLiteral("orvela")));
    QVERIFY(running);
    QVERIFY(m_folder->waitForStart(QStringLiteral("orvela|--wait")));

    QCOMPARE(runPelvane(arguments), 0);

    QVERIFY(m_folder->program() == before);
    QCOMPARE(running->state(), QProcess::Running);
    endWaiting(running.get());
    QCOMPARE(m_folder->started(), QStringList{QStringLiteral("orvela|--wait")});
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(!QFile::exists(m_folder->path(QStringLiteral("update.bak"))));
}

QTEST_GUILESS_MAIN(TestPelvane)
#include "tst_pelvane.moc"
