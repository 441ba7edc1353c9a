/*
 * Works the password dialog through its widgets and compares the outcome with the recorded
 * messages, the dialog's own state and the row in USERS. One schema with one test user is created
 * for the whole run. Before each test and each data row, init() restores that user's hash and
 * first-login flag, makes the user the logged-in one and empties the message list, so no test
 * depends on what another left behind. Whether a password was really stored is read over a
 * separate connection, which sees committed data only.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/passwordhash.h"
#include "core/ui/tfrmuserpassword.h"
#include "platform/db/query.h"
#include "tests/support/schemafixture.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::ui::Buttons;
using orv::ui::MessageKind;

namespace {

const QString kUser = QStringLiteral("deneme");
const QString kOldPassword = QStringLiteral("eski1");

// Matches on type and object name together and gives null when either differs, so the names passed
// in must stay equal to the object names the dialog sets.
QLineEdit* edit(QWidget& w, const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); }
QPushButton* button(QWidget& w, const char* name) { return w.findChild<QPushButton*>(QString::fromLatin1(name)); }

using orv::test::typeText;

// Only fills the fields. Submitting is left to the caller, since the tests end with the button,
// with Ctrl+S, with cancelling or with no submit at all. It takes a plain QWidget because
// cancelChangesNothing() has only the active modal widget to hand.
void typePasswords(QWidget& dlg, const QString& oldPassword, const QString& newPassword, const QString& repeat)
{
    typeText(edit(dlg, "edEskiSifre"), oldPassword);
    typeText(edit(dlg, "edYeniSifre"), newPassword);
    typeText(edit(dlg, "edYeniSifreTekrar"), repeat);
}

// For setup only. ExecuteSQL reports through its return text, where "0" is success; any other text
// ends the whole program through qFatal, because no later result would mean anything on a
// half-prepared table.
void runSql(const QString& sql, const QVariantList& params = {})
{
    const QString result = ExecuteSQL(sql, params);
    if (result != u"0")
        qFatal("%s: %s", qPrintable(sql), qPrintable(result));
}

}  // namespace

// Qt Test calls a slot ending in _data to fill the table for the slot of the same name, then runs
// that slot once per row, with init() before each row.
class TstTfrmUserPassWord : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void opensForTheLoggedInUser_data();
    void opensForTheLoggedInUser();
    void refused_data();
    void refused();
    void saved_data();
    void saved();
    void sharedLoginIsRefused();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void typedBlindSavesOnTheLastEnter();
    void fieldsTakeFifteenCharacters();
    void screenshot_data();
    void screenshot();
    void ctrlSSaves();

private:
    QString storedHash() const;
    int storedIlkGiris() const;

    // Lives as long as the test object, so schema and message list are shared by all tests here;
    // init() has to undo what they change.
    SchemaFixture m_fx{QStringLiteral("password")};
};

void TstTfrmUserPassWord::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    // The password goes in as its hash, the same form storedHash() is compared with. ILKGIRIS
    // starts at 0 so that a save which sets it to 1 can be told from one that leaves it alone.
    runSql(
        "insert into USERS (USERNAME, \"PASSWORD\", ADI_SOYADI, ID_USER_GROUP, PASIF, ILKGIRIS)"
        " values (:u, :p, 'Deneme Kullanıcı', 2, 0, 0)",
        {kUser, PasswordHash(kOldPassword)});
}

void TstTfrmUserPassWord::init()
{
    // Values are bound in the order the placeholders appear: the hash first here, the user name
    // first in the insert above.
    runSql("update USERS set \"PASSWORD\" = :p, ILKGIRIS = 0 where USERNAME = :u", {PasswordHash(kOldPassword), kUser});
    // Needed before each test because sharedLoginIsRefused() switches to another user.
    DataModul->UName = kUser;
    m_fx.messages().clear();
}

// Read on an attachment of its own, so only committed values count.
QString TstTfrmUserPassWord::storedHash() const
{
    // Declared before the query that uses it, so it is destroyed after it.
    orv::db::Connection other;
    // The cast lets this const method reach the fixture's database, from which it takes only the
    // connection parameters.
    other.open(const_cast<SchemaFixture&>(m_fx).database().params());
    orv::db::Query q(other, QStringLiteral("select \"PASSWORD\" from USERS where USERNAME = :u"));
    q.setParams({kUser});
    q.execute();
    return q.value(0, 0).toString();
}

// Opens no connection of its own, unlike storedHash(). toInt() also turns a null into 0, so 0
// covers both an unset flag and no value.
int TstTfrmUserPassWord::storedIlkGiris() const
{
    return SelectValue("select ILKGIRIS from USERS where USERNAME = :u", {kUser}).toInt();
}

void TstTfrmUserPassWord::opensForTheLoggedInUser_data()
{
    // A default QChar is the null character and stands for opening from the menu; 'i' marks the
    // first login.
    QTest::addColumn<QChar>("ilkGiris");
    QTest::addColumn<bool>("notice");
    QTest::newRow("from the menu") << QChar() << false;
    QTest::newRow("first login") << QChar(u'i') << true;
}

void TstTfrmUserPassWord::opensForTheLoggedInUser()
{
    QFETCH(QChar, ilkGiris);
    QFETCH(bool, notice);
    TfrmUserPassWord dlg;
    dlg.IlkGiris = ilkGiris;
    dlg.show();
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Şifre Değiştir"));
    QCOMPARE(dlg.findChild<QLabel*>("lbUserName")->text(), kUser);
    // The dialog's own focusWidget() names the child that has or would get the focus, so this
    // holds even while the window is not active.
    QCOMPARE(dlg.focusWidget(), edit(dlg, "edEskiSifre"));
    QLabel* lbIlkGiris = dlg.findChild<QLabel*>("lbIlkGiris");
    QCOMPARE(lbIlkGiris->isVisible(), notice);
    // The text is the same in both rows; only the label's visibility depends on IlkGiris.
    QCOMPARE(lbIlkGiris->text(),
             QStringLiteral("Sisteme ilk kez giriş yapıyorsunuz. Kendinize ait yeni bir şifre belirlemeniz gerekiyor"));
}

// Most rows break a later rule as well as the one they name, which pins the order of the checks:
// empty fields, old password, length, repeat. The last three columns pin what is cleared: an empty
// field clears nothing, a wrong old password clears only itself, and a refused new password clears
// both new fields but keeps the old one.
void TstTfrmUserPassWord::refused_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("question");  // the confirmation-type box with one OK button
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("oldAfter");
    QTest::addColumn<QString>("newAfter");
    QTest::addColumn<QString>("repeatAfter");

    const QString shortText = QStringLiteral("Şifreniz en az 4 (dört) haneli olmalıdır!");
    const QString differ = QStringLiteral("Yeni şifreler birbiryle uyuşmuyor! Lütfen tekrar deneyiniz.");
    QTest::newRow("old empty") << ""
                               << "yeni1"
                               << "yeni1"
                               << "\"Eski Şifre\" alanı boş bırakılamaz!" << false << "edEskiSifre"
                               << ""
                               << "yeni1"
                               << "yeni1";
    // "yanlis" is not the stored password, yet the message is about the empty field, so emptiness
    // is tested before the old password.
    QTest::newRow("new empty") << "yanlis"
                               << ""
                               << "yeni1"
                               << "\"Yeni Şifre\" alanı boş bırakılamaz!" << false << "edYeniSifre"
                               << "yanlis"
                               << ""
                               << "yeni1";
    QTest::newRow("repeat empty") << "yanlis"
                                  << "yeni1"
                                  << ""
                                  << "\"Yeni Şifre (tekrar)\" alanı boş bırakılamaz!" << false << "edYeniSifreTekrar"
                                  << "yanlis"
                                  << "yeni1"
                                  << "";
    // "abc" is too short and "abd" differs from it, but the wrong old password is reported first
    // and both new fields keep their text.
    QTest::newRow("old wrong, before the new checks") << "yanlis"
                                                      << "abc"
                                                      << "abd"
                                                      << "Eski şifrenizi hatalı girdiniz!" << true << "edEskiSifre"
                                                      << ""
                                                      << "abc"
                                                      << "abd";
    // With the old password right, 3 characters against a minimum of 4 is reported before the
    // difference between "abc" and "abd".
    QTest::newRow("3 characters, before the repeat check") << "eski1"
                                                           << "abc"
                                                           << "abd" << shortText << false << "edYeniSifre"
                                                           << "eski1"
                                                           << ""
                                                           << "";
    // "abcd" has exactly 4 characters and passes the length check, which leaves the differing
    // repeat as the reason.
    QTest::newRow("repeat differs") << "eski1"
                                    << "abcd"
                                    << "abce" << differ << false << "edYeniSifre"
                                    << "eski1"
                                    << ""
                                    << "";
    // Long enough and repeated correctly, so only the ban on this particular password can refuse
    // it.
    QTest::newRow("initial password") << "eski1"
                                      << "1234"
                                      << "1234"
                                      << "Şifrenizi \"1234\" olarak belirleyemezsiniz!" << false << "edYeniSifre"
                                      << "eski1"
                                      << ""
                                      << "";
    // Equal to kUser letter for letter. saved_data() accepts "Deneme", so the comparison is
    // case-sensitive.
    QTest::newRow("user name") << "eski1"
                               << "deneme"
                               << "deneme"
                               << "Şifreniz kullanıcı adınızla aynı olamaz!" << false << "edYeniSifre"
                               << "eski1"
                               << ""
                               << "";
}

void TstTfrmUserPassWord::refused()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, repeat);
    QFETCH(QString, message);
    QFETCH(bool, question);
    QFETCH(QString, focus);
    QFETCH(QString, oldAfter);
    QFETCH(QString, newAfter);
    QFETCH(QString, repeatAfter);

    TfrmUserPassWord dlg;
    // In this mode a successful save sets ILKGIRIS to 1, which gives the final check for 0 its
    // meaning; from the menu the flag would stay 0 anyway.
    dlg.IlkGiris = u'i';
    dlg.show();
    typePasswords(dlg, oldPassword, newPassword, repeat);
    QTest::mouseClick(button(dlg, "btnKaydet"), Qt::LeftButton);

    const auto& shown = m_fx.messages().shown();
    // Exactly one message: checking stops at the first broken rule, even in rows that break
    // several.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, message);
    QVERIFY(shown[0].kind == (question ? MessageKind::Question : MessageKind::Warning));
    QVERIFY(shown[0].buttons == Buttons::Ok);
    QCOMPARE(dlg.focusWidget()->objectName(), focus);
    QCOMPARE(edit(dlg, "edEskiSifre")->text(), oldAfter);
    QCOMPARE(edit(dlg, "edYeniSifre")->text(), newAfter);
    QCOMPARE(edit(dlg, "edYeniSifreTekrar")->text(), repeatAfter);
    QVERIFY(dlg.isVisible());
    QCOMPARE(storedHash(), PasswordHash(kOldPassword));
    QCOMPARE(storedIlkGiris(), 0);
}

void TstTfrmUserPassWord::saved_data()
{
    QTest::addColumn<QChar>("ilkGiris");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<int>("ilkGirisAfter");
    // The lower bound: 4 characters pass where refused_data() shows 3 failing. Opened from the
    // menu, the save leaves ILKGIRIS at 0.
    QTest::newRow("from the menu, exactly 4 characters") << QChar() << "abcd" << 0;
    QTest::newRow("first login sets the flag") << QChar(u'i') << "yeni1" << 1;
    QTest::newRow("user name in other case") << QChar() << "Deneme" << 0;
    QTest::newRow("turkish letters") << QChar(u'i') << "şifre" << 1;
}

void TstTfrmUserPassWord::saved()
{
    QFETCH(QChar, ilkGiris);
    QFETCH(QString, newPassword);
    QFETCH(int, ilkGirisAfter);

    TfrmUserPassWord dlg;
    dlg.IlkGiris = ilkGiris;
    dlg.show();
    typePasswords(dlg, kOldPassword, newPassword, newPassword);
    QTest::mouseClick(button(dlg, "btnKaydet"), Qt::LeftButton);

    const auto& shown = m_fx.messages().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("Şifreniz başarıyla değiştirildi!"));
    QVERIFY(shown[0].kind == MessageKind::Information);
    // A QDialog's result starts as Rejected, so Accepted shows that the save itself closed the
    // dialog.
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QVERIFY(!dlg.isVisible());
    QCOMPARE(storedHash(), PasswordHash(newPassword));
    QCOMPARE(storedIlkGiris(), ilkGirisAfter);
}

// However the dialog is reached, the anonymous login keeps the initial password.
void TstTfrmUserPassWord::sharedLoginIsRefused()
{
    // Read beforehand rather than assumed, so the test depends only on the value staying the same.
    const QVariant before = SelectValue("select \"PASSWORD\" from USERS where USERNAME = 'anonim'");
    DataModul->UName = QStringLiteral("anonim");
    TfrmUserPassWord dlg;
    dlg.IlkGiris = u'i';
    dlg.show();
    // The new password breaks none of the ordinary rules, so the refusal can only come from the
    // user being "anonim".
    typePasswords(dlg, "1234", "yeni1", "yeni1");
    QTest::mouseClick(button(dlg, "btnKaydet"), Qt::LeftButton);
    const auto& shown = m_fx.messages().shown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, TfrmUserPassWord::kSharedLoginRefused);
    QVERIFY(dlg.isVisible());
    QCOMPARE(SelectValue("select \"PASSWORD\" from USERS where USERNAME = 'anonim'"), before);
}

void TstTfrmUserPassWord::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Vazgeç") << false;
    QTest::newRow("Esc") << true;
}

void TstTfrmUserPassWord::cancelChangesNothing()
{
    QFETCH(bool, escape);
    TfrmUserPassWord dlg;
    dlg.IlkGiris = u'i';
    // Queued before exec(), which blocks until the dialog closes; the zero timer fires inside the
    // dialog's own event loop.
    QTimer::singleShot(0, this, [escape] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        typePasswords(*modal, kOldPassword, "yeni1", "yeni1");
        if (escape)
            QTest::keyClick(modal, Qt::Key_Escape);
        else
            QTest::mouseClick(button(*modal, "btnVazgec"), Qt::LeftButton);
    });
    QCOMPARE(dlg.exec(), int(QDialog::Rejected));
    // Cancelling discards the typed passwords without asking first.
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(storedHash(), PasswordHash(kOldPassword));
    QCOMPARE(storedIlkGiris(), 0);
}

// Typed blind, each key to whatever has the focus: Enter walks the three
// fields, and one Enter in the last saves. A refused repeat puts the focus
// back in "Yeni Şifre", where the clerk simply types again.
void TstTfrmUserPassWord::typedBlindSavesOnTheLastEnter()
{
    TfrmUserPassWord dlg;
    dlg.show();
    // QApplication::focusWidget() is null until a window of the program is active, and every key
    // below is sent to it.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    const auto typeAndEnter = [](const QString& text) {
        typeText(QApplication::focusWidget(), text);
        orv::test::key(Qt::Key_Return);
        // Lets pending events finish, so the next call finds the focus where this Enter moved it.
        QCoreApplication::processEvents();
    };
    typeAndEnter(kOldPassword);
    QCOMPARE(QApplication::focusWidget(), edit(dlg, "edYeniSifre"));
    typeAndEnter(QStringLiteral("yeni1"));
    QCOMPARE(QApplication::focusWidget(), edit(dlg, "edYeniSifreTekrar"));
    typeAndEnter(QStringLiteral("yeni2"));
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text,
             QStringLiteral("Yeni şifreler birbiryle uyuşmuyor! Lütfen tekrar deneyiniz."));
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), edit(dlg, "edYeniSifre"));

    // The refusal cleared both new fields but kept the old password, so two entries are enough to
    // finish.
    typeAndEnter(QStringLiteral("yeni1"));
    typeAndEnter(QStringLiteral("yeni1"));
    // The count includes the earlier refusal, as the list is emptied only in init().
    QCOMPARE(m_fx.messages().shown().size(), 2);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("Şifreniz başarıyla değiştirildi!"));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(storedHash(), PasswordHash("yeni1"));
}

void TstTfrmUserPassWord::fieldsTakeFifteenCharacters()
{
    TfrmUserPassWord dlg;
    dlg.show();
    // 20 characters typed into each field must be cut to 15. 'ş' takes two bytes in UTF-8, so the
    // old-password field also shows that the limit counts characters, not bytes.
    typePasswords(dlg, QString(20, u'ş'), QString(20, u'a'), QString(20, u'b'));
    for (const char* name : {"edEskiSifre", "edYeniSifre", "edYeniSifreTekrar"}) {
        QCOMPARE(edit(dlg, name)->text().size(), 15);
        QCOMPARE(edit(dlg, name)->echoMode(), QLineEdit::Password);
    }
}

void TstTfrmUserPassWord::screenshot_data()
{
    QTest::addColumn<QChar>("ilkGiris");
    QTest::addColumn<QString>("file");
    QTest::newRow("first login") << QChar(u'i') << "tfrmuserpassword.png";
    QTest::newRow("from the menu") << QChar() << "tfrmuserpassword-menu.png";
}

void TstTfrmUserPassWord::screenshot()
{
    QFETCH(QChar, ilkGiris);
    QFETCH(QString, file);
    TfrmUserPassWord dlg;
    dlg.IlkGiris = ilkGiris;
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    // Filled in but never submitted, so the picture shows masked text and the stored password
    // stays as it was.
    typePasswords(dlg, kOldPassword, "yeni", "");
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(dlg.grab().save(folder + u'/' + file));
}

// The dialog is no edit dialog of the kit; its "Kaydet" answers Ctrl+S
// from any of its fields all the same.
void TstTfrmUserPassWord::ctrlSSaves()
{
    TfrmUserPassWord dlg;
    dlg.show();
    dlg.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    typePasswords(dlg, kOldPassword, "yeni9", "yeni9");
    QCOMPARE(button(dlg, "btnKaydet")->toolTip(), QStringLiteral("Kaydet (Ctrl+S)"));
    // The key goes to the focused field, not to the button, so the shortcut has to work from
    // inside a line edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(storedHash(), PasswordHash("yeni9"));
}

QTEST_MAIN(TstTfrmUserPassWord)
#include "tst_tfrmuserpassword.moc"
