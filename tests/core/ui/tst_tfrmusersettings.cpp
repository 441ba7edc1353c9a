/*
 * Exercises the window that manages users and groups, together with its two edit dialogs, against
 * a fixture database. A test sets DataModul->UName to choose whose rights apply, places a grid on
 * a row, triggers an action and then compares messages, grids and tables. Modal dialogs are
 * handled by callbacks registered with a ModalDriver before the trigger, and message boxes by
 * answers queued in the fixture. The database is shared and init() does not restore its rows, so
 * tests that change more than their own additions affect those that run later. The last database
 * test replays the start-up of an older database and puts the anonymous group back by hand.
 */
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "core/app/corewindows.h"
#include "core/data/dbroutines.h"
#include "core/data/passwordhash.h"
#include "core/kit/recordmessages.h"
#include "core/kit/windowregistry.h"
#include "core/ui/tfrmusergrupiu.h"
#include "core/ui/tfrmuseriu.h"
#include "core/ui/tfrmusersettings.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/messages.h"
#include "tests/support/modaldriver.h"
#include "tests/support/registrycheck.h"
#include "tests/support/schemafixture.h"

using orv::test::ModalDriver;
using orv::test::SchemaFixture;
using orv::ui::Answer;
using orv::ui::MessageKind;

namespace {

// Groups and users besides the seed's: a group that may only look at the
// users window, one that may change it, and their members.
constexpr int kKisitli = 10;
// Also the highest group key in the tables while newGroupGetsDefaultRights() runs, which expects
// the next group to get 12.
constexpr int kYonetim = 11;

// Returns ExecuteSQL's text, "0" on success, so that the caller decides whether to check it.
QString exec(const QString& sql, const QVariantList& params = {}) { return ExecuteSQL(sql, params); }

// Has to equal the seeded description: rendersBothTabs() compares the label with it, and the
// older-database test depends on it to mark a group nobody has redescribed.
const QString kAnonimAciklama = QStringLiteral("Anonim kullanıcı girişi: yalnızca görüntüleme");

// Gives the group a single right, 1001, always viewable; edit1001 alone decides whether its
// members may change anything in the users window. Returns void because a failing QCOMPARE leaves
// the function with a bare return.
void addGroup(int id, const QString& name, int edit1001)
{
    QCOMPARE(exec("insert into USER_GROUPS (ID_USER_GROUP, GRUP_ADI, ACIKLAMA) values (?, ?, 'deneme')", {id, name}),
             QStringLiteral("0"));
    QCOMPARE(exec("insert into USER_GROUP_RIGHTS (ID_USER_GROUP, RIGHT_CODE, RIGHT_NAME, ISVIEW, ISEDIT, SIRA) "
                  "values (?, '1001', 'Kullanıcı Tanımları', 1, ?, 1)",
                  {id, edit1001}),
             QStringLiteral("0"));
}

// The password is a bare 'x', not a hash, which is enough since these users only serve as rows or
// as UName. PASIF and ILKGIRIS are left to the column defaults.
void addUser(const QString& name, int group)
{
    QCOMPARE(exec("insert into USERS (USERNAME, \"PASSWORD\", ADI_SOYADI, ID_USER_GROUP) values (?, 'x', ?, ?)",
                  {name, name.toUpper(), group}),
             QStringLiteral("0"));
}

// The field is pasted into the statement as it stands, so it must be a column name, with its
// quotes where it needs them, as in "\"PASSWORD\"". The user is bound as a parameter. A missing
// user gives a null value, which addUserChecksFieldsAndDeletes() takes as proof of deletion.
QVariant userField(const QString& user, const QString& field)
{
    return SelectValue("select " + field + " from USERS where USERNAME = ?", {user});
}

int count(const QString& table) { return CountRecords(table); }

// Empty when nothing has been shown yet, so a comparison fails cleanly instead of reading the last
// entry of an empty list.
QString lastMessage(const SchemaFixture& fx)
{
    auto& shown = const_cast<SchemaFixture&>(fx).messages().shown();
    return shown.isEmpty() ? QString() : shown.last().text;
}

// Writes into a folder beside the test program, created on first use. An existing file of the same
// name is overwritten.
void saveShot(QWidget* w, const QString& name)
{
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    QVERIFY(w->grab().save(shots + "/" + name + ".png"));
}

}  // namespace

// Qt Test runs the slots in the order declared here. nobodyChangesOwnGroup(), for one, needs
// "zeynep" still in kKisitli and moves her to kYonetim, so a new test that relies on her group has
// to take its place with that in mind.
class TstTfrmUserSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void protectionMessages_data();
    void protectionMessages();
    void addUserChecksFieldsAndDeletes();
    void deleteOfARowGoneMeanwhile_data();
    void deleteOfARowGoneMeanwhile();
    void newGroupGetsDefaultRights();
    void withoutEditRightNothingChanges();
    void adminResetOnlyByAdminGroup();
    void nobodyChangesOwnGroup();
    void rendersBothTabs();
    void registeredForTheMainMenu();
    void anonymousGroupOfOlderDatabase_data();
    void anonymousGroupOfOlderDatabase();

private:
    SchemaFixture m_fx{QStringLiteral("usersettings")};
};

void TstTfrmUserSettings::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    addGroup(kKisitli, "kisitli", 0);
    addGroup(kYonetim, "yonetim", 1);
    // The four cover the cases of rights: "veli" may only look, "ayse" may edit without being an
    // admin, "mehmet" belongs to the admin group, and "zeynep" is mainly the row the others act
    // on.
    addUser("veli", kKisitli);
    addUser("ayse", kYonetim);
    addUser("mehmet", 1);
    addUser("zeynep", kKisitli);
}

// Resets the messages and the current user only. Rows a test adds or changes stay, so each test
// has to remove or allow for its own.
void TstTfrmUserSettings::init()
{
    m_fx.messages().clear();
    DataModul->UName = "admin";
}

// "group" picks the grid and the set of actions; in "action", "Sil" means delete and anything else
// means edit.
void TstTfrmUserSettings::protectionMessages_data()
{
    QTest::addColumn<bool>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("admin user edit") << false << "admin"
                                     << "Düzelt"
                                     << "\"admin\" kullanıcısına ait bilgiler değiştirilemez!";
    QTest::newRow("anonim user edit") << false << "anonim"
                                      << "Düzelt"
                                      << "\"anonim\" kullanıcısına ait bilgiler değiştirilemez!";
    QTest::newRow("admin user delete") << false << "admin"
                                       << "Sil"
                                       << "\"admin\" kullanıcısı silinemez!";
    QTest::newRow("anonim user delete") << false << "anonim"
                                        << "Sil"
                                        << "\"anonim\" kullanıcısı silinemez!";
    QTest::newRow("admin group edit") << true << "admin"
                                      << "Düzelt"
                                      << "\"admin\" kullanıcı grubuna ait bilgiler değiştirilemez!";
    QTest::newRow("admin group delete") << true << "admin"
                                        << "Sil"
                                        << "\"admin\" kullanıcı grubu silinemez!";
    QTest::newRow("anonim group delete") << true << "anonim"
                                         << "Sil"
                                         << "\"anonim\" kullanıcı grubu silinemez!";
    // "yonetim" is no protected name; it is refused because "ayse" belongs to it.
    QTest::newRow("group with users") << true << "yonetim"
                                      << "Sil"
                                      << "Bu gruba dahil kullanıcılar var. Grup silinemez!";
}

void TstTfrmUserSettings::protectionMessages()
{
    QFETCH(bool, group);
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(QString, message);
    // Taken before the action, so the test needs no fixed totals and still notices a row added or
    // removed in any of the three tables.
    const int users = count("USERS"), groups = count("USER_GROUPS"), rights = count("USER_GROUP_RIGHTS");
    TfrmUserSettings w;
    // locate() moves the grid to the row the action will work on. Its result is checked because
    // otherwise the action would run on some other row.
    QVERIFY(group ? w.grdGroups->locate(u"GRUP_ADI", name) : w.grdUsers->locate(u"USERNAME", name));
    QAction* act =
        group ? (action == "Sil" ? w.actGrupSil : w.actGrupDuzelt) : (action == "Sil" ? w.actUserSil : w.actUserDuzelt);
    ModalDriver driver;
    m_fx.messages().queue(Answer::Yes);  // were a delete to ask, it would go ahead
    act->trigger();
    // Leaves time for a dialog that opens late to reach the driver before seen() is expected to be
    // empty.
    QTest::qWait(40);
    QVERIFY(driver.seen().isEmpty());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    // Information and not a question: the refusal comes before any confirmation, so the queued Yes
    // is never used.
    QCOMPARE(m_fx.messages().shown().first().kind, MessageKind::Information);
    QCOMPARE(lastMessage(m_fx), message);
    QCOMPARE(count("USERS"), users);
    QCOMPARE(count("USER_GROUPS"), groups);
    QCOMPARE(count("USER_GROUP_RIGHTS"), rights);
}

void TstTfrmUserSettings::addUserChecksFieldsAndDeletes()
{
    TfrmUserSettings w;
    w.show();
    ModalDriver driver;
    // Registered before the trigger, because the callback works the dialog while trigger() is
    // still running; the lines after the trigger see the finished result. The static_cast below
    // relies on the class name given here.
    driver.expect("TfrmUserIU", [this](QWidget* widget) {
        auto* d = static_cast<TfrmUserIU*>(widget);
        QCOMPARE(d->LabelCaption->text(), QStringLiteral("Kullanıcı Ekle"));
        // The state box is hidden for a new user and PASIF is missing from the insert as well, so
        // the column default decides; it is checked to be 0 further down.
        QVERIFY(!d->cbDurum->isVisible());
        QVERIFY(d->edUserName->hasFocus());
        QCOMPARE(d->derivedInsert(), QStringLiteral("insert into \"USERS\" (\"USERNAME\", \"PASSWORD\", \"ADI_SOYADI\","
                                                    " \"ID_USER_GROUP\") values (?, ?, ?, ?) returning \"ID_USER\""));
        // The messages in the order the fields are checked. Each press of the save button reports
        // the first field still empty, so filling them one at a time walks through the list.
        const QStringList expected = {"\"Kullanıcı Adı\" alanı boş geçilemez!", "\"Adı Soyadı\" alanı boş geçilemez!",
                                      "\"Kullanıcı Grubu\" alanı boş geçilemez!"};
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        QCOMPARE(lastMessage(m_fx), expected[0]);
        d->edUserName->setText("veli");  // taken: the database refuses it
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        QCOMPARE(lastMessage(m_fx), expected[1]);
        d->edAdiSoyadi->setText("Veli İkinci");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        QCOMPARE(lastMessage(m_fx), expected[2]);
        // The combo may hold the focus itself or pass it to a widget inside it; both count.
        QVERIFY(d->cbGrup->hasFocus() || d->cbGrup->isAncestorOf(QApplication::focusWidget()));
        d->cbGrup->setValue(kKisitli);
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        QCOMPARE(m_fx.messages().shown().last().kind, MessageKind::Error);
        QVERIFY(lastMessage(m_fx).startsWith("Hata: "));
        QVERIFY(d->isVisible());  // input kept for another try
        d->edUserName->setText("yeni");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    w.actUserEkle->trigger();
    QVERIFY(driver.unexpected().isEmpty());
    // The dialog has no password entered by this test; the new user gets the hash of the
    // configured initial password.
    QCOMPARE(userField("yeni", "\"PASSWORD\"").toString(), PasswordHash(DataModul->config().initialUserPassword));
    QCOMPARE(userField("yeni", "ILKGIRIS").toInt(), 0);
    QCOMPARE(userField("yeni", "PASIF").toInt(), 0);
    QCOMPARE(userField("yeni", "ID_USER_GROUP").toInt(), kKisitli);
    // After the save the grid stands on the new user, with the group's name and not just its key
    // in the row.
    const int row = w.grdUsers->currentRow();
    QCOMPARE(w.qrUsers.value(row, w.qrUsers.fieldIndex(u"USERNAME")).toString(), QStringLiteral("yeni"));
    QCOMPARE(w.qrUsers.value(row, w.qrUsers.fieldIndex(u"GRUP_ADI")).toString(), QStringLiteral("kisitli"));
    // Retried for a while, since the summary need not be up to date at the moment the dialog
    // closes.
    QTRY_COMPARE(w.grdUsers->summaryText(0), QString("(%1) kullanıcı").arg(count("USERS")));

    // First No, which must leave the row in place, then Yes on the same row, which deletes it. The
    // question is still the last message afterwards, so a successful delete reports nothing more.
    m_fx.messages().queue(Answer::No);
    w.actUserSil->trigger();
    QVERIFY(userField("yeni", "ID_USER").isValid());
    m_fx.messages().queue(Answer::Yes);
    w.actUserSil->trigger();
    QCOMPARE(lastMessage(m_fx), QStringLiteral("Kaydı silmek istediğinizden emin misiniz?"));
    QVERIFY(userField("yeni", "ID_USER").isNull());
}

void TstTfrmUserSettings::deleteOfARowGoneMeanwhile_data()
{
    QTest::addColumn<bool>("group");
    QTest::newRow("user") << false;
    QTest::newRow("group") << true;
}

// Another workstation deleted the row after the window loaded it: the delete
// is an error, and the list no longer shows the row.
void TstTfrmUserSettings::deleteOfARowGoneMeanwhile()
{
    QFETCH(bool, group);
    // Higher than kYonetim, so it must be gone again before newGroupGetsDefaultRights() takes the
    // next key; with 20 still there the new group would get 21 and not 12.
    constexpr int kGidecek = 20;
    if (group)
        addGroup(kGidecek, "gidecek", 0);
    else
        addUser("gidecek", kKisitli);
    // Built after the row is added, so that its lists contain it, and placed on the row before the
    // row is removed behind its back.
    TfrmUserSettings w;
    w.show();
    orv::ui::DataGrid* grid = group ? w.grdGroups : w.grdUsers;
    const char16_t* nameColumn = group ? u"GRUP_ADI" : u"USERNAME";
    QVERIFY(grid->locate(nameColumn, QStringLiteral("gidecek")));
    if (group) {
        // The rights go before their group, so that no rights are left pointing at a group that is
        // gone.
        QCOMPARE(exec("delete from USER_GROUP_RIGHTS where ID_USER_GROUP = ?", {kGidecek}), QStringLiteral("0"));
        QCOMPARE(exec("delete from USER_GROUPS where ID_USER_GROUP = ?", {kGidecek}), QStringLiteral("0"));
    } else {
        QCOMPARE(exec("delete from USERS where USERNAME = 'gidecek'"), QStringLiteral("0"));
    }
    m_fx.messages().queue(Answer::Yes);
    (group ? w.actGrupSil : w.actUserSil)->trigger();
    const auto& shown = m_fx.messages().shown();
    QCOMPARE(shown.size(), 2);  // the question, then the error
    QCOMPARE(shown.last().kind, MessageKind::Error);
    QCOMPARE(shown.last().text, RecordMessages::kDeleted);
    // The same locate() found the row before, so failing now shows that the list was loaded again
    // after the error.
    QVERIFY(!grid->locate(nameColumn, QStringLiteral("gidecek")));
}

void TstTfrmUserSettings::newGroupGetsDefaultRights()
{
    const QList<TfrmUserGrupIU::DefaultRight>& defaults = TfrmUserGrupIU::defaultRights();
    QCOMPARE(defaults.size(), 36);
    TfrmUserSettings w;
    w.show();
    ModalDriver driver;
    driver.expect("TfrmUserGrupIU", [this](QWidget* widget) {
        auto* d = static_cast<TfrmUserGrupIU*>(widget);
        QCOMPARE(d->grdRights->rowCount(), 36);
        // The group's key is part of the insert because it is worked out beforehand, whereas USERS
        // gets its key from the database through "returning".
        QCOMPARE(d->derivedInsert(), QStringLiteral("insert into \"USER_GROUPS\" (\"ID_USER_GROUP\", \"GRUP_ADI\","
                                                    " \"ACIKLAMA\") values (?, ?, ?)"));
        QVERIFY(d->edGrupAdi->hasFocus());
        d->edGrupAdi->setText("satis");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        // The name is filled in, so the check moves on to the description, and the focus goes with
        // it.
        QCOMPARE(lastMessage(m_fx), QStringLiteral("\"Açıklama\" alanı boş geçilemez!"));
        QVERIFY(d->edAciklama->hasFocus());
        d->edAciklama->setText("Satış bölümü");
        saveShot(d, "usergrupiu");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    w.actGrupEkle->trigger();
    QVERIFY(driver.unexpected().isEmpty());
    const QVariant id = SelectValue("select ID_USER_GROUP from USER_GROUPS where GRUP_ADI = 'satis'");
    QCOMPARE(id.toInt(), kYonetim + 1);  // NextId: after the highest key
    QCOMPARE(w.qrGroups.value(w.grdGroups->currentRow(), w.qrGroups.fieldIndex(u"GRUP_ADI")).toString(),
             QStringLiteral("satis"));
    // The rights grid follows the group grid, which now stands on the new group.
    QCOMPARE(w.grdRights->rowCount(), 36);

    // C2A0 is the UTF-8 form of a no-break space. position() counts from 1 and gives 0 when
    // nothing is found, so the last two columns tell which kind of space a name holds. Ordering by
    // SIRA lines row r up with defaults[r].
    orv::db::Query rights(DataModul->cnn,
                          "select RIGHT_CODE, ISVIEW, ISEDIT, SIRA, char_length(RIGHT_NAME), "
                          "position(_UTF8 x'C2A0' in RIGHT_NAME), position(' ' in RIGHT_NAME) "
                          "from USER_GROUP_RIGHTS where ID_USER_GROUP = ? order by SIRA");
    rights.setParams({id});
    rights.execute();
    QCOMPARE(rights.recordCount(), 36);
    for (int r = 0; r < 36; ++r) {
        const QString code = rights.value(r, 0).toString();
        // Names up to code 1029 contain no-break spaces and no ordinary ones; above that it is the
        // other way round. For 1001, column 5 must therefore be above 0 and column 6 must be 0.
        const bool noBreak = code.toInt() <= 1029;
        QCOMPARE(code, defaults[r].code);
        QCOMPARE(rights.value(r, 1).toInt(), 1);
        QCOMPARE(rights.value(r, 2).toInt(), 1);
        // SIRA counts from 0, so it equals the row number.
        QCOMPARE(rights.value(r, 3).toInt(), r);
        // char_length counts characters, as QString::size() does for these letters; a byte count
        // would come out higher for Turkish ones.
        QCOMPARE(rights.value(r, 4).toInt(), int(defaults[r].name.size()));
        QCOMPARE(rights.value(r, 5).toInt() > 0, noBreak);
        QCOMPARE(rights.value(r, 6).toInt() > 0, !noBreak);
    }
    // Byte for byte the names the seed gave the admin group.
    QCOMPARE(SelectValue("select count(*) from USER_GROUP_RIGHTS n join USER_GROUP_RIGHTS a "
                         "on a.RIGHT_CODE = n.RIGHT_CODE and a.ID_USER_GROUP = 1 where n.ID_USER_GROUP = ? "
                         "and cast(n.RIGHT_NAME as varchar(200) character set octets) "
                         "= cast(a.RIGHT_NAME as varchar(200) character set octets)",
                         {id})
                 .toInt(),
             36);
    QCOMPARE(
        SelectValue("select RIGHT_NAME from USER_GROUP_RIGHTS where ID_USER_GROUP = ? and RIGHT_CODE = '1001'", {id})
            .toString(),
        QString::fromUtf8("[AYARLAR]\u00A0Kullanıcı\u00A0Tanımları"));

    // Editing the group changes its flags in place, adding no rows.
    driver.expect("TfrmUserGrupIU", [](QWidget* widget) {
        auto* d = static_cast<TfrmUserGrupIU*>(widget);
        QCOMPARE(d->edAciklama->text(), QStringLiteral("Satış bölümü"));
        QCOMPARE(d->grdRights->rowCount(), 36);
        // Row 1 holds right 1001, as the later query for its ISEDIT shows. The box is addressed
        // with ColEdit + 1 on the inner table, whose columns are numbered one higher than those
        // value() takes.
        QCOMPARE(d->grdRights->value(1, TfrmUserGrupIU::ColEdit).toInt(), 1);
        // What a click on the box does; only the changed flag is written.
        d->grdRights->table()->item(1, TfrmUserGrupIU::ColEdit + 1)->setCheckState(Qt::Unchecked);
        // Comparing rdb$record_version makes the update match no row if someone else has changed
        // the record since it was read, so their change is not silently overwritten.
        QCOMPARE(d->derivedChildUpdate(d->grdRights, 1),
                 QStringLiteral("update \"USER_GROUP_RIGHTS\" set \"ISEDIT\" = ? where \"ID_USER_GROUP_RIGHT\" = ?"
                                " and rdb$record_version = ?"));
        // Row 0 was not touched, so there is no statement for it at all.
        QCOMPARE(d->derivedChildUpdate(d->grdRights, 0), QString());
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    w.actGrupDuzelt->trigger();
    QCOMPARE(SelectValue("select count(*) from USER_GROUP_RIGHTS where ID_USER_GROUP = ?", {id}).toInt(), 36);
    QCOMPARE(SelectValue("select ISEDIT from USER_GROUP_RIGHTS where ID_USER_GROUP = ? and RIGHT_CODE = '1001'", {id})
                 .toInt(),
             0);

    // Possible because the group has no members; its 36 rights have to disappear with it.
    m_fx.messages().queue(Answer::Yes);
    w.actGrupSil->trigger();
    QCOMPARE(SelectValue("select count(*) from USER_GROUPS where ID_USER_GROUP = ?", {id}).toInt(), 0);
    QCOMPARE(SelectValue("select count(*) from USER_GROUP_RIGHTS where ID_USER_GROUP = ?", {id}).toInt(), 0);
}

// "veli" belongs to kKisitli, whose right 1001 has ISVIEW 1 and ISEDIT 0: the window opens, but
// every changing action is disabled.
void TstTfrmUserSettings::withoutEditRightNothingChanges()
{
    DataModul->UName = "veli";
    const QVariant password = userField("zeynep", "\"PASSWORD\"");
    const int users = count("USERS"), groups = count("USER_GROUPS");
    TfrmUserSettings w;
    w.show();
    QVERIFY(!w.canEdit());
    // Both grids are placed on ordinary rows first, so the actions cannot be disabled merely for
    // want of a row or because the row is a protected one.
    QVERIFY(w.grdUsers->locate(u"USERNAME", QStringLiteral("zeynep")));
    QVERIFY(w.grdGroups->locate(u"GRUP_ADI", QStringLiteral("kisitli")));
    ModalDriver driver;
    for (QAction* a : {w.actUserEkle, w.actUserSil, w.actUserDuzelt, w.actSifreSifirla, w.actGrupEkle, w.actGrupSil,
                       w.actGrupDuzelt}) {
        QVERIFY2(!a->isEnabled(), qPrintable(a->text()));
        // QAction::trigger() does nothing on a disabled action; the checks after the loop confirm
        // that no dialog, message or change came of it.
        a->trigger();
    }
    QTest::qWait(40);
    QVERIFY(driver.seen().isEmpty());
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(userField("zeynep", "\"PASSWORD\""), password);
    QCOMPARE(count("USERS"), users);
    QCOMPARE(count("USER_GROUPS"), groups);
}

void TstTfrmUserSettings::adminResetOnlyByAdminGroup()
{
    // Values a reset would visibly replace: 'eski' is not the hash of the initial password, and
    // ILKGIRIS 1 differs from the 0 that admin ends with.
    QCOMPARE(exec("update USERS set \"PASSWORD\" = 'eski', ILKGIRIS = 1 where USERNAME in ('admin', 'anonim')"),
             QStringLiteral("0"));
    const QString hash = PasswordHash(DataModul->config().initialUserPassword);
    DataModul->UName = "ayse";  // may change users, but is no admin
    {
        // The block destroys this window before the user changes, so the second window is built
        // entirely as "mehmet".
        TfrmUserSettings w;
        QVERIFY(w.canEdit());
        QVERIFY(w.grdUsers->locate(u"USERNAME", QStringLiteral("admin")));
        // No answer is queued, because the refusal comes without a question.
        w.actSifreSifirla->trigger();
        QCOMPARE(lastMessage(m_fx), TfrmUserSettings::kAdminResetRefused);
        QCOMPARE(userField("admin", "\"PASSWORD\"").toString(), QStringLiteral("eski"));

        QVERIFY(w.grdUsers->locate(u"USERNAME", QStringLiteral("anonim")));
        // Cancel must leave the password alone; the same action is then repeated with Yes on the
        // same row.
        m_fx.messages().queue(Answer::Cancel);
        w.actSifreSifirla->trigger();
        QCOMPARE(lastMessage(m_fx), QString("\"anonim\" kullanısının şifresini \"%1\" olarak değiştirmek istediğinize "
                                            "emin misiniz?")
                                        .arg(DataModul->config().initialUserPassword));
        QCOMPARE(m_fx.messages().shown().last().buttons, orv::ui::Buttons::YesNoCancel);
        QCOMPARE(userField("anonim", "\"PASSWORD\"").toString(), QStringLiteral("eski"));
        m_fx.messages().queue(Answer::Yes);
        w.actSifreSifirla->trigger();
        QCOMPARE(userField("anonim", "\"PASSWORD\"").toString(), hash);
        QCOMPARE(userField("anonim", "ILKGIRIS").toInt(), 1);  // the shared login stays exempt
        // The reset leaves the grid on the user it was applied to.
        const int row = w.grdUsers->currentRow();
        QCOMPARE(w.qrUsers.value(row, w.qrUsers.fieldIndex(u"USERNAME")).toString(), QStringLiteral("anonim"));
    }
    DataModul->UName = "mehmet";  // a member of the admin group
    TfrmUserSettings w;
    QVERIFY(w.grdUsers->locate(u"USERNAME", QStringLiteral("admin")));
    m_fx.messages().queue(Answer::Yes);
    w.actSifreSifirla->trigger();
    QCOMPARE(userField("admin", "\"PASSWORD\"").toString(), hash);
    // For admin the flag goes back to 0, unlike anonim's, which stayed at 1 above.
    QCOMPARE(userField("admin", "ILKGIRIS").toInt(), 0);
}

void TstTfrmUserSettings::nobodyChangesOwnGroup()
{
    DataModul->UName = "mehmet";
    TfrmUserSettings w;
    w.show();
    ModalDriver driver;
    driver.expect("TfrmUserIU", [](QWidget* widget) {
        auto* d = static_cast<TfrmUserIU*>(widget);
        QCOMPARE(d->LabelCaption->text(), QStringLiteral("Kullanıcı Düzelt"));
        // The user name is fixed once the user exists, so the focus starts in the next field, the
        // full name.
        QVERIFY(!d->edUserName->isEnabled());
        QVERIFY(d->edAdiSoyadi->hasFocus());
        QVERIFY(d->cbDurum->isVisible());
        QVERIFY(!d->cbGrup->isEnabled());
        d->cbGrup->setValue(kKisitli);  // even when set behind the disabled box
        d->edAdiSoyadi->setText("Mehmet Yeni");
        // The group set above is left out although its value changed, so a disabled box
        // contributes nothing to the update. ID_USER_GROUP is read back as 1 below.
        QCOMPARE(d->derivedUpdate(), QStringLiteral("update \"USERS\" set \"ADI_SOYADI\" = ? where \"ID_USER\" = ?"));
        saveShot(d, "useriu");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    QVERIFY(w.grdUsers->locate(u"USERNAME", QStringLiteral("mehmet")));
    w.actUserDuzelt->trigger();
    QCOMPARE(userField("mehmet", "ADI_SOYADI").toString(), QStringLiteral("Mehmet Yeni"));
    QCOMPARE(userField("mehmet", "ID_USER_GROUP").toInt(), 1);

    // Someone else's group and state are changed as usual.
    driver.expect("TfrmUserIU", [](QWidget* widget) {
        auto* d = static_cast<TfrmUserIU*>(widget);
        QVERIFY(d->cbGrup->isEnabled());
        // Her group from initTestCase(), which shows that the box is filled from the record before
        // it is changed.
        QCOMPARE(d->cbGrup->value().toInt(), kKisitli);
        d->cbGrup->setValue(kYonetim);
        d->cbDurum->setValue(1);
        // Only the two changed columns are written; the untouched full name does not appear.
        QCOMPARE(d->derivedUpdate(),
                 QStringLiteral("update \"USERS\" set \"ID_USER_GROUP\" = ?, \"PASIF\" = ? where \"ID_USER\" = ?"));
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    QVERIFY(w.grdUsers->locate(u"USERNAME", QStringLiteral("zeynep")));
    w.actUserDuzelt->trigger();
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(userField("zeynep", "ID_USER_GROUP").toInt(), kYonetim);
    QCOMPARE(userField("zeynep", "PASIF").toInt(), 1);
    // She is still the current row after the save, although her group and state have changed.
    const int row = w.grdUsers->currentRow();
    QCOMPARE(w.qrUsers.value(row, w.qrUsers.fieldIndex(u"USERNAME")).toString(), QStringLiteral("zeynep"));
}

void TstTfrmUserSettings::rendersBothTabs()
{
    TfrmUserSettings w;
    w.show();
    QCOMPARE(w.windowTitle(), QStringLiteral("Kullanıcı Tanımları"));
    QCOMPARE(w.btnKapat->text(), QStringLiteral("&Kapat"));
    QCOMPARE(w.pcMain->tabText(0), QStringLiteral("Kullanıcılar"));
    QCOMPARE(w.pcMain->tabText(1), QStringLiteral("Gruplar"));
    saveShot(&w, "usersettings-users");
    // The group grid sits on the second tab, which has to be in front for the second picture.
    w.pcMain->setCurrentIndex(1);
    QVERIFY(w.grdGroups->locate(u"GRUP_ADI", QStringLiteral("anonim")));
    // Group 2 is the anonymous one. The expected number is read from the table, so added rights do
    // not break the test.
    QCOMPARE(w.grdRights->rowCount(),
             SelectValue("select count(*) from USER_GROUP_RIGHTS where ID_USER_GROUP = 2").toInt());
    // The anonymous login's group is what its description says: it sees,
    // but changes nothing, and neither imports nor uploads fair data.
    QCOMPARE(w.lblAciklama->text(), kAnonimAciklama);
    for (int r = 0; r < w.qrRights.recordCount(); ++r) {
        const QString code = w.qrRights.value(r, w.qrRights.fieldIndex(u"RIGHT_CODE")).toString();
        // The right's code is given as the failure text, since the row number alone would not say
        // which right can be edited.
        QVERIFY2(w.qrRights.value(r, w.qrRights.fieldIndex(u"ISEDIT")).toInt() == 0, qPrintable(code));
        if (code == u"1002")
            QCOMPARE(w.qrRights.value(r, w.qrRights.fieldIndex(u"ISVIEW")).toInt(), 0);
    }
    saveShot(&w, "usersettings-groups");
}

// The description alone separates the two cases: the edit flags prepared are the same, and
// viewOnly is what should remain of them.
void TstTfrmUserSettings::anonymousGroupOfOlderDatabase_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("viewOnly");
    QTest::newRow("as seeded") << kAnonimAciklama << true;
    QTest::newRow("described otherwise by an administrator") << QStringLiteral("Fuar standı: istek girişi") << false;
}

// A database whose anonymous group still has the edit flags the earlier
// seed gave it gets the view-only rights its description promises at its
// next start; a group an administrator has described otherwise keeps what
// it was given.
void TstTfrmUserSettings::anonymousGroupOfOlderDatabase()
{
    QFETCH(QString, description);
    QFETCH(bool, viewOnly);
    // Counts the group's editable rights; used once on the old connection and again after the
    // start.
    const QString edits = "select count(*) from USER_GROUP_RIGHTS where ID_USER_GROUP = 2 and ISEDIT = 1";
    // 1002 is the one right of this group that must lose its view flag too.
    const QString imports = "select ISVIEW from USER_GROUP_RIGHTS where ID_USER_GROUP = 2 and RIGHT_CODE = '1002'";
    int before = 0;
    // The callback puts the group back as the earlier seed had it, on the connection it is handed;
    // the checks below then see what the following start made of it.
    QVERIFY(m_fx.reconnectFrom("2.10.215", [&](orv::db::Connection& older) {
        // The order matters: the second statement copies ISVIEW into ISEDIT for every right but
        // 1029, so 1002 becomes editable only because the first has made it viewable.
        for (const QString& sql :
             {QStringLiteral("update USER_GROUP_RIGHTS set ISVIEW = 1 where ID_USER_GROUP = 2 and RIGHT_CODE = '1002'"),
              QStringLiteral("update USER_GROUP_RIGHTS set ISEDIT = iif(RIGHT_CODE = '1029', 0, ISVIEW) "
                             "where ID_USER_GROUP = 2")}) {
            orv::db::Query(older, sql).execute();
        }
        orv::db::Query describe(older, "update USER_GROUPS set ACIKLAMA = ? where ID_USER_GROUP = 2");
        describe.setParams({description});
        describe.execute();
        orv::db::Query count(older, edits);
        count.execute();
        before = count.value(0, 0).toInt();
    }));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // Makes sure there were plenty of edit flags to take away, as finding 0 afterwards would
    // otherwise prove nothing.
    QVERIFY(before > 20);
    // Seeded description: all edit flags are gone. Changed description: exactly as many as before.
    QCOMPARE(SelectValue(edits).toInt(), viewOnly ? 0 : before);
    QCOMPARE(SelectValue(imports).toInt(), viewOnly ? 0 : 1);
    // The database outlives this row, and the second case leaves the group with its edit flags, so
    // description and rights are put back to the view-only state.
    exec("update USER_GROUPS set ACIKLAMA = ? where ID_USER_GROUP = 2", {kAnonimAciklama});
    exec(
        "update USER_GROUP_RIGHTS set ISEDIT = 0, ISVIEW = iif(RIGHT_CODE = '1002', 0, ISVIEW) where ID_USER_GROUP = "
        "2");
}

void TstTfrmUserSettings::registeredForTheMainMenu()
{
    // The name the main menu's "Kullanıcı Tanımları" item carries.
    QVERIFY(orv::test::registeredAs<TfrmUserSettings>(registerCoreWindows, "TfrmUserSettings"));
}

// Supplies main() with a QApplication, which the widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstTfrmUserSettings)
#include "tst_tfrmusersettings.moc"
