/*
 * Drives a list window and its insert/edit dialog against a real database table, ORNEK, and
 * compares the table, the grid, the search box and the recorded messages afterwards. Each test
 * builds a SampleList, which creates a SampleDialog on demand; since that dialog is modal, its
 * steps are handed to a ModalDriver before the list's action is triggered. The table is created
 * once and its rows carry over between test functions, so their order matters:
 * searchBoxAndKeepPosition counts on the single row addEditDelete leaves. The last two tests empty
 * the table first and stand on their own.
 */
#include <QAction>
#include <QCompleter>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringListModel>
#include <QTreeView>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/filequestions.h"
#include "core/kit/recordmessages.h"
#include "core/kit/tinserteditform.h"
#include "core/kit/tlistform.h"
#include "platform/uikit/editors/searchcombo.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/groupedmodel.h"
#include "platform/uikit/messages.h"
#include "tests/support/gridmenus.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::ui::Answer;
using orv::ui::GridColumn;

namespace {

// A definition window and its dialog as later modules write them.
class SampleDialog : public TInsertEditForm {
public:
    explicit SampleDialog(QWidget* parent) : TInsertEditForm(parent)
    {
        auto* form = new QFormLayout(body());
        form->addRow(QStringLiteral("Kod"), code = new QLineEdit);
        form->addRow(QStringLiteral("Ad"), name = new QLineEdit);
        bindColumn("KOD", code);
        bindColumn("AD", name);
        requireField(code, "\"Kod\" alanı boş geçilemez!");
        // ID has no editor, so the form itself supplies its value for :ID. Starting at 1000 on an
        // empty table, the second row added gets 1001, which addEditDelete checks.
        setClientKey("ORNEK", "ID", 1000);
        keyParam = "ID";
        SQLStr.insert = "insert into ORNEK (ID, KOD, AD) values (:ID, :KOD, :AD)";
        SQLStr.modify = "update ORNEK set KOD = :KOD, AD = :AD where ID = :ID";
        SQLStr.refresh = "select * from ORNEK where ID = :ID";
    }
    // The layout gives both editors to the widget it sits on, so these pointers are valid only as
    // long as the dialog. They are public because the test steps type into them.
    QLineEdit* code;
    QLineEdit* name;
};

class SampleList : public TListForm {
public:
    explicit SampleList(const QString& right, QList<orv::ui::GridSummary> groupSummaries = {})
    {
        // The grid's column order (KOD, AD, ID) differs from the table's (ID, KOD, AD). An index
        // into the grid and one into the data set therefore mean different columns: 1 is AD in the
        // grid but KOD in the data set.
        setupList("select * from ORNEK order by KOD",
                  {GridColumn::text("KOD", "Kod"), GridColumn::text("AD", "Ad"), GridColumn::number("ID", "No")},
                  {.rightCode = right,
                   .table = "ORNEK",
                   .keyColumn = "ID",
                   .codeColumn = "KOD",
                   .insertGuide = "Yeni bir kayıt ekler",
                   .editGuide = "Bir kaydı düzenler",
                   .groupSummaries = std::move(groupSummaries)});
    }

protected:
    // The list is the dialog's Qt parent, but the returned pointer owns it. Deleting a child takes
    // it off its parent's list, so it is not deleted twice.
    std::unique_ptr<TInsertEditForm> createEditDialog() override { return std::make_unique<SampleDialog>(this); }
};

int rows() { return SelectValue("select count(*) from ORNEK").toInt(); }

// Column 1 counts in the order of "select *", where ID is 0 and KOD is 1.
QString currentCode(SampleList& list) { return list.dataSet().value(list.grid()->currentRow(), 1).toString(); }

// A list whose grouping its design fixes, as the machines by firm.
class FixedGroupList : public SampleList {
public:
    // The grouping is set before show(), the point at which an ungrouped list gets its user
    // grouping.
    FixedGroupList() : SampleList("1006") { grid()->setGrouping(u"AD"); }
    // Runs before the base destructors, so the grid still exists here.
    ~FixedGroupList() override { grid()->setGrouping({}); }
};

// Gives the caption of each group in display order, or an empty list when the grid has no grouped
// model.
QStringList groupLines(orv::ui::DataGrid& grid)
{
    QStringList lines;
    for (int g = 0; grid.groupedModel() && g < grid.groupedModel()->groupCount(); ++g)
        lines << grid.groupedModel()->groupLine(g);
    return lines;
}

}  // namespace

class TstTListForm : public QObject {
    Q_OBJECT
public slots:
    // Takes the place of the desktop's program for file URLs. QDesktopServices calls it by name,
    // so it must stay a slot, and as a public one it is not run as a test.
    void openedFile(const QUrl&) {}

private slots:
    // Qt Test runs these in the order declared, with init() before each test function.
    void initTestCase();
    void init();
    void emptyListIgnoresEditAndDelete();
    void addEditDelete();
    void searchBoxAndKeepPosition();
    void withoutEditRightActionsAreOff();
    void userGroupingSurvivesRefresh();
    void focusBackInTheGridAfterADialog();

private:
    SchemaFixture m_fx{QStringLiteral("listform")};
};

void TstTListForm::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    // ExecuteSQL answers with text, and "0" means success. It is not a row count, as inserting one
    // row gives "0" too.
    QCOMPARE(ExecuteSQL("create table ORNEK (ID integer not null primary key, KOD varchar(10), AD varchar(40))"),
             QStringLiteral("0"));
}

// The recorder is shared by all tests, so without this the checks for "no message shown" would see
// those of earlier tests.
void TstTListForm::init() { m_fx.messages().clear(); }

void TstTListForm::emptyListIgnoresEditAndDelete()
{
    SampleList list("1006");
    // Nothing is expected of this driver; it is here to show that no dialog opened.
    orv::test::ModalDriver driver;
    list.actDuzelt->trigger();
    list.actSil->trigger();
    QVERIFY(driver.seen().isEmpty());
    QVERIFY(m_fx.messages().shown().isEmpty());
}

void TstTListForm::addEditDelete()
{
    SampleList list("1006");
    list.show();
    QVERIFY(list.canEdit());
    orv::test::ModalDriver driver;
    // B2 goes in before A1 so that key order and KOD order differ: A1 has the higher key, 1001,
    // but sorts first.
    for (const char* code : {"B2", "A1"}) {
        // The name given is the base class's, as SampleDialog has no Q_OBJECT of its own. The cast
        // holds because SampleList creates no other dialog.
        driver.expect("TInsertEditForm", [code](QWidget* w) {
            auto* d = static_cast<SampleDialog*>(w);
            QCOMPARE(d->LabelCaption->text(), QStringLiteral("Kayıt Ekle"));
            d->code->setText(code);
            d->name->setText("Örnek");
            QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        });
        list.actEkle->trigger();
    }
    QCOMPARE(rows(), 2);
    QCOMPARE(list.grid()->rowCount(), 2);
    QCOMPARE(list.currentKey().toInt(), 1001);  // the new row, the highest key

    // Another workstation's row with a higher key saved meanwhile: the list
    // still stands on the row this dialog saved.
    driver.expect("TInsertEditForm", [](QWidget* w) {
        auto* d = static_cast<SampleDialog*>(w);
        d->code->setText("C3");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
        // Runs after the save but still inside the dialog's step. Were the list to look for the
        // highest key, it would land on 5000 instead of 1002.
        QCOMPARE(ExecuteSQL("insert into ORNEK values (5000, 'Z9', 'başka')"), QStringLiteral("0"));
    });
    list.actEkle->trigger();
    QCOMPARE(list.currentKey().toInt(), 1002);
    // Removes both 1002 and 5000. After the refresh the list must stand on A1, first by KOD,
    // because the edit step expects that row.
    QCOMPARE(ExecuteSQL("delete from ORNEK where ID >= 1002"), QStringLiteral("0"));
    list.actTazele->trigger();

    driver.expect("TInsertEditForm", [](QWidget* w) {
        auto* d = static_cast<SampleDialog*>(w);
        QCOMPARE(d->code->text(), QStringLiteral("A1"));
        d->name->setText("Düzeltildi");
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    list.actDuzelt->trigger();
    QCOMPARE(SelectValue("select AD from ORNEK where ID = 1001").toString(), QStringLiteral("Düzeltildi"));
    QCOMPARE(list.currentKey().toInt(), 1001);

    // The answer is queued before the action, which asks its question while it runs. No keeps both
    // rows; Yes then deletes A1 and leaves B2.
    m_fx.messages().queue(Answer::No);
    list.actSil->trigger();
    QCOMPARE(rows(), 2);
    m_fx.messages().queue(Answer::Yes);
    list.actSil->trigger();
    QCOMPARE(rows(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("Kaydı silmek istediğinizden emin misiniz?"));
    QCOMPARE(list.grid()->rowCount(), 1);
    QVERIFY(driver.unexpected().isEmpty());

    // A row another workstation deleted meanwhile: said so, not reported as done.
    QCOMPARE(ExecuteSQL("insert into ORNEK values (7000, 'Y1', 'gidecek')"), QStringLiteral("0"));
    list.tazeleVeBul(QVariant(7000));
    QCOMPARE(list.currentKey().toInt(), 7000);
    // Deleted behind the list's back, so the grid still shows the row and the user can still
    // confirm its deletion.
    QCOMPARE(ExecuteSQL("delete from ORNEK where ID = 7000"), QStringLiteral("0"));
    m_fx.messages().queue(Answer::Yes);
    list.actSil->trigger();
    QCOMPARE(m_fx.messages().shown().last().text, RecordMessages::kDeleted);
    QCOMPARE(list.grid()->rowCount(), 1);
}

void TstTListForm::searchBoxAndKeepPosition()
{
    QCOMPARE(ExecuteSQL("insert into ORNEK values (2000, 'C3', 'üç')"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into ORNEK values (2001, 'D4', 'dört')"), QStringLiteral("0"));
    SampleList list("1006");
    list.show();
    QTest::keyClicks(list.searchBox(), "C3");
    QCOMPARE(currentCode(list), QStringLiteral("C3"));
    QTest::keyClicks(list.searchBox(), "X");  // "C3X" matches nothing: stays
    QCOMPARE(currentCode(list), QStringLiteral("C3"));
    // A0 sorts first and pushes C3 from row index 1 to 2, so staying on C3 proves that the
    // position follows the record and not the row number.
    QCOMPARE(ExecuteSQL("insert into ORNEK values (2002, 'A0', 'önce')"), QStringLiteral("0"));
    list.actTazele->trigger();
    QCOMPARE(list.grid()->rowCount(), 4);
    // The search box offers the list's codes, the new one included, and
    // keeps what was typed.
    QCOMPARE(list.searchBox()->count(), 4);
    QVERIFY(list.searchBox()->findText("A0") >= 0);
    QCOMPARE(list.searchBox()->text(), QStringLiteral("C3X"));
    QCOMPARE(currentCode(list), QStringLiteral("C3"));
    QTest::keyClick(&list, Qt::Key_F5);  // F5 is "Tazele"
    QCOMPARE(currentCode(list), QStringLiteral("C3"));
    // "Aktar" writes the rows the grid shows into the file the user names.
    auto files = std::make_shared<ScriptedFileQuestions>();
    // The earlier object is kept and put back below, so the scripted answers don't reach other
    // tests.
    const auto previous = setFileQuestions(files);
    const QString xlsx = m_fx.folder() + "/liste.xlsx";
    files->queue(xlsx);
    QDesktopServices::setUrlHandler("file", this, "openedFile");
    list.actAktar->trigger();
    QDesktopServices::unsetUrlHandler("file");
    setFileQuestions(previous);
    // The size is 0 for a missing file as well, so this covers both cases.
    QVERIFY(QFileInfo(xlsx).size() > 0);
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    list.resize(900, 360);
    QVERIFY(list.grab().save(shots + "/listform.png"));
}

void TstTListForm::withoutEditRightActionsAreOff()
{
    // The right code is the one passed to SampleList. The database is shared, so the right is
    // given back at the end for the tests that follow.
    QCOMPARE(ExecuteSQL("update USER_GROUP_RIGHTS set ISEDIT = 0 where RIGHT_CODE = '1006' and ID_USER_GROUP = 1"),
             QStringLiteral("0"));
    SampleList list("1006");
    list.show();
    QVERIFY(!list.canEdit());
    QVERIFY(!list.actEkle->isEnabled() && !list.actSil->isEnabled() && !list.actDuzelt->isEnabled());
    const int before = rows();
    orv::test::ModalDriver driver;
    QTest::keyClick(&list, Qt::Key_F3);
    QTest::keyClick(&list, Qt::Key_F4);
    // Gives a dialog opened through the event loop time to appear before the check that none did.
    QTest::qWait(50);
    QVERIFY(driver.seen().isEmpty());
    QCOMPARE(rows(), before);
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(ExecuteSQL("update USER_GROUP_RIGHTS set ISEDIT = 1 where RIGHT_CODE = '1006' and ID_USER_GROUP = 1"),
             QStringLiteral("0"));
}

void TstTListForm::userGroupingSurvivesRefresh()
{
    QCOMPARE(ExecuteSQL("delete from ORNEK"), QStringLiteral("0"));
    // Groups follow the first appearance of their value in KOD order, not the alphabet: Örme (A1,
    // A2) comes before Dokuma (B1).
    for (const char* row : {"(1, 'A1', 'Örme')", "(2, 'A2', 'Örme')", "(3, 'B1', 'Dokuma')"})
        QCOMPARE(ExecuteSQL(QStringLiteral("insert into ORNEK (ID, KOD, AD) values %1").arg(row)), QStringLiteral("0"));
    SampleList list("1006", {{"KOD", orv::ui::SummaryKind::Count, "Kayıt Sayısı: #,##0"}});
    list.resize(600, 400);
    orv::ui::DataGrid& grid = *list.grid();
    // User grouping is switched on by show(), not by the constructor.
    QVERIFY(!grid.hasUserGrouping());
    list.show();
    QVERIFY(grid.hasUserGrouping());
    QCOMPARE(grid.groupBoxText(), orv::ui::DataGrid::kGroupHint);
    // Grid column 1 is AD.
    orv::test::chooseFromHeaderMenu(grid, 1, orv::ui::DataGrid::kGroupByColumn);
    QCOMPARE(grid.groupField(), QStringLiteral("AD"));
    QCOMPARE(groupLines(grid), (QStringList{"Ad : Örme   Kayıt Sayısı: 2", "Ad : Dokuma   Kayıt Sayısı: 1"}));

    QCOMPARE(ExecuteSQL("insert into ORNEK (ID, KOD, AD) values (4, 'C1', 'Dokuma')"), QStringLiteral("0"));
    list.actTazele->trigger();
    QCOMPARE(grid.groupField(), QStringLiteral("AD"));
    QCOMPARE(groupLines(grid), (QStringList{"Ad : Örme   Kayıt Sayısı: 2", "Ad : Dokuma   Kayıt Sayısı: 2"}));
    // Index 1 is Dokuma, the group that grew from 1 to 2; it must still be open after the refresh.
    QVERIFY(grid.groupView()->isExpanded(grid.groupedModel()->index(1, 0)));
    QVERIFY(list.grab().save(QCoreApplication::applicationDirPath() + "/tlistform_grouped.png"));

    // A grouping the window fixes itself stays, and the user gets no box.
    FixedGroupList fixed;
    fixed.show();
    QVERIFY(!fixed.grid()->hasUserGrouping());
    QCOMPARE(fixed.grid()->groupField(), QStringLiteral("AD"));
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// Started from the search box, saved or cancelled: once the dialog has
// closed the grid has the focus, so its keys work at once.
void TstTListForm::focusBackInTheGridAfterADialog()
{
    QCOMPARE(ExecuteSQL("delete from ORNEK"), QStringLiteral("0"));
    SampleList list("1006");
    list.show();
    list.activateWindow();
    // Until the window is active, focusWidget() may be null and the keys below would have no
    // target.
    QVERIFY(QTest::qWaitForWindowActive(&list));
    orv::test::ModalDriver driver;
    // Two steps, used in turn: the first run saves with Ctrl+S, the second cancels. That is why
    // one row is expected at the end.
    driver.expect("TInsertEditForm", [](QWidget* w) {
        auto* d = static_cast<SampleDialog*>(w);
        d->code->setText("F1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    });
    driver.expect("TInsertEditForm", [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    for (int run = 0; run < 2; ++run) {
        list.searchBox()->setFocus();
        // Sent to the focused widget rather than the list, so that F3 has to work from within the
        // search box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
        QVERIFY(orv::test::windowActiveAgain(&list));
        // Retries, as the focus may come back only after further events have been handled.
        QTRY_COMPARE(QApplication::focusWidget(), list.grid()->view());
    }
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(rows(), 1);
}

// The test class is declared in a .cpp file, so the moc output has to be included here for its
// meta-object to be compiled.
QTEST_MAIN(TstTListForm)
#include "tst_tlistform.moc"
