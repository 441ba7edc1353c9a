#include "core/app/startup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "core/app/instanceguard.h"
#include "core/app/tmainform.h"
#include "core/data/databasebackup.h"
#include "core/data/dblocation.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "core/data/waitcursor.h"
#include "core/schema/databasecreator.h"
#include "core/schema/schemaupgrade.h"
#include "core/ui/tfrmneleryeni.h"
#include "core/ui/tfrmuserlogin.h"
#include "core/ui/tfrmuserpassword.h"
#include "core/ui/tfrmveritabani.h"
#include "platform/db/connection.h"
#include "platform/uikit/messages.h"

namespace {

bool isEmbedded(const QString& server) { return server.trimmed().isEmpty(); }

bool isDefaultLocation(const QString& server, const QString& path)
{
    return isEmbedded(server) && QDir::cleanPath(path.trimmed()) == QDir::cleanPath(DefaultDatabasePath());
}

// The embedded engine's own report of a missing file is an English I/O
// error; a file this machine can look for is named in Turkish instead.
QString checkedLocation()
{
    const QString name = ReadDbLocation();
    // The name is "server:path" only with a server; a local path starts with '/'.
    const bool local = name.startsWith(u'/') || !name.contains(u':');
    if (local && !QFileInfo::exists(name))
        throw DbLocationError(Startup::kDatabaseFileMissing.arg(QFileInfo(name).absoluteFilePath()));
    return name;
}

}  // namespace

Startup::Startup() = default;

Startup::~Startup() { AbortStartup(); }

void Startup::AbortStartup()
{
    m_mainForm.reset();
    m_dataModule.reset();
}

bool Startup::start(const QStringList& arguments)
{
    const QString first = arguments.value(1);
    if (first == u"/vt") {
        QApplication::setApplicationName(QStringLiteral("Orvela"));
        try {
            TfrmVeritabani dialog;
            dialog.exec();
        } catch (const std::exception& e) {
            orv::ui::showError(ErrorText(e));
        }
        return false;
    }
    try {
        if (startBody(first))
            return true;
    } catch (const std::exception& e) {
        // A step outside any window's own handling failed: say so and end.
        orv::ui::showError(QStringLiteral("Hata: ") + ErrorText(e));
    }
    AbortStartup();
    return false;
}

bool Startup::startBody(const QString& first)
{
    m_dataModule = std::make_unique<TDataModul>();
    m_dataModule->upgrade = [](TDataModul&) { UpgradeDatabase(); };
    m_dataModule->refusal = [](TDataModul&) { return OldDatabase::Refusal(); };

    // The location file is read (and made when missing) as the main window
    // comes up; a damaged one ends the start-up with its own message.
    LoadDbLocation();
    if (!finishInterruptedRestore())
        return false;
    m_dataModule->locationReader = [] { return checkedLocation(); };
    m_mainForm = std::make_unique<TMainForm>();
    if (first == u"/Update") {
        orv::ui::showInformation(kUpdated);
        TfrmNelerYeni log(m_mainForm.get());
        log.exec();
    }

    m_mainForm->checkForUpdates(false);

    if (!createMissingDefaultDatabase())
        return false;
    if (!m_dataModule->ConnectDatabase())
        return false;

    {
        TfrmUserLogIn login;
        if (login.exec() != QDialog::Accepted)
            return false;
    }
    if (!passFirstLogin())
        return false;

    m_dataModule->privilege_menu();
    m_mainForm->show();
    m_mainForm->SetNavBarButtons();
    return true;
}

bool Startup::passFirstLogin()
{
    // The shared anonymous login keeps the initial password, whatever its flag says.
    if (TfrmUserPassWord::isSharedLogin(m_dataModule->UName))
        return true;
    const QVariant flag =
        SelectValue(QStringLiteral("select ILKGIRIS from USERS where USERNAME = :name"), {m_dataModule->UName});
    // A NULL flag is not 0 and asks for nothing.
    if (flag.isNull() || flag.toInt() != 0)
        return true;
    TfrmUserPassWord change;
    change.IlkGiris = u'i';
    return change.exec() == QDialog::Accepted;
}

// A restore killed while it put the restored file in place leaves its
// journal beside the database; before anything opens the database the swap
// is finished or undone, and a database left shut down comes online again.
bool Startup::finishInterruptedRestore()
{
    const QString path = DbPath.trimmed();
    if (!QFileInfo::exists(orv::backup::SwapJournal::pathFor(path)) || !orv::backup::serverIsThisComputer(DbServer))
        return true;
    const InstallConfig& config = m_dataModule->config();
    const orv::backup::ServerAccount account{DbServer.trimmed(), config.dbAdminUser, config.dbAdminPassword};
    const QString shown = QFileInfo(path).absoluteFilePath();
    try {
        switch (orv::backup::recoverInterruptedSwap(account, path)) {
            case orv::backup::SwapRecovery::Undone:
                orv::ui::showInformation(kRestoreUndone.arg(shown));
                break;
            case orv::backup::SwapRecovery::Finished:
                orv::ui::showInformation(kRestoreFinished.arg(shown));
                break;
            case orv::backup::SwapRecovery::None:
                break;
        }
    } catch (const orv::backup::BackupError& e) {
        orv::ui::showError(kRestoreRecoveryFailed.arg(shown, e.message()));
        return false;
    }
    return true;
}

// A program started directly on a fresh installation finds the default
// location but no database there: it makes the database as orvela-createdb
// would. A changed location is never filled with a new, empty database, nor
// is one whose file an interrupted restore has set aside.
bool Startup::createMissingDefaultDatabase()
{
    if (!isDefaultLocation(DbServer, DbPath) || QFileInfo::exists(DbPath))
        return true;
    const QString target = QFileInfo(DbPath.trimmed()).absoluteFilePath();
    const QStringList swapFiles = orv::backup::swapFilesBeside(target);
    if (!swapFiles.isEmpty()) {
        orv::ui::showError(kSwapFilesStand.arg(target, swapFiles.join(QStringLiteral("\n\r"))));
        return false;
    }
    orv::ui::showInformation(kCreatingDatabase.arg(target));
    try {
        WaitCursor wait;
        QDir().mkpath(QFileInfo(target).absolutePath());
        DatabaseCreator::create(target, InstallConfig::load());
    } catch (const std::exception& e) {
        orv::ui::showError(kCreateFailed.arg(target, ErrorText(e)));
        return false;
    }
    return true;
}

bool CheckSingleInstance(InstanceGuard& guard)
{
    if (guard.acquire())
        return true;
    orv::ui::showError(Startup::kAlreadyRunning);
    return false;
}

int RunOrvela(const QStringList& arguments)
{
    // Held for the life of the process; the guard applies to "/vt" too.
    static InstanceGuard guard;
    if (!CheckSingleInstance(guard))
        return 0;
    Startup startup;
    if (!startup.start(arguments))
        return 0;
    QApplication::exec();
    return 0;
}
