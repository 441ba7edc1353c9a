/*
 * Runs the program's start-up from its arguments to the login or the main window, and checks where
 * it stops, what it tells the user and what it leaves on disk. A ModalDriver holds the dialogs a
 * test expects with the action to take on each, while a ScriptedMessages sink records the message
 * boxes. The tests share one database and one location file, so a test that points the location
 * elsewhere sets it back before it ends. Flags and settings changed in the shared database stay
 * changed until a later step rewrites them.
 */
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include "core/app/instanceguard.h"
#include "core/app/startup.h"
#include "core/app/tmainform.h"
#include "core/data/databasebackup.h"
#include "core/data/dblocation.h"
#include "core/data/dbroutines.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "core/schema/databasecreator.h"
#include "core/schema/schemaupgrade.h"
#include "platform/db/query.h"
#include "platform/db/services.h"
#include "platform/uikit/messages.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testdb.h"

using orv::test::ModalDriver;
using orv::ui::MessageKind;

namespace {

// Fills the fields by object name and clicks the button, so the dialog's own login handling runs.
// Renaming one of these three widgets makes findChild return null and breaks each test that logs
// in.
void login(QWidget* dialog, const QString& user, const QString& password)
{
    dialog->findChild<QLineEdit*>("edUserName")->setText(user);
    dialog->findChild<QLineEdit*>("edPassword")->setText(password);
    QTest::mouseClick(dialog->findChild<QPushButton*>("btnGiris"), Qt::LeftButton);
}

// Has the signature ModalDriver::expect takes, so it can be passed as the action that cancels a
// dialog. The cast is unchecked: the widget must be a QDialog.
void reject(QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); }

}  // namespace

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void secondInstanceIsRefused_data();
    void secondInstanceIsRefused();
    void connectionOnlyDialog();
    void failedConnection();
    void cancelledLogin();
    void firstLoginForcesChange();
    void flagOtherThanZeroAsksNothing();
    void anonymousLoginIsNeverAskedToChange();
    void updateMessageAndLogBeforeLogin();
    void fullStartShowsMainWindow();
    void olderDatabaseRefusedUnchanged_data();
    void olderDatabaseRefusedUnchanged();
    // Qt Test runs the slots in the order declared here. The refused-database rows before this
    // test leave the shared database with a foreign version, and this test writes a usable one
    // again, so a test that needs a normal start on that database belongs above them or below this
    // one.
    void oldestUpgradableTakesNewerSteps();
    void firstStartCreatesDefaultDatabase();
    void firstStartCreationFailureEnds();
    void interruptedRestoreSettledFirst_data();
    void interruptedRestoreSettledFirst();

private:
    void setFlag(const QVariant& value);
    // The database as the version before the newest steps left it.
    void undoNewerSteps();
    QStringList settingsRows();
    int objectCount(const QString& relation);
    orv::test::TestDatabase m_db{QStringLiteral("startup")};
    // Held by the test and by the message system at once, so the recorded messages can still be
    // read after a start has ended.
    std::shared_ptr<orv::ui::ScriptedMessages> m_messages;
};

void TstStartup::initTestCase()
{
    if (m_db.onServer())
        QSKIP("the start-up runs on the embedded default location");
    ORV_REQUIRE_DB(m_db);
    // The working directory and the program folder are both the test's own folder, so the files
    // the start-up looks up there are apart from those of a real installation.
    QDir::setCurrent(m_db.folder());
    setProgramFolder(m_db.folder());
    // A lock of our own, apart from any Orvela the user runs meanwhile and
    // from the other tests that start one: the guard takes only a folder
    // closed to everybody else, and would fall back to the shared one.
    const QString runtime = m_db.folder() + QStringLiteral("/run");
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    // Confirms that the guard accepted the private folder; otherwise the instance tests could meet
    // a lock held by another process.
    QCOMPARE(InstanceGuard::lockFolder(), runtime);
    InstallConfig config;
    QVERIFY(config.save(InstallConfigPath()));
    DatabaseCreator::create(m_db.params(), config);
    // This is the location that the tests which redirect the start-up write back when they are
    // done.
    WriteDbLocation(JoinServerPath(QString(), m_db.filePath()));
}

void TstStartup::init()
{
    m_messages = std::make_shared<orv::ui::ScriptedMessages>();
    orv::ui::setMessageSink(m_messages);
    // With the flag at 1 the login asks for no password change. Tests of the other cases overwrite
    // it after this point.
    setFlag(1);
}

void TstStartup::cleanup() { orv::ui::setMessageSink(std::make_shared<orv::ui::ScriptedMessages>()); }

// Works on a connection of its own that is closed again before the start-up under test runs. An
// invalid QVariant stores NULL. Only admin's row is touched, so the flags of other users are not
// reset between tests.
void TstStartup::setFlag(const QVariant& value)
{
    orv::db::Connection c;
    c.open(m_db.params());
    orv::db::Query q(c, "update USERS set ILKGIRIS = :f where USERNAME = 'admin'");
    q.setParams({value});
    q.execute();
    c.close();
}

void TstStartup::secondInstanceIsRefused_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("normal start") << QString();
    QTest::newRow("connection dialog") << QStringLiteral("/vt");
}

void TstStartup::secondInstanceIsRefused()
{
    QFETCH(QString, argument);
    InstanceGuard first;
    // The lock is held by this object until the test returns, so RunOrvela meets it as it would a
    // second running program. The refusal still gives exit code 0.
    QVERIFY(first.acquire());
    ModalDriver driver;  // any dialog would be a fault
    QCOMPARE(RunOrvela({"orvela", argument}), 0);
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].text, Startup::kAlreadyRunning);
    QVERIFY(driver.seen().isEmpty());
}

void TstStartup::connectionOnlyDialog()
{
    // No database exists at this path. As no message is expected either, the test also shows that
    // /vt ends after the dialog without trying to connect.
    WriteDbLocation(JoinServerPath(QString(), m_db.folder() + "/elsewhere.fdb"));
    ModalDriver driver;
    driver.expect("TfrmVeritabani", reject);
    Startup startup;
    QVERIFY(!startup.start({"orvela", "/vt"}));
    QVERIFY(driver.done());
    QVERIFY(!startup.dataModule());
    QVERIFY(!DataModul);
    QVERIFY(m_messages->shown().isEmpty());
    WriteDbLocation(JoinServerPath(QString(), m_db.filePath()));
}

void TstStartup::failedConnection()
{
    WriteDbLocation(JoinServerPath(QString(), m_db.folder() + "/missing.fdb"));
    ModalDriver driver;
    Startup startup;
    QVERIFY(!startup.start({"orvela"}));
    QVERIFY(driver.seen().isEmpty());
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].kind == MessageKind::Error);
    // The message is checked from both ends: a fixed opening here, and the cause appended to it
    // below.
    QVERIFY(
        m_messages->shown()[0].text.startsWith("Veritabanıyla bağlantı kurulamadı! Uygulama sonlandırılacak\n\rHata:"));
    QVERIFY(!startup.mainForm() && !startup.dataModule());
    // A failed start must not leave an empty database behind at the mistyped or missing path.
    QVERIFY(!QFile::exists(m_db.folder() + "/missing.fdb"));
    // Only the default location is filled with a new database; any other
    // missing file is named in Turkish rather than by the engine's I/O error.
    QVERIFY(m_messages->shown()[0].text.endsWith(Startup::kDatabaseFileMissing.arg(m_db.folder() + "/missing.fdb")));
    WriteDbLocation(JoinServerPath(QString(), m_db.filePath()));
}

void TstStartup::cancelledLogin()
{
    ModalDriver driver;
    driver.expect("TfrmUserLogIn", reject);
    Startup startup;
    QVERIFY(!startup.start({"orvela", "/NotUpdate"}));
    QVERIFY(driver.done());
    // With /NotUpdate the login is the first and only dialog; the update message and the list of
    // changes do not come up.
    QVERIFY(driver.unexpected().isEmpty());
    QVERIFY(!startup.mainForm());
}

void TstStartup::firstLoginForcesChange()
{
    // Replaces the 1 that init() stored, so a correct login is followed by the password dialog.
    setFlag(0);
    ModalDriver driver;
    driver.expect("TfrmUserLogIn", [](QWidget* d) { login(d, "admin", "1234"); });
    driver.expect("TfrmUserPassWord", reject);
    Startup startup;
    QVERIFY(!startup.start({"orvela"}));
    QVERIFY2(driver.done(), qPrintable(driver.seen().join(", ")));
    QVERIFY(!startup.mainForm());
    orv::db::Connection c;
    c.open(m_db.params());
    orv::db::Query q(c, "select ILKGIRIS from USERS where USERNAME = 'admin'");
    q.execute();
    // Cancelling the password dialog ends the start without clearing the flag.
    QCOMPARE(q.value(0).toInt(), 0);  // the next start asks again
}

void TstStartup::flagOtherThanZeroAsksNothing()
{
    // Stores NULL, which must count as "nothing to ask": only an explicit 0 forces the change.
    setFlag(QVariant());
    ModalDriver driver;
    driver.expect("TfrmUserLogIn", [](QWidget* d) { login(d, "admin", "1234"); });
    Startup startup;
    QVERIFY(startup.start({"orvela"}));
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
}

void TstStartup::anonymousLoginIsNeverAskedToChange()
{
    orv::db::Connection c;
    c.open(m_db.params());
    // The same flag that makes admin choose a new password is set for this user, so the missing
    // password dialog is due to the user and not to the flag.
    orv::db::Query(c, "update USERS set ILKGIRIS = 0 where USERNAME = 'anonim'").execute();
    c.close();
    ModalDriver driver;
    driver.expect("TfrmUserLogIn", [](QWidget* d) { login(d, "anonim", "1234"); });
    Startup startup;
    QVERIFY(startup.start({"orvela"}));
    QVERIFY(driver.done());
    QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join(", ")));
    QCOMPARE(DataModul->UName, QStringLiteral("anonim"));
}

void TstStartup::updateMessageAndLogBeforeLogin()
{
    ModalDriver driver;
    driver.expect("TfrmNelerYeni", [](QWidget* d) { static_cast<QDialog*>(d)->accept(); });
    driver.expect("TfrmUserLogIn", reject);
    Startup startup;
    QVERIFY(!startup.start({"orvela", "/Update"}));
    QVERIFY(driver.done());
    // Comparing the whole list fixes the order as well: the changes are shown before the login,
    // not after it.
    QCOMPARE(driver.seen(), (QStringList{"TfrmNelerYeni", "TfrmUserLogIn"}));
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown()[0].text, Startup::kUpdated);
}

void TstStartup::fullStartShowsMainWindow()
{
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    ModalDriver driver;
    // The picture is taken before login() runs, while the dialog is still open and its fields are
    // untouched.
    driver.expect("TfrmUserLogIn", [shots](QWidget* d) {
        d->grab().save(shots + "/startup-login.png");
        login(d, "admin", "1234");
    });
    Startup startup;
    QVERIFY(startup.start({"orvela"}));
    QVERIFY(driver.done());
    TMainForm* main = startup.mainForm();
    QVERIFY(main && main->isVisible());
    QCOMPARE(main->windowTitle(), QStringLiteral("Orvela 2.10.216"));
    QVERIFY(main->panelText(0).startsWith(TMainForm::kUserPrefix));
    QVERIFY(DataModul && DataModul->cnn.isOpen());
    QCOMPARE(DataModul->UName, QStringLiteral("admin"));
    main->resize(1280, 800);
    // Lets the event loop handle the resize, so the picture shows the window laid out at its new
    // size.
    QTest::qWait(50);
    QVERIFY(main->grab().save(shots + "/startup-mainform.png"));
}

void TstStartup::undoNewerSteps()
{
    orv::db::Connection c;
    c.open(m_db.params());
    // The check makes the method repeatable: it runs once for each data row, and from the second
    // row on the table is already gone. The trigger and the procedure go before the table, as
    // Firebird refuses to drop an object that others still depend on. DBVERSION is left alone
    // here; the callers set it.
    if (objectCount("STOCK_ITEM_CODE_PARTS") > 0)
        orv::test::runStatements(c, {"drop trigger STOCK_ITEMS_CODE_PARTS", "drop procedure SP_STOCK_ITEM_CODE_PARTS",
                                     "drop table STOCK_ITEM_CODE_PARTS"});
    orv::test::runStatements(c, {"delete from \"ayar\" where \"AyarStr\" = 'TerminalPort'"});
    c.close();
}

// Gives a sorted snapshot with lines such as "TerminalPort=COM1", so two calls can be compared
// directly. NULL is written as <null> to keep it apart from an empty value.
QStringList TstStartup::settingsRows()
{
    orv::db::Connection c;
    c.open(m_db.params());
    orv::db::Query q(c, "select \"AyarStr\", \"Ayar\" from \"ayar\" order by 1");
    q.execute();
    QStringList rows;
    for (int r = 0; r < q.recordCount(); ++r)
        rows << q.value(r, 0).toString() + u'='
                    + (q.isNull(r, 1) ? QStringLiteral("<null>") : q.value(r, 1).toString());
    c.close();
    return rows;
}

// Gives 1 when the table exists and 0 when it does not. Firebird stores unquoted names in upper
// case, so the name has to be passed that way.
int TstStartup::objectCount(const QString& relation)
{
    orv::db::Connection c;
    c.open(m_db.params());
    orv::db::Query q(c, "select count(*) from rdb$relations where rdb$relation_name = ?");
    q.setParams({relation});
    q.execute();
    const int n = q.value(0).toInt();
    c.close();
    return n;
}

// An older installation's database (or one with tables but no version)
// would be stamped as current without its schema: the start ends with a
// message naming its version and the one needed, before the login, and the
// database is left exactly as it was.
void TstStartup::olderDatabaseRefusedUnchanged_data()
{
    QTest::addColumn<QString>("setVersion");  // a statement on "ayar"
    QTest::addColumn<QString>("message");
    QTest::newRow("older installation") << "update \"ayar\" set \"Ayar\" = '2.10.150' where \"AyarStr\" = 'DBVERSION'"
                                        << OldDatabase::kTooOld.arg("2.10.150", "2.10.213");
    QTest::newRow("empty version") << "update \"ayar\" set \"Ayar\" = '' where \"AyarStr\" = 'DBVERSION'"
                                   << OldDatabase::kNoVersion.arg("2.10.213");
    QTest::newRow("no version row") << "delete from \"ayar\" where \"AyarStr\" = 'DBVERSION'"
                                    << OldDatabase::kNoVersion.arg("2.10.213");
    // The row before this one deleted DBVERSION, so a plain update would change nothing. "Update
    // or insert" works whether the row is there or not.
    QTest::newRow("newer program's version")
        << "update or insert into \"ayar\" (\"AyarStr\", \"Ayar\") values ('DBVERSION', '3.0.0') matching "
           "(\"AyarStr\")"
        << OldDatabase::kUnknownVersion.arg("3.0.0", "2.10.213", FinalDatabaseVersion());
}

void TstStartup::olderDatabaseRefusedUnchanged()
{
    QFETCH(QString, setVersion);
    QFETCH(QString, message);
    undoNewerSteps();
    {
        orv::db::Connection c;
        c.open(m_db.params());
        orv::test::runStatements(c, {setVersion});
        c.close();
    }
    // Taken after the newer steps are undone and the version is set, so the comparison below
    // covers only what the start itself changes.
    const QStringList before = settingsRows();
    ModalDriver driver;  // no login: any dialog would be a fault
    Startup startup;
    QVERIFY(!startup.start({"orvela"}));
    QVERIFY2(driver.seen().isEmpty(), qPrintable(driver.seen().join(", ")));
    QCOMPARE(m_messages->shown().size(), 1);
    QVERIFY(m_messages->shown()[0].kind == MessageKind::Error);
    QCOMPARE(m_messages->shown()[0].text, message);
    QVERIFY(!startup.mainForm() && !startup.dataModule());
    QCOMPARE(settingsRows(), before);
    QCOMPARE(objectCount("STOCK_ITEM_CODE_PARTS"), 0);  // no step ran
}

void TstStartup::oldestUpgradableTakesNewerSteps()
{
    undoNewerSteps();
    {
        orv::db::Connection c;
        c.open(m_db.params());
        // The version row may be missing or hold the last refused value, so it is deleted and
        // inserted afresh rather than updated.
        orv::test::runStatements(c, {"delete from \"ayar\" where \"AyarStr\" = 'DBVERSION'",
                                     "insert into \"ayar\" values ('DBVERSION', '2.10.213')"});
        c.close();
    }
    ModalDriver driver;
    driver.expect("TfrmUserLogIn", reject);
    Startup startup;
    QVERIFY(!startup.start({"orvela"}));
    QVERIFY(driver.done());
    QVERIFY(m_messages->shown().isEmpty());
    startup.AbortStartup();
    // The upgrade runs before the login and stays in place although the login was cancelled: the
    // version, the setting and the table removed by undoNewerSteps() are all back.
    QVERIFY(settingsRows().contains("DBVERSION=" + FinalDatabaseVersion()));
    QVERIFY(settingsRows().contains("TerminalPort=COM1"));
    QCOMPARE(objectCount("STOCK_ITEM_CODE_PARTS"), 1);
}

// Started directly on a fresh installation: the location file is made with
// the default location and the database is made there, after a word to the
// user, and the start goes on to the login on the new database.
void TstStartup::firstStartCreatesDefaultDatabase()
{
    const QString target = DefaultDatabasePath();
    // Both the database and the location file have to be gone; with either one left the start
    // would not be a first start.
    QFile::remove(target);
    QFile::remove(orv::dblocation::kFileName.toString());
    {
        // The first start's driver is gone before the second start: with its
        // script played out it would close the second login as unexpected.
        ModalDriver driver;
        // The new database's admin logs in with the installation's password
        // and is asked to choose his own, as on any fresh database.
        driver.expect("TfrmUserLogIn", [](QWidget* d) { login(d, "admin", "1234"); });
        driver.expect("TfrmUserPassWord", reject);
        Startup startup;
        QVERIFY(!startup.start({"orvela"}));
        QVERIFY2(driver.done(), qPrintable(driver.seen().join(", ")));
        QCOMPARE(DbPath, target);
        QCOMPARE(m_messages->shown().size(), 1);
        QVERIFY(m_messages->shown()[0].kind == MessageKind::Information);
        QCOMPARE(m_messages->shown()[0].text, Startup::kCreatingDatabase.arg(target));
        QVERIFY(QFile::exists(target));
    }
    // The second start finds the database and makes nothing.
    m_messages->clear();
    ModalDriver again;
    again.expect("TfrmUserLogIn", reject);
    Startup second;
    QVERIFY(!second.start({"orvela"}));
    QVERIFY2(again.done(), qPrintable(again.seen().join(", ")));
    QVERIFY(m_messages->shown().isEmpty());
    // The start-up is ended before its database file is removed.
    second.AbortStartup();
    QFile::remove(target);
    WriteDbLocation(JoinServerPath(QString(), m_db.filePath()));
}

void TstStartup::firstStartCreationFailureEnds()
{
    const QString target = DefaultDatabasePath();
    QFile::remove(target);
    // A file where the data folder belongs: the database cannot be made.
    const QString folder = QFileInfo(target).absolutePath();
    // Everything in the default data folder is deleted, so the shared test database must not be
    // kept there.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    // Opening for writing creates an empty file under the folder's name, so the folder cannot be
    // made again.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WriteDbLocation(JoinServerPath(QString(), target));
    ModalDriver driver;  // no login
    Startup startup;
    QVERIFY(!startup.start({"orvela"}));
    QVERIFY2(driver.seen().isEmpty(), qPrintable(driver.seen().join(", ")));
    // The announcement comes before the attempt, so a failure shows two messages: first the
    // creation, then the error.
    QCOMPARE(m_messages->shown().size(), 2);
    QCOMPARE(m_messages->shown()[0].text, Startup::kCreatingDatabase.arg(target));
    QVERIFY(m_messages->shown()[1].kind == MessageKind::Error);
    // The cause depends on the system, so only the part of the message up to it is compared.
    QVERIFY(m_messages->shown()[1].text.startsWith(Startup::kCreateFailed.arg(target, QString()).trimmed()));
    QVERIFY(!startup.mainForm() && !startup.dataModule());
    // The blocking file has to go, because interruptedRestoreSettledFirst() makes a folder at this
    // same path.
    QFile::remove(folder);
    WriteDbLocation(JoinServerPath(QString(), m_db.filePath()));
}

// A restore killed between its two renames left the default location
// without a file: the start puts the database back before anything looks
// for it, says so, and goes on to the login; it never makes an empty
// database where the swap's files stand.
void TstStartup::interruptedRestoreSettledFirst_data()
{
    QTest::addColumn<bool>("asideExists");
    QTest::newRow("killed between the renames") << true;
    QTest::newRow("files no step leaves") << false;
}

void TstStartup::interruptedRestoreSettledFirst()
{
    QFETCH(bool, asideExists);
    const QString target = DefaultDatabasePath();
    QFile::remove(target);
    QDir().mkpath(QFileInfo(target).absolutePath());
    InstallConfig config;
    DatabaseCreator::create(target, config);
    {
        orv::db::ConnectParams p;
        p.database = target;
        p.user = QStringLiteral("SYSDBA");
        orv::db::Connection c;
        c.open(p);
        // Marks this database: finding the row at the end proves that the old file came back and
        // not a newly created one.
        orv::test::runStatements(c, {"insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\") values (77, 'VERI')"});
        c.close();
    }
    // The journal tells the next start which step the swap had reached and where its files are:
    // the target, the old database set aside, and the work file.
    orv::backup::SwapJournal journal{orv::backup::SwapStep::RestoredInPlace, target,
                                     target + QStringLiteral(".eski_20260101_101010_000"),
                                     orv::backup::restoreWorkPath(target, QDateTime::currentDateTime())};
    // Takes the database offline before its file is copied and renamed. Both files carry that
    // state, so the start also has to bring the database online again, which the last connection
    // checks.
    orv::db::ServiceManager(QString(), QStringLiteral("SYSDBA"), QString()).shutdown(target);
    // Rebuilds the state between the two renames: the work file exists, the old database lies
    // under its aside name, and nothing is at the target.
    QVERIFY(QFile::copy(target, journal.workPath));
    QVERIFY(QFile::rename(target, journal.asidePath));
    // In the second row the old database is moved to a name the journal does not know, so there is
    // nothing to put back.
    if (!asideExists)
        QVERIFY(QFile::rename(journal.asidePath, journal.asidePath + QStringLiteral(".baska")));
    QVERIFY(journal.write(journal.step));
    WriteDbLocation(JoinServerPath(QString(), target));
    // A failed QVERIFY and the early return below both leave the function, and the guard cleans up
    // in either case. Being declared before the Startup, it runs after that has been destroyed.
    const auto cleaned = qScopeGuard([&] {
        for (const QString& f : {target, journal.asidePath, journal.asidePath + ".baska", journal.workPath,
                                 orv::backup::SwapJournal::pathFor(target)})
            QFile::remove(f);
        WriteDbLocation(JoinServerPath(QString(), m_db.filePath()));
    });

    ModalDriver driver;
    // Only a recovered database leads to a login; in the other case the script stays empty and any
    // dialog fails the test.
    if (asideExists)
        driver.expect("TfrmUserLogIn", reject);
    Startup startup;
    QVERIFY(!startup.start({"orvela"}));
    QVERIFY2(driver.done() && driver.unexpected().isEmpty(), qPrintable(driver.seen().join(", ")));
    QCOMPARE(m_messages->shown().size(), 1);
    if (!asideExists) {
        QVERIFY(m_messages->shown()[0].kind == MessageKind::Error);
        QVERIFY(m_messages->shown()[0].text.startsWith(Startup::kRestoreRecoveryFailed.arg(target, QString())));
        // The failure must not be covered up by an empty new database at the default location.
        QVERIFY(!QFile::exists(target));
        return;
    }
    QVERIFY(m_messages->shown()[0].kind == MessageKind::Information);
    QCOMPARE(m_messages->shown()[0].text, Startup::kRestoreUndone.arg(target));
    startup.AbortStartup();
    orv::db::ConnectParams p;
    p.database = target;
    p.user = QStringLiteral("SYSDBA");
    orv::db::Connection c;
    c.open(p);  // online again
    orv::db::Query q(c, "select count(*) from \"firma_bilgileri\" where \"FirmaKodu\" = 'VERI'");
    q.execute();
    QCOMPARE(q.value(0).toInt(), 1);
    c.close();
    // A settled restore leaves neither of the swap's files nor the journal, so the next start has
    // nothing to recover.
    QVERIFY(!QFile::exists(journal.asidePath) && !QFile::exists(journal.workPath));
    QVERIFY(!QFile::exists(orv::backup::SwapJournal::pathFor(target)));
}

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
