// Start-up timings: process start to the login dialog shown, and "Giriş" to
// the main window shown, on a fresh embedded database, offscreen.
#include <chrono>
#include <cstdio>

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "core/app/orvelaapplication.h"
#include "core/app/startup.h"
#include "core/app/tmainform.h"
#include "core/data/dblocation.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "core/schema/databasecreator.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/uikit/messages.h"

namespace {

qint64 nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void prepareDatabase(const QString& folder)
{
    QDir::setCurrent(folder);
    setProgramFolder(folder);
    InstallConfig config;
    config.save(InstallConfigPath());
    orv::db::ConnectParams params;
    params.database = QDir(folder).filePath("bench.fdb");
    params.user = config.dbAdminUser;
    DatabaseCreator::create(params, config);
    orv::db::Connection c;
    c.open(params);
    orv::db::Query(c, "update USERS set ILKGIRIS = 1 where USERNAME = 'admin'").execute();
    c.close();
    WriteDbLocation(JoinServerPath(QString(), params.database));
}

}  // namespace

int main(int argc, char* argv[])
{
    const qint64 mainEntered = nowNs();
    // The caller passes the wall-clock time at which it started the process.
    qint64 startedAt = mainEntered;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--started-at") == 0)
            startedAt = QByteArray(argv[i + 1]).toLongLong();
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");

    // The database is made before the clock that counts starts: a fresh
    // process per measurement, as a user's start is.
    QTemporaryDir dir;
    {
        int fakeArgc = 1;
        QCoreApplication maker(fakeArgc, argv);
        prepareDatabase(dir.path());
    }
    const qint64 preparedAt = nowNs();

    OrvelaApplication app(argc, argv);
    orv::ui::setMessageSink(std::make_shared<orv::ui::ScriptedMessages>());
    QElapsedTimer afterLogin;
    qint64 loginShownNs = 0;
    QTimer poll;
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || qstrcmp(w->metaObject()->className(), "TfrmUserLogIn") != 0 || loginShownNs)
            return;
        loginShownNs = nowNs();
        w->findChild<QLineEdit*>("edUserName")->setText("admin");
        w->findChild<QLineEdit*>("edPassword")->setText("1234");
        afterLogin.start();
        w->findChild<QPushButton*>("btnGiris")->click();
        poll.stop();
    });
    poll.start();
    Startup startup;
    if (!startup.start({"orvela"}) || !startup.mainForm()->isVisible()) {
        std::fprintf(stderr, "start-up failed\n");
        return 1;
    }
    QCoreApplication::processEvents();
    // Making the database is not part of a user's start: the login time is
    // the process's own start up to main(), then main() on without it.
    const double loaderMs = double(mainEntered - startedAt) / 1e6;
    const double toLoginMs = loaderMs + double(loginShownNs - preparedAt) / 1e6;
    const double mainMs = double(afterLogin.nsecsElapsed()) / 1e6;
    std::printf("process_to_main_ms: %.1f\n", loaderMs);
    std::printf("login_shown_ms: %.1f\n", toLoginMs);
    std::printf("main_shown_ms: %.1f\n", mainMs);
    return 0;
}
