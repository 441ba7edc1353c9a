/*
 * Drives a ChildRowGrid through loading, typing, posting, cancelling, removing, navigating and
 * summing, against rows read from a real database table. Before a test runs, init builds a new
 * grid and loads the two rows with keys 11 and 12, so edits in one test do not reach the next. Two
 * ways of counting meet here: the grid's row index leaves out the empty new-row line, while a
 * table line includes it, and a table column is one more than the grid column because the hidden
 * key is column 0. Refusals are read from a scripted message sink shared by the whole run.
 */
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/childcelldelegate.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/messages.h"
#include "tests/support/testdb.h"

using namespace orv::ui;
using orv::db::Query;
using orv::test::TestDatabase;

namespace {

// The order must match yarnColumns, because these values index both value() and Row::values. In
// the table widget the same cell is one column further right.
enum Column { Yarn, Ratio, Note };

// The row checks return this text to refuse a row; an empty string lets the row pass.
const QString kRatioMissing = QStringLiteral("Oran boş geçilemez!");

// The lookup stores the number and shows the text, so 2 appears as "Viskon". The range 0 to 100
// and the length 10 are limits that the typed text cases depend on.
QList<GridColumn> yarnColumns()
{
    return {
        GridColumn::lookup("IPLIKID", "İplik", {{1, "Pamuk"}, {2, "Viskon"}}),
        GridColumn::number("ORAN", "% Oran", "#,##0.00").withRange(0, 100),
        GridColumn::text("NOT", "Not").withMaxLength(10),
    };
}

QTableWidgetItem* cell(ChildRowGrid& grid, int row, int column) { return grid.table()->item(row, column + 1); }

// The editor of the current cell; moving onto a cell opens one by itself.
template <typename Editor>
Editor* openEditor(QTableWidget* table)
{
    // Item views drop a closed editor with deleteLater, so the pending deletions run first.
    // Otherwise findChild could return the editor of the cell left before.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An editor is asked for only when none of this type is open. The result is null when the cell
    // offers none, which the read-only and tick tests rely on.
    if (!table->viewport()->findChild<Editor*>())
        table->edit(table->currentIndex());
    return table->viewport()->findChild<Editor*>();
}

}  // namespace

// Qt Test calls initTestCase once and init before each test function, or before each data row
// where a _data slot exists. The database and message sink live for the whole run, and after the
// setup the tests only select from the table.
class TstChildRowGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loadsRowsWithKeysAndANewLine();
    void typingIntoTheNewLineMakesARow();
    void removedKeysListOnlySavedRows();
    void removeCheckKeepsRowAndSetKey();
    void rowCheckKeepsTheRowInEdit();
    void cancelGoesBackToThePostedRow();
    void editorsWriteKeysAndNumbers();
    void deleteClearsDeclaredCells();
    void typedTextIsKeptOrRefused_data();
    void typedTextIsKeptOrRefused();
    void newRowLineOnTop();
    void newRowLineBeforeColumnsAndPastHiddenCells();
    void navigatorAndFixedRows();
    void navigatorEditOpensTheCell();
    void removingOnlyByTheWindow();
    void tickColumnsHoldOneOrZero();
    void footerFollowsEditsAddsAndRemoves_data();
    void footerFollowsEditsAddsAndRemoves();
    void ellipsisCellRunsItsHandler();

private:
    TestDatabase m_db{QStringLiteral("childrowgrid")};
    // Set in initTestCase to the connection that m_db creates, so it must not be used before then.
    orv::db::Connection* c = nullptr;
    std::shared_ptr<ScriptedMessages> m_messages;
    // Declared last and therefore destroyed first, while the database and the messages still
    // exist.
    std::unique_ptr<ChildRowGrid> m_grid;
};

void TstChildRowGrid::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::registerDecimalType();
    m_messages = std::make_shared<ScriptedMessages>();
    // The sink keeps the messages for the tests to read back through m_messages.
    setMessageSink(m_messages);
    c = &m_db.create();
    // NOT is a reserved word in SQL, so the column name is quoted. Rows 11 and 12 share the parent
    // 5 that init loads; row 13 under parent 6 serves the test that loads a second set.
    orv::test::runStatements(
        *c, {
                "create table numune_iplik (id integer not null primary key, numuneid integer, iplikid integer,"
                " oran numeric(15,2), \"NOT\" varchar(40))",
                "insert into numune_iplik values (11, 5, 1, 60, 'ön')",
                "insert into numune_iplik values (12, 5, 2, 40.5, null)",
                "insert into numune_iplik values (13, 6, 1, 100, null)",
            });
}

void TstChildRowGrid::init()
{
    // The sink outlives the tests, so messages left by an earlier one would spoil the counts.
    m_messages->clear();
    m_grid = std::make_unique<ChildRowGrid>();
    // The columns come before load, as the grid needs to know which fields of the query to show.
    m_grid->setColumns("ID", yarnColumns());
    // The order by id is what makes row 0 the key 11 and row 1 the key 12 throughout the tests.
    Query q(*c, "select * from numune_iplik where numuneid = :id order by id");
    q.setParam(u"id", 5);
    q.open();
    m_grid->load(q);
    m_grid->resize(400, 200);
    // The tests check focus, open editors and footer visibility, which need a window that is
    // really shown.
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

void TstChildRowGrid::loadsRowsWithKeysAndANewLine()
{
    // Two rows but three table lines: rowCount() leaves out the empty new-row line.
    QCOMPARE(m_grid->rowCount(), 2);
    QCOMPARE(m_grid->table()->rowCount(), 3);
    QVERIFY(m_grid->table()->isColumnHidden(0));
    const QList<ChildRowGrid::Row> rows = m_grid->rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).key.toInt(), 11);
    QCOMPARE(rows.at(1).key.toInt(), 12);
    QCOMPARE(rows.at(1).values.at(Yarn).toInt(), 2);
    QCOMPARE(rows.at(1).values.at(Ratio).toDouble(), 40.5);
    QVERIFY(rows.at(1).values.at(Note).isNull());
    QCOMPARE(m_grid->value(0, u"NOT").toString(), QStringLiteral("ön"));

    // Runs only when the variable names a folder. The folder must already exist, since save does
    // not create it and its failure fails the test.
    const QString folder = qEnvironmentVariable("ORVELA_GRID_SNAPSHOT");  // a picture to look at
    if (!folder.isEmpty())
        QVERIFY(m_grid->grab().save(QDir(folder).filePath(QStringLiteral("childrowgrid.png"))));
}

void TstChildRowGrid::typingIntoTheNewLineMakesARow()
{
    QSignalSpy changed(m_grid.get(), &ChildRowGrid::rowsChanged);
    // Writing the edit role of the item takes the path of a typed change, so the grid turns the
    // line into row 2 and puts a new empty line below it.
    cell(*m_grid, 2, Note)->setData(Qt::EditRole, QStringLiteral("yeni"));
    QCOMPARE(m_grid->rowCount(), 3);
    QCOMPARE(m_grid->table()->rowCount(), 4);
    // A row without a stored record has a null key, which is how the window can tell new rows from
    // loaded ones.
    QVERIFY(m_grid->key(2).isNull());
    QCOMPARE(m_grid->value(2, Note).toString(), QStringLiteral("yeni"));
    QVERIFY(changed.count() >= 1);
    // The line typed into is numbered, the new empty line below it starred.
    QCOMPARE(m_grid->table()->verticalHeaderItem(2)->text(), QStringLiteral("3"));
    QCOMPARE(m_grid->table()->verticalHeaderItem(3)->text(), QStringLiteral("*"));

    // Two values for three columns are accepted. The result is the index of the new row, here 3,
    // behind the row typed at 2.
    QCOMPARE(m_grid->appendRow({2, 10.0}), 3);
    QCOMPARE(m_grid->rowCount(), 4);
    QVERIFY(m_grid->rows().at(3).key.isNull());
    QCOMPARE(m_grid->rows().at(3).values.at(Ratio).toDouble(), 10.0);
}

void TstChildRowGrid::removedKeysListOnlySavedRows()
{
    // The row lands at index 2 with a null key, so its removal leaves nothing in the list of keys.
    m_grid->appendRow({1, 5.0});
    QVERIFY(m_grid->removeRow(2));  // never saved
    QVERIFY(m_grid->removedKeys().isEmpty());
    QVERIFY(!m_grid->removeRow(2));  // the new-row line is not a row
    // Row 1 is the loaded key 12. The list keeps the order of removal, so the later Ctrl+Delete on
    // key 11 gives "12", "11".
    m_grid->setCurrentRow(1);
    QVERIFY(m_grid->removeCurrentRow());
    QCOMPARE(m_grid->removedKeys(), QStringList{"12"});
    m_grid->setCurrentRow(0);
    QTest::keyClick(m_grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_grid->removedKeys(), (QStringList{"12", "11"}));
    QCOMPARE(m_grid->rowCount(), 0);

    Query q(*c, "select * from numune_iplik where numuneid = 6");
    q.open();
    m_grid->load(q);
    QVERIFY(m_grid->removedKeys().isEmpty());  // a new load starts a new list
}

// A window that saves rows itself refuses a removal and hands a saved row
// its new key.
void TstChildRowGrid::removeCheckKeepsRowAndSetKey()
{
    QList<int> asked;
    // The check returns false to keep a row, here the one with key 11. It is given the grid and
    // the row index while the row still exists, so it can read the key.
    m_grid->setRemoveCheck([&asked](const ChildRowGrid& grid, int row) {
        asked << row;
        return grid.key(row).toInt() != 11;
    });
    m_grid->setCurrentRow(0);
    QTest::keyClick(m_grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(!m_grid->removeRow(0));
    QCOMPARE(m_grid->rowCount(), 2);
    QVERIFY(m_grid->removedKeys().isEmpty());
    QVERIFY(m_grid->removeRow(1));
    // One question comes from Ctrl+Delete, one from removeRow(0) and one from removeRow(1). A
    // removal called from the program therefore passes the same check as the key.
    QCOMPARE(asked, (QList<int>{0, 0, 1}));
    QCOMPARE(m_grid->removedKeys(), QStringList{"12"});

    // The index returned by appendRow is used straight away, before another removal could shift
    // the rows.
    const int row = m_grid->appendRow({1, 5.0});
    m_grid->setKey(row, 99);
    QCOMPARE(m_grid->rows().at(row).key.toInt(), 99);
}

void TstChildRowGrid::rowCheckKeepsTheRowInEdit()
{
    int checks = 0;
    // The counter shows when the grid runs the check, which a test of the messages alone would
    // miss.
    m_grid->setRowCheck([&checks](const ChildRowGrid& grid, int row) {
        ++checks;
        return grid.value(row, Ratio).isNull() ? kRatioMissing : QString();
    });
    m_grid->setCurrentRow(2, Yarn);
    // The row now has a yarn but a null ratio, so leaving it fails the check. The grid shows the
    // message and puts the current row back to 2.
    cell(*m_grid, 2, Yarn)->setData(Qt::EditRole, 2);
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().at(0).kind, MessageKind::Error);
    QCOMPARE(m_messages->shown().at(0).text, kRatioMissing);
    QCOMPARE(m_grid->currentRow(), 2);
    // Posting runs the same check without moving, and reports the refusal through its result.
    QVERIFY(!m_grid->postEdit());

    cell(*m_grid, 2, Ratio)->setData(Qt::EditRole, 12.5);
    QVERIFY(m_grid->postEdit());
    // Drops the messages of the refused attempts, so the later isEmpty speaks only for the moves
    // that follow.
    m_messages->clear();
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_grid->currentRow(), 0);
    m_grid->setCurrentRow(1, Yarn);  // loaded rows untouched: not checked
    QVERIFY(m_messages->shown().isEmpty());
    // The count so far is taken as the base, since only further calls matter. Entering the posted
    // row and leaving it again must not add one.
    const int posted = checks;
    m_grid->setCurrentRow(2, Yarn);  // a posted row is not checked again
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(checks, posted);
}

// The navigator's cancel: a loaded row gets its stored values back, a
// posted row its posted ones, a row never posted goes, and an open editor's
// text is dropped.
void TstChildRowGrid::cancelGoesBackToThePostedRow()
{
    m_grid->setRowCheck(
        [](const ChildRowGrid& grid, int row) { return grid.value(row, Ratio).isNull() ? kRatioMissing : QString(); });
    m_grid->setCurrentRow(0, Ratio);
    // The cell holds 99 but the row is not posted, so cancel returns to the loaded 60.
    cell(*m_grid, 0, Ratio)->setData(Qt::EditRole, 99.0);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 60.0);

    // Posting 70 makes it the value to go back to: after typing 80, cancel gives 70 and not the 60
    // that was loaded.
    cell(*m_grid, 0, Ratio)->setData(Qt::EditRole, 70.0);
    QVERIFY(m_grid->postEdit());
    cell(*m_grid, 0, Ratio)->setData(Qt::EditRole, 80.0);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 70.0);

    QTableWidget* table = m_grid->table();
    table->setCurrentCell(1, Note + 1);
    auto* line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    // The text stands only in the editor and has not been committed. Cancel must close the editor
    // without writing it, which leaves the loaded null.
    line->setText(QStringLiteral("vazgeçildi"));
    m_grid->cancelEdit();
    QVERIFY(m_grid->value(1, Note).isNull());

    // A new row failing its check holds the focus; cancel lets it go.
    m_grid->setCurrentRow(2, Yarn);
    cell(*m_grid, 2, Yarn)->setData(Qt::EditRole, 1);
    QCOMPARE(m_grid->rowCount(), 3);
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_grid->currentRow(), 2);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->rowCount(), 2);
    QCOMPARE(m_grid->table()->rowCount(), 3);  // the new-row line is back
    // Only the unposted row went. The 70 posted earlier and the loaded row 12 stay as they were.
    QCOMPARE(m_grid->rows().at(0).values.at(Ratio).toDouble(), 70.0);
    QCOMPARE(m_grid->rows().at(1).key.toInt(), 12);
    // The refused move above left a message. With it cleared, the last move shows that no row is
    // held in edit any more.
    m_messages->clear();
    m_grid->setCurrentRow(0, Yarn);
    QCOMPARE(m_grid->currentRow(), 0);
    QVERIFY(m_messages->shown().isEmpty());
}

void TstChildRowGrid::editorsWriteKeysAndNumbers()
{
    QTableWidget* table = m_grid->table();
    table->setCurrentCell(0, Yarn + 1);
    auto* combo = openEditor<QComboBox>(table);
    QVERIFY(combo);
    // The loaded key 1 is shown as its text. Choosing index 1 of the list then writes the key 2,
    // not the index and not the text.
    QCOMPARE(combo->currentText(), QStringLiteral("Pamuk"));
    combo->setCurrentIndex(1);
    QVERIFY(m_grid->postEdit());
    QCOMPARE(m_grid->value(0, Yarn).toInt(), 2);
    // A table widget item keeps its display and edit roles as one value, so the model gives the
    // key 2 here rather than "Viskon".
    QCOMPARE(table->model()->index(0, Yarn + 1).data().toInt(), 2);

    table->setCurrentCell(0, Ratio + 1);
    auto* line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    // The editor leaves out the trailing zeros of the column's display format, and takes and shows
    // a comma as the decimal sign.
    QCOMPARE(line->text(), QStringLiteral("60"));
    line->setText(QStringLiteral("99,5"));
    QVERIFY(m_grid->postEdit());
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 99.5);

    line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    QCOMPARE(line->text(), QStringLiteral("99,5"));
    // An emptied number cell is stored as null, not as zero.
    line->setText(QString());
    QVERIFY(m_grid->postEdit());
    QVERIFY(m_grid->value(0, Ratio).isNull());

    // Delete clears a lookup cell.
    table->setCurrentCell(1, Yarn + 1);
    combo = openEditor<QComboBox>(table);
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("Viskon"));
    // The key goes to the line edit inside the editable combo box. Clearing must set the lookup to
    // null and not leave an empty text as its value.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Delete);
    QVERIFY(m_grid->postEdit());
    QVERIFY(m_grid->value(1, Yarn).isNull());
}

// A column that declares it is emptied by Delete, with its cell only
// focused or from its open editor wherever the cursor stands, as a typed
// change; a column that does not keeps Delete's usual meaning.
void TstChildRowGrid::deleteClearsDeclaredCells()
{
    QList<GridColumn> columns = yarnColumns();
    // withDeleteClearing returns the changed column, so the result is put back into the list. Only
    // Note gets it; Ratio stays undeclared for comparison.
    columns[Note] = columns[Note].withDeleteClearing();
    m_grid->setColumns("ID", columns);
    Query q(*c, "select * from numune_iplik where numuneid = 5 order by id");
    q.open();
    // The columns were replaced after init had loaded the grid, so the rows are loaded again.
    m_grid->load(q);
    QTableWidget* table = m_grid->table();
    // Moving onto a cell no longer opens an editor, so the first Delete presses reach the table
    // with the cell merely focused.
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed);
    table->setFocus();
    table->setCurrentCell(0, Ratio + 1);
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(m_grid->value(0, Ratio).toDouble(), 60.0);
    table->setCurrentCell(0, Note + 1);
    QTest::keyClick(table, Qt::Key_Delete);
    // The value is null at once, before posting, and the post that follows must not bring the old
    // text back.
    QVERIFY(m_grid->value(0, Note).isNull());
    QVERIFY(m_grid->postEdit());
    QVERIFY(m_grid->value(0, Note).isNull());

    m_grid->setValue(1, Note, QStringLiteral("ikinci"));
    table->setCurrentCell(1, Note + 1);
    auto* line = openEditor<QLineEdit>(table);
    QVERIFY(line);
    // A plain line edit would delete one character here and turn "ikinci" into "iknci". The
    // declared column has to empty the whole text instead.
    line->setCursorPosition(2);
    QTest::keyClick(line, Qt::Key_Delete);
    QVERIFY(line->text().isEmpty());
    QVERIFY(m_grid->postEdit());
    QVERIFY(m_grid->value(1, Note).isNull());
}

// What is typed into a cell reaches the row whole or keeps the row in edit
// with a message naming the column; it never turns into null.
void TstChildRowGrid::typedTextIsKeptOrRefused_data()
{
    // The value column holds what the row must contain afterwards, also for refused input, because
    // the grid keeps a refused entry for correction.
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("message");  // empty: accepted

    const QString notANumber = ChildRowGrid::kNotANumber;
    // The texts are built from the grid's own templates with the column title and the bounds, so a
    // change of wording does not break the cases.
    const QString range = ChildRowGrid::kOutOfRange.arg("% Oran", "0", "100");
    QTest::newRow("comma decimal") << int(Ratio) << "12,5" << QVariant(12.5) << QString();
    QTest::newRow("point decimal") << int(Ratio) << "12.5" << QVariant(12.5) << QString();
    QTest::newRow("upper bound") << int(Ratio) << "100" << QVariant(100.0) << QString();
    QTest::newRow("lower bound") << int(Ratio) << "0" << QVariant(0.0) << QString();
    // The bounds 0 and 100 themselves are accepted above. Here the number 150 is kept in the cell
    // but the post is refused.
    QTest::newRow("above the range") << int(Ratio) << "150" << QVariant(150.0) << range;
    // A point before exactly three digits is read as grouping, giving 1500 and so a range error,
    // whereas "12.5" is read as a decimal.
    QTest::newRow("grouped thousand") << int(Ratio) << "1.500" << QVariant(1500.0) << range;
    QTest::newRow("below the range") << int(Ratio) << "-2,5" << QVariant(-2.5) << range;
    // Text that gives no number stays in the row as a string, so the user finds what was typed and
    // not an empty cell.
    QTest::newRow("no number") << int(Ratio) << "1.2.3" << QVariant("1.2.3") << notANumber.arg("% Oran", "1.2.3");
    QTest::newRow("sign only") << int(Ratio) << "-" << QVariant("-") << notANumber.arg("% Oran", "-");
    // Choices match without regard to case, and the value written is the key 2. A text that
    // matches no choice stays as typed and is refused.
    QTest::newRow("choice in other case") << int(Yarn) << "viskon" << QVariant(2) << QString();
    QTest::newRow("no such choice") << int(Yarn) << "Keten" << QVariant("Keten")
                                    << ChildRowGrid::kNotInList.arg(QStringLiteral("İplik"), "Keten");
    // The 13 characters are cut to the column's 10, giving "on iki har". This counts as accepted
    // and shows no message.
    QTest::newRow("text to its length") << int(Note) << "on iki harfli" << QVariant("on iki har") << QString();
}

void TstChildRowGrid::typedTextIsKeptOrRefused()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    QFETCH(QString, message);
    QTableWidget* table = m_grid->table();
    table->setCurrentCell(0, column + 1);
    // The combo box must be looked for first: it is editable and so contains a QLineEdit, which a
    // search for line edits would find as well.
    if (auto* combo = openEditor<QComboBox>(table))
        combo->setEditText(typed);
    else if (auto* line = openEditor<QLineEdit>(table))
        line->setText(typed);
    else
        QFAIL("no editor");
    QCOMPARE(m_grid->postEdit(), message.isEmpty());
    // Checked for refused input too, since the row must hold the entry and not null.
    QVERIFY(cellformat::sameValue(m_grid->value(0, column), value));
    if (message.isEmpty()) {
        QVERIFY(m_messages->shown().isEmpty());
        return;
    }
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().at(0).text, message);
    // The refused post leaves the cursor on the column at fault, and a later move to another row
    // is turned back.
    QCOMPARE(table->currentColumn(), column + 1);
    m_grid->setCurrentRow(1, Yarn);
    QCOMPARE(m_grid->currentRow(), 0);  // the row stays in edit
}

// The new-row line on top: its hint shows while it is empty, a row typed
// into it stays there until posted and then joins the others at the end.
void TstChildRowGrid::newRowLineOnTop()
{
    const QString hint = QStringLiteral("Yeni iplik eklemek için tıklayın");
    m_grid->setNewRowPlace(ChildRowGrid::NewRowPlace::Top);
    m_grid->setNewRowHint(hint);
    QTableWidget* table = m_grid->table();
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(m_grid->rowCount(), 2);
    QCOMPARE(table->verticalHeaderItem(0)->text(), QStringLiteral("*"));
    QCOMPARE(table->item(0, Yarn + 1)->data(ChildCellDelegate::kHintRole).toString(), hint);
    QCOMPARE(m_grid->key(0).toInt(), 11);
    QCOMPARE(m_grid->lineOf(0), 1);

    QSignalSpy started(m_grid.get(), &ChildRowGrid::rowStarted);
    m_grid->setCurrentRow(m_grid->rowCount(), Yarn);
    QCOMPARE(table->currentRow(), 0);
    table->item(0, Yarn + 1)->setData(Qt::EditRole, 2);
    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).toInt(), 2);
    QCOMPARE(m_grid->rowCount(), 3);
    QVERIFY(!table->item(0, Yarn + 1)->data(ChildCellDelegate::kHintRole).isValid());
    m_grid->setValue(2, Ratio, 30.0);
    QVERIFY(m_grid->postEdit());
    // Posting moves the row to the end and leaves an empty line on top: three rows and four table
    // lines. The hint returns because that line is empty again.
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(m_grid->rowCount(), 3);
    QVERIFY(table->item(0, Yarn + 1)->data(Qt::EditRole).isNull());
    QCOMPARE(table->item(0, Yarn + 1)->data(ChildCellDelegate::kHintRole).toString(), hint);
    const QList<ChildRowGrid::Row> rows = m_grid->rows();
    QCOMPARE(rows.at(0).key.toInt(), 11);
    QCOMPARE(rows.at(1).key.toInt(), 12);
    QVERIFY(rows.at(2).key.isNull());
    QCOMPARE(rows.at(2).values.at(Ratio).toDouble(), 30.0);

    // A row in the top line that is cancelled leaves the line empty.
    m_grid->setCurrentRow(m_grid->rowCount(), Note);
    table->item(0, Note + 1)->setData(Qt::EditRole, QStringLiteral("iptal"));
    // The started row counts while it is being typed and drops out again on cancel. The table
    // stays at four lines because the top line is only emptied.
    QCOMPARE(m_grid->rowCount(), 4);
    m_grid->cancelEdit();
    QCOMPARE(m_grid->rowCount(), 3);
    QCOMPARE(table->rowCount(), 4);

    // An appended row goes to the end and skips the top line, so its index is 3.
    QCOMPARE(m_grid->appendRow({1, 10.0}), 3);
    QCOMPARE(m_grid->rows().at(3).values.at(Ratio).toDouble(), 10.0);
    m_grid->setCurrentRow(1);
    QVERIFY(m_grid->removeCurrentRow());
    QCOMPARE(m_grid->removedKeys(), QStringList{"12"});
    QCOMPARE(m_grid->rowCount(), 3);
    QCOMPARE(m_grid->key(0).toInt(), 11);
}

void TstChildRowGrid::navigatorAndFixedRows()
{
    using B = ChildRowGrid::NavigatorButton;
    m_grid->setNavigator({B::First, B::Prior, B::Next, B::Last, B::Insert, B::Delete, B::Post, B::Cancel});
    m_grid->setNavigatorHint(B::Insert, QStringLiteral("Yeni elyaf ekle"));
    // A hint set for one button replaces its text, while the other buttons keep their default
    // ones.
    QCOMPARE(m_grid->navigatorButton(B::Insert)->toolTip(), QStringLiteral("Yeni elyaf ekle"));
    QCOMPARE(m_grid->navigatorButton(B::First)->toolTip(), QStringLiteral("İlk Kayıt"));
    // With a third row, Last leads to index 2. The following clicks pass through 1, 0 and 1, so
    // Delete meets the row with key 12.
    m_grid->appendRow({1, 20.0});
    m_grid->navigatorButton(B::Last)->click();
    QCOMPARE(m_grid->currentRow(), 2);
    m_grid->navigatorButton(B::Prior)->click();
    QCOMPARE(m_grid->currentRow(), 1);
    m_grid->navigatorButton(B::First)->click();
    QCOMPARE(m_grid->currentRow(), 0);
    m_grid->navigatorButton(B::Next)->click();
    QCOMPARE(m_grid->currentRow(), 1);
    m_grid->navigatorButton(B::Delete)->click();
    QCOMPARE(m_grid->removedKeys(), QStringList{"12"});
    m_grid->navigatorButton(B::Insert)->click();
    // Insert does not create a row; it moves to the new-row line, whose index equals rowCount().
    QCOMPARE(m_grid->currentRow(), m_grid->rowCount());

    m_grid->setRowsFixed(true);
    // Fixed rows have no new-row line, so table lines and rows are equal in number.
    QCOMPARE(m_grid->table()->rowCount(), m_grid->rowCount());
    QVERIFY(!m_grid->navigatorButton(B::Insert)->isEnabled());
    QVERIFY(!m_grid->navigatorButton(B::Delete)->isEnabled());
    m_grid->setCurrentRow(0);
    // With removing in the grid still allowed, fixed rows refuse this call. After
    // setRemovingInGrid(false) the same call does remove, as removingOnlyByTheWindow expects.
    QVERIFY(!m_grid->removeCurrentRow());
    QTest::keyClick(m_grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_grid->rowCount(), 2);

    m_grid->setColumnReadOnly(u"IPLIKID", true);
    QTableWidget* table = m_grid->table();
    // The cursor goes to another column first, so that the lookup cell is entered anew after it
    // became read-only.
    table->setCurrentCell(0, Ratio + 1);
    table->setCurrentCell(0, Yarn + 1);
    QVERIFY(!openEditor<QComboBox>(table));
    table->setCurrentCell(0, Ratio + 1);
    QVERIFY(openEditor<QLineEdit>(table));
}

// Fixed rows with flags, as a group's rights are edited: the box follows the
// value, a click or the space bar toggles it, a read-only tick stays.
void TstChildRowGrid::navigatorEditOpensTheCell()
{
    using B = ChildRowGrid::NavigatorButton;
    m_grid->setNavigator({B::Insert, B::Delete, B::Edit, B::Post, B::Cancel});
    QCOMPARE(m_grid->navigatorButton(B::Edit)->toolTip(), QStringLiteral("Düzelt"));
    QTableWidget* table = m_grid->table();
    m_grid->setCurrentRow(1, Note);
    // Entering the cell opens an editor by itself. Posting closes it, and running the deferred
    // deletions removes it, so the editor found after the click must come from the Edit button.
    QVERIFY(m_grid->postEdit());  // no editor open
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!table->viewport()->findChild<QLineEdit*>());
    m_grid->navigatorButton(B::Edit)->click();
    auto* editor = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->hasFocus());
    // The keys go to the editor without a click into it, which is why its focus is checked first.
    // The loaded note is null, so "mavi" is the whole text.
    QTest::keyClicks(editor, "mavi");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(m_grid->value(1, Note).toString(), QStringLiteral("mavi"));  // the delegate commits queued
    QCOMPARE(m_grid->currentRow(), 1);
}

void TstChildRowGrid::removingOnlyByTheWindow()
{
    // Ctrl+Delete and the navigator's delete leave every row; the window's
    // own button (removeRow) still removes, in a grid of fixed rows as well.
    using B = ChildRowGrid::NavigatorButton;
    m_grid->setNavigator({B::Insert, B::Delete});
    m_grid->setRemovingInGrid(false);
    // Only the Delete button is switched off; new rows can still be added.
    QVERIFY(!m_grid->navigatorButton(B::Delete)->isEnabled());
    QVERIFY(m_grid->navigatorButton(B::Insert)->isEnabled());
    m_grid->setCurrentRow(0);
    m_grid->table()->setFocus();
    QTest::keyClick(m_grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_grid->rowCount(), 2);
    QVERIFY(m_grid->removedKeys().isEmpty());
    QVERIFY(m_grid->removeRow(0));
    QCOMPARE(m_grid->removedKeys(), QStringList{"11"});

    m_grid->setRowsFixed(true);
    m_grid->setCurrentRow(0);
    QTest::keyClick(m_grid->table(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(m_grid->rowCount(), 1);
    // Row 0 is now the one with key 12. The window may remove it although the rows are fixed, and
    // its key follows "11" in the list.
    QVERIFY(m_grid->removeCurrentRow());
    QCOMPARE(m_grid->rowCount(), 0);
    QCOMPARE(m_grid->removedKeys(), (QStringList{"11", "12"}));
}

// A window may place the new-row line before it gives the columns; the
// new row's cursor stands on the first cell that can be seen and typed in.
void TstChildRowGrid::newRowLineBeforeColumnsAndPastHiddenCells()
{
    // A separate grid is needed, because m_grid already has its columns when the test starts.
    ChildRowGrid grid;
    grid.setNewRowPlace(ChildRowGrid::NewRowPlace::Top);
    grid.setColumns("ID", {GridColumn::text("KOD", "Kod").withReadOnly(),
                           GridColumn::text("GIZLI", "Gizli").withHidden(), GridColumn::text("AD", "Ad")});
    // Values are given for the read-only and hidden columns too, as the list follows the column
    // order.
    grid.appendRow({"1", "x", "bir"});
    QTableWidget* table = grid.table();
    QCOMPARE(table->rowCount(), 2);
    QVERIFY(table->item(0, 1)->data(Qt::EditRole).isNull());  // the new-row line on top
    grid.goToNewRow();
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(table->currentColumn(), 3);  // "Ad", past the read-only and the hidden cell
}

void TstChildRowGrid::tickColumnsHoldOneOrZero()
{
    ChildRowGrid grid;
    grid.setColumns("ID", {GridColumn::text("KOD", "Kod").withHidden(), GridColumn::text("AD", "Ad").withReadOnly(),
                           GridColumn::check("GOR", "Görebilir"), GridColumn::check("DEG", "Değiştirebilir")});
    grid.setRowsFixed(true);
    grid.appendRow({"1000", "Ayarlar", 1, 0});
    // A null becomes 0 and true becomes 1, so rows() returns plain numbers for tick columns
    // whatever was passed in.
    grid.appendRow({"1001", "Kullanıcılar", QVariant(), true});
    grid.resize(400, 200);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTableWidget* table = grid.table();
    QVERIFY(table->isColumnHidden(1));
    QVERIFY(!table->isColumnHidden(3));
    QCOMPARE(grid.rows().at(0).values, (QVariantList{"1000", "Ayarlar", 1, 0}));
    QCOMPARE(grid.rows().at(1).values, (QVariantList{"1001", "Kullanıcılar", 0, 1}));
    QCOMPARE(table->item(0, 3)->checkState(), Qt::Checked);
    QCOMPARE(table->item(1, 3)->checkState(), Qt::Unchecked);

    QSignalSpy changed(&grid, &ChildRowGrid::rowsChanged);
    table->setFocus();
    table->setCurrentCell(0, 3);
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(grid.value(0, u"GOR").toInt(), 0);
    // Exactly one change is reported for one toggle, so listeners do not react twice.
    QCOMPARE(changed.count(), 1);
    // Only a click on the box itself toggles, so its place is asked from the style. The option
    // needs the check feature and the item's rectangle, or the style would return no usable
    // position.
    const QRect box = table->visualItemRect(table->item(1, 4));
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.rect = box;
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect indicator = table->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, table);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, indicator.center());
    // The tick was 1, from the true given above, and the click turned it to 0.
    QCOMPARE(grid.value(1, u"DEG").toInt(), 0);
    // Posting makes the present ticks the state that the cancel below returns to.
    QVERIFY(grid.postEdit());
    QVERIFY(!openEditor<QLineEdit>(table));  // a tick cell opens no editor

    // A cancel puts the posted tick back.
    table->setCurrentCell(1, 3);
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(grid.value(1, u"GOR").toInt(), 1);
    grid.cancelEdit();
    QCOMPARE(grid.value(1, u"GOR").toInt(), 0);
    QCOMPARE(table->item(1, 3)->checkState(), Qt::Unchecked);

    grid.setColumnReadOnly(u"GOR", true);
    table->setCurrentCell(0, 3);
    QTest::keyClick(table, Qt::Key_Space);
    // The space bar is ignored and the 0 from the first toggle stays. Read-only blocks the user
    // but not setValue, whose index 2 is the GOR column.
    QCOMPARE(grid.value(0, u"GOR").toInt(), 0);
    grid.setValue(0, 2, 1);  // the program still sets it
    QCOMPARE(table->item(0, 3)->checkState(), Qt::Checked);
}

void TstChildRowGrid::footerFollowsEditsAddsAndRemoves_data()
{
    QTest::addColumn<bool>("top");
    QTest::newRow("new-row line at the bottom") << false;
    QTest::newRow("new-row line on top") << true;
}

void TstChildRowGrid::footerFollowsEditsAddsAndRemoves()
{
    QFETCH(bool, top);
    if (top)
        m_grid->setNewRowPlace(ChildRowGrid::NewRowPlace::Top);
    // summaryText takes the position in this list, so 1 is the sum of ORAN. The footer's own
    // text() takes table columns instead.
    m_grid->setSummaries({{"IPLIKID", SummaryKind::Count, "(#) kayıt"}, {"ORAN", SummaryKind::Sum, "#,##0.00"}});
    QTableWidget* table = m_grid->table();
    // Pending events run first, so a footer update that is still queued is in before the texts are
    // read.
    auto footer = [&] {
        QCoreApplication::processEvents();
        // The texts stand under their own columns (the hidden key is column 0).
        return QStringList{m_grid->footer()->text(Yarn + 1), m_grid->footer()->text(Ratio + 1),
                           m_grid->footer()->text(Note + 1)};
    };
    QVERIFY(m_grid->footer()->isVisible());
    // 60 and 40.5 give 100,50. Note has no summary and stays empty.
    QCOMPARE(footer(), (QStringList{"(2) kayıt", "100,50", ""}));

    // Typed into the new-row line: counted while still in edit.
    const int newLine = m_grid->lineOf(m_grid->rowCount());
    // The new-row line is 0 when on top and 2 at the bottom. The 9.5 raises the sum from 100.5 to
    // 110.
    table->item(newLine, Ratio + 1)->setData(Qt::EditRole, 9.5);
    QCOMPARE(footer(), (QStringList{"(3) kayıt", "110,00", ""}));
    // The line is worked out again from row index 2, which holds for both places of the new-row
    // line. After the post the row may stand on another line.
    table->item(m_grid->lineOf(2), Yarn + 1)->setData(Qt::EditRole, 1);
    QVERIFY(m_grid->postEdit());

    table->item(m_grid->lineOf(0), Ratio + 1)->setData(Qt::EditRole, 50.25);
    // The sum is now 50.25 + 40.5 + 9.5 = 100.25.
    QCOMPARE(footer(), (QStringList{"(3) kayıt", "100,25", ""}));
    // A text that is no number (kept for correction) is left out of the sum.
    table->item(m_grid->lineOf(1), Ratio + 1)->setData(Qt::EditRole, QStringLiteral("abc"));
    // Without row 1 the sum is 50.25 + 9.5 = 59.75. The row itself is not dropped, and the next
    // step gives it back its number.
    QCOMPARE(m_grid->summaryText(1), QStringLiteral("59,75"));
    m_grid->setValue(1, Ratio, 40.5);

    m_grid->appendRow({2, 0.25});
    QCOMPARE(footer(), (QStringList{"(4) kayıt", "100,50", ""}));
    // The second call removes what was row 1, because the rows move up. That takes away 50.25 and
    // 40.5 and leaves 9.5 + 0.25 = 9.75.
    QVERIFY(m_grid->removeRow(0));
    QVERIFY(m_grid->removeRow(0));
    QCOMPARE(footer(), (QStringList{"(2) kayıt", "9,75", ""}));
    m_grid->clear();
    // An empty grid shows a formatted zero and not a blank.
    QCOMPARE(footer(), (QStringList{"(0) kayıt", "0,00", ""}));
    QCOMPARE(m_grid->summaryText(0), QStringLiteral("(0) kayıt"));
}

// A read-only cell with a "..." button: the button and Ctrl+Enter run the
// handler for the cell's line, what the handler writes shows in the open
// cell, nothing typed there reaches the row, and the arrows still move on.
void TstChildRowGrid::ellipsisCellRunsItsHandler()
{
    m_grid->setColumnReadOnly(u"NOT", true);
    auto* cells = qobject_cast<ChildCellDelegate*>(m_grid->table()->itemDelegate());
    QVERIFY(cells);
    QList<int> lines;
    // The handler is given a table line, so it converts it with rowOfLine before writing. The text
    // carries the number of calls so far, which shows which run wrote it.
    cells->setEllipsis("NOT", [&](int line) {
        lines << line;
        m_grid->setValue(m_grid->rowOfLine(line), Note, QStringLiteral("seçilen %1").arg(lines.size()));
    });
    QTableWidget* table = m_grid->table();
    m_grid->setCurrentRow(1, Note);
    table->setFocus();
    // The column is read-only, yet the cell opens an editor because it has a handler. Its line
    // edit only displays the value.
    auto* button = openEditor<QToolButton>(table);
    QVERIFY(button);
    QCOMPARE(button->text(), ChildCellDelegate::kEllipsisText);
    auto* shown = table->viewport()->findChild<QLineEdit*>();
    QVERIFY(shown && shown->isReadOnly());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(lines, QList<int>{m_grid->lineOf(1)});
    QCOMPARE(m_grid->value(1, Note).toString(), QStringLiteral("seçilen 1"));
    // The pointer still refers to the editor opened before the click, so the new value has to
    // appear there without reopening the cell.
    QCOMPARE(shown->text(), QStringLiteral("seçilen 1"));

    // The focus is expected on the widget that contains the button, and the following keys are
    // sent there as a user's would be.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor->isAncestorOf(button));
    QTest::keyClicks(editor, "xyz");  // nothing can be typed into the cell
    QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(lines.size(), 2);
    QCOMPARE(m_grid->value(1, Note).toString(), QStringLiteral("seçilen 2"));

    // Leaving the cell closes the editor. Events are processed before the value is checked, so a
    // late commit of the displayed text would be noticed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(m_grid->currentRow(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(m_grid->value(1, Note).toString(), QStringLiteral("seçilen 2"));
    // Other columns keep their own editors.
    m_grid->setCurrentRow(0, Ratio);
    QVERIFY(openEditor<QLineEdit>(table));
    // openEditor has already run the deferred deletions, so a button found now would belong to the
    // Ratio cell.
    QVERIFY(!table->viewport()->findChild<QToolButton*>());
}

// The include after this line is needed because a Q_OBJECT class is defined in a source file,
// where its generated code must be compiled in.
QTEST_MAIN(TstChildRowGrid)
#include "tst_childrowgrid.moc"
