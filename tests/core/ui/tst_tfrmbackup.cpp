/*
 * Drives the backup and restore windows by their buttons and keys, then checks what they leave
 * behind: files on disk, lines in the memo, recorded messages and rows in the live database. Tests
 * that need a database build a Fixture and call connect() before any window, because the windows
 * work from the DbServer and DbPath it sets. The restore tests add a row after the backup, so a
 * count of 1 means the backup is live and 2 means the old database was kept. The endProgram hook
 * of the restore window is replaced by a flag, which keeps the test process running after a
 * successful restore.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "core/data/backupseal.h"
#include "core/data/databasebackup.h"
#include "core/data/dblocation.h"
#include "core/data/dbroutines.h"
#include "core/data/filequestions.h"
#include "core/data/settings.h"
#include "core/ui/tfrmbackup.h"
#include "core/ui/tfrmrestore.h"
#include "tests/support/datamodulefixture.h"
#include "tests/support/userkeys.h"

using orv::test::DataModuleFixture;

namespace {

// QVERIFY returns from this helper alone: a failed save marks the test as failed, but the caller
// goes on with its next line.
void saveShot(QWidget* w, const QString& name)
{
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    QVERIFY(w->grab().save(shots + "/" + name + ".png"));
}

// The desktop's file manager: records the folder it was asked to open.
class FileManagerStandIn : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Has to stay a slot taking one QUrl, since QDesktopServices finds it by name and calls it
    // through the meta-object.
    void open(const QUrl& url) { opened << url; }
};

// A new test database holds one row here. Needs the program's connection open, so a test that has
// restored opens it again first.
int firms() { return SelectValue("select count(*) from \"firma_bilgileri\"").toInt(); }

// The backups land in the folder above the test database's folder; the
// fixture removes the ones it made.
struct Fixture {
    DataModuleFixture fx{QStringLiteral("yedek")};
    // Tests add a path as soon as the window reports it, before checking it, so the file goes even
    // when a later check leaves the test early.
    QStringList made;
    ~Fixture()
    {
        // The return value is ignored: removing a file that was never written just fails quietly.
        for (const QString& file : made)
            QFile::remove(file);
    }

    // Sets the globals the windows read, so a window built before this call would show the state
    // left by an earlier test.
    bool connect()
    {
        if (!fx.connect())
            return false;
        const bool server = fx.database().onServer();
        // An empty DbServer means a database on this computer; the name is taken from the
        // environment when the fixture runs on a server.
        DbServer = server ? qEnvironmentVariable("ORVELA_TEST_SERVER") : QString();
        DbPath = fx.database().filePath();
        SetSetting("DBVERSION", "9.9");
        return true;
    }
    // Splitting an empty text still gives one empty string, so a size above 5 means at least six
    // lines were written.
    QStringList memo(const QPlainTextEdit* m) { return m->toPlainText().split(u'\n'); }
};

}  // namespace

class TstTfrmBackup : public QObject {
    Q_OBJECT
private slots:
    void backupWritesFileAndLines();
    void refusedFileKeepsLiveDatabase();
    void restoreReplacesAndEnds();
    void restoreAsksBeforeReplacing();
    void remoteServerSaysHowItIsJudged();
    void damagedBackupKeepsLiveDatabase();
    void openFolderSaysWhenNothingOpens();
};

void TstTfrmBackup::backupWritesFileAndLines()
{
    Fixture f;
    ORV_REQUIRE_DB(f.fx);
    QVERIFY(f.connect());
    TfrmBackup w;
    w.show();
    const QString folder = orv::backup::backupFolder(DbPath);
    QCOMPARE(w.EKayitYolu->text(), folder);
    QVERIFY(w.EDosyaAdi->text().startsWith("Orvela_"));
    QCOMPARE(w.ESunucu->text(), DbServer.isEmpty() ? TfrmBackup::kYerelSunucu : DbServer);
    // isVisible() is true only for a widget whose window is shown, hence the show() above. The
    // folder button appears for a local database and stays hidden for a server.
    QCOMPARE(w.btnKlasorAc->isVisible(), DbServer.isEmpty());

    w.btnYedekle->click();
    const QString first = w.lastBackupPath();
    f.made << first;
    QVERIFY(QFileInfo::exists(first));
    QVERIFY(w.Memo->toPlainText().contains(TfrmBackup::kBasarili));
    QVERIFY(f.memo(w.Memo).size() > 5);
    QCOMPARE(f.fx.messages().shown().last().text, TfrmBackup::kBasariylaTamamlandi);
    // The button comes back after the run, which the second backup below depends on.
    QVERIFY(w.btnYedekle->isEnabled());
    saveShot(&w, "tfrmbackup_after_backup");
    const QString password = f.fx.database().params().password;
    // An empty password has to be left out, because contains() of an empty string is true for any
    // text and the check would fail.
    if (!password.isEmpty())
        QVERIFY(!w.Memo->toPlainText().contains(password));

    // At once again: a second file, never the first one overwritten.
    const qint64 firstSize = QFileInfo(first).size();
    w.btnYedekle->click();
    f.made << w.lastBackupPath();
    QVERIFY(w.lastBackupPath() != first);
    QVERIFY(QFileInfo::exists(w.lastBackupPath()));
    QCOMPARE(QFileInfo(first).size(), firstSize);
}

void TstTfrmBackup::refusedFileKeepsLiveDatabase()
{
    Fixture f;
    ORV_REQUIRE_DB(f.fx);
    QVERIFY(f.connect());
    // The space and the Turkish letter in the name also take the path through the window's
    // handling of such file names.
    const QString bogus = f.fx.folder() + "/yedek değil.gbk";
    QFile file(bogus);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Bu bir yedek dosyası değil\n");
    file.close();
    // Scripted answers take the place of the file dialog. The one queued path serves the single
    // click on btnGozat, and the previous object is put back after the restore attempt.
    auto questions = std::make_shared<ScriptedFileQuestions>();
    questions->queue(bogus);
    auto previous = setFileQuestions(questions);

    TfrmRestore w;
    bool ended = false;
    w.endProgram = [&ended] { ended = true; };
    w.show();
    // Without a path there is nothing to restore, so the button waits for EDosya to be filled.
    QVERIFY(!w.btnGeriYukle->isEnabled());
    w.btnGozat->click();
    QCOMPARE(w.EDosya->text(), bogus);
    QVERIFY(w.btnGeriYukle->isEnabled());
    QCOMPARE(questions->filtersAsked(), QStringList{TfrmRestore::kFilter});
    w.btnGeriYukle->click();
    setFileQuestions(previous);

    QVERIFY(!ended);
    QVERIFY(w.Memo->toPlainText().contains(TfrmRestore::kBasarisiz));
    QCOMPARE(f.fx.messages().shown().last().text, TfrmRestore::kMevcutKorundu);
    QVERIFY(f.fx.module().cnn.isOpen());
    QCOMPARE(firms(), 1);
    // Reading alone would not show that the kept database is usable; this insert shows it still
    // takes writes.
    QCOMPARE(ExecuteSQL("insert into \"firma_bilgileri\" values (5, 'DEVAM', 0)"), QStringLiteral("0"));
    saveShot(&w, "tfrmrestore_refused_file");
}

void TstTfrmBackup::restoreReplacesAndEnds()
{
    Fixture f;
    ORV_REQUIRE_DB(f.fx);
    QVERIFY(f.connect());
    TfrmBackup backup;
    backup.btnYedekle->click();
    f.made << backup.lastBackupPath();
    QVERIFY(QFileInfo::exists(backup.lastBackupPath()));
    // Added after the backup, so the count is 2 now and must be 1 again once the backup has
    // replaced the database.
    QCOMPARE(ExecuteSQL("insert into \"firma_bilgileri\" values (7, 'SONRA', 0)"), QStringLiteral("0"));

    TfrmRestore w;
    bool ended = false;
    w.endProgram = [&ended] { ended = true; };
    // The engine's run takes a thread of its own, so the window goes on
    // painting however long a step takes.
    QThread* swappedOn = nullptr;
    orv::backup::setSwapStepHook([&swappedOn](orv::backup::SwapStep) { swappedOn = QThread::currentThread(); });
    // The hook is global and its lambda points at a local variable, so it has to be emptied on
    // every way out of the test, including a failed check.
    const auto unhooked = qScopeGuard([] { orv::backup::setSwapStepHook({}); });
    w.EDosya->setText(backup.lastBackupPath());
    w.btnGeriYukle->click();
    QVERIFY(ended);
    // The null test comes first: a hook that never ran leaves swappedOn null, which also differs
    // from the current thread and would pass the second half alone.
    QVERIFY(swappedOn && swappedOn != QThread::currentThread());
    QVERIFY(w.Memo->toPlainText().contains(TfrmRestore::kBasarili));
    const auto& shown = f.fx.messages().shown();
    QCOMPARE(shown.at(shown.size() - 2).text, TfrmRestore::kBasariylaTamamlandi);
    QCOMPARE(shown.last().text, TfrmRestore::kYenidenBaslat);
    // The count needs an open connection to the database now in place, so it is opened again with
    // the fixture's own parameters.
    f.fx.module().cnn.open(f.fx.database().params());
    QCOMPARE(firms(), 1);
}

// A path typed and Enter pressed: the window asks once, naming the backup
// and its date, with "Hayır" as the answer to Enter; only "Evet" replaces
// the live database.
void TstTfrmBackup::restoreAsksBeforeReplacing()
{
    Fixture f;
    ORV_REQUIRE_DB(f.fx);
    QVERIFY(f.connect());
    TfrmBackup backup;
    backup.btnYedekle->click();
    const QString file = backup.lastBackupPath();
    f.made << file;
    QCOMPARE(ExecuteSQL("insert into \"firma_bilgileri\" values (9, 'BUGUN', 0)"), QStringLiteral("0"));

    TfrmRestore w;
    bool ended = false;
    w.endProgram = [&ended] { ended = true; };
    w.show();
    // Typed keys go to the focus widget, and there is none until the window is active.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.EDosya->setFocus();
    // One key per character, as a user types. toLatin1() gives 0 for a character outside Latin-1,
    // so the path has to stay within that set.
    for (const QChar c : file)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    auto& messages = f.fx.messages();
    // Drops the messages of the backup above, so that index 0 below is the restore question.
    messages.clear();
    // The answer is queued before the key, because the question is asked and answered while that
    // key is being handled.
    messages.queue(orv::ui::Answer::No);
    orv::test::key(Qt::Key_Return);
    // The expected date is read from the header inside the backup, not from the file's time stamp,
    // and must lie less than ten minutes back.
    const QDateTime made = orv::backup::seal::readHeader(file).made;
    QVERIFY(made.isValid() && made.secsTo(QDateTime::currentDateTime()) < 600);
    const QString question =
        TfrmRestore::kOnay.arg(QDir::toNativeSeparators(file), made.toString("dd.MM.yyyy HH:mm:ss"));
    QCOMPARE(messages.shown().size(), 1);
    QVERIFY(messages.shown()[0].kind == orv::ui::MessageKind::Question);
    QCOMPARE(messages.shown()[0].text, question);
    QVERIFY(messages.shown()[0].buttons == orv::ui::Buttons::YesNoDefaultNo);
    QVERIFY(!ended);
    QVERIFY(w.Memo->toPlainText().isEmpty());
    QVERIFY(f.fx.module().cnn.isOpen());
    // The original row and the one added after the backup: "Hayır" changed nothing.
    QCOMPARE(firms(), 2);
    // Focus stays in the path field, so the next Enter asks again without a click.
    QCOMPARE(QApplication::focusWidget(), w.EDosya);

    messages.queue(orv::ui::Answer::Yes);
    orv::test::key(Qt::Key_Return);
    QVERIFY(ended);
    QCOMPARE(messages.shown()[1].text, question);
    f.fx.module().cnn.open(f.fx.database().params());
    QCOMPARE(firms(), 1);
}

// Through a server on another computer the backup file cannot be read
// here: the window says how the restore is judged.
void TstTfrmBackup::remoteServerSaysHowItIsJudged()
{
    const QString server = DbServer;
    // DbServer is shared by the whole program, so the guard puts it back even when a check fails
    // half way.
    const auto restored = qScopeGuard([server] { DbServer = server; });
    // An address from the range reserved for documentation. No Fixture is built here, as the test
    // needs only this setting and no connection.
    DbServer = QStringLiteral("192.0.2.7/3050");
    TfrmRestore remote;
    remote.show();
    QVERIFY(remote.lblUzakSunucu->isVisible());
    QCOMPARE(remote.lblUzakSunucu->text(), TfrmRestore::kUzakSunucu);
    saveShot(&remote, "tfrmrestore_remote_server");
    // Three ways to name this computer: no server, the loopback address with a port, and its usual
    // name. Each gets a new window.
    for (const QString& here : {QString(), QStringLiteral("127.0.0.1/3050"), QStringLiteral("localhost")}) {
        DbServer = here;
        TfrmRestore local;
        local.show();
        QVERIFY2(!local.lblUzakSunucu->isVisible(), qPrintable(here));
    }
}

// A backup cut in half: the window says so and the program goes on with
// the database it had, which still holds the row added after the backup.
void TstTfrmBackup::damagedBackupKeepsLiveDatabase()
{
    Fixture f;
    ORV_REQUIRE_DB(f.fx);
    QVERIFY(f.connect());
    TfrmBackup backup;
    backup.btnYedekle->click();
    f.made << backup.lastBackupPath();
    QFile good(backup.lastBackupPath());
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray bytes = good.readAll();
    const QString cut = f.fx.folder() + "/yarım yedek.gbk";
    QFile out(cut);
    QVERIFY(out.open(QIODevice::WriteOnly));
    // Integer division, so 1001 bytes leave the first 500: the start of a real backup with its end
    // gone, unlike the plain text of the refused file.
    out.write(bytes.left(bytes.size() / 2));
    out.close();
    QCOMPARE(ExecuteSQL("insert into \"firma_bilgileri\" values (8, 'SONRA', 0)"), QStringLiteral("0"));

    TfrmRestore w;
    bool ended = false;
    w.endProgram = [&ended] { ended = true; };
    w.EDosya->setText(cut);
    w.btnGeriYukle->click();
    QVERIFY(!ended);
    QVERIFY(w.Memo->toPlainText().contains(TfrmRestore::kBasarisiz));
    QVERIFY(w.Memo->toPlainText().contains(orv::backup::kBackupDamaged));
    // A damaged backup ends with its own message, not the kMevcutKorundu shown for a file that is
    // no backup.
    QCOMPARE(f.fx.messages().shown().last().text, TfrmRestore::kYedekBozuk);
    QVERIFY(f.fx.module().cnn.isOpen());
    QCOMPARE(firms(), 2);
}

// The test platform has no desktop services of its own, like a desktop with
// no file manager; a stand-in handler plays the one that opens the folder.
void TstTfrmBackup::openFolderSaysWhenNothingOpens()
{
    Fixture f;
    ORV_REQUIRE_DB(f.fx);
    QVERIFY(f.connect());
    if (!DbServer.isEmpty())
        QSKIP("the folder is opened only for a database on this computer");
    TfrmBackup w;
    w.show();
    const QString folder = w.EKayitYolu->text();
    // The caption stands whole inside the button, with the style's margins.
    QVERIFY(w.btnKlasorAc->width() >= w.btnKlasorAc->fontMetrics().horizontalAdvance(w.btnKlasorAc->text()) + 24);
    saveShot(&w, "tfrmbackup_open");

    // The warning is expected here. QtTest fails the test if no message matching the pattern
    // arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("openDocument|does not support"));
    QTest::mouseClick(w.btnKlasorAc, Qt::LeftButton);
    QCOMPARE(f.fx.messages().shown().size(), 1);
    QVERIFY(f.fx.messages().shown()[0].kind == orv::ui::MessageKind::Warning);
    QCOMPARE(f.fx.messages().shown()[0].text, TfrmBackup::kKlasorAcilamadi.arg(folder));

    FileManagerStandIn fileManager;
    QDesktopServices::setUrlHandler("file", &fileManager, "open");
    QTest::mouseClick(w.btnKlasorAc, Qt::LeftButton);
    // Taken off before fileManager goes out of scope. No check stands between the two calls, so
    // nothing can skip this one.
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(fileManager.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
    // Still the one warning from the first click: a folder that opens adds no message.
    QCOMPARE(f.fx.messages().shown().size(), 1);
}

// Builds a QApplication, which widgets need. The moc file is included below because classes with
// Q_OBJECT are defined in this source file.
QTEST_MAIN(TstTfrmBackup)
#include "tst_tfrmbackup.moc"
