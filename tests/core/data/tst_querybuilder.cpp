/*
 * Checks the SQL text that Tmyunits_ib_query builds from filter controls and the rows this SQL
 * finds. Each data row holds a function that adds filters to a fresh builder; filters() compares
 * the statement with the expected where lines, then runs it on a small table that initTestCase()
 * fills once. The tests do not change that table, so the expected IDs hold in any order. Further
 * tests cover bound values, an empty order clause and clean-up after a failed open.
 */
#include <functional>

#include <QGuiApplication>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/querybuilder.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/support/datamodulefixture.h"

using orv::test::DataModuleFixture;
using Filters = std::function<void(Tmyunits_ib_query&)>;
// Lets a std::function travel as a test data column; addColumn and QFETCH need a registered type.
Q_DECLARE_METATYPE(Filters)

namespace {

const QString kHead = QStringLiteral("select ID from QB_T");
const QString kOrder = QStringLiteral("order by ID");

// A control whose displayed text and key are set separately, such as a lookup that shows a name
// but holds a number.
FilterValue shown(const QString& text, const QVariant& value = {}) { return {text, value}; }
// A control whose text follows from its value. A null value gives empty text too, which the
// builder treats as not filled in.
FilterValue bound(const QVariant& value) { return {value.isNull() ? QString() : value.toString(), value}; }

}  // namespace

class TstQueryBuilder : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filters_data();
    void filters();
    void valuesNeverEnterTheText();
    void emptyOrderLeavesAnEmptyLastLine();
    void failingOpenRestoresCursorAndControls();

private:
    QList<int> ids(orv::db::Query& q);
    DataModuleFixture m_fx{QStringLiteral("querybuilder")};
};

void TstQueryBuilder::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    QCOMPARE(ExecuteSQL("create table QB_T (ID integer not null primary key, AD varchar(40), "
                        "TUR integer, TARIH date, SILINDI integer)"),
             QStringLiteral("0"));
    // Chosen so that near misses show: rows 3 and 5 both start with O'Brien, row 5 has no date,
    // and just row 2 has SILINDI set.
    const QStringList rows{
        "insert into QB_T values (1, 'Örme', 1, '2024-01-10', null)",
        "insert into QB_T values (2, 'Dokuma', 2, '2024-02-15', 1)",
        "insert into QB_T values (3, 'O''Brien', 1, '2024-03-20', null)",
        "insert into QB_T values (4, 'Örme', 2, '2024-03-25', null)",
        "insert into QB_T values (5, 'O''Brien Ltd', 2, null, null)",
    };
    for (const QString& sql : rows)
        QCOMPARE(ExecuteSQL(sql), QStringLiteral("0"));
}

// Collects the first column in row order, so a comparison also checks the sorting.
QList<int> TstQueryBuilder::ids(orv::db::Query& q)
{
    QList<int> out;
    for (int r = 0; r < q.recordCount(); ++r)
        out << q.value(r, 0).toInt();
    return out;
}

void TstQueryBuilder::filters_data()
{
    QTest::addColumn<Filters>("filters");
    QTest::addColumn<QString>("where");  // the lines between head and order
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("no filter: no where line, all rows")
        << Filters([](Tmyunits_ib_query&) {}) << QString() << QList<int>{1, 2, 3, 4, 5};
    QTest::newRow("empty controls add nothing") << Filters([](Tmyunits_ib_query& b) {
        b.sql_where_string_ekle(shown({}), "AD");
        b.sql_where_integer_range_add(bound({}), bound({}), "ID");
        // An invalid date counts as empty, just like a value never set.
        b.sql_where_tarih_araligi_ekle(bound({}), bound(QDate()), "TARIH");
        b.sql_where_boolean_ekle(bound({}), "SILINDI");
    }) << QString() << QList<int>{1, 2, 3, 4, 5};
    // Placeholders are numbered across all filters: the text takes p1, the range p2 and p3, and
    // the null test none. Rows 1 and 4 are Örme and both lie within 1 to 4.
    QTest::newRow("three filters joined by and") << Filters([](Tmyunits_ib_query& b) {
        b.sql_where_string_ekle(shown("Örme"), "AD");
        b.sql_where_integer_range_add(bound(1), bound(4), "ID");
        b.sql_where_null("SILINDI");
    }) << "where\nAD=:p1 and\nID between :p2 and :p3 and\nSILINDI is null"
                                                 << QList<int>{1, 4};
    // A lone bound means equality, not an open range: 3 finds row 3 and not rows 1 to 3. The next
    // row shows the same for the first bound.
    QTest::newRow("range with only the second bound")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_integer_range_add(bound({}), bound(3), "ID"); })
        << "where\nID=:p1" << QList<int>{3};
    QTest::newRow("range with only the first bound")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_integer_range_add(bound(2), bound({}), "ID"); })
        << "where\nID=:p1" << QList<int>{2};
    // Both ends belong to the range, so row 3, dated exactly 2024-03-20, is found.
    QTest::newRow("date range") << Filters([](Tmyunits_ib_query& b) {
        b.sql_where_tarih_araligi_ekle(bound(QDate(2024, 2, 1)), bound(QDate(2024, 3, 20)), "TARIH");
    }) << "where\nTARIH between :p1 and :p2"
                                << QList<int>{2, 3};
    // A date control may deliver a date with a time; midnight still equals the plain date in the
    // column.
    QTest::newRow("date range with only the second bound") << Filters([](Tmyunits_ib_query& b) {
        b.sql_where_tarih_araligi_ekle(bound(QDate()), bound(QDateTime(QDate(2024, 3, 25), QTime(0, 0))), "TARIH");
    }) << "where\nTARIH=:p1" << QList<int>{4};
    // The apostrophe needs no doubling because the text is bound. Equality keeps "O'Brien Ltd"
    // out.
    QTest::newRow("apostrophe matches exactly that text")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_string_ekle(shown("O'Brien"), "AD"); }) << "where\nAD=:p1"
        << QList<int>{3};
    // The text only decides whether the filter applies; the comparison uses the key 2, so "Dokuma"
    // appears nowhere in the SQL.
    QTest::newRow("lookup with text compares its key")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_integer_ekle(shown("Dokuma", 2), "TUR"); })
        << "where\nTUR=:p1" << QList<int>{2, 4, 5};
    QTest::newRow("lookup without text adds nothing though it holds a key")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_integer_ekle(shown({}, 2), "TUR"); }) << QString()
        << QList<int>{1, 2, 3, 4, 5};
    // The filter is still added, so an unresolved lookup finds nothing; dropping it would return
    // every row.
    QTest::newRow("lookup text without a whole-number key matches nothing")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_integer_ekle(shown("Örme", QVariant()), "TUR"); })
        << "where\nTUR=:p1" << QList<int>{};
    QTest::newRow("plain integer always adds")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_integer_ekle(5, "ID"); }) << "where\nID=:p1" << QList<int>{5};
    QTest::newRow("boolean with a value")
        << Filters([](Tmyunits_ib_query& b) { b.sql_where_boolean_ekle(bound(true), "SILINDI"); })
        << "where\nSILINDI=:p1" << QList<int>{2};
}

void TstQueryBuilder::filters()
{
    ORV_REQUIRE_DB(m_fx);
    QFETCH(Filters, filters);
    QFETCH(QString, where);
    QFETCH(QList<int>, ids);

    Tmyunits_ib_query builder(kHead, kOrder);
    filters(builder);
    // Without filters the head is followed directly by the order line, with no where and no blank
    // line between.
    const QString expected = where.isEmpty() ? kHead + '\n' + kOrder : kHead + '\n' + where + '\n' + kOrder;
    QCOMPARE(builder.statement(), expected);

    // The query is already open on another statement, so builder.query must replace the SQL of a
    // query in use.
    orv::db::Query q(DataModul->cnn, "select 1 from rdb$database");
    q.open();
    int resumed = 0;
    // The result is the number of rows found; the callback has to run exactly once per call.
    QCOMPARE(builder.query(q, [&] { ++resumed; }), ids.size());
    QCOMPARE(resumed, 1);
    QCOMPARE(q.sql(), expected);
    // Needs this-> because the fetched column ids hides the method of the same name.
    QCOMPARE(this->ids(q), ids);
}

void TstQueryBuilder::valuesNeverEnterTheText()
{
    Tmyunits_ib_query builder(kHead, kOrder);
    const QString hostile = QStringLiteral("x' or 1=1 --");
    builder.sql_where_string_ekle(shown(hostile), "AD");
    // The text may appear in the parameter list alone, so the quote in it cannot end a literal in
    // the SQL.
    QVERIFY(!builder.statement().contains(hostile));
    QCOMPARE(builder.params(), QVariantList{hostile});
}

void TstQueryBuilder::emptyOrderLeavesAnEmptyLastLine()
{
    Tmyunits_ib_query builder(kHead, QString());
    builder.sql_where_null("SILINDI");
    // The newline before the order clause stays even when that clause is empty.
    QCOMPARE(builder.statement(), kHead + "\nwhere\nSILINDI is null\n");
}

void TstQueryBuilder::failingOpenRestoresCursorAndControls()
{
    ORV_REQUIRE_DB(m_fx);
    // The unknown column makes the database reject the statement, so the failure comes from inside
    // builder.query.
    Tmyunits_ib_query builder("select NO_SUCH_COLUMN from QB_T", kOrder);
    builder.sql_where_integer_ekle(1, "ID");
    orv::db::Query q(DataModul->cnn);
    int resumed = 0;
    QVERIFY_THROWS_EXCEPTION(orv::db::DbError, builder.query(q, [&] { ++resumed; }));
    // A null pointer means that no override cursor is left, so the one set for the wait was taken
    // back on the error path too.
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    // The callback must run once even when opening throws, or the controls would stay suspended.
    QCOMPARE(resumed, 1);
}

// Override cursors need a GUI application object, so the GUI-less main used by other tests would
// not do here.
QTEST_MAIN(TstQueryBuilder)
#include "tst_querybuilder.moc"
