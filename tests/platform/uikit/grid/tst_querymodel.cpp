/*
 * Checks QueryModel, the table model that turns the rows of a Query into texts, ticks, pictures
 * and cell styles, mostly without a grid around it. A test opens its own query, builds a model on
 * it and reads cells through the standard Qt item roles. The model holds no copy that outlives the
 * query: reopening resets it, and once the query is destroyed it must show no rows. The last two
 * tests put a DataGrid on top, one for the order of teardown and one for a hundred thousand rows.
 */
#include <QPixmap>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridfilterproxy.h"
#include "platform/uikit/grid/querymodel.h"
#include "tests/platform/uikit/grid/itemtable.h"
#include "tests/support/testdb.h"

using namespace orv::ui;
using orv::db::Query;
using orv::test::TestDatabase;

namespace {

// Picked to cover formats as well as kinds: ID is shown as text, QTY has no format, PRICE has
// optional decimals, and NOSUCH names a field the query does not return.
QList<GridColumn> itemColumns()
{
    return {
        GridColumn::text("ID", "Kod"),
        GridColumn::text("CODE", "Ürün Kodu"),
        GridColumn::number("AMOUNT", "Tutar", "#,##0.00"),
        GridColumn::number("QTY", "Adet"),
        GridColumn::number("PRICE", "Fiyat", "#,###.##"),
        GridColumn::date("MADE", "Tarih"),
        GridColumn::check("FLAG", "Resim"),
        GridColumn::lookupOf("KIND", "Tür", {{"10", "Örme"}, {"20", "Dokuma"}}),
        GridColumn::picture("PIC", "Resim"),
        GridColumn::text("NOSUCH", "Yok"),
    };
}

// Column numbers in the order of itemColumns(); Missing stands for the NOSUCH column.
enum Column { Id, Code, Amount, Qty, Price, Made, Flag, Kind, Pic, Missing };

}  // namespace

class TstQueryModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void shownText_data();
    void shownText();
    void checkBoxesAlignmentAndPictures();
    void defaultColumnsFollowFieldTypes();
    void styleCallbackColoursCells();
    void reopenResetsAndKeepsRowByKey();
    void modelOutlivingItsQueryShowsNothing();
    void hundredThousandRows();

private:
    TestDatabase m_db{QStringLiteral("querymodel")};
    // Borrowed from m_db, which owns the connection; set in initTestCase().
    orv::db::Connection* c = nullptr;
};

// The item table is shared by all tests here, so one that inserts rows has to delete them again.
void TstQueryModel::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    orv::db::registerDecimalType();
    c = &m_db.create();
    itemtable::create(*c);
}

void TstQueryModel::shownText_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("integer as text") << 0 << int(Id) << "1";
    QTest::newRow("Turkish text") << 2 << int(Code) << "İz";
    QTest::newRow("numeric with grouping") << 0 << int(Amount) << "1.234,50";
    QTest::newRow("negative numeric") << 1 << int(Amount) << "-0,50";
    QTest::newRow("null numeric") << 2 << int(Amount) << "";
    QTest::newRow("integer without format") << 0 << int(Qty) << "3";
    QTest::newRow("null integer") << 1 << int(Qty) << "";
    // In "#,###.##" the decimals are optional: 2.5 shows one digit, and the million two rows down
    // shows neither zeros nor a comma.
    QTest::newRow("double optional digits") << 0 << int(Price) << "2,5";
    QTest::newRow("double grouped") << 2 << int(Price) << "1.000.000";
    QTest::newRow("date") << 0 << int(Made) << "31.01.2024";
    QTest::newRow("null date") << 1 << int(Made) << "";
    // The value of a check column is given through the check state role, so the display text stays
    // empty and no 0 or 1 appears beside the box.
    QTest::newRow("check shows no text") << 0 << int(Flag) << "";
    QTest::newRow("lookup") << 0 << int(Kind) << "Örme";
    QTest::newRow("lookup second") << 1 << int(Kind) << "Dokuma";
    // A key that is not in the list shows as blank, not as the raw key.
    QTest::newRow("lookup unknown key") << 2 << int(Kind) << "";
    // A column without a matching field is allowed and yields empty cells.
    QTest::newRow("missing field") << 0 << int(Missing) << "";
}

void TstQueryModel::shownText()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    Query q(*c, itemtable::kSelect);
    q.open();
    QueryModel model(q);
    model.setColumns(itemColumns());
    QCOMPARE(model.index(row, column).data().toString(), text);
}

void TstQueryModel::checkBoxesAlignmentAndPictures()
{
    Query q(*c, itemtable::kSelect);
    q.open();
    QueryModel model(q);
    model.setColumns(itemColumns());
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.headerData(Code, Qt::Horizontal).toString(), QStringLiteral("Ürün Kodu"));

    QCOMPARE(model.index(0, Flag).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.index(1, Flag).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(model.index(2, Flag).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // Other columns must give no check state at all, since any valid value makes a view draw a
    // box.
    QVERIFY(!model.index(0, Code).data(Qt::CheckStateRole).isValid());

    const auto alignment = [&](int column) {
        return model.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    };
    // Tested with a mask because the value may carry a vertical flag as well.
    QVERIFY(alignment(Amount) & Qt::AlignRight);
    QVERIFY(alignment(Code) & Qt::AlignLeft);
    QVERIFY(alignment(Flag) & Qt::AlignHCenter);

    // Without picture data the role is invalid, so the cell stays empty.
    QVERIFY(!model.index(0, Pic).data(Qt::DecorationRole).isValid());
    const QPixmap picture = model.index(2, Pic).data(Qt::DecorationRole).value<QPixmap>();
    QVERIFY(!picture.isNull());
    // The cell gets a picture at most 48 pixels high, while RawRole below still returns the stored
    // bytes unchanged.
    QVERIFY(picture.height() <= 48);
    QCOMPARE(model.index(2, Pic).data(QueryModel::RawRole).toByteArray(), itemtable::pngPicture());
}

// setColumns() is not called, so the model derives its columns from the types of the query's
// fields.
void TstQueryModel::defaultColumnsFollowFieldTypes()
{
    Query q(*c, "select id, code, amount, made, pic from item order by id");
    q.open();
    QueryModel model(q);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.column(0).kind, ColumnKind::Number);
    QCOMPARE(model.column(1).kind, ColumnKind::Text);
    QCOMPARE(model.column(3).kind, ColumnKind::Date);
    QCOMPARE(model.column(4).kind, ColumnKind::Picture);
    // A derived number column has no format: no grouping dot and no padding, so 1234.50 shows as
    // "1234,5".
    QCOMPARE(model.index(0, 2).data().toString(), QStringLiteral("1234,5"));
    QCOMPARE(model.columnOf(u"made"), 3);
}

void TstQueryModel::styleCallbackColoursCells()
{
    Query q(*c, itemtable::kSelect);
    q.open();
    QueryModel model(q);
    model.setColumns(itemColumns());
    // Set up before the callback is installed, to catch the single change signal that tells views
    // to repaint.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.setStyleCallback([&model](int row, int column) -> std::optional<CellStyle> {
        // The null test is needed because a null converts to 0, which would pass as a small
        // quantity. Of the three rows, 3 gets coloured, the null does not, and 7 is over the
        // limit.
        if (column != Qty || model.rawValue(row, Qty).isNull() || model.rawValue(row, Qty).toInt() > 5)
            return std::nullopt;
        return CellStyle{Qt::red, Qt::white, true, {}};
    });
    QCOMPARE(changed.count(), 1);
    QCOMPARE(model.index(0, Qty).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    QCOMPARE(model.index(0, Qty).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    QVERIFY(model.index(0, Qty).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!model.index(2, Qty).data(Qt::BackgroundRole).isValid());
    QVERIFY(!model.index(0, Code).data(Qt::BackgroundRole).isValid());
}

void TstQueryModel::reopenResetsAndKeepsRowByKey()
{
    Query q(*c, itemtable::kSelect);
    q.open();
    QueryModel model(q);
    model.setColumns(itemColumns());
    // Makes id 2 current. After id 0 is inserted in front, that record sits at row 2, and
    // reopen(true) must find it there instead of staying on row 1.
    q.setRow(1);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    orv::test::runStatements(*c, {"insert into item (id, code) values (0, 'Z')"});
    QCOMPARE(model.reopen(true), 4);
    // One reset for the whole reopening, so a view rebuilds itself once.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(q.value(u"ID").toInt(), 2);
    QCOMPARE(model.index(0, Code).data().toString(), QStringLiteral("Z"));

    orv::test::runStatements(*c, {"delete from item where id = 0"});
    // The query is changed and opened behind the model's back; refresh() then makes the model take
    // over the new result.
    q.setSql("select id, code from item order by id");
    q.open();
    model.refresh();
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.index(2, Code).data().toString(), QStringLiteral("İz"));
    // The columns set earlier stay, but the new select has no AMOUNT, so its cells turn blank.
    QCOMPARE(model.index(2, Amount).data().toString(), QString());
}

// A list window's query is a member that dies before the window's child
// grid: the grid, hidden and laid out during the teardown, must not read it.
void TstQueryModel::modelOutlivingItsQueryShowsNothing()
{
    // Held by pointer so that it can be destroyed while the model on the stack is still alive.
    auto query = std::make_unique<Query>(*c, itemtable::kSelect);
    query->open();
    QueryModel model(*query);
    model.setColumns(itemColumns());
    QCOMPARE(model.rowCount(), 3);
    query.reset();
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0, Code).data().isValid());
    // Raw access must be guarded as well as the display role, because callbacks read through it.
    QVERIFY(!model.rawValue(0, Code).isValid());

    // Members die before the QWidget base, and the base deletes the child widgets. So q is gone
    // while the grid, a child of the window, still exists, which is the order this test needs.
    struct Window : QWidget {
        explicit Window(orv::db::Connection& connection) : q(connection, itemtable::kSelect)
        {
            q.open();
            grid = new DataGrid(this);
            grid->setQuery(q, itemColumns());
            grid->resize(400, 200);
        }
        Query q;
        DataGrid* grid = nullptr;
    };
    auto window = std::make_unique<Window>(*c);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // There is no check after this: the test passes if the teardown gets through without reading
    // the dead query.
    window.reset();  // visible to the end, as at program exit
}

// Row i holds i, "Satır i" and i / 100, so expected values can be worked out: model row 12344 is
// id 12345 with the amount 123,45.
void TstQueryModel::hundredThousandRows()
{
    orv::test::runStatements(
        *c, {
                "create table big (id integer not null primary key, name varchar(30), amount numeric(15,2))",
                "execute block as declare i integer = 1; begin while (i <= 100000) do begin"
                " insert into big values (:i, 'Satır ' || :i, :i / 100.00); i = i + 1; end end",
            });
    Query q(*c, "select * from big order by id");
    q.open();
    QueryModel model(q);
    model.setColumns({GridColumn::number("ID", "Kod"), GridColumn::text("NAME", "Ad"),
                      GridColumn::number("AMOUNT", "Tutar", "#,##0.00")});
    QCOMPARE(model.rowCount(), 100000);
    QCOMPARE(model.index(99999, 1).data().toString(), QStringLiteral("Satır 100000"));
    QCOMPARE(model.index(99999, 2).data().toString(), QStringLiteral("1.000,00"));
    QCOMPARE(model.index(12344, 2).data().toString(), QStringLiteral("123,45"));

    DataGrid grid;
    // The grid shares the open query and takes the columns from the model above.
    grid.setQuery(q, model.columns());
    grid.setSummaries({{"ID", SummaryKind::Count, "(#) kayıt"}, {"AMOUNT", SummaryKind::Sum, "#,##0.00"}});
    grid.resize(600, 400);
    grid.show();
    QCOMPARE(grid.summaryText(0), QStringLiteral("(100000) kayıt"));
    // 1 to 100000 add up to 5000050000, and a hundredth of that is 50000500.00. Adding binary
    // fractions could miss the last digits.
    QCOMPARE(grid.summaryText(1), QStringLiteral("50.000.500,00"));  // exact: no drift over the column
    grid.setCurrentRow(99999);
    QCOMPARE(grid.view()->currentIndex().row(), 99999);
    QCOMPARE(q.value(u"ID").toInt(), 100000);
    // Row 99990 holds id 99991, counted from zero, and its name passes the filter below.
    grid.setCurrentRow(99990);
    grid.proxy()->setRowFilter(1, QStringLiteral("satır 9999"));
    QCOMPARE(grid.rowCount(), 11);       // 9999 and 99990 to 99999
    QCOMPARE(grid.currentRow(), 99990);  // the shown row stays current
    // The matches in order are 9999, 99990 and 99991, so the current record is the third line of
    // the view.
    QCOMPARE(grid.view()->currentIndex().row(), 2);
}

QTEST_MAIN(TstQueryModel)
#include "tst_querymodel.moc"
