/*
 * Exercises the input editors as a user would, with keys, wheel and focus changes, and reads back
 * their value and text. Before each test, init opens a new window; place adds an editor and
 * focuses it, and leave moves the focus away so that the editor finishes its input. An empty
 * editor reports a null value, which the query builder test relies on to skip conditions. The
 * lookup and distinct-value tests share one database table filled once at the start, so a test
 * that changes its rows puts them back.
 */
#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>

#include "core/data/querybuilder.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/uikit/editors/checklistbox.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/distinctcombo.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/editors/spinedit.h"
#include "platform/uikit/editors/upperedit.h"
#include "tests/support/testdb.h"
#include "tests/support/userkeys.h"

using namespace orv::ui;

// Stops the build if one of these eight editors no longer meets the FilterControl concept.
static_assert(
    FilterControl<
        LookupCombo> && FilterControl<DistinctCombo> && FilterControl<DateEdit> && FilterControl<SpinEdit> && FilterControl<NumberEdit> && FilterControl<UpperEdit> && FilterControl<MemoEdit> && FilterControl<CheckListBox>);

class TstEditors : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void upperEdit_data();
    void upperEdit();
    void numberEdit_data();
    void numberEdit();
    void numberEditRangeRefusesKeystrokes_data();
    void numberEditRangeRefusesKeystrokes();
    void numberEditStepsWithinRange();
    void dateEdit_data();
    void dateEdit();
    void spinEdit();
    void memoEdit();
    void checkListBox();

    void lookupChoosesClearsAndShowsColumns();
    void lookupReloadKeepsChoice();
    void dropDownShowsFixedFormats();
    void lookupDefinitionButtonReloads();
    void distinctCombo();
    void distinctComboDelete_data();
    void distinctComboDelete();
    void queryBuilderReadsEditors();

private:
    void leave(QWidget* editor);
    // Lives as long as the test object, so rows changed in one test are seen by the next.
    orv::test::TestDatabase m_db{QStringLiteral("editors")};
    // Owns the window and the widgets placed in it. Assigning a new window in init destroys the
    // previous one with its editors, so m_other must be set again there.
    std::unique_ptr<QWidget> m_form;
    QLineEdit* m_other = nullptr;
};

void TstEditors::initTestCase()
{
    // Without a database the setup ends quietly; the tests that need one ask through
    // ORV_REQUIRE_DB, and the others still run.
    if (!m_db.available())
        return;
    // The same AD stands in rows 1 and 3 and is null in row 4, so that the four rows hold only two
    // distinct names. The lookup tests count on four rows with the codes A to D.
    orv::test::runStatements(m_db.create(),
                             {
                                 "create table KIND (ID integer not null primary key, KOD varchar(10), AD varchar(40))",
                                 "insert into KIND values (1, 'A', 'Örme')",
                                 "insert into KIND values (2, 'B', 'Dokuma')",
                                 "insert into KIND values (3, 'C', 'Örme')",
                                 "insert into KIND values (4, 'D', null)",
                             });
    // A retaining commit stores the work but keeps the transaction open for further use.
    m_db.connection().transaction().commitRetaining();
}

// Each test gets a shown, active window with a second edit to move the
// focus to, so focus-out formatting runs as it does for a user.
void TstEditors::init()
{
    m_form = std::make_unique<QWidget>();
    new QVBoxLayout(m_form.get());
    m_other = new QLineEdit(m_form.get());
    m_form->layout()->addWidget(m_other);
    m_form->show();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

// Moves the focus to the spare line edit and then runs pending events, so that work queued by the
// focus change is done before the caller checks anything.
void TstEditors::leave(QWidget* editor)
{
    Q_UNUSED(editor);
    m_other->setFocus();
    QCoreApplication::processEvents();
}

using orv::test::typeText;

// Creates the editor as a child of the form, which deletes it later; the caller must not. Setting
// the focus also takes it from an editor placed earlier, which ends input there.
template <class Editor>
static Editor* place(QWidget* form)
{
    auto* editor = new Editor(form);
    form->layout()->addWidget(editor);
    editor->show();
    editor->setFocus();
    return editor;
}

void TstEditors::upperEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Codes become barcodes, which carry no "İ": an ASCII letter stays
    // ASCII; a Turkish letter takes its Turkish capital.
    QTest::newRow("ascii i") << "rib-2044" << QStringLiteral("RIB-2044");
    QTest::newRow("dotted capital typed") << "İstanbul" << QStringLiteral("İSTANBUL");
    QTest::newRow("dotless i") << "ılık" << QStringLiteral("ILIK");
    // The ASCII i of çiğdem and the ı of ışık both become I, while ç, ğ, ş and ö take their own
    // capitals.
    QTest::newRow("other letters and spaces") << "çiğdem ışık öz" << QStringLiteral("ÇIĞDEM IŞIK ÖZ");
}

void TstEditors::upperEdit()
{
    QFETCH(QString, typed);
    auto* edit = place<UpperEdit>(m_form.get());
    QVERIFY(edit->value().isNull());
    typeText(edit, typed);
    QTEST(edit->text(), "shown");
    QCOMPARE(edit->value(), QVariant(edit->text()));

    // Typing in the middle keeps the cursor where the user is.
    edit->setCursorPosition(1);
    typeText(edit, QStringLiteral("ş"));
    QCOMPARE(edit->text().mid(1, 1), QStringLiteral("Ş"));
    // Rewriting the text in capitals could throw the cursor to the end; after one letter typed at
    // position 1 it has to stand at 2.
    QCOMPARE(edit->cursorPosition(), 2);

    // A value set by code goes through the same casing as typed text.
    edit->setValue(QStringLiteral("izmir"));
    QCOMPARE(edit->text(), QStringLiteral("IZMIR"));
}

void TstEditors::numberEdit_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("shown");  // after leaving the editor
    QTest::addColumn<bool>("valid");
    // The comma marks the decimals, so the point before it can only be grouping.
    QTest::newRow("grouped with decimal comma") << QString() << "1.234,5" << QVariant(1234.5) << "1.234,5" << true;
    QTest::newRow("plain typing gets grouped")
        << QString() << "1234567,25" << QVariant(1234567.25) << "1.234.567,25" << true;
    // The pattern changes only what is shown: the text is rounded to 0,13 while the value remains
    // 0.125.
    QTest::newRow("rounded by the pattern") << "#,##0.00"
                                            << "0,125" << QVariant(0.125) << "0,13" << true;
    QTest::newRow("negative") << QString() << "-12,5" << QVariant(-12.5) << "-12,5" << true;
    QTest::newRow("empty is null") << QString() << "" << QVariant() << "" << true;
    QTest::newRow("decimal point") << QString() << "150.5" << QVariant(150.5) << "150,5" << true;
    // A lone point followed by two digits is read as a decimal point, whereas 1.500 below, with
    // three digits after it, is read as 1500.
    QTest::newRow("point that is no grouping") << QString() << "1.23" << QVariant(1.23) << "1,23" << true;
    QTest::newRow("grouped thousand") << QString() << "1.500" << QVariant(1500.0) << "1.500" << true;
    // Text that makes no number gives null but is not erased, so null alone does not mean an empty
    // box; the valid flag tells the two apart.
    QTest::newRow("no number stays for correction") << QString() << "1.2.3" << QVariant() << "1.2.3" << false;
    // The a never enters the text, so 12 is left and counts as valid.
    QTest::newRow("letters are refused") << QString() << "12a" << QVariant(12.0) << "12" << true;
}

// The value is compared before and after the focus leaves, which shows that reformatting the text
// does not alter the number.
void TstEditors::numberEdit()
{
    QFETCH(QString, pattern);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    auto* edit = place<NumberEdit>(m_form.get());
    if (!pattern.isEmpty())
        edit->setDisplayFormat(pattern);
    typeText(edit, typed);
    QCOMPARE(edit->value(), value);
    // Read by name through Qt's property system here and by the method after leaving, so both ways
    // must give the same answer.
    QTEST(edit->property("inputValid").toBool(), "valid");
    leave(edit);
    QTEST(edit->text(), "shown");
    QCOMPARE(edit->value(), value);
    QTEST(edit->inputValid(), "valid");
    edit->setFocus();
    // Coming back to the editor replaces the display text with one made from the stored number. A
    // null has no number to format.
    if (!value.isNull())
        QCOMPARE(edit->text(), orv::text::formatFloat(value.toDouble(), u""));
}

void TstEditors::numberEditRangeRefusesKeystrokes_data()
{
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("valid");
    // After 1 and 10 the last 0 would make 100, above 99, so that one keystroke is dropped and 10
    // stays.
    QTest::newRow("digit past the maximum") << 0.0 << 99.0 << false << "100"
                                            << "10" << true;
    QTest::newRow("maximum itself") << 0.0 << 99.0 << false << "99"
                                    << "99" << true;
    // The text 99, is still 99 and is accepted; only the 5 after it would pass the maximum.
    QTest::newRow("decimals past the maximum") << 0.0 << 99.0 << false << "99,5"
                                               << "99," << true;
    // With a minimum of 0 no negative number can follow, so the minus is dropped and the 5 is
    // taken as typed.
    QTest::newRow("minus below a zero minimum") << 0.0 << 99.0 << false << "-5"
                                                << "5" << true;
    // Two keystrokes are refused: the comma because the number must be whole, then the 5 because
    // 45 is above 40.
    QTest::newRow("comma of a whole number") << 1.0 << 40.0 << true << "4,5"
                                             << "4" << true;
    // 1 is below 10, but another digit can bring it into the range, as in 15. It is therefore kept
    // and only marked as not valid.
    QTest::newRow("short of the minimum may go on") << 10.0 << 40.0 << false << "1"
                                                    << "1" << false;
    // -60 is below -50, so the 0 is refused. The -6 that stays is above the maximum of -10 and so
    // not valid.
    QTest::newRow("negative range") << -50.0 << -10.0 << false << "-60"
                                    << "-6" << false;
}

// A keystroke that leaves the range is refused there and then, as in a
// spin edit; the text never holds a number the save would have to refuse.
void TstEditors::numberEditRangeRefusesKeystrokes()
{
    QFETCH(double, minimum);
    QFETCH(double, maximum);
    QFETCH(bool, whole);
    QFETCH(QString, typed);
    auto* edit = place<NumberEdit>(m_form.get());
    edit->setRange(minimum, maximum);
    edit->setWholeNumber(whole);
    typeText(edit, typed);
    QTEST(edit->text(), "kept");
    QTEST(edit->inputValid(), "valid");
}

void TstEditors::numberEditStepsWithinRange()
{
    auto* edit = place<NumberEdit>(m_form.get());
    edit->setRange(0, 99);
    QTest::keyClick(edit, Qt::Key_Up);  // from empty to the lowest value
    QCOMPARE(edit->value(), QVariant(0.0));
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->value(), QVariant(0.0));
    edit->setValue(97);
    QTest::keyClick(edit, Qt::Key_Up);
    QCOMPARE(edit->value(), QVariant(98.0));
    // From 98 a page step has room for only one more, so it stops at 99.
    QTest::keyClick(edit, Qt::Key_PageUp);
    QCOMPARE(edit->value(), QVariant(99.0));
    QCOMPARE(edit->text(), QStringLiteral("99"));

    // Qt reports 120 for one notch of a common wheel, so -240 is two steps down, from 99 to 97.
    // sendEvent handles the event before it returns, which lets the event live on the stack.
    auto wheel = [edit](int delta) {
        const QPointF at = edit->rect().center();
        QWheelEvent event(at, edit->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QCoreApplication::sendEvent(edit, &event);
    };
    wheel(-240);
    QCOMPARE(edit->value(), QVariant(97.0));
    wheel(120);
    QCOMPARE(edit->value(), QVariant(98.0));

    // A value from the database beyond the range is shown, but not valid.
    edit->setValue(150);
    QVERIFY(!edit->inputValid());
    // A step from outside the range lands on its nearest end: 150 goes to 99, not to 149.
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->value(), QVariant(99.0));

    // Read-only must stop stepping by key as well as typing; otherwise the value would drop to 98.
    edit->setReadOnly(true);
    QTest::keyClick(edit, Qt::Key_Down);
    QCOMPARE(edit->value(), QVariant(99.0));
}

void TstEditors::dateEdit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("full date") << "15032024" << QVariant(QDate(2024, 3, 15));
    QTest::newRow("nothing typed is null") << "" << QVariant();
    // Day and month without a year make no date, so leaving the box empties it instead of keeping
    // half a date.
    QTest::newRow("incomplete is cleared") << "1503" << QVariant();
    // Eight digits fill the box, yet there is no 31 February, so this too ends as null.
    QTest::newRow("impossible is cleared") << "31022024" << QVariant();
}

void TstEditors::dateEdit()
{
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    auto* edit = place<DateEdit>(m_form.get());
    QVERIFY(edit->value().isNull());
    QCOMPARE(edit->text(), QString());
    // The digits go in at the cursor, so it is first put at the first place of the date.
    QTest::keyClick(edit->lineEdit(), Qt::Key_Home);
    QTest::keyClicks(edit->lineEdit(), typed);
    leave(edit);
    QCOMPARE(edit->value(), value);
    // The text must be empty exactly when the value is null; the separators of an empty box do not
    // count as text.
    QCOMPARE(edit->text().isEmpty(), value.isNull());

    // A date with a time is accepted, and only its date part is shown.
    edit->setValue(QDateTime(QDate(2025, 1, 2), QTime(10, 0)));
    QCOMPARE(edit->text(), QStringLiteral("02.01.2025"));
    edit->setValue({});
    QVERIFY(edit->value().isNull());
}

void TstEditors::spinEdit()
{
    auto* spin = place<SpinEdit>(m_form.get());
    spin->setRange(0, 100);
    QVERIFY(spin->value().isNull());
    QCOMPARE(spin->text(), QString());

    // Stepping up from the empty state gives the minimum, 0, and not 1; only the next step counts
    // up.
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), QVariant(qint64(0)));
    QTest::keyClick(spin, Qt::Key_Up);
    QCOMPARE(spin->value(), QVariant(qint64(1)));
    QTest::keyClick(spin, Qt::Key_Delete);
    QVERIFY2(spin->value().isNull(), "Delete on the selected number clears it");

    // 250 is above the maximum, and leaving the box brings it down to 100.
    QTest::keyClicks(spin, "250");
    leave(spin);
    QCOMPARE(spin->value(), QVariant(qint64(100)));

    spin->setFocus();
    // Selecting first makes 42 replace the 100 left from before instead of being added to it.
    spin->selectAll();
    QTest::keyClicks(spin, "42");
    // The step starts from the text just typed, although the focus has not left the box: 42 goes
    // to 41.
    QTest::keyClick(spin, Qt::Key_Down);
    QCOMPARE(spin->value(), QVariant(qint64(41)));

    spin->setRange(0, 10'000'000);
    // The comma in the pattern asks for grouping, which is shown as a point. Reading the value
    // back must not be misled by those points.
    spin->setDisplayFormat(QStringLiteral("#,##0"));
    spin->setValue(1234567);
    QCOMPARE(spin->text(), QStringLiteral("1.234.567"));
    QCOMPARE(spin->value(), QVariant(qint64(1234567)));
}

void TstEditors::memoEdit()
{
    auto* memo = place<MemoEdit>(m_form.get());
    QVERIFY(memo->value().isNull());
    typeText(memo, "ilk satır");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "ikinci");
    QCOMPARE(memo->value(), QVariant(QStringLiteral("ilk satır\nikinci")));

    // A line break nobody means to store goes; Tab and Ctrl+Tab type no
    // tab and leave, both ways.
    QTest::keyClick(memo, Qt::Key_Return);
    // The two breaks stay in the box, where the user may go on writing; value leaves them out, but
    // keeps the one between the lines.
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->value(), QVariant(QStringLiteral("ilk satır\nikinci")));
    auto* after = place<QLineEdit>(m_form.get());
    // One round goes with plain Tab and one with Ctrl held. In each, Tab must reach the edit
    // placed after the memo, Backtab must return from it, and Backtab in the memo must leave it.
    for (Qt::KeyboardModifiers modifiers : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_Tab, modifiers);
        QCOMPARE(QApplication::focusWidget(), after);
        QTest::keyClick(after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_Backtab, modifiers);
        QVERIFY(QApplication::focusWidget() != memo);
    }
    QVERIFY(!memo->toPlainText().contains(u'\t'));

    // At its maximum it takes no more: typed, a line break, pasted, or set.
    memo->setValue(QVariant());
    memo->setMaxLength(10);
    memo->setFocus();
    // Eight characters, a line break and the x make ten, so y and z are refused. The ş counts as
    // one character, though it takes two bytes in UTF-8.
    typeText(memo, "ş1234567");
    QTest::keyClick(memo, Qt::Key_Return);
    typeText(memo, "xyz");
    QCOMPARE(memo->toPlainText(), QStringLiteral("ş1234567\nx"));
    QTest::keyClick(memo, Qt::Key_Return);
    QCOMPARE(memo->toPlainText().size(), 10);
    memo->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("0123456789ABC"));
    // The selection is replaced, so the full ten characters are free; of the 13 pasted, the first
    // ten go in.
    memo->paste();
    QCOMPARE(memo->toPlainText(), QStringLiteral("0123456789"));
    // Inserting through the text cursor goes past the key and paste handling, so the limit has to
    // hold for changes to the document itself.
    memo->textCursor().insertText(QStringLiteral("Ç"));
    QCOMPARE(memo->toPlainText().size(), 10);
    // Lowering the limit cuts text already in the box, from ten characters to the first four.
    memo->setMaxLength(4);
    QCOMPARE(memo->toPlainText(), QStringLiteral("0123"));
}

void TstEditors::checkListBox()
{
    auto* list = place<CheckListBox>(m_form.get());
    list->addItem("Pamuk", 10);
    // The last argument checks the item from the start, and value returns the keys of checked
    // items, not their texts or row numbers.
    list->addItem("Yün", 20, true);
    list->addItem("İpek", 30);
    QCOMPARE(list->value(), QVariant(QVariantList{20}));

    // Space toggles the current row: row 2 is switched on and row 1 off, which leaves key 30
    // alone.
    list->setCurrentRow(2);
    QTest::keyClick(list, Qt::Key_Space);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    QCOMPARE(list->checkedKeys(), (QVariantList{30}));
    QCOMPARE(list->text(), QStringLiteral("İpek"));

    // Setting a value replaces the whole selection, so 30 is unchecked although it is not
    // mentioned. With nothing checked the value is null rather than an empty list.
    list->setValue(QVariantList{10, 20});
    QCOMPARE(list->checkedKeys(), (QVariantList{10, 20}));
    list->setValue({});
    QVERIFY(list->value().isNull());
}

void TstEditors::lookupChoosesClearsAndShowsColumns()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::Query q(m_db.connection(), "select ID, KOD, AD from KIND order by KOD");
    auto* lookup = place<LookupCombo>(m_form.get());
    // ID supplies the value and is not shown; KOD and AD become the two columns of the list, with
    // KOD as the text of the closed box.
    lookup->setQuery(&q, "ID", {"KOD", "AD"});
    QCOMPARE(lookup->count(), 4);
    QCOMPARE(lookup->comboBox()->model()->columnCount(), 2);
    QCOMPARE(lookup->comboBox()->model()->index(1, 1).data().toString(), QStringLiteral("Dokuma"));
    QVERIFY(lookup->value().isNull());
    // The button stays hidden until a definition handler is set.
    QVERIFY(!lookup->definitionButton()->isVisible());

    // A typed letter finds the row whose code starts with it, regardless of case: c chooses C,
    // whose key is 3.
    QTest::keyClicks(lookup->comboBox(), "c");
    QCOMPARE(lookup->value().toInt(), 3);
    QCOMPARE(lookup->text(), QStringLiteral("C"));

    // The spy starts after the choice above, so the one signal counted belongs to Delete.
    QSignalSpy changed(lookup, &LookupCombo::valueChanged);
    QTest::keyClick(lookup->comboBox(), Qt::Key_Delete);
    QVERIFY(lookup->value().isNull());
    QCOMPARE(lookup->text(), QString());
    QCOMPARE(changed.count(), 1);

    lookup->setValue(2);
    QCOMPARE(lookup->text(), QStringLiteral("B"));
    // A key that is in no row leaves the box empty instead of keeping the earlier choice.
    lookup->setValue(99);
    QVERIFY(lookup->value().isNull());

    auto* misspelt = place<LookupCombo>(m_form.get());
    // A column name the query does not have is reported by setQuery at once, not when the list is
    // opened.
    QVERIFY_THROWS_EXCEPTION(orv::db::DbError, misspelt->setQuery(&q, "ID", {"KODU"}));
}

void TstEditors::lookupReloadKeepsChoice()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::Query q(m_db.connection(), "select ID, KOD, AD from KIND order by KOD");
    auto* lookup = place<LookupCombo>(m_form.get());
    lookup->setQuery(&q, "ID", {"KOD", "AD"});
    lookup->setValue(3);

    // Code 0 sorts before A, so C moves from index 2 to 3. The choice survives only if reload
    // finds it again by key and not by position.
    orv::test::runStatements(m_db.connection(), {"insert into KIND values (5, '0', 'Önce')"});
    lookup->reload();
    QCOMPARE(lookup->count(), 5);
    QCOMPARE(lookup->value().toInt(), 3);
    QCOMPARE(lookup->text(), QStringLiteral("C"));

    QSignalSpy changed(lookup, &LookupCombo::valueChanged);
    orv::test::runStatements(m_db.connection(), {"delete from KIND where ID = 3"});
    lookup->reload();
    QVERIFY2(lookup->value().isNull(), "a removed row cannot stay chosen");
    // Losing the chosen row changes the value, and listeners must hear of it exactly once.
    QCOMPARE(changed.count(), 1);

    // Brings the table back to its four rows, which later tests count on.
    orv::test::runStatements(m_db.connection(),
                             {"delete from KIND where ID = 5", "insert into KIND values (3, 'C', 'Örme')"});
}

void TstEditors::dropDownShowsFixedFormats()
{
    ORV_REQUIRE_DB(m_db);
    // One row made of constants gives a date, a fixed-point number and a floating one without
    // touching a table.
    orv::db::Query q(m_db.connection(),
                     "select 1 as ID, cast('2024-03-15' as date) as D, "
                     "cast(1234.5 as numeric(9,2)) as N, cast(0.25 as double precision) as F "
                     "from rdb$database");
    auto* lookup = place<LookupCombo>(m_form.get());
    lookup->setQuery(&q, "ID", {"D", "N", "F"});
    const QAbstractItemModel* model = lookup->comboBox()->model();
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("15.03.2024"));
    // The two decimals come from the column's scale, so the closing zero is kept; thousands are
    // not grouped in the list.
    QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("1234,50"));
    QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("0,25"));
}

void TstEditors::lookupDefinitionButtonReloads()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::Query q(m_db.connection(), "select ID, KOD, AD from KIND order by KOD");
    auto* lookup = place<LookupCombo>(m_form.get());
    lookup->setQuery(&q, "ID", {"KOD", "AD"});
    lookup->setValue(2);
    int calls = 0;
    // The handler stands in for a definition screen that adds a row. It captures locals by
    // reference, so it may run only while this test does.
    lookup->setDefinitionHandler([&] {
        ++calls;
        orv::test::runStatements(m_db.connection(), {"insert into KIND values (6, 'E', 'Yeni')"});
    });
    QVERIFY(lookup->definitionButton()->isVisible());
    QTest::mouseClick(lookup->definitionButton(), Qt::LeftButton);
    QCOMPARE(calls, 1);
    // The test does not call reload: the editor has to read the rows again after the handler
    // returns, and key 2 must stay chosen.
    QCOMPARE(lookup->count(), 5);
    QCOMPARE(lookup->value().toInt(), 2);
    orv::test::runStatements(m_db.connection(), {"delete from KIND where ID = 6"});
}

void TstEditors::distinctCombo()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::Query q(m_db.connection(), "select AD from KIND order by ID");
    auto* combo = place<DistinctCombo>(m_form.get());
    // Takes the texts in query order, keeps the first of equal ones and passes over null: Örme,
    // Dokuma, Örme, null gives two entries.
    combo->fill(q);
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(0), QStringLiteral("Örme"));
    QCOMPARE(combo->itemText(1), QStringLiteral("Dokuma"));
    QVERIFY(combo->value().isNull());

    typeText(combo, "Yeni tür");
    QCOMPARE(combo->value(), QVariant(QStringLiteral("Yeni tür")));
    // Filling again rebuilds the list but must not wipe a text of the user's own that is not in
    // it.
    combo->fill(q);
    QCOMPARE(combo->value(), QVariant(QStringLiteral("Yeni tür")));
    combo->setValue(QStringLiteral("Dokuma"));
    QCOMPARE(combo->currentIndex(), 1);
}

// How the user stands in the box before Delete: a choice from the list
// (cursor at its end), the whole text selected, nothing typed, a text of
// the user's own, the cursor inside the text, part of the text selected.
void TstEditors::distinctComboDelete_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("cursor");    // -1: choose the text from the list
    QTest::addColumn<int>("selected");  // characters selected from the cursor on
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("chosen from the list") << "Dokuma" << -1 << 0 << "" << true;
    QTest::newRow("whole text selected") << "Örme" << 0 << 4 << "" << true;
    // The typed text equals a list entry, so it counts as a choice and Delete clears it even with
    // the cursor at the end.
    QTest::newRow("a choice typed, cursor at the end") << "Örme" << 4 << 0 << "" << true;
    // Text that is not in the list gets the ordinary Delete, which finds nothing after the cursor
    // and changes nothing.
    QTest::newRow("own text, cursor at the end") << "İRS-7" << 5 << 0 << "İRS-7" << false;
    QTest::newRow("own text selected") << "İRS-7" << 0 << 5 << "" << true;
    // The signal comes even though there is no text to remove, so a listener cannot take it as
    // proof of a change.
    QTest::newRow("empty box") << "" << 0 << 0 << "" << true;
    // Delete takes the k after position 2 and leaves Douma; in the next row oku goes and Dma
    // stays. Both are plain editing, without the cleared signal.
    QTest::newRow("cursor inside the text") << "Dokuma" << 2 << 0 << "Douma" << false;
    QTest::newRow("part selected") << "Dokuma" << 1 << 3 << "Dma" << false;
}

void TstEditors::distinctComboDelete()
{
    QFETCH(QString, start);
    QFETCH(int, cursor);
    QFETCH(int, selected);
    QFETCH(QString, after);
    QFETCH(bool, cleared);
    auto* combo = place<DistinctCombo>(m_form.get());
    combo->addItems({QStringLiteral("Örme"), QStringLiteral("Dokuma")});
    // A combo box makes its first added item current, so this returns it to no choice; otherwise
    // the first Down would already reach Dokuma.
    combo->setCurrentIndex(-1);
    QSignalSpy spy(combo, &DistinctCombo::cleared);
    if (cursor < 0) {
        QTest::keyClick(combo, Qt::Key_Down);  // the first choice, then the second
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), start);
    } else {
        typeText(combo, start);
        combo->lineEdit()->setSelection(cursor, selected);
        // Placing the cursor drops a selection, so it is done only in the rows that want none.
        if (selected == 0)
            combo->lineEdit()->setCursorPosition(cursor);
    }
    QTest::keyClick(combo, Qt::Key_Delete);
    QCOMPARE(combo->currentText(), after);
    QCOMPARE(spy.count(), cleared ? 1 : 0);
    if (cleared) {
        // An empty text is not enough: an index left on the old entry would still point to a
        // choice.
        QCOMPARE(combo->currentIndex(), -1);
        QVERIFY(combo->value().isNull());
    }
}

void TstEditors::queryBuilderReadsEditors()
{
    auto* code = place<UpperEdit>(m_form.get());
    auto* from = place<DateEdit>(m_form.get());
    auto* to = place<DateEdit>(m_form.get());
    auto* low = place<SpinEdit>(m_form.get());
    auto* high = place<SpinEdit>(m_form.get());
    auto* deleted = place<LookupCombo>(m_form.get());
    auto* kind = place<LookupCombo>(m_form.get());
    // These lists need no database: each pair is a key and its text, and the key is what reaches
    // the query.
    deleted->setItems({{0, "Hayır"}, {1, "Evet"}});
    kind->setItems({{7, "Örme"}});
    // The quote shows that the text travels as a bound parameter: it appears unchanged in params
    // and never in the statement.
    QTest::keyClicks(code, "o'brien");
    to->setValue(QDate(2024, 5, 1));
    high->setValue(7);
    QTest::keyClicks(deleted->comboBox(), "e");
    QCOMPARE(deleted->text(), QStringLiteral("Evet"));

    Tmyunits_ib_query builder("select * from T", "order by ID");
    builder.sql_where_string_ekle(*code, "KOD");
    // Only the upper end of the date range is filled, and likewise of the ID range below. One end
    // alone is compared with an equals sign, so each range uses one parameter.
    builder.sql_where_tarih_araligi_ekle(*from, *to, "TARIH");
    builder.sql_where_integer_range_add(*low, *high, "ID");
    builder.sql_where_boolean_ekle(*deleted, "SILINDI");
    // Nothing is chosen in kind, so TUR must be missing from the statement and must use up no
    // parameter number.
    builder.sql_where_integer_ekle(*kind, "TUR");
    QCOMPARE(
        builder.statement(),
        QStringLiteral("select * from T\nwhere\nKOD=:p1 and\nTARIH=:p2 and\nID=:p3 and\nSILINDI=:p4\norder by ID"));
    // The values stand in the order of :p1 to :p4, and deleted gives its key 1, not the text Evet.
    QCOMPARE(builder.params(), (QVariantList{QStringLiteral("O'BRIEN"), QDate(2024, 5, 1), qint64(7), qint64(1)}));
}

// Widgets need a QApplication, which this main creates.
QTEST_MAIN(TstEditors)
#include "tst_editors.moc"
