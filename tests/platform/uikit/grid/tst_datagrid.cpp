/*
 * Drives a DataGrid over a real database table and checks what it shows, sums, filters, groups and
 * selects. Before each test a Query is opened on the shared item table and handed to a new grid;
 * the test then acts through the grid, its proxy, its views or SQL, and compares rows and texts.
 * Two row numberings run side by side: currentRow(), selectedRows() and the row signals speak of
 * query rows, while view indexes count the rows left after filtering. The table is made once and
 * outlives the tests, so those that change its rows put them back.
 */
#include <memory>

#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTreeView>
#include <QtTest>

#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/filterdialog.h"
#include "platform/uikit/grid/filterrow.h"
#include "platform/uikit/grid/gridfilterproxy.h"
#include "platform/uikit/grid/groupedmodel.h"
#include "tests/platform/uikit/grid/itemtable.h"
#include "tests/support/gridmenus.h"
#include "tests/support/modaldriver.h"
#include "tests/support/testdb.h"

using namespace orv::ui;
using orv::db::Query;
using orv::test::TestDatabase;

namespace {

// Positions in itemColumns(), used as model column numbers. The two lists must keep the same
// order, or the tests address the wrong cells.
enum Column { Id, Code, Amount, Qty, Made, Flag, Kind };

// The kinds matter to the tests: number columns are formatted and filtered as numbers, FLAG as a
// tick, and KIND holds a key such as "10" that is shown as "Örme".
QList<GridColumn> itemColumns()
{
    return {
        GridColumn::number("ID", "Kayıt Kodu", {}, 80),
        GridColumn::text("CODE", "Ürün Kodu", 90),
        GridColumn::number("AMOUNT", "Tutar", "#,##0.00"),
        GridColumn::number("QTY", "Adet", "#,##0", 60),
        GridColumn::date("MADE", "Tarih", 90),
        GridColumn::check("FLAG", "Resim", 50),
        GridColumn::lookupOf("KIND", "Tür", {{"10", "Örme"}, {"20", "Dokuma"}}, 80),
    };
}

// The ids the grid shows, in its order.
QList<int> shownIds(const DataGrid& grid)
{
    // Reads through the model of the view, not through the query, so filtered rows are absent and
    // the order is the one on screen. The ID cell's shown text is turned back into a number.
    QList<int> ids;
    for (int r = 0; r < grid.rowCount(); ++r)
        ids << grid.view()->model()->index(r, Id).data().toInt();
    return ids;
}

// ORVELA_GRID_SNAPSHOT names a folder where pictures of the grid are left
// for a look by eye.
void saveSnapshot(const QPixmap& picture, const QString& name)
{
    // With the variable unset or empty nothing is written and the calls cost no file. A failed
    // save marks the test as failed, but QVERIFY returns only from this helper, so the calling
    // test goes on.
    const QString folder = qEnvironmentVariable("ORVELA_GRID_SNAPSHOT");
    if (!folder.isEmpty())
        QVERIFY(picture.save(QDir(folder).filePath(name)));
}

}  // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each test and around each data row. A slot ending in _data supplies the rows for the test of the
// same name.
class TstDataGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void footerSummariesFollowTheFilter();
    void filterConditions_data();
    void filterConditions();
    void filterRowAndHint();
    void filterDialogThroughSuz();
    void currentRowFollowsQueryAndKeepsPositionOnReopen();
    void locateMissingValueKeepsRow();
    void selectionDoubleClickAndContextMenu();
    void columnVisibilityAndFixedBand();
    void groupedViewWithSummaries();
    void userGroupingFromHeaderMenu();
    void cardViewWithPictures();
    void rendersToPicture();

private:
    TestDatabase m_db{QStringLiteral("datagrid")};
    // Not owned: it points at the connection that m_db.create() returns, and is null until
    // initTestCase() has run.
    orv::db::Connection* c = nullptr;
    // Declared before m_grid, as the grid refers to the query: members are destroyed in reverse
    // order, so the grid goes first here too.
    std::unique_ptr<Query> m_query;
    std::unique_ptr<DataGrid> m_grid;
};

// The item table is built once for the whole class. init() does not rebuild it, so a row left over
// from one test would show up in the next.
void TstDataGrid::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::registerDecimalType();
    c = &m_db.create();
    itemtable::create(*c);
}

// Gives each test an unfiltered, ungrouped grid on a newly opened query, so view settings never
// carry over from one test to another.
void TstDataGrid::init()
{
    m_query = std::make_unique<Query>(*c, itemtable::kSelect);
    m_query->open();
    m_grid = std::make_unique<DataGrid>();
    m_grid->setQuery(*m_query, itemColumns());
    m_grid->resize(640, 240);
    m_grid->show();
    // Visibility checks, cell rectangles and mouse events in the tests need a window that is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
}

// The grid goes before the query it shows.
void TstDataGrid::cleanup()
{
    m_grid.reset();
    m_query.reset();
}

// summaryText() takes the position in the list given to setSummaries(), not a column number, which
// is how AMOUNT can appear twice: 1 is its sum and 3 its average.
void TstDataGrid::footerSummariesFollowTheFilter()
{
    m_grid->setSummaries({{"ID", SummaryKind::Count, "(#) kayıt"},
                          {"AMOUNT", SummaryKind::Sum, "#,##0.00"},
                          {"QTY", SummaryKind::Average, "#,##0.0"},
                          {"AMOUNT", SummaryKind::Average, "#,##0.00"}});  // a column summed and averaged
    QCOMPARE(m_grid->summaryText(0), QStringLiteral("(3) kayıt"));
    QCOMPARE(m_grid->summaryText(1), QStringLiteral("1.234,00"));
    QCOMPARE(m_grid->summaryText(2), QStringLiteral("5,0"));  // the null quantity is not averaged
    // The amounts are 1234.50, -0.50 and a null. The sum 1234 is divided by the two values
    // present, giving 617, not by the three rows.
    QCOMPARE(m_grid->summaryText(3), QStringLiteral("617,00"));

    m_grid->proxy()->setConditions({{Code, FilterOperator::Equal, "b-2"}});
    // The count is polled because the footer need not be up to date the moment the filter is set.
    // The plain checks after it rely on the other summaries being refreshed together with the
    // count.
    QTRY_COMPARE(m_grid->summaryText(0), QStringLiteral("(1) kayıt"));
    QCOMPARE(m_grid->summaryText(1), QStringLiteral("-0,50"));
    // The one row left, b-2, has no quantity: an average over no values shows as zero, not as a
    // blank.
    QCOMPARE(m_grid->summaryText(2), QStringLiteral("0,0"));
    QCOMPARE(m_grid->summaryText(3), QStringLiteral("-0,50"));

    m_grid->proxy()->setConditions({{Code, FilterOperator::Equal, "yok"}});
    QTRY_COMPARE(m_grid->summaryText(0), QStringLiteral("(0) kayıt"));
}

// The expected ids follow from the three item rows. Id 1 has a value in each column filtered here,
// id 2 lacks quantity and date, and id 3 lacks an amount and has a kind unknown to the lookup.
void TstDataGrid::filterConditions_data()
{
    // Column and operator travel as plain ints; filterConditions() casts the operator back.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QList<int>>("ids");

    using Op = FilterOperator;
    QTest::newRow("number greater") << int(Amount) << int(Op::Greater) << "0" << QList<int>{1};
    // Typed values are read in Turkish notation, dot for grouping and comma for decimals, so
    // "1.234,5" equals the stored 1234.50. The next row shows that the grouping dot may be left
    // out.
    QTest::newRow("number typed with grouping") << int(Amount) << int(Op::Equal) << "1.234,5" << QList<int>{1};
    QTest::newRow("number not equal keeps empties") << int(Amount) << int(Op::NotEqual) << "1234,5" << QList<int>{2, 3};
    // The quantities are 3 and 7. Compared as text, neither "3" nor "7" comes before "10", and the
    // result would be empty. The null quantity of id 2 is not less than anything.
    QTest::newRow("numbers compare as numbers") << int(Qty) << int(Op::Less) << "10" << QList<int>{1, 3};
    QTest::newRow("date before") << int(Made) << int(Op::Less) << "01.01.2024" << QList<int>{3};
    // Id 1 is dated exactly 31.01.2024, so this pins the inclusive edge. Id 2 has no date and
    // falls out of both date comparisons.
    QTest::newRow("date on or after") << int(Made) << int(Op::GreaterOrEqual) << "31.01.2024" << QList<int>{1};
    // Id 3 is "İz". In Turkish the lower case of the dotted İ is i, so it matches; plain casing
    // rules would not pair the two.
    QTest::newRow("text contains under Turkish casing") << int(Code) << int(Op::Contains) << "i" << QList<int>{3};
    QTest::newRow("text starts with, any case") << int(Code) << int(Op::StartsWith) << "B" << QList<int>{2};
    QTest::newRow("text does not contain") << int(Code) << int(Op::NotContains) << "-" << QList<int>{3};
    QTest::newRow("tick") << int(Flag) << int(Op::Equal) << "1" << QList<int>{1};
    // The table stores the key 20, yet the filter compares with the shown "Dokuma", whatever the
    // case typed.
    QTest::newRow("lookup by shown text") << int(Kind) << int(Op::Equal) << "dokuma" << QList<int>{2};
    // IsEmpty and IsNotEmpty look at the cell alone, so the value is left blank.
    QTest::newRow("empty") << int(Qty) << int(Op::IsEmpty) << "" << QList<int>{2};
    QTest::newRow("not empty") << int(Made) << int(Op::IsNotEmpty) << "" << QList<int>{1, 3};
    // Text that cannot be read as a number still counts as a condition: it hides every row instead
    // of being ignored like a blank.
    QTest::newRow("unreadable number matches nothing") << int(Amount) << int(Op::Equal) << "abc" << QList<int>{};
}

void TstDataGrid::filterConditions()
{
    QFETCH(int, column);
    QFETCH(int, op);
    QFETCH(QString, value);
    QFETCH(QList<int>, ids);
    // The condition goes straight to the proxy, and the rows are compared without waiting, so
    // filtering has to be done when setConditions() returns.
    m_grid->proxy()->setConditions({{column, FilterOperator(op), value}});
    QCOMPARE(shownIds(*m_grid), ids);
    // clearFilter() must also drop conditions that were set on the proxy and not through the grid.
    m_grid->clearFilter();
    QCOMPARE(shownIds(*m_grid), (QList<int>{1, 2, 3}));
}

// Typing in an editor of the filter row filters at once, without Enter. The editors are addressed
// by column number.
void TstDataGrid::filterRowAndHint()
{
    const QString hint = QStringLiteral("Filtrelemek için bu alanı kullanabilirsiniz");
    m_grid->setFilterRowVisible(true, hint);
    QVERIFY(m_grid->filterRow()->isVisible());
    QCOMPARE(m_grid->filterRow()->hint(), hint);
    QTest::keyClick(m_grid->filterRow()->editor(Code), Qt::Key_Space);  // a blank sets no filter
    QCOMPARE(shownIds(*m_grid), (QList<int>{1, 2, 3}));
    m_grid->filterRow()->editor(Code)->setText(QStringLiteral("-"));
    QCOMPARE(shownIds(*m_grid), (QList<int>{1, 2}));
    saveSnapshot(m_grid->grab(), QStringLiteral("filterrow.png"));
    // The typed part is matched against the lookup's shown text regardless of case, so "ÖR" finds
    // "Örme" of id 1.
    m_grid->filterRow()->editor(Kind)->setText(QStringLiteral("ÖR"));
    QCOMPARE(shownIds(*m_grid), (QList<int>{1}));
    m_grid->clearFilter();
    // Clearing has to empty the editors too, otherwise the row would show a filter that is no
    // longer in force.
    QCOMPARE(m_grid->filterRow()->editor(Code)->text(), QString());
    QCOMPARE(shownIds(*m_grid), (QList<int>{1, 2, 3}));
}

// showFilterDialog() returns only once the dialog is closed, so what to do inside it is handed to
// the driver beforehand. Its result tells whether the dialog was accepted.
void TstDataGrid::filterDialogThroughSuz()
{
    orv::test::ModalDriver driver;
    driver.expect("orv::ui::FilterDialog", [](QWidget* w) {
        auto* dialog = static_cast<FilterDialog*>(w);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Süz"));
        // Starts from no lines, so that the count below covers just the two added here.
        dialog->clearLines();
        dialog->addLine({Qty, FilterOperator::GreaterOrEqual, "3"});
        dialog->addLine({Code, FilterOperator::Contains, ""});  // no value: left out
        QCOMPARE(dialog->conditions().size(), 1);
        dialog->accept();
    });
    m_grid->setCurrentRow(2);
    QVERIFY(m_grid->showFilterDialog());
    QVERIFY(driver.done());
    QCOMPARE(shownIds(*m_grid), (QList<int>{1, 3}));
    QCOMPARE(m_grid->currentRow(), 2);  // still on the same query row
    QCOMPARE(m_grid->view()->currentIndex().row(), 1);

    driver.expect("orv::ui::FilterDialog", [](QWidget* w) {
        auto* dialog = static_cast<FilterDialog*>(w);
        QCOMPARE(dialog->lineCount(), 1);  // opens with the conditions in force
        dialog->reject();
    });
    QVERIFY(!m_grid->showFilterDialog());
    // Rejecting the dialog leaves the earlier filter as it was.
    QCOMPARE(shownIds(*m_grid), (QList<int>{1, 3}));
}

// Grid and query share one current row. Moving the grid moves the query; a move made on the query
// itself is brought into the view by syncFromQuery().
void TstDataGrid::currentRowFollowsQueryAndKeepsPositionOnReopen()
{
    QCOMPARE(m_grid->currentRow(), 0);
    QSignalSpy moved(m_grid.get(), &DataGrid::currentRowChanged);
    m_grid->setCurrentRow(1);
    QCOMPARE(m_query->row(), 1);
    // One move gives exactly one signal, although view and query both change.
    QCOMPARE(moved.count(), 1);
    m_query->setRow(2);
    m_grid->syncFromQuery();
    QCOMPARE(m_grid->view()->currentIndex().row(), 2);

    m_grid->setCurrentRow(1);
    // Id 0 sorts before the others, so id 2 slides from row 1 to row 2. The checks below tell
    // keeping the record apart from keeping the row number, which would land on id 1.
    orv::test::runStatements(*c, {"insert into item (id, code) values (0, 'Z')"});
    QCOMPARE(m_grid->reopen(true), 4);
    QCOMPARE(m_grid->currentRow(), 2);
    QCOMPARE(m_query->value(u"ID").toInt(), 2);
    QCOMPARE(m_grid->view()->currentIndex().row(), 2);

    // Removes the extra row and also the current one, so there is no record left to return to.
    orv::test::runStatements(*c, {"delete from item where id in (0, 2)"});
    m_grid->reopen(true);
    QCOMPARE(m_grid->currentRow(), 0);  // the row is gone: the first one is current
    QCOMPARE(m_query->value(u"ID").toInt(), 1);

    Query other(*c, "select id, code from item where id = 3");
    other.open();
    // No columns are given, so the grid makes them from the two fields of the query.
    m_grid->setQuery(other);  // a grid can be pointed at another query
    QCOMPARE(m_grid->rowCount(), 1);
    QCOMPARE(m_grid->model()->columnCount(), 2);
    QCOMPARE(m_grid->currentRow(), 0);
    QCOMPARE(m_grid->view()->model()->index(0, 1).data().toString(), QStringLiteral("İz"));
    // Points the grid back at m_query before the local query goes out of scope.
    m_grid->setQuery(*m_query, itemColumns());
    // Puts id 2 back with the values other tests count on; quantity and date stay null as before.
    orv::test::runStatements(*c, {"insert into item (id, code, amount, flag, kind) values (2, 'b-2', -0.5, 0, 20)"});
}

// locate() compares whole values: "b" does not find "b-2". A miss returns false and leaves the
// current row alone.
void TstDataGrid::locateMissingValueKeepsRow()
{
    QVERIFY(m_grid->locate(u"CODE", QStringLiteral("İz")));
    QCOMPARE(m_grid->currentRow(), 2);
    QVERIFY(m_grid->locate(u"ID", 2));
    QCOMPARE(m_grid->currentRow(), 1);
    QVERIFY(!m_grid->locate(u"CODE", QStringLiteral("b")));
    QCOMPARE(m_grid->currentRow(), 1);
    m_grid->proxy()->setConditions({{Code, FilterOperator::Contains, "-"}});
    // The record is still in the query, but "İz" has no dash and is hidden by the filter, so it
    // counts as not found.
    QVERIFY(!m_grid->locate(u"ID", 3));  // filtered out
}

void TstDataGrid::selectionDoubleClickAndContextMenu()
{
    QItemSelectionModel* selection = m_grid->view()->selectionModel();
    // Selected in the order 2, 0 on purpose: selectedRows() has to come back ascending.
    selection->select(m_grid->proxy()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(m_grid->proxy()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QCOMPARE(m_grid->selectedRows(), (QList<int>{0, 2}));

    QSignalSpy doubleClicked(m_grid.get(), &DataGrid::rowDoubleClicked);
    const QRect cell = m_grid->view()->visualRect(m_grid->proxy()->index(1, Code));
    // Qt's item views report a double click only for the cell that was pressed before, so a plain
    // click comes first. The position goes to the viewport because visualRect() is given in
    // viewport coordinates.
    QTest::mouseClick(m_grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(m_grid->view()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).toInt(), 1);

    QSignalSpy menu(m_grid.get(), &DataGrid::contextMenuRequested);
    const QRect other = m_grid->view()->visualRect(m_grid->proxy()->index(2, Code));
    // Emits the view's own signal in place of a right click. The grid has to find the row from the
    // position, pass it as the second argument and make it current.
    emit m_grid->view()->customContextMenuRequested(other.center());
    QCOMPARE(menu.count(), 1);
    QCOMPARE(menu.at(0).at(1).toInt(), 2);
    QCOMPARE(m_grid->currentRow(), 2);
}

void TstDataGrid::columnVisibilityAndFixedBand()
{
    // Every column is at least as wide as its caption: the given width is
    // kept where the caption fits in it ("Adet" in 60), widened where it
    // does not (a caption longer than the default width).
    QFont bold = m_grid->view()->horizontalHeader()->font();
    bold.setBold(true);
    QCOMPARE(m_grid->view()->columnWidth(Qty), 60);
    const QString wide = QStringLiteral("Miktar (Sevkiyat Deposu Ana Merkez)");
    m_grid->setQuery(*m_query, {GridColumn::number("ID", wide), GridColumn::text("CODE", wide, 40)});
    // Column 0 has no width given and column 1 asks for 40. Both must exceed the caption measured
    // in bold; strictly more, as the header also needs its margins.
    for (int column : {0, 1})
        QVERIFY(m_grid->view()->columnWidth(column) > QFontMetrics(bold).horizontalAdvance(wide));
    m_grid->setQuery(*m_query, itemColumns());

    // A column can be named by field or by position; the call that shows it again uses the
    // position.
    m_grid->setColumnVisible(u"QTY", false);
    QVERIFY(!m_grid->isColumnVisible(Qty));
    QCOMPARE(m_grid->visibleColumns(), (QList<int>{Id, Code, Amount, Made, Flag, Kind}));
    m_grid->setColumnVisible(Qty, true);
    QCOMPARE(m_grid->visibleColumns().size(), 7);

    m_grid->setFixedColumns(2);
    // The fixed columns are drawn by a second table that is a child of the main view. It hides the
    // columns that are not fixed.
    auto* band = m_grid->view()->findChild<QTableView*>();
    QVERIFY(band);
    QVERIFY(!band->isColumnHidden(Id));
    QVERIFY(!band->isColumnHidden(Code));
    QVERIFY(band->isColumnHidden(Amount));
    // The band must track the main view's widths: the two fixed columns and one pixel more.
    QCOMPARE(band->width(), m_grid->view()->columnWidth(Id) + m_grid->view()->columnWidth(Code) + 1);
    // With one selection model for both tables, a row selected in either is selected in both.
    QCOMPARE(band->selectionModel(), m_grid->view()->selectionModel());
    m_grid->setFixedColumns(0);
    // findChild() would also find a hidden table, so this shows that the band is gone and not
    // merely out of sight.
    QVERIFY(!m_grid->view()->findChild<QTableView*>());
}

// With the two added rows, ids 1 and 4 have kind 10, ids 2 and 5 have kind 20, and id 3 has a kind
// the lookup does not know. groupSummary() takes the group first, then the position in the summary
// list.
void TstDataGrid::groupedViewWithSummaries()
{
    orv::test::runStatements(*c, {"insert into item (id, code, amount, kind) values (4, 'C', 10, 10)",
                                  "insert into item (id, code, amount, kind) values (5, 'D', 20, 20)"});
    // Runs on every way out, including the early return of a failed check, so later tests find
    // three rows again.
    const auto restore = qScopeGuard([this] { orv::test::runStatements(*c, {"delete from item where id > 3"}); });
    m_grid->reopen(false);
    m_grid->setSummaries({{"ID", SummaryKind::Count, "(#) kayıt"}});
    m_grid->setCurrentRow(4);
    m_grid->setGrouping(u"KIND", {{"ID", SummaryKind::Count, "(#) kayıt"}, {"AMOUNT", SummaryKind::Sum, "#,##0.00"}});
    QVERIFY(m_grid->isGrouped());
    GroupedModel* grouped = m_grid->groupedModel();
    QCOMPARE(grouped->groupCount(), 3);  // in the order the values first appear
    QCOMPARE(grouped->groupText(0), QStringLiteral("Tür : Örme"));
    QCOMPARE(grouped->groupText(1), QStringLiteral("Tür : Dokuma"));
    // The unknown kind still gets a group of its own, with nothing after the colon.
    QCOMPARE(grouped->groupText(2), QStringLiteral("Tür : "));
    QCOMPARE(grouped->groupSummary(0, 0), QStringLiteral("(2) kayıt"));
    // 1234.50 of id 1 and 10 of id 4; the next group is -0.50 and 20, giving 19.50.
    QCOMPARE(grouped->groupSummary(0, 1), QStringLiteral("1.244,50"));
    QCOMPARE(grouped->groupSummary(1, 1), QStringLiteral("19,50"));
    // A format with words of its own, such as "(#) kayıt", is shown as it is, while the bare
    // number format gets the column caption in front.
    QCOMPARE(grouped->index(1, 0).data().toString(), QStringLiteral("Tür : Dokuma   (2) kayıt   Tutar: 19,50"));
    QVERIFY(m_grid->groupView()->isFirstColumnSpanned(1, {}));
    // Rows are children of their group line and keep the query's order, so the second child of the
    // first group is id 4.
    QCOMPARE(grouped->index(1, 1, grouped->index(0, 0)).data().toString(), QStringLiteral("C"));
    QVERIFY(m_grid->groupView()->isExpanded(grouped->index(2, 0)));
    QCOMPARE(m_grid->currentRow(), 4);  // the current row survives the switch
    saveSnapshot(m_grid->grab(), QStringLiteral("grouped.png"));

    QSignalSpy doubleClicked(m_grid.get(), &DataGrid::rowDoubleClicked);
    emit m_grid->groupView()->doubleClicked(grouped->index(0, 1, grouped->index(1, 0)));
    emit m_grid->groupView()->doubleClicked(grouped->index(1, 0));  // a group line opens nothing
    QCOMPARE(doubleClicked.count(), 1);
    // The first child of the second group is id 2, reported as query row 1 and not as its place in
    // the tree.
    QCOMPARE(doubleClicked.at(0).at(0).toInt(), 1);

    m_grid->proxy()->setConditions({{Amount, FilterOperator::Greater, "0"}});
    // Only ids 1, 4 and 5 have an amount above zero. Id 3 was alone in its group, so that group
    // disappears, and the second group keeps just the 20 of id 5.
    QCOMPARE(grouped->groupCount(), 2);
    QCOMPARE(grouped->groupSummary(1, 1), QStringLiteral("20,00"));
    QTRY_COMPARE(m_grid->summaryText(0), QStringLiteral("(3) kayıt"));

    // An empty field name ends the grouping and goes back to the table.
    m_grid->setGrouping({});
    QVERIFY(!m_grid->isGrouped());
    QCOMPARE(m_grid->currentRow(), 4);
}

void TstDataGrid::userGroupingFromHeaderMenu()
{
    // Without it a grid has no group box and its header no menu.
    emit m_grid->view()->horizontalHeader()->customContextMenuRequested({5, 5});
    QVERIFY(!m_grid->groupBox() && !m_grid->headerMenu());

    orv::test::runStatements(*c, {"insert into item (id, code, amount, kind) values (4, 'C', 10, 10)"});
    const auto restore = qScopeGuard([this] { orv::test::runStatements(*c, {"delete from item where id > 3"}); });
    m_grid->reopen(false);
    m_grid->setSummaries({{"ID", SummaryKind::Count, "(#) kayıt"}});
    // The summaries are set up in advance and apply to whichever column the user then groups by.
    // No group exists yet, so the box shows its hint.
    m_grid->setUserGrouping({{"ID", SummaryKind::Count, "Kayıt Sayısı: #,##0"},
                             {"AMOUNT", SummaryKind::Sum, "Toplam Tutar: #,##0.00"}});
    QVERIFY(m_grid->groupBox()->isVisible());
    QCOMPARE(m_grid->groupBoxText(), DataGrid::kGroupHint);

    orv::test::chooseFromHeaderMenu(*m_grid, Kind, DataGrid::kGroupByColumn);
    QCOMPARE(m_grid->groupField(), QStringLiteral("KIND"));
    QCOMPARE(m_grid->groupBoxText(), QStringLiteral("Tür"));
    GroupedModel* grouped = m_grid->groupedModel();
    // Reads the group lines anew at each call, so the same helper serves after reopening and
    // filtering.
    auto lines = [grouped] {
        QStringList texts;
        for (int g = 0; g < grouped->groupCount(); ++g)
            texts << grouped->index(g, 0).data().toString();
        return texts;
    };
    // The last group holds id 3 alone, whose amount is null: its sum reads 0,00. Its empty title
    // leaves the space after the colon followed by the three that separate the parts.
    QCOMPARE(lines(), (QStringList{"Tür : Örme   Kayıt Sayısı: 2   Toplam Tutar: 1.244,50",
                                   "Tür : Dokuma   Kayıt Sayısı: 1   Toplam Tutar: -0,50",
                                   "Tür :    Kayıt Sayısı: 1   Toplam Tutar: 0,00"}));
    QVERIFY(m_grid->groupView()->isExpanded(grouped->index(0, 0)));
    QTRY_COMPARE(m_grid->summaryText(0), QStringLiteral("(4) kayıt"));  // the footer stays the whole list's
    saveSnapshot(m_grid->grab(), QStringLiteral("usergrouped.png"));

    // Reopened and filtered, the rows stay grouped.
    orv::test::runStatements(*c, {"insert into item (id, code, amount, kind) values (5, 'D', 20, 20)"});
    // Keeps the current record by the named key field; the grouping has to survive the new result
    // as well.
    m_grid->reopen(true, u"ID");
    QVERIFY(m_grid->isGrouped());
    QCOMPARE(lines().at(1), QStringLiteral("Tür : Dokuma   Kayıt Sayısı: 2   Toplam Tutar: 19,50"));
    m_grid->proxy()->setConditions({{Amount, FilterOperator::Greater, "0"}});
    QCOMPARE(lines(), (QStringList{"Tür : Örme   Kayıt Sayısı: 2   Toplam Tutar: 1.244,50",
                                   "Tür : Dokuma   Kayıt Sayısı: 1   Toplam Tutar: 20,00"}));

    // The grouped view's header offers the same menu; removing returns to the table.
    orv::test::chooseFromHeaderMenu(*m_grid, Code, DataGrid::kRemoveGrouping, m_grid->groupView()->header());
    // The menu was opened over Code although the rows are grouped by Kind: removal does not depend
    // on the column clicked.
    QVERIFY(!m_grid->isGrouped());
    QCOMPARE(m_grid->groupBoxText(), DataGrid::kGroupHint);
    QVERIFY(m_grid->view()->isVisible());
}

// Uses a grid of its own because the picture column is missing from itemColumns(). The query is
// declared first, so it outlives the grid.
void TstDataGrid::cardViewWithPictures()
{
    Query q(*c, itemtable::kSelect);
    q.open();
    DataGrid grid;
    QList<GridColumn> columns = itemColumns();
    columns << GridColumn::picture("PIC", "Resim");
    grid.setQuery(q, columns);
    grid.resize(640, 300);
    grid.show();
    // Set before the switch, to show that the current row is carried into the card view and,
    // further down, back to the table.
    grid.setCurrentRow(2);
    grid.setCardView(true, u"PIC");
    QVERIFY(grid.isCardView());
    QVERIFY(!grid.view()->isVisible());
    QVERIFY(grid.cardView()->isVisible());
    QCOMPARE(grid.cardView()->model()->rowCount(), 3);
    QCOMPARE(grid.currentRow(), 2);
    const QModelIndex first = grid.cardView()->model()->index(0, 0);
    QVERIFY(grid.cardView()->visualRect(first).width() >= 300);

    QSignalSpy doubleClicked(&grid, &DataGrid::rowDoubleClicked);
    emit grid.cardView()->doubleClicked(grid.cardView()->model()->index(1, 0));
    QCOMPARE(doubleClicked.at(0).at(0).toInt(), 1);
    // Adds the first card to the selection that the current row 2 already has, and selectedRows()
    // must read it from the cards.
    grid.cardView()->selectionModel()->select(first, QItemSelectionModel::Select);
    QCOMPARE(grid.selectedRows(), (QList<int>{0, 2}));
    saveSnapshot(grid.grab(), QStringLiteral("cards.png"));

    grid.setCardView(false);
    QVERIFY(!grid.isCardView());
    QVERIFY(grid.view()->isVisible());
    QCOMPARE(grid.currentRow(), 2);
}

void TstDataGrid::rendersToPicture()
{
    m_grid->setSummaries({{"ID", SummaryKind::Count, "(#) kayıt"}, {"AMOUNT", SummaryKind::Sum, "#,##0.00"}});
    m_grid->setFilterRowVisible(true, QStringLiteral("Filtrelemek için bu alanı kullanabilirsiniz"));
    m_grid->setFixedColumns(2);
    // Returning nullopt leaves a cell in its normal look. Here one cell is coloured, the quantity
    // of id 2, which is empty, so the background has to show without any text.
    m_grid->setStyleCallback([](int row, int column) -> std::optional<CellStyle> {
        if (row == 1 && column == Qty)
            return CellStyle{Qt::red, Qt::white, false, {}};
        return std::nullopt;
    });
    m_grid->resize(520, 200);
    // Lets the event loop run so that layout and painting caused by the new size are done before
    // the picture is taken.
    QTest::qWait(20);
    const QPixmap picture = m_grid->grab();
    // The test asserts that a picture exists; how it looks is judged from the saved files.
    QVERIFY(!picture.isNull());
    saveSnapshot(picture, QStringLiteral("datagrid.png"));

    // Scrolled to the right, the fixed band stays and the rest passes under it.
    m_grid->view()->horizontalScrollBar()->setValue(m_grid->view()->horizontalScrollBar()->maximum());
    QTest::qWait(20);
    // Proves that the columns are wider than the window; otherwise the scrolled picture would show
    // nothing new.
    QVERIFY(m_grid->view()->horizontalScrollBar()->value() > 0);
    saveSnapshot(m_grid->grab(), QStringLiteral("scrolled.png"));
}

// Makes the main function with a QApplication, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
