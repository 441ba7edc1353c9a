/*
 * Exercises an insert/edit dialog against a database through two small dialogs built on
 * TInsertEditForm, one with plain fields and one that adds a grid of child rows. A test prepares a
 * dialog with Hazirla, drives its widgets, saves or closes it, and then compares table contents,
 * messages or focus. The tests share one database and run in the order their slots are declared,
 * and later ones need earlier rows: the insert test leaves row 1000, which the edit, read-only and
 * child-row tests open, and the failed-save test expects 1001 next.
 */
#include "core/data/dbroutines.h"
#include "core/ui/tinserteditform.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using orv::test::SchemaFixture;

namespace {

// A dialog of the kind every definition window has, in a few lines.
class SampleDialog : public TInsertEditForm {
public:
    SampleDialog()
    {
        auto* form = new QFormLayout(body());
        form->addRow(QStringLiteral("Kod"), code = new QLineEdit);
        form->addRow(QStringLiteral("Ad"), name = new QLineEdit);
        form->addRow(QString(), active = new QCheckBox(QStringLiteral("Aktif")));
        bindColumn("KOD", code);
        bindColumn("AD", name);
        bindColumn("AKTIF", active);
        // With both fields empty the save stops at Kod; Ad is named only once Kod is filled.
        requireField(code, "\"Kod\" alanı boş geçilemez!");
        requireField(name, "\"Ad\" alanı boş geçilemez!");
        // The first row in an empty ORNEK gets key 1000 and the next insert 1001, as the tests
        // below expect.
        setClientKey("ORNEK", "ID", 1000);
        keyParam = "ID";
        SQLStr.insert = "insert into ORNEK (ID, KOD, AD, AKTIF) values (:ID, :KOD, :AD, :AKTIF)";
        SQLStr.modify = "update ORNEK set KOD = :KOD, AD = :AD, AKTIF = :AKTIF where ID = :ID";
        SQLStr.refresh = "select * from ORNEK where ID = :ID";
    }

    QStringList details;  // child statements run after the row
    QLineEdit* code;
    QLineEdit* name;
    QCheckBox* active;

protected:
    // Runs as part of the save, when RecordKey already holds the new row's key. A statement that
    // fails here must take the ORNEK row with it.
    void saveDetails() override
    {
        for (const QString& sql : std::as_const(details)) {
            orv::db::Query q(DataModul->cnn, sql);
            // A statement may have no placeholder; if it has one, the first gets the parent key.
            if (q.paramCount() > 0)
                q.setParam(0, RecordKey);
            q.execute();
        }
    }
};

// QApplication::focusWidget() gives a widget only while a window of the application is active, so
// tests that check focus wait for activation here.
void showActive(QWidget* w)
{
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// A dialog with a child-row grid, as the sample card's yarns are.
class ParentDialog : public SampleDialog {
public:
    ParentDialog()
    {
        children = new orv::ui::ChildRowGrid(body());
        children->setColumns("ID", {orv::ui::GridColumn::text("AD", "Alt")});
        // SampleDialog's constructor has already put a QFormLayout on body(), which is what makes
        // this cast valid.
        static_cast<QFormLayout*>(body()->layout())->addRow(children);
    }
    // Call it after Hazirla, because RecordKey is the parent key of the query. ID comes along as
    // the key of each grid row, and AD fills the one column.
    void load()
    {
        orv::db::Query q(DataModul->cnn, "select ID, AD from ORNEK_ALT where ORNEK_ID = :p order by ID");
        q.setParams({RecordKey});
        q.execute();
        children->load(q);
    }
    orv::ui::ChildRowGrid* children;

protected:
    void saveDetails() override
    {
        // A new child takes the highest ID plus one, or 1 in an empty table, where max gives null
        // and coalesce turns it into 0.
        saveChildRows(*children, {"update ORNEK_ALT set AD = :AD where ID = :ID",
                                  "insert into ORNEK_ALT (ID, ORNEK_ID, AD) values "
                                  "((select coalesce(max(ID), 0) + 1 from ORNEK_ALT), :PARENT, :AD)",
                                  "delete from ORNEK_ALT where ID = :ID", "ID", "PARENT"});
    }
};

// The condition is pasted into the SQL as it stands, so callers quote their own text values, as in
// KOD = 'K2'.
int rows(const QString& where = "1=1") { return SelectValue("select count(*) from ORNEK where " + where).toInt(); }

}  // namespace

class TstTInsertEditForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void requiredFieldsInFormOrder();
    void insertTakesNextIdAndHandsKeyBack();
    void updateLoadsAndSaves();
    void readOnlyHidesSave();
    void failedSaveUndoesEverythingAndKeepsInput();
    void enterMovesToNextControl();
    void childRowsSaveWithTheRow();

private:
    SchemaFixture m_fx{QStringLiteral("editform")};
};

void TstTInsertEditForm::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    QCOMPARE(ExecuteSQL("create table ORNEK (ID integer not null primary key, KOD varchar(10) not null unique,"
                        " AD varchar(40), AKTIF smallint)"),
             QStringLiteral("0"));
    // AD holds ten characters here; the failed-save test exceeds that to make its third statement
    // fail.
    QCOMPARE(ExecuteSQL("create table ORNEK_ALT (ID integer not null primary key, ORNEK_ID integer, AD varchar(10))"),
             QStringLiteral("0"));
}

// Messages left from one test would otherwise count in the next, and the failed-save test expects
// exactly one.
void TstTInsertEditForm::init() { m_fx.messages().clear(); }

void TstTInsertEditForm::requiredFieldsInFormOrder()
{
    QPointer<SampleDialog> d = new SampleDialog;
    d->Hazirla("Kayıt Ekle", "i", "", -1, "Yeni bir kayıt ekler");
    showActive(d);
    QCOMPARE(d->LabelCaption->text(), QStringLiteral("Kayıt Ekle"));
    QCOMPARE(d->LabelKlavuz->text(), QStringLiteral("Yeni bir kayıt ekler"));
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("\"Kod\" alanı boş geçilemez!"));
    QCOMPARE(QApplication::focusWidget(), d->code);
    QTest::keyClicks(d->code, "A1");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().last().text, QStringLiteral("\"Ad\" alanı boş geçilemez!"));
    QCOMPARE(rows(), 0);
    d->close();
    // QTRY_VERIFY keeps events running while it waits, so a deletion deferred to the event loop
    // can take place.
    QTRY_VERIFY(d.isNull());  // frees itself
}

void TstTInsertEditForm::insertTakesNextIdAndHandsKeyBack()
{
    orv::test::ModalDriver driver;
    // The script must be in place before run(), which returns only when the dialog is done.
    // SampleDialog has no Q_OBJECT, so its meta-object carries the class name of its base.
    driver.expect("TInsertEditForm", [](QWidget* w) {
        auto* d = static_cast<SampleDialog*>(w);
        QTest::keyClicks(d->code, "K1");
        d->name->setText("Kumaş");
        d->active->setChecked(true);
        QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    });
    auto* d = new SampleDialog;
    d->Hazirla("Kayıt Ekle", "i", "", -1, "");
    const auto result = d->run();
    QVERIFY(result.accepted);
    QCOMPARE(result.key, 1000);
    QCOMPARE(SelectValue("select AD from ORNEK where ID = 1000").toString(), QStringLiteral("Kumaş"));
    QCOMPARE(SelectValue("select AKTIF from ORNEK where ID = 1000").toInt(), 1);
}

void TstTInsertEditForm::updateLoadsAndSaves()
{
    QPointer<SampleDialog> d = new SampleDialog;
    d->Hazirla("Kaydı Düzenle", "u", "", 1000, "");
    d->show();
    QCOMPARE(d->code->text(), QStringLiteral("K1"));
    QVERIFY(d->active->isChecked());
    d->name->setText("Örme kumaş");
    d->active->setChecked(false);
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(d.isNull());
    QCOMPARE(SelectValue("select AD from ORNEK where ID = 1000").toString(), QStringLiteral("Örme kumaş"));
    QCOMPARE(SelectValue("select AKTIF from ORNEK where ID = 1000").toInt(), 0);
    // A save that inserted instead of updating would leave two rows.
    QCOMPARE(rows(), 1);
}

void TstTInsertEditForm::readOnlyHidesSave()
{
    auto* d = new SampleDialog;
    d->Hazirla("Kaydı Düzenle", "u", "", 1000, "");
    d->setReadOnly(true);
    d->show();
    // A child of a window not yet shown is never visible, so this check means something only after
    // show().
    QVERIFY(!d->btnKaydet->isVisible());
    QCOMPARE(d->btnVazgec->text(), QStringLiteral("Tamam"));
    d->close();
}

void TstTInsertEditForm::failedSaveUndoesEverythingAndKeepsInput()
{
    QPointer<SampleDialog> d = new SampleDialog;
    d->Hazirla("Kayıt Ekle", "i", "", -1, "");
    d->details = {"insert into ORNEK_ALT values (1, :p, 'bir')", "insert into ORNEK_ALT values (2, :p, 'iki')",
                  "insert into ORNEK_ALT values (3, :p, 'çok uzun bir ad')"};  // the third fails
    d->show();
    d->code->setText("K2");
    d->name->setText("İkinci");
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QVERIFY(!d.isNull() && d->isVisible());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QVERIFY(m_fx.messages().shown()[0].text.startsWith("Hata: "));
    // The first two child inserts went through before the third failed, so finding no rows shows
    // that the parent and its details were undone together.
    QCOMPARE(rows("KOD = 'K2'"), 0);
    QCOMPARE(SelectValue("select count(*) from ORNEK_ALT").toInt(), 0);
    QCOMPARE(d->name->text(), QStringLiteral("İkinci"));
    // The key is back at -1, so the next click inserts again and does not update a row that was
    // undone.
    QCOMPARE(d->RecordKey, -1);

    // The retry uses child IDs 1 and 2 again, which the primary key would refuse if the first
    // attempt had left them behind. The parent gets 1001, since 1000 is taken.
    d->details.last() = "insert into ORNEK_ALT values (3, :p, 'üç')";
    QTest::mouseClick(d->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(d.isNull());
    QCOMPARE(rows("KOD = 'K2'"), 1);
    QCOMPARE(SelectValue("select count(*) from ORNEK_ALT where ORNEK_ID = 1001").toInt(), 3);
}

void TstTInsertEditForm::enterMovesToNextControl()
{
    auto* d = new SampleDialog;
    d->Hazirla("Kayıt Ekle", "i", "", -1, "");
    showActive(d);
    d->code->setFocus();
    QTest::keyClick(d->code, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d->name);
    d->close();
}

void TstTInsertEditForm::childRowsSaveWithTheRow()
{
    auto children = [] { return SelectValue("select list(AD, ',') from (select AD from ORNEK_ALT where ORNEK_ID = 1000 order by ID)").toString(); };
    // The failed-save test left children of row 1001; after these statements the table holds only
    // IDs 10 and 11.
    QCOMPARE(ExecuteSQL("delete from ORNEK_ALT"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into ORNEK_ALT values (10, 1000, 'a')"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into ORNEK_ALT values (11, 1000, 'b')"), QStringLiteral("0"));

    // Removing a saved row and cancelling keeps it.
    auto* d = new ParentDialog;
    d->Hazirla("Kaydı Düzenle", "u", "", 1000, "");
    d->load();
    d->show();
    QCOMPARE(d->children->rowCount(), 2);
    // The removal stays in the grid until a save, so reject() leaves the table as it was.
    QVERIFY(d->children->removeRow(0));
    d->reject();
    QCOMPARE(children(), QStringLiteral("a,b"));

    // A new row removed before the save deletes nothing; a removed saved row
    // goes with the save; edits and new rows are stored.
    QPointer<ParentDialog> e = new ParentDialog;
    e->Hazirla("Kaydı Düzenle", "u", "", 1000, "");
    e->load();
    e->show();
    const int fresh = e->children->appendRow({"geçici"});
    QVERIFY(e->children->removeRow(fresh));
    QCOMPARE(e->children->removedKeys(), QStringList());
    QVERIFY(e->children->removeRow(0));  // 'a', saved
    // With 'a' gone, 'b' has moved up to row 0, so this edits ID 11.
    e->children->setValue(0, 0, "B");
    e->children->appendRow({"çok"});
    QCOMPARE(children(), QStringLiteral("a,b"));
    QTest::mouseClick(e->btnKaydet, Qt::LeftButton);
    QTRY_VERIFY(e.isNull());
    // ID 10 is deleted, 11 becomes B and the new row gets 11 + 1 = 12, so ordering by ID puts it
    // last.
    QCOMPARE(children(), QStringLiteral("B,çok"));
}

QTEST_MAIN(TstTInsertEditForm)
#include "tst_tinserteditform.moc"
