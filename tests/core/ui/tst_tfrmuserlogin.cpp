/*
 * Drives the login dialog against a real test database and checks what a user sees and what ends
 * up in the global DataModul. One SchemaFixture serves all the tests: it supplies the database,
 * the data module and the list of messages shown. Tests find the dialog's widgets by object name,
 * type and click as a user would, then compare the dialog's result, fields and messages with the
 * UName and UAdiSoyadi it leaves behind. The accounts added at the start stay for the whole run,
 * so tests that alter shared rows in mid-run put them back through scope guards.
 */
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/passwordhash.h"
#include "core/ui/tfrmuserlogin.h"
#include "tests/support/schemafixture.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::ui::MessageKind;

namespace {

// These helpers take any QWidget so that exec() can pass the active modal widget as well as a
// dialog held by the test. The strings must match the dialog's object names: findChild returns
// null otherwise, and the callers dereference the result at once.
QLineEdit* userEdit(QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("edUserName")); }
QLineEdit* passwordEdit(QWidget& w) { return w.findChild<QLineEdit*>(QStringLiteral("edPassword")); }
QPushButton* girisButton(QWidget& w) { return w.findChild<QPushButton*>(QStringLiteral("btnGiris")); }
QCheckBox* anonimBox(QWidget& w) { return w.findChild<QCheckBox*>(QStringLiteral("cbAnonim")); }

using orv::test::typeText;

void typeLogin(QWidget& dlg, const QString& user, const QString& password)
{
    typeText(userEdit(dlg), user);
    typeText(passwordEdit(dlg), password);
}

// ExecuteSQL reports success as the text "0"; any other result is treated as an error and printed
// with the statement. qFatal ends the whole run, since later tests would work on wrong data. It
// also works inside scope guards, where a QVERIFY could only leave the lambda.
void runSql(const QString& sql, const QVariantList& params = {})
{
    const QString result = ExecuteSQL(sql, params);
    if (result != u"0")
        qFatal("%s: %s", qPrintable(sql), qPrintable(result));
}

// Makes a small JPEG in memory for the Logo column. The picture is deliberately not square, 120 by
// 80, so that showsSelfCompany can tell a scaled logo that keeps its proportions from a stretched
// one.
QByteArray sampleLogo()
{
    QImage image(120, 80, QImage::Format_RGB32);
    // A QImage made from a size alone has uninitialised pixels, so the background must be filled
    // before drawing.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setBrush(QColor(0xe6, 0x39, 0x46));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(20, 0, 80, 80));
    // Painting has to be finished before the image is saved, because the painter still holds the
    // image as its device.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG"))
        qFatal("no JPEG writer");
    return bytes;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, and runs a slot once per row when
// a slot of the same name with _data exists. The order matters for screenshot, which leaves its
// logo in the database.
class TstTfrmUserLogIn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void girisNeedsBothFields();
    void login_data();
    void login();
    void enterMovesOnFromUserNameOnly();
    void exec_data();
    void exec();
    void fieldsTakeTheirWidths();
    void anonymousTickFillsAndClears();
    void anonymousLogin_data();
    void anonymousLogin();
    void anonymousUsesConfiguredInitialPassword();
    void showsSelfCompany();
    void rightsOfLoggedInUser_data();
    void rightsOfLoggedInUser();
    void screenshot();

private:
    // Shared by all the tests, so database changes outlive the test that made them; init() resets
    // only the user names and the messages.
    SchemaFixture m_fx{QStringLiteral("login")};
};

// Adds two accounts in group 2 that differ in PASIF: dondu has 1 and is refused as frozen, sevda
// has 0 and can log in. Passwords are stored as PasswordHash output, the form a login is checked
// against. sevda's non-ASCII password serves the Turkish letter rows of login_data.
void TstTfrmUserLogIn::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    const QString insert = QStringLiteral(
        "insert into USERS (USERNAME, \"PASSWORD\", ADI_SOYADI, ID_USER_GROUP, PASIF, ILKGIRIS)"
        " values (:u, :p, :a, 2, :pasif, 1)");
    runSql(insert, {"dondu", PasswordHash("1234"), "Donmuş Hesap", 1});
    runSql(insert, {"sevda", PasswordHash("şifre"), "Sevda Işık", 0});
    // Sets up the "admin, NULL edit flag" row of rightsOfLoggedInUser_data, which expects a NULL
    // flag to count as no edit right.
    runSql("update USER_GROUP_RIGHTS set ISEDIT = NULL where ID_USER_GROUP = 1 and RIGHT_CODE = '1007'");
}

// Runs before each test and before each data row. Without it a name left by an earlier successful
// login would break the rows that expect an empty UName, and old messages would upset the message
// counts.
void TstTfrmUserLogIn::init()
{
    DataModul->UName.clear();
    DataModul->UAdiSoyadi.clear();
    m_fx.messages().clear();
}

void TstTfrmUserLogIn::girisNeedsBothFields()
{
    TfrmUserLogIn dlg;
    dlg.show();
    QVERIFY(!girisButton(dlg)->isEnabled());
    typeText(userEdit(dlg), "admin");
    QVERIFY(!girisButton(dlg)->isEnabled());
    typeText(passwordEdit(dlg), "1");
    QVERIFY(girisButton(dlg)->isEnabled());
    // Emptying a field after both were filled shows that the button follows the text in both
    // directions and is not merely switched on once.
    userEdit(dlg)->clear();
    QVERIFY(!girisButton(dlg)->isEnabled());
    QVERIFY(girisButton(dlg)->isDefault());
}

void TstTfrmUserLogIn::login_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");  // empty: logged in
    QTest::addColumn<QString>("focus");
    // Password text expected after the click: only the wrong password row expects it to be
    // emptied, the other refusals leave it as typed.
    QTest::addColumn<QString>("passwordAfter");
    QTest::addColumn<QString>("uname");
    QTest::addColumn<QString>("fullName");

    const QString notFound = QStringLiteral("Kullanıcı bunamadı!");
    const QString frozen = QStringLiteral("Hesabınız dondurulmuştur. Sistem yöneticisine başvurunuz!");
    const QString wrong = QStringLiteral("Şifre geçersiz!");
    QTest::newRow("unknown user, no password check") << "yok"
                                                     << "1234" << notFound << "edUserName"
                                                     << "1234"
                                                     << ""
                                                     << "";
    // The stored name is admin, so "Admin" must end as an unknown user and not as a wrong
    // password: the name lookup is case-sensitive.
    QTest::newRow("case differs") << "Admin"
                                  << "1234" << notFound << "edUserName"
                                  << "1234"
                                  << ""
                                  << "";
    QTest::newRow("frozen, right password") << "dondu"
                                            << "1234" << frozen << "edPassword"
                                            << "1234"
                                            << ""
                                            << "";
    // With the row above this fixes the order of the checks: a frozen account gives the frozen
    // message even for a wrong password, so the password is not judged first.
    QTest::newRow("frozen, wrong password") << "dondu"
                                            << "x" << frozen << "edPassword"
                                            << "x"
                                            << ""
                                            << "";
    QTest::newRow("wrong password") << "admin"
                                    << "12345" << wrong << "edPassword"
                                    << ""
                                    << ""
                                    << "";
    QTest::newRow("admin") << "admin"
                           << "1234"
                           << ""
                           << ""
                           << "1234"
                           << "admin"
                           << "Sistem Yöneticisi";
    // "admin " still finds the account, but UName must hold "admin" as stored and not the text
    // typed, or later comparisons with the name would carry the blank.
    QTest::newRow("trailing blank, stored name kept") << "admin "
                                                      << "1234"
                                                      << ""
                                                      << ""
                                                      << "1234"
                                                      << "admin"
                                                      << "Sistem Yöneticisi";
    QTest::newRow("turkish letters in password") << "sevda"
                                                 << "şifre"
                                                 << ""
                                                 << ""
                                                 << "şifre"
                                                 << "sevda"
                                                 << "Sevda Işık";
    // Pins down a property of PasswordHash: "?ifre" gives the same hash as "şifre", so it opens
    // the same account. A change to the hash's text conversion would show up here.
    QTest::newRow("? hashes as a turkish letter") << "sevda"
                                                  << "?ifre"
                                                  << ""
                                                  << ""
                                                  << "?ifre"
                                                  << "sevda"
                                                  << "Sevda Işık";
}

// One body serves both outcomes: an empty message means the login must succeed, close the dialog
// and show nothing; otherwise exactly one warning must appear and the dialog must stay open with
// the focus on the field to correct.
void TstTfrmUserLogIn::login()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(QString, passwordAfter);
    QFETCH(QString, uname);
    QFETCH(QString, fullName);

    TfrmUserLogIn dlg;
    dlg.show();
    typeLogin(dlg, user, password);
    QTest::mouseClick(girisButton(dlg), Qt::LeftButton);

    const auto& shown = m_fx.messages().shown();
    QCOMPARE(DataModul->UName, uname);
    QCOMPARE(DataModul->UAdiSoyadi, fullName);
    QCOMPARE(passwordEdit(dlg)->text(), passwordAfter);
    if (message.isEmpty()) {
        QVERIFY(shown.isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(!dlg.isVisible());
        return;
    }
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QVERIFY(shown[0].kind == MessageKind::Warning);
    QVERIFY(dlg.isVisible());
    // focusWidget() gives the child that holds the focus within the dialog, so this check does not
    // depend on the window being active.
    QCOMPARE(dlg.focusWidget()->objectName(), focus);
    // For an unknown name the whole text must be selected, so that typing again replaces it.
    if (focus == u"edUserName")
        QCOMPARE(userEdit(dlg)->selectedText(), user);
}

void TstTfrmUserLogIn::enterMovesOnFromUserNameOnly()
{
    TfrmUserLogIn dlg;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QCOMPARE(dlg.focusWidget(), userEdit(dlg));
    // The password goes in first so that both fields are full, and Giriş enabled, when Return is
    // pressed in the user name. Only then does the test prove that Return moves the focus there
    // instead of triggering the default button.
    typeText(passwordEdit(dlg), "1234");
    typeText(userEdit(dlg), "admin");
    QTest::keyClick(userEdit(dlg), Qt::Key_Return);
    QCOMPARE(dlg.focusWidget(), passwordEdit(dlg));
    QVERIFY(dlg.isVisible());
    QVERIFY(m_fx.messages().shown().isEmpty());
    // Key_Enter is the keypad key, a different code from the Key_Return used above; in the
    // password field it must log in.
    QTest::keyClick(passwordEdit(dlg), Qt::Key_Enter);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(DataModul->UName, QStringLiteral("admin"));
}

void TstTfrmUserLogIn::exec_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("Giriş") << "giris" << int(QDialog::Accepted);
    QTest::newRow("İptal") << "iptal" << int(QDialog::Rejected);
    QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
}

// Valid credentials are typed for all three actions, so after İptal or Esc an empty UName shows
// that cancelling itself prevents the login, not missing input.
void TstTfrmUserLogIn::exec()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    TfrmUserLogIn dlg;
    // dlg.exec() blocks in its own event loop, so the user's actions are queued beforehand; the
    // zero timer fires once that loop runs and the dialog is the active modal widget.
    QTimer::singleShot(0, this, [action] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        typeLogin(*modal, "admin", "1234");
        if (action == u"giris")
            QTest::mouseClick(girisButton(*modal), Qt::LeftButton);
        else if (action == u"iptal")
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("btnIptal")), Qt::LeftButton);
        else
            QTest::keyClick(modal, Qt::Key_Escape);
    });
    QCOMPARE(dlg.exec(), result);
    QCOMPARE(DataModul->UName, result == QDialog::Accepted ? QStringLiteral("admin") : QString());
}

// Types more than fits and expects the surplus to be dropped: 45 letters become 40 in the name, 20
// become 15 in the password. Using ş shows that the limit counts characters, not UTF-8 bytes.
void TstTfrmUserLogIn::fieldsTakeTheirWidths()
{
    TfrmUserLogIn dlg;
    dlg.show();
    // A user name is as wide as the users dialog lets it be, so every user
    // it makes can log in; the password keeps its 15 characters.
    typeLogin(dlg, QString(45, u'k'), QString(20, u'ş'));
    QCOMPARE(userEdit(dlg)->text(), QString(40, u'k'));
    QCOMPARE(passwordEdit(dlg)->text(), QString(15, u'ş'));
    QCOMPARE(passwordEdit(dlg)->echoMode(), QLineEdit::Password);
}

void TstTfrmUserLogIn::anonymousTickFillsAndClears()
{
    TfrmUserLogIn dlg;
    dlg.show();
    typeText(userEdit(dlg), "admin");
    // Moves the focus away from the user name, so that finding it there after unticking shows that
    // the dialog put it back.
    anonimBox(dlg)->setFocus();
    QTest::keyClick(anonimBox(dlg), Qt::Key_Space);
    QCOMPARE(userEdit(dlg)->text(), QStringLiteral("anonim"));
    QCOMPARE(passwordEdit(dlg)->text(), QStringLiteral("1234"));
    QVERIFY(girisButton(dlg)->isEnabled());
    QTest::keyClick(anonimBox(dlg), Qt::Key_Space);
    // Unticking empties both fields; the "admin" typed before the tick is not brought back.
    QCOMPARE(userEdit(dlg)->text(), QString());
    QCOMPARE(passwordEdit(dlg)->text(), QString());
    QCOMPARE(dlg.focusWidget(), userEdit(dlg));
    QVERIFY(!girisButton(dlg)->isEnabled());
}

// Each row carries SQL that spoils the anonim account and SQL that restores it. The "gone" row
// renames the user instead of deleting it, so its undo can bring back the same row with its other
// columns intact.
void TstTfrmUserLogIn::anonymousLogin_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("message");
    QTest::newRow("as seeded") << ""
                               << ""
                               << "";
    QTest::newRow("frozen") << "update USERS set PASIF = 1 where USERNAME = 'anonim'"
                            << "update USERS set PASIF = 0 where USERNAME = 'anonim'"
                            << "Hesabınız dondurulmuştur. Sistem yöneticisine başvurunuz!";
    QTest::newRow("password changed") << "update USERS set \"PASSWORD\" = 'baska' where USERNAME = 'anonim'"
                                      << "update USERS set \"PASSWORD\" = '" + PasswordHash("1234")
                                             + "' where USERNAME = 'anonim'"
                                      << "Şifre geçersiz!";
    QTest::newRow("gone") << "update USERS set USERNAME = 'anonim2' where USERNAME = 'anonim'"
                          << "update USERS set USERNAME = 'anonim' where USERNAME = 'anonim2'"
                          << "Kullanıcı bunamadı!";
}

void TstTfrmUserLogIn::anonymousLogin()
{
    QFETCH(QString, change);
    QFETCH(QString, undo);
    QFETCH(QString, message);
    if (!change.isEmpty())
        runSql(change);
    // A failing QCOMPARE returns from the test at once, so the undo sits in a guard that runs on
    // that path too; otherwise one failure would spread to the following rows.
    auto restore = qScopeGuard([undo] {
        if (!undo.isEmpty())
            runSql(undo);
    });

    TfrmUserLogIn dlg;
    dlg.show();
    QTest::keyClick(anonimBox(dlg), Qt::Key_Space);
    QTest::mouseClick(girisButton(dlg), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(m_fx.messages().shown().isEmpty());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(DataModul->UName, QStringLiteral("anonim"));
        QCOMPARE(DataModul->UAdiSoyadi, QStringLiteral("Anonim Kullanıcı"));
        return;
    }
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown()[0].text, message);
    QVERIFY(dlg.isVisible());
    QVERIFY(DataModul->UName.isEmpty());
}

// Shows that the tick takes its password from the data module's configuration and not from a fixed
// "1234": the stored hash and the configuration are both changed to "ilk-9", and the login must
// succeed.
void TstTfrmUserLogIn::anonymousUsesConfiguredInitialPassword()
{
    runSql("update USERS set \"PASSWORD\" = :p where USERNAME = 'anonim'", {PasswordHash("ilk-9")});
    TDataModul& main = m_fx.module();
    // Declared before other and dlg, so it runs after both are destroyed. It points DataModul back
    // at the fixture's module first, then restores the stored hash.
    auto restore = qScopeGuard([&main] {
        DataModul = &main;
        runSql("update USERS set \"PASSWORD\" = :p where USERNAME = 'anonim'", {PasswordHash("1234")});
    });
    InstallConfig config = main.config();
    config.initialUserPassword = QStringLiteral("ilk-9");
    TDataModul other(config);
    // Gives the second module the fixture's own database location, so it connects to the database
    // whose anonim row was just changed.
    other.locationReader = [location = m_fx.database().params().database] { return location; };
    QVERIFY(other.ConnectDatabase());

    TfrmUserLogIn dlg;
    dlg.show();
    QTest::keyClick(anonimBox(dlg), Qt::Key_Space);
    QCOMPARE(passwordEdit(dlg)->text(), QStringLiteral("ilk-9"));
    QTest::mouseClick(girisButton(dlg), Qt::LeftButton);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    // The login must be recorded in the second module, so its UName is checked directly.
    QCOMPARE(other.UName, QStringLiteral("anonim"));
}

void TstTfrmUserLogIn::showsSelfCompany()
{
    // Clears the logo and reloads the data set even if a check fails, so that both the row and the
    // rows held in memory are back to no logo.
    auto restore = qScopeGuard([this] {
        runSql("update \"firma_bilgileri\" set \"Logo\" = NULL where \"SelfCompany\" = 1");
        RefreshDataSet(m_fx.module().qrSelfCompany);
    });
    {
        TfrmUserLogIn dlg;
        QCOMPARE(dlg.findChild<QLabel*>("lbFirmaAdi")->text(), QStringLiteral("Firma Ticari Adı"));
        QVERIFY(dlg.findChild<QLabel*>("imgLogo")->pixmap().isNull());
        QCOMPARE(dlg.findChild<QLabel*>("lbVersiyon")->text(), QStringLiteral("Versiyon: " ORVELA_VERSION ".0"));
    }
    runSql("update \"firma_bilgileri\" set \"Logo\" = :logo where \"SelfCompany\" = 1", {sampleLogo()});
    // The update changes only the table; the data set has to be reloaded before a new dialog can
    // show the logo.
    RefreshDataSet(m_fx.module().qrSelfCompany);
    TfrmUserLogIn dlg;
    const QPixmap logo = dlg.findChild<QLabel*>("imgLogo")->pixmap();
    QVERIFY(!logo.isNull());
    // The logo must fit into 64 by 64 with its proportions kept: the width sets the limit, and 64
    // * 80 / 120 rounds down to a height of 42.
    QCOMPARE(logo.size(), QSize(120, 80).scaled(64, 64, Qt::KeepAspectRatio));
}

void TstTfrmUserLogIn::rightsOfLoggedInUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("view");
    QTest::addColumn<bool>("edit");
    QTest::newRow("admin, firms") << "admin"
                                  << "1006" << true << true;
    QTest::newRow("anonim, firms: view only") << "anonim"
                                              << "1006" << true << false;
    QTest::newRow("anonim, orders: view only") << "anonim"
                                               << "1029" << true << false;
    QTest::newRow("anonim, fair import: neither") << "anonim"
                                                  << "1002" << false << false;
    QTest::newRow("anonim, settings: neither") << "anonim"
                                               << "1000" << false << false;
    QTest::newRow("admin, code added by upgrade step") << "admin"
                                                       << "1106" << true << true;
    QTest::newRow("anonim, code added by upgrade step") << "anonim"
                                                        << "1106" << false << false;
    // View stays true while edit is false, so a NULL in ISEDIT takes away only the edit right.
    QTest::newRow("admin, NULL edit flag") << "admin"
                                           << "1007" << true << false;
    QTest::newRow("code with no row") << "admin"
                                      << "9999" << false << false;
    // An empty user skips the login in the test body, so the rights are asked with the UName that
    // init() cleared.
    QTest::newRow("nobody logged in") << ""
                                      << "1006" << false << false;
}

// Logs in through the dialog, which is destroyed at the end of its block, so the rights are then
// answered by DataModul alone.
void TstTfrmUserLogIn::rightsOfLoggedInUser()
{
    QFETCH(QString, user);
    QFETCH(QString, code);
    QFETCH(bool, view);
    QFETCH(bool, edit);
    if (!user.isEmpty()) {
        TfrmUserLogIn dlg;
        dlg.show();
        typeLogin(dlg, user, "1234");
        QTest::mouseClick(girisButton(dlg), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
    }
    QCOMPARE(DataModul->userPrivilege(code, u'v'), view);
    QCOMPARE(DataModul->userPrivilege(code, u'e'), edit);
    // Deleting has no column of its own in the data: it must give the same answer as the edit
    // right.
    QCOMPARE(DataModul->privilege_delete(code), edit);
    // A right letter other than v or e must be refused, even for admin on codes with full rights.
    QVERIFY(!DataModul->userPrivilege(code, u'x'));
}

// Saves a picture of the filled dialog beside the test program. It leaves the logo in the table
// without a guard, which affects no other test only as long as this slot stays last.
void TstTfrmUserLogIn::screenshot()
{
    runSql("update \"firma_bilgileri\" set \"Logo\" = :logo where \"SelfCompany\" = 1", {sampleLogo()});
    RefreshDataSet(m_fx.module().qrSelfCompany);
    TfrmUserLogIn dlg;
    dlg.show();
    // Waits until the window is really on screen, so that the picture is taken after the dialog
    // has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    typeLogin(dlg, "admin", "1234");
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(dlg.grab().save(folder + QStringLiteral("/tfrmuserlogin.png")));
}

// QTEST_MAIN supplies main() with a QApplication, which widgets need. The moc file is included
// below it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstTfrmUserLogIn)
#include "tst_tfrmuserlogin.moc"
