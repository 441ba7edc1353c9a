#include <csignal>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QtTest>

#include "core/app/terminationsignals.h"
#include "core/data/dblocation.h"
#include "core/data/installconfig.h"
#include "core/schema/databasecreator.h"
#include "tests/support/testdb.h"

namespace {

// True once the process holds the file open: the embedded engine has
// attached, so the start-up is past the connection.
bool holdsOpen(qint64 pid, const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (fd.symLinkTarget() == canonical)
            return true;
    }
    return false;
}

}  // namespace

class TstTerminationSignals : public QObject {
    Q_OBJECT
private slots:
    void signalLeavesEveryLoop_data();
    void signalLeavesEveryLoop();
    void terminatedProgramEndsInOrder();
};

void TstTerminationSignals::signalLeavesEveryLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// A modal dialog inside the application's loop: both end on the signal.
void TstTerminationSignals::signalLeavesEveryLoop()
{
    QFETCH(int, signal);
    TerminationSignals handlers;
    bool dialogReturned = false;
    QTimer::singleShot(0, [&] {
        QDialog dialog;
        QTimer::singleShot(50, [signal] { ::raise(signal); });
        dialog.exec();
        dialogReturned = true;
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(dialogReturned);
}

// The real program at its login dialog, on a database of its own: SIGTERM
// ends it with exit code 0 instead of the database client swallowing it.
void TstTerminationSignals::terminatedProgramEndsInOrder()
{
    orv::test::TestDatabase db(QStringLiteral("terminate"));
    if (db.onServer())
        QSKIP("the program runs on the embedded engine here");
    ORV_REQUIRE_DB(db);
    DatabaseCreator::create(db.params(), InstallConfig());
    const QString previous = QDir::currentPath();
    QDir::setCurrent(db.folder());
    WriteDbLocation(JoinServerPath(QString(), db.filePath()));
    QDir::setCurrent(previous);

    QProcess orvela;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A lock of its own: the guard takes only a folder closed to everybody
    // else, and would fall back to the one other tests share.
    const QString runtime = db.folder() + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    orvela.setProcessEnvironment(env);
    orvela.setWorkingDirectory(db.folder());
    orvela.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/orvela"), {});
    QVERIFY2(orvela.waitForStarted(), qPrintable(orvela.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(holdsOpen(orvela.processId(), db.filePath()), 20000);
    QTest::qWait(500);  // on to the login dialog
    ::kill(pid_t(orvela.processId()), SIGTERM);
    QVERIFY2(orvela.waitForFinished(20000), "the program went on running after SIGTERM");
    QCOMPARE(orvela.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orvela.exitCode(), 0);
}

QTEST_MAIN(TstTerminationSignals)
#include "tst_terminationsignals.moc"
