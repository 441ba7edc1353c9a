/*
 * Checks the number rules that work without a database: which variants count as numbers, when two
 * values are equal, how text, doubles and other scales become a scaled 64-bit integer, and what
 * range a storage width gives. Most tests take their cases from a data function of the same name,
 * one row at a time. The Decimal type is registered once before them, and no row depends on
 * another. A Decimal is written here as its units and then its scale, so 1230 with scale 2 is
 * 12.30.
 */
#include <QtTest>

#include "platform/db/decimal.h"
#include "platform/db/valuecodec.h"

using orv::db::Decimal;

// What counts as a number decides whether two key values compare by value
// (locating a row again after a reopen) or by their text.
class TestNumberValues : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { orv::db::registerDecimalType(); }

    void isNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("number");
        QTest::newRow("int") << QVariant(42) << true;
        QTest::newRow("short") << QVariant::fromValue<short>(7) << true;
        QTest::newRow("unsigned short") << QVariant::fromValue<ushort>(7) << true;
        QTest::newRow("bigint") << QVariant(qlonglong(1) << 40) << true;
        QTest::newRow("float") << QVariant(2.5f) << true;
        QTest::newRow("double") << QVariant(2.5) << true;
        QTest::newRow("decimal") << QVariant::fromValue(Decimal{1230, 2}) << true;
        // This variant has the type int but holds no value, so looking at the type alone would
        // give the wrong answer.
        QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << false;
        QTest::newRow("invalid") << QVariant() << false;
        // A QVariant can turn a bool, or the text in the next row, into an int. Being convertible
        // is therefore not enough to count as a number.
        QTest::newRow("bool") << QVariant(true) << false;
        QTest::newRow("numeric text") << QVariant(QStringLiteral("10000")) << false;
        QTest::newRow("date") << QVariant(QDate(2026, 12, 16)) << false;
    }
    void isNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, number);
        QCOMPARE(orv::db::isNumber(value), number);
    }

    void valuesEqual_data()
    {
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<bool>("equal");
        // 300 units at scale 2 are 3.00, equal to 3 by value although the texts differ.
        QTest::newRow("int and decimal") << QVariant(3) << QVariant::fromValue(Decimal{300, 2}) << true;
        QTest::newRow("float and decimal") << QVariant(2.5f) << QVariant::fromValue(Decimal{250, 2}) << true;
        // Would come out equal if the float were cut to an integer before the comparison.
        QTest::newRow("float fraction") << QVariant(2.5f) << QVariant(2) << false;
        QTest::newRow("short and bigint") << QVariant::fromValue<short>(12) << QVariant(qlonglong(12)) << true;
        QTest::newRow("decimals of other scale")
            << QVariant::fromValue(Decimal{1, 1}) << QVariant::fromValue(Decimal{10, 2}) << true;
        // Text is not a number, so both sides are compared as text: "12" matches 12, but "12.0" in
        // the next row does not.
        QTest::newRow("text against number") << QVariant(QStringLiteral("12")) << QVariant(12) << true;
        QTest::newRow("text with scale") << QVariant(QStringLiteral("12.0")) << QVariant(12) << false;
        // An invalid variant converts to 0, so null has to be told apart before the values are
        // compared.
        QTest::newRow("null against zero") << QVariant() << QVariant(0) << false;
    }
    void valuesEqual()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, equal);
        QCOMPARE(orv::db::valuesEqual(a, b), equal);
        // The result must not depend on which side holds the number, the text or the null.
        QCOMPARE(orv::db::valuesEqual(b, a), equal);
    }

    // Conversions to the scaled integer either give the exact value or say
    // they cannot; none wraps around the 64 bits of units.
    void conversionsNeverWrap_data()
    {
        // Selects the conversion to call. The "text" rows take their scale from the text itself,
        // so their scale column is not used.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("in");
        QTest::addColumn<int>("scale");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("out");
        QTest::newRow("text at int64 max") << "text"
                                           << "9223372036854775807" << 0 << true << "9223372036854775807";
        // The negative end reaches one unit further than the positive one, so the digits cannot be
        // read as a positive 64-bit number first.
        QTest::newRow("text at int64 min") << "text"
                                           << "-9223372036854775808" << 0 << true << "-9223372036854775808";
        // A failed conversion must also leave a plain zero, not a wrapped or half-read number.
        QTest::newRow("text past int64") << "text"
                                         << "9223372036854775808" << 0 << false << "0";
        QTest::newRow("text min with scale") << "text"
                                             << "-922337203685477.5808" << 0 << true << "-922337203685477.5808";
        // With all 20 decimals the units would be 150000000000000000000, too many for 64 bits.
        // Zeros at the end can be dropped without changing the value, which leaves 18 decimals.
        QTest::newRow("text trailing zeros past 18") << "text"
                                                     << "1.50000000000000000000" << 0 << true << "1.500000000000000000";
        QTest::newRow("text two points") << "text"
                                         << "1.2.3" << 0 << false << "0";
        QTest::newRow("text exponent") << "text"
                                       << "1e5" << 0 << false << "0";
        // The digits are rounded as written, half away from zero. Going through a double would
        // give 2.67, since the nearest double to 2.675 lies slightly below it.
        QTest::newRow("text rounded up at scale") << "at"
                                                  << "2.675" << 2 << true << "2.68";
        // At scale 4 the last digits 5807.5 round up to 5808, one unit past the maximum, so
        // rounding itself can cause the failure.
        QTest::newRow("text rounded past max") << "at"
                                               << "922337203685477.58075" << 4 << false << "0.0000";
        // Too many decimals are no failure here: the value rounds to zero and counts as converted.
        QTest::newRow("many digits at scale") << "at"
                                              << "0.00000000000000000000001" << 4 << true << "0.0000";
        // Going from scale 0 to 4 multiplies by 10000, and 10000000000000000000 is more than 64
        // bits hold. The zero returned has the requested scale.
        QTest::newRow("rescale up wraps") << "rescale"
                                          << "1000000000000000" << 4 << false << "0.0000";
        QTest::newRow("rescale up at max") << "rescale"
                                           << "922337203685477" << 4 << true << "922337203685477.0000";
        // -12.5 units round to -13, so a negative half also moves away from zero.
        QTest::newRow("rescale down rounds") << "rescale"
                                             << "-0.125" << 2 << true << "-0.13";
        QTest::newRow("double typed 1e15") << "double"
                                           << "1e15" << 4 << false << "0.0000";
        QTest::newRow("double inside") << "double"
                                       << "922337203685477" << 4 << true << "922337203685477.0000";
        QTest::newRow("double 1e308") << "double"
                                      << "1e308" << 0 << false << "0";
        QTest::newRow("double nan") << "double"
                                    << "nan" << 2 << false << "0.00";
        QTest::newRow("double inf") << "double"
                                    << "-inf" << 2 << false << "0.00";
        QTest::newRow("double tiny") << "double"
                                     << "5e-324" << 2 << true << "0.00";
    }
    void conversionsNeverWrap()
    {
        QFETCH(QString, how);
        QFETCH(QString, in);
        QFETCH(int, scale);
        QFETCH(bool, ok);
        QFETCH(QString, out);
        // Starts as the opposite of what is expected, so a conversion that does not set the flag
        // fails the row.
        bool good = !ok;
        Decimal d;
        if (how == u"text")
            d = Decimal::fromString(in, &good);
        else if (how == u"at")
            d = Decimal::fromStringAt(in, scale, &good);
        else if (how == u"rescale")
            d = Decimal::fromString(in).rescaled(scale, &good);
        else
            d = Decimal::fromDouble(in.toDouble(), scale, &good);
        QCOMPARE(good, ok);
        // Compared for failed conversions as well, which pins down the zero and its scale.
        QCOMPARE(d.toString(), out);
    }

    void storageRanges()
    {
        // The first argument is the width in bits and the second the scale: 16 bits end at 32767
        // units, which is 327.67 at scale 2.
        QCOMPARE(orv::db::storageMaximum(16, 2).toString(), QStringLiteral("327.67"));
        QCOMPARE(orv::db::storageMinimum(32, 2).toString(), QStringLiteral("-21474836.48"));
        QCOMPARE(orv::db::storageMaximum(64, 4).toString(), QStringLiteral("922337203685477.5807"));
        // The last value inside and the first one outside the negative end of 32 bits, one unit
        // apart.
        QVERIFY(orv::db::fitsStorage(Decimal{-2147483648, 2}, 32, 2));
        QVERIFY(!orv::db::fitsStorage(Decimal{-2147483649, 2}, 32, 2));
        // Compared at a common scale without overflow.
        const Decimal units{INT64_MAX, 0}, tenThousandths{INT64_MAX, 4};
        // Both hold the same units and differ in scale alone: tenThousandths is
        // 922337203685477.5807. Bringing units to scale 4 would multiply the largest 64-bit
        // integer by 10000, so a comparison done in 64 bits would wrap here.
        QVERIFY(units == units);
        QVERIFY(!(units == tenThousandths));
        QVERIFY(tenThousandths < units);
    }
};

QTEST_GUILESS_MAIN(TestNumberValues)
#include "tst_numbervalues.moc"
