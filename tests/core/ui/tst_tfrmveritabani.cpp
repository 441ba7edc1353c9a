/*
 * Drives the dialog that edits the stored database location through its own widgets, then checks
 * the location file's bytes, the messages shown and whether the dialog closed. The tests lean on
 * process-wide state, namely the working folder, the program folder and the message sink, which
 * init() redirects before each data row and cleanup() resets. Tests that expect no write snapshot
 * the location file, act on the dialog and compare. They take the snapshot after building the
 * dialog, so that anything its constructor writes doesn't count as a change.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/data/dblocation.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "core/ui/tfrmveritabani.h"
#include "platform/uikit/messages.h"
#include "tests/support/testdb.h"

using orv::ui::MessageKind;

namespace {

// Returns the raw bytes, so comparisons don't depend on how the location is parsed. A file that
// can't be opened gives an empty array, just as an empty file does.
QByteArray locationFile()
{
    QFile f(orv::dblocation::kFileName.toString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QLineEdit* edit(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QLatin1String(name)); }

// A failed QVERIFY2 returns from this helper only: the test is marked as failed, but its caller
// runs on. The check keeps mouseClick() from getting a null button.
void click(QWidget& w, const char* name)
{
    auto* button = w.findChild<QPushButton*>(QLatin1String(name));
    QVERIFY2(button, name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Replaces the field's text through key events, so the widget's own input handling takes part, and
// then checks that the text arrived unchanged. One QChar goes out per event, so a character made
// of a surrogate pair would be sent in two halves; unstorableLocationKeepsTheDialogOpen(), which
// has an emoji, uses setText() instead.
void type(QWidget& w, const char* name, const QString& text)
{
    QLineEdit* e = edit(w, name);
    QVERIFY2(e, name);
    e->clear();
    // keyClicks() takes Latin-1 only; the Turkish letters go in as key texts.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QCOMPARE(e->text(), text);
}

}  // namespace

// A real database file, the working and program folders in its folder, the
// installation configuration naming its administrator, scripted messages.
class TstTfrmVeritabani : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void showsTheStoredLocation();
    void testReportsTheOutcome_data();
    void testReportsTheOutcome();
    void varsayilanFillsTheFieldsWithoutWriting();
    void tamamWritesAndCloses();
    void failedWriteKeepsTheDialogOpen();
    void unstorableLocationKeepsTheDialogOpen_data();
    void unstorableLocationKeepsTheDialogOpen();
    void closingWritesNothing_data();
    void closingWritesNothing();
    void badFileStopsTheDialog();

private:
    QString server() const;

    std::unique_ptr<orv::test::TestDatabase> m_db;
    std::shared_ptr<orv::ui::ScriptedMessages> m_messages;
    std::shared_ptr<orv::ui::MessageSink> m_previousSink;
    // Empty while there is no working folder to restore, which cleanup() relies on.
    QString m_previousDir;
};

void TstTfrmVeritabani::init()
{
    m_messages = std::make_shared<orv::ui::ScriptedMessages>();
    // The sink is swapped before the database is required, so cleanup() has a previous sink to
    // restore even if init() ends early at the next steps.
    m_previousSink = orv::ui::setMessageSink(m_messages);
    m_db = std::make_unique<orv::test::TestDatabase>(QStringLiteral("vt"));
    ORV_REQUIRE_DB(*m_db);
    m_db->create().close();
    m_previousDir = QDir::currentPath();
    // The location file is opened by its bare name, so the working folder decides which file the
    // dialog and locationFile() touch. Without this step the tests would work on a file in the
    // folder they were started from.
    QDir::setCurrent(m_db->folder());
    setProgramFolder(m_db->folder());
    InstallConfig config;
    // The tests type only a server and a path into the dialog, so the real database's user and
    // password are supplied through the configuration.
    config.dbAdminUser = m_db->params().user;
    config.dbAdminPassword = m_db->params().password;
    QVERIFY(config.save(InstallConfigPath()));
}

void TstTfrmVeritabani::cleanup()
{
    // If init() stopped before recording the folder, there is nothing to go back to. Otherwise the
    // folder is left before m_db is destroyed, because some platforms can't remove a process's
    // current folder.
    if (!m_previousDir.isEmpty())
        QDir::setCurrent(m_previousDir);
    m_previousDir.clear();
    setProgramFolder(QString());
    m_db.reset();
    orv::ui::setMessageSink(m_previousSink);
}

// Gives the text for the server field: with a database on a server, "host:/data/x.gdb" yields
// "host"; otherwise the field stays empty and the path alone names the file.
QString TstTfrmVeritabani::server() const
{
    return m_db->onServer() ? m_db->params().database.section(u':', 0, 0) : QString();
}

void TstTfrmVeritabani::showsTheStoredLocation()
{
    {
        TfrmVeritabani dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Veritabanı Bağlantı Ayarı"));
        QVERIFY(QFile::exists(orv::dblocation::kFileName.toString()));
        QCOMPARE(edit(dialog, "edSunucu")->text(), QString());
        QCOMPARE(edit(dialog, "edVeritabani")->text(), DefaultDatabasePath());
        auto* hint = dialog.findChild<QLabel*>(QStringLiteral("lblSunucuIpucu"));
        QVERIFY(hint);
        QCOMPARE(hint->text(), TfrmVeritabani::kTextServerHint.toString());
    }
    WriteDbLocation(QStringLiteral("sunucu@/veri/a@b.gdb"));
    TfrmVeritabani dialog;
    QCOMPARE(edit(dialog, "edSunucu")->text(), QStringLiteral("sunucu"));
    QCOMPARE(edit(dialog, "edVeritabani")->text(), QStringLiteral("/veri/a@b.gdb"));
}

void TstTfrmVeritabani::testReportsTheOutcome_data()
{
    QTest::addColumn<QString>("suffix");  // appended to the real database's path
    QTest::addColumn<bool>("reachable");
    QTest::newRow("reachable") << "" << true;
    // Still reachable, so the dialog has to drop the trailing spaces before connecting.
    QTest::newRow("reachable, padded path") << "  " << true;
    QTest::newRow("missing file") << ".yok" << false;
}

void TstTfrmVeritabani::testReportsTheOutcome()
{
    QFETCH(QString, suffix);
    QFETCH(bool, reachable);
    TfrmVeritabani dialog;
    dialog.show();
    const QByteArray before = locationFile();
    type(dialog, "edSunucu", server());
    type(dialog, "edVeritabani", m_db->filePath() + suffix);
    click(dialog, "btnTest");

    // Exactly one message must be there before first() is called, since first() on an empty list
    // is undefined.
    QCOMPARE(m_messages->shown().size(), 1);
    const auto& shown = m_messages->shown().first();
    if (reachable) {
        QCOMPARE(shown.kind, MessageKind::Information);
        QCOMPARE(shown.text, TfrmVeritabani::kTextConnected.toString());
    } else {
        QCOMPARE(shown.kind, MessageKind::Error);
        QVERIFY2(shown.text.contains(m_db->filePath() + suffix), qPrintable(shown.text));
    }
    QVERIFY(dialog.isVisible());
    QCOMPARE(locationFile(), before);
}

void TstTfrmVeritabani::varsayilanFillsTheFieldsWithoutWriting()
{
    // Starts from a location that differs from the default in both fields, so the click has
    // something visible to replace.
    WriteDbLocation(QStringLiteral("sunucu@/veri/eski.gdb"));
    TfrmVeritabani dialog;
    dialog.show();
    const QByteArray before = locationFile();
    click(dialog, "btnVarsayilan");
    QCOMPARE(edit(dialog, "edSunucu")->text(), QString());
    QCOMPARE(edit(dialog, "edVeritabani")->text(), DefaultDatabasePath());
    QVERIFY(dialog.isVisible());
    QCOMPARE(locationFile(), before);
    QVERIFY(m_messages->shown().isEmpty());
}

void TstTfrmVeritabani::tamamWritesAndCloses()
{
    TfrmVeritabani dialog;
    dialog.show();
    type(dialog, "edSunucu", QStringLiteral("  sunucu "));
    type(dialog, "edVeritabani", QStringLiteral("/veri/Şirket.gdb "));
    click(dialog, "btnTamam");

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The padding around both entries is gone, and the two parts are read back joined by a colon,
    // with the "Ş" intact.
    QCOMPARE(ReadDbLocation(), QStringLiteral("sunucu:/veri/Şirket.gdb"));
    QVERIFY(m_messages->shown().isEmpty());
}

void TstTfrmVeritabani::failedWriteKeepsTheDialogOpen()
{
    TfrmVeritabani dialog;
    dialog.show();
    const QString name = orv::dblocation::kFileName.toString();
    QVERIFY(QFile::remove(name));
    // A folder now holds the file's name, so opening it for writing fails whatever rights the test
    // runs with.
    QVERIFY(QDir::current().mkdir(name));
    click(dialog, "btnTamam");

    QVERIFY(dialog.isVisible());
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, MessageKind::Error);
    QCOMPARE(m_messages->shown().first().text,
             orv::dblocation::kTextUnwritable.toString().arg(QDir::current().absoluteFilePath(name)));
}

void TstTfrmVeritabani::unstorableLocationKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused");

    using namespace orv::dblocation;
    const QString character = kTextLocationCharacter.toString();
    // Of the three Cyrillic letters the message names just the first, and focus goes to the field
    // that holds it.
    QTest::newRow("cyrillic in the path")
        << ""
        << "/veri/Дом/ndb.gdb" << character.arg(TfrmVeritabani::kCaptionPath, QStringLiteral("Д")) << "edVeritabani";
    QTest::newRow("emoji in the server") << "sunucu\U0001F600"
                                         << "/veri/ndb.gdb"
                                         << character.arg(TfrmVeritabani::kCaptionServer, QStringLiteral("\U0001F600"))
                                         << "edSunucu";
    // The reported length counts the trimmed, joined text: "sunucu" is 6, the separator makes 7,
    // and the slash plus 250 letters add 251, giving 258. Each "ş" counts once. The path field
    // gets the focus, although the server contributes to the length.
    QTest::newRow("longer than the slot")
        << " sunucu " << u'/' + QString(250, u'ş') << kTextLocationTooLong.toString().arg(7 + 251) << "edVeritabani";
}

void TstTfrmVeritabani::unstorableLocationKeepsTheDialogOpen()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    TfrmVeritabani dialog;
    dialog.show();
    // QApplication::focusWidget() reports a widget only while the application has an active
    // window, so the focus check below depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    const QByteArray before = locationFile();
    edit(dialog, "edSunucu")->setText(server);
    edit(dialog, "edVeritabani")->setText(path);
    click(dialog, "btnTamam");

    QVERIFY(dialog.isVisible());
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().kind, MessageKind::Error);
    QCOMPARE(m_messages->shown().first().text, message);
    QCOMPARE(QApplication::focusWidget(), edit(dialog, qPrintable(focused)));
    QCOMPARE(locationFile(), before);
}

void TstTfrmVeritabani::closingWritesNothing_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("title bar") << false;
    QTest::newRow("escape") << true;
}

void TstTfrmVeritabani::closingWritesNothing()
{
    QFETCH(bool, byEscape);
    TfrmVeritabani dialog;
    dialog.show();
    const QByteArray before = locationFile();
    // Both fields are changed first, so that closing has unsaved input to discard.
    type(dialog, "edSunucu", QStringLiteral("sunucu"));
    type(dialog, "edVeritabani", QStringLiteral("/veri/yeni.gdb"));
    // The line edit leaves Escape unhandled, so the key travels up to the dialog, which rejects.
    // close() reaches the same result through the dialog's close event.
    if (byEscape)
        QTest::keyClick(edit(dialog, "edVeritabani"), Qt::Key_Escape);
    else
        dialog.close();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(locationFile(), before);
}

void TstTfrmVeritabani::badFileStopsTheDialog()
{
    QFile f(orv::dblocation::kFileName.toString());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, '\0'));
    // Closing flushes the bytes to disk before the constructor reads them.
    f.close();
    // The error leaves the constructor itself, so a caller never gets a dialog for a file it can't
    // read, and the file must keep its content.
    QVERIFY_THROWS_EXCEPTION(DbLocationError, TfrmVeritabani());
    QCOMPARE(locationFile(), QByteArray(100, '\0'));
}

QTEST_MAIN(TstTfrmVeritabani)
#include "tst_tfrmveritabani.moc"
