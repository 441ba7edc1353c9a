/*
 * Sends numbers to a real database table whose columns differ in storage width and scale, and
 * checks that each is either stored exactly as rounded or refused with nothing stored. The data
 * functions give a column and a value, and the test functions build an insert for that column, run
 * it and read the table back. The table is created once and emptied before each row of data, so
 * the inserts can use the same id. The last test looks at what a refusal tells its caller and at
 * rows sent earlier in the same unit of work.
 */
#include <cmath>
#include <limits>

#include <QtTest>

#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "tests/support/testdb.h"

using namespace orv::db;
using orv::test::TestDatabase;

namespace {

// Gives an invalid variant when the text is no decimal; boundaries() checks for that, so a
// mistyped literal fails its row instead of being sent as NULL.
QVariant dec(const char* text)
{
    bool ok = false;
    const Decimal d = Decimal::fromString(QString::fromLatin1(text), &ok);
    return ok ? QVariant::fromValue(d) : QVariant();
}

constexpr double kInf = std::numeric_limits<double>::infinity();

}  // namespace

// A number reaches its column whole or not at all: the client library would
// wrap a value past the column's scaled integer around, so the data layer
// refuses it before the statement runs, and never sends NaN or an infinity.
class TstNumberRange : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void boundaries_data();
    void boundaries();
    void notFinite_data();
    void notFinite();
    void refusalNamesTheParameterAndTheRange();

private:
    int storedRows();

    TestDatabase m_db{QStringLiteral("numberrange")};
    // Null until initTestCase() has run; it points to the connection that m_db.create() returns,
    // so m_db must outlive its use.
    Connection* c = nullptr;
};

void TstNumberRange::initTestCase()
{
    ORV_REQUIRE_DB(m_db);
    c = &m_db.create();
    orv::test::runStatements(*c, {
                                     "create table prices (id integer not null primary key,"
                                     " n184 numeric(18,4), d124 decimal(12,4), d122 decimal(12,2),"
                                     " n152 numeric(15,2), d82 decimal(8,2), s smallint, i integer,"
                                     " dp double precision, f float, vc varchar(20))",
                                 });
}

// Qt Test calls this before each data row too. Without it the second insert with id 1 would break
// the primary key, and the row counts would include earlier rows.
void TstNumberRange::init() { orv::test::runStatements(*c, {"delete from prices"}); }

int TstNumberRange::storedRows()
{
    Query q(*c, "select count(*) from prices");
    q.execute();
    return q.value(0).toInt();
}

// Just inside and just outside each end of each column's storage (64 bits
// for the wide kinds, 32 for DECIMAL(8,2), 16 for SMALLINT), as exact
// decimals, as the doubles the editors hand over, as integers and as texts.
void TstNumberRange::boundaries_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("fits");

    // Past a 64-bit column's end no decimal of its own scale exists: the
    // decimals there have a digit less, and round past it.
    struct Edge {
        // The max and min fields hold the last values that fit. For n184, pastMax is
        // 922337203685477.581: at scale 3 its units still fit 64 bits, but at scale 4 they become
        // 9223372036854775810, past the limit of 9223372036854775807.
        const char* column;
        const char* max;
        const char* pastMax;
        const char* min;
        const char* pastMin;
        // Exactly one unit outside the column. For the 64-bit columns no Decimal can hold that
        // many units, so these values travel as text.
        const char* pastMaxText;
        const char* pastMinText;
    };
    const Edge edges[] = {
        {"n184", "922337203685477.5807", "922337203685477.581", "-922337203685477.5808", "-922337203685477.581",
         "922337203685477.5808", "-922337203685477.5809"},
        {"d124", "922337203685477.5807", "922337203685477.581", "-922337203685477.5808", "-922337203685477.581",
         "922337203685477.5808", "-922337203685477.5809"},
        {"d122", "92233720368547758.07", "92233720368547758.1", "-92233720368547758.08", "-92233720368547758.1",
         "92233720368547758.08", "-92233720368547758.09"},
        {"n152", "92233720368547758.07", "92233720368547758.1", "-92233720368547758.08", "-92233720368547758.1",
         "92233720368547758.08", "-92233720368547758.09"},
        {"d82", "21474836.47", "21474836.48", "-21474836.48", "-21474836.49", "21474836.48", "-21474836.49"},
        {"s", "32767", "32768", "-32768", "-32769", "32768", "-32769"},
    };
    for (const Edge& e : edges) {
        // Hides the member c, the connection, inside this loop.
        const QString c = QString::fromLatin1(e.column);
        QTest::addRow("%s max", e.column) << c << dec(e.max) << true;
        QTest::addRow("%s past max", e.column) << c << dec(e.pastMax) << false;
        QTest::addRow("%s min", e.column) << c << dec(e.min) << true;
        QTest::addRow("%s past min", e.column) << c << dec(e.pastMin) << false;
        QTest::addRow("%s past max as text", e.column) << c << QVariant(QString::fromLatin1(e.pastMaxText)) << false;
        QTest::addRow("%s past min as text", e.column) << c << QVariant(QString::fromLatin1(e.pastMinText)) << false;
        // For the 64-bit columns the digits without their sign are one more than the largest
        // positive value, so a reader that adds the sign last would wrongly refuse this text.
        QTest::addRow("%s min as text", e.column) << c << QVariant(QString::fromLatin1(e.min)) << true;
    }
    // A double carries about 16 digits: the edges of the 64-bit columns in
    // whole units, and rounding that carries a double over the edge.
    QTest::newRow("n184 typed 1000000000000000") << "n184" << QVariant(1e15) << false;
    // At scale 4 this is 9223372036854770000 units, just inside 64 bits; one whole unit more, in
    // the next row, gives 9223372036854780000 and is outside.
    QTest::newRow("n184 double inside") << "n184" << QVariant(922337203685477.0) << true;
    QTest::newRow("n184 double outside") << "n184" << QVariant(922337203685478.0) << false;
    QTest::newRow("d122 double far outside") << "d122" << QVariant(1e17) << false;
    QTest::newRow("d82 double max") << "d82" << QVariant(21474836.47) << true;
    // The value is 2147483647.5 units at scale 2 and rounds to 2147483648, one past the 32-bit
    // maximum. The range must therefore be checked after rounding, not before.
    QTest::newRow("d82 double rounds past max") << "d82" << QVariant(21474836.475) << false;
    QTest::newRow("d82 double min") << "d82" << QVariant(-21474836.48) << true;
    QTest::newRow("d82 double past min") << "d82" << QVariant(-21474836.49) << false;
    QTest::newRow("d82 1e308") << "d82" << QVariant(1e308) << false;
    // Decimals of another scale are rounded to the column's first.
    QTest::newRow("d82 decimal rounds inside") << "d82" << dec("21474836.4749") << true;
    QTest::newRow("d82 decimal rounds past max") << "d82" << dec("21474836.475") << false;
    // Integers are scaled as well: times 100 this gives 9223372036854775800, which is inside,
    // while the next integer gives 9223372036854775900, which is not.
    QTest::newRow("n152 integer inside") << "n152" << QVariant(qlonglong(92233720368547758LL)) << true;
    QTest::newRow("n152 integer outside") << "n152" << QVariant(qlonglong(92233720368547759LL)) << false;
    QTest::newRow("n184 beyond 64 bits as text") << "n184" << QVariant(QStringLiteral("99999999999999999999")) << false;
    QTest::newRow("i integer past max") << "i" << QVariant(qlonglong(3000000000LL)) << false;
    // Read as a signed 64-bit integer this value would be -1, which fits the column, so the check
    // has to happen before such a conversion.
    QTest::newRow("i unsigned past 64 bits") << "i" << QVariant(qulonglong(18446744073709551615ULL)) << false;
    QTest::newRow("s integer past max") << "s" << QVariant(70000) << false;
    QTest::newRow("s double rounds past max") << "s" << QVariant(32767.5) << false;
    // Finite as a double, but larger than the greatest float of about 3.4e38, so narrowing it
    // would give an infinity.
    QTest::newRow("f past single precision") << "f" << QVariant(1e39) << false;
    QTest::newRow("dp huge is a double") << "dp" << QVariant(1e308) << true;
}

void TstNumberRange::boundaries()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(bool, fits);
    // Without this check a literal that dec() could not read would test the storing of NULL.
    QVERIFY(!value.isNull());
    // A column name cannot be a statement parameter, so it is put into the text; the value goes in
    // as the parameter v.
    Query ins(*c, QStringLiteral("insert into prices (id, %1) values (1, :v)").arg(column));
    ins.setParam(u"v", value);
    if (fits) {
        ins.execute();
        Query sel(*c, QStringLiteral("select %1 from prices where id = 1").arg(column));
        sel.execute();
        const QVariant stored = sel.value(0);
        // Results that are not Decimal have no scale to round to, so they are compared by their
        // text, as with 1e308 in the double precision column.
        if (stored.typeId() != qMetaTypeId<Decimal>()) {
            QCOMPARE(stored.toString(), value.toString());
            return;
        }
        // What was sent, rounded to the column's scale as the server does.
        const int scale = stored.value<Decimal>().scale;
        // Each kind of value takes its own conversion to the column's scale. The decimal
        // 21474836.4749 becomes 21474836.47 at scale 2, and the integer 92233720368547758 starts
        // at scale 0 and becomes 92233720368547758.00.
        Decimal sent;
        if (value.typeId() == QMetaType::Double)
            sent = Decimal::fromDouble(value.toDouble(), scale);
        else if (value.typeId() == QMetaType::QString)
            sent = Decimal::fromStringAt(value.toString(), scale);
        else if (value.typeId() == qMetaTypeId<Decimal>())
            sent = value.value<Decimal>().rescaled(scale);
        else
            sent = Decimal{value.toLongLong(), 0}.rescaled(scale);
        // The text shows the scale too, which a comparison by value would not: 0.1 and 0.10 are
        // equal as Decimals.
        QCOMPARE(stored.toString(), sent.toString());
        return;
    }
    try {
        ins.execute();
        // Reached when the insert was not refused. The lambda reads the stored value back, so the
        // failure message shows what the column made of the number.
        QFAIL(qPrintable(QStringLiteral("sent, and stored as %1").arg([&] {
            Query sel(*c, QStringLiteral("select %1 from prices where id = 1").arg(column));
            sel.execute();
            return sel.value(0).toString();
        }())));
    } catch (const ValueRefused& e) {
        QCOMPARE(e.reason(), ValueRefused::Reason::OutOfRange);
        QCOMPARE(e.paramName(), QStringLiteral("v"));
    }
    // The refusal must come without a stored row, not after one.
    QCOMPARE(storedRows(), 0);
}

void TstNumberRange::notFinite_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    // The integer and text columns are here too, because NotFinite depends on the value and not on
    // the column's range.
    for (const char* column : {"n184", "d82", "i", "dp", "f", "vc"}) {
        QTest::addRow("%s nan", column) << QString::fromLatin1(column)
                                        << QVariant(std::numeric_limits<double>::quiet_NaN());
        QTest::addRow("%s inf", column) << QString::fromLatin1(column) << QVariant(kInf);
        QTest::addRow("%s -inf", column) << QString::fromLatin1(column) << QVariant(-kInf);
    }
    // A float variant has another type id than a double one, so it needs a row of its own.
    QTest::newRow("dp float inf") << "dp" << QVariant(std::numeric_limits<float>::infinity());
}

void TstNumberRange::notFinite()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    Query ins(*c, QStringLiteral("insert into prices (id, %1) values (1, :v)").arg(column));
    ins.setParam(u"v", value);
    try {
        ins.execute();
        QFAIL("sent");
    } catch (const ValueRefused& e) {
        // An infinity also lies outside each numeric range, so the reason is compared to make sure
        // it is not reported as OutOfRange.
        QCOMPARE(e.reason(), ValueRefused::Reason::NotFinite);
        QCOMPARE(e.message(), ValueRefused::kNotFiniteText.arg(QStringLiteral("v")));
    }
    QCOMPARE(storedRows(), 0);
}

void TstNumberRange::refusalNamesTheParameterAndTheRange()
{
    // Positional: the second parameter, with the 32-bit column's range.
    Query raw(*c, "insert into prices (id, d82, n184) values (?, ?, ?)", ParamMode::Raw);
    // 1e9 is 100000000000 units at scale 2, far past 32 bits, while 1 and 1.5 fit their columns.
    // Just the middle value can cause the refusal.
    raw.setParams({1, 1e9, 1.5});
    try {
        raw.execute();
        QFAIL("sent");
    } catch (const DbError& e) {  // callers that know only DbError still read why
        const auto* refused = dynamic_cast<const ValueRefused*>(&e);
        QVERIFY(refused);
        // The index counts from 0, but the label in the message counts from 1, so index 1 is shown
        // as parameter 2.
        QCOMPARE(refused->paramIndex(), 1);
        // The double is written out in plain digits, not as 1e+09.
        QCOMPARE(refused->value(), QStringLiteral("1000000000"));
        QCOMPARE(refused->minimum(), QStringLiteral("-21474836.48"));
        QCOMPARE(refused->maximum(), QStringLiteral("21474836.47"));
        QCOMPARE(e.message(), ValueRefused::kOutOfRangeText.arg(ValueRefused::kParameterLabel.arg(2), "1000000000",
                                                                "-21474836.48", "21474836.47"));
        // A caller can put its own label for the field in place of the parameter's; the value and
        // the range stay the same.
        QCOMPARE(refused->messageFor(QStringLiteral("'Fiyat'")),
                 ValueRefused::kOutOfRangeText.arg("'Fiyat'", "1000000000", "-21474836.48", "21474836.47"));
    }
    // Rows of a unit of work before the refused one are not kept either.
    {
        // No commit follows in this block, so the accepted row with id 1 must be gone once the
        // unit ends. The count after the block depends on that order.
        UnitOfWork unit(*c);
        Query ins(*c, "insert into prices (id, n184) values (:id, :alis)");
        ins.setParams({1, 10.5});
        ins.execute();
        // The same prepared query is used again, and this call replaces both values. At scale 4,
        // 1e15 needs 10000000000000000000 units, more than 64 bits hold.
        ins.setParams({2, 1e15});
        try {
            ins.execute();
            QFAIL("sent");
        } catch (const ValueRefused& e) {
            QCOMPARE(e.paramName(), QStringLiteral("alis"));
            QCOMPARE(e.value(), QStringLiteral("1000000000000000"));
            QCOMPARE(e.maximum(), QStringLiteral("922337203685477.5807"));
        }
    }
    // Counted after the unit has ended; inside the block the first row could still be visible to
    // its own connection.
    QCOMPARE(storedRows(), 0);
}

QTEST_GUILESS_MAIN(TstNumberRange)
#include "tst_numberrange.moc"
