/*
 * Fixes the text forms of numbers, money, dates and times, both for writing and for reading back.
 * Display text uses a comma for decimals and points for groups, while ini numbers are written with
 * a decimal point and no groups. Three parsers differ in what they accept: parseNumber takes the
 * strict display form, parseTypedNumber also takes a decimal point where it cannot be a group, and
 * parseIniNumber reads the ini form. The default locale is set before the first test, so a
 * conversion that followed it would give English separators and fail.
 */
#include <cmath>
#include <limits>

#include <QLocale>
#include <QTest>

#include "platform/text/formats.h"

using namespace orv::text;

class TestFormats : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatFloat_data();
    void formatFloat();
    void money_data();
    void money();
    void dateAndTime();
    void parseNumber_data();
    void parseNumber();
    void parseTypedNumber_data();
    void parseTypedNumber();
    void displayRoundTrip();
    void iniNumber_data();
    void iniNumber();
    void parseIniNumber_data();
    void parseIniNumber();
};

// None of these forms may follow the machine's locale.
void TestFormats::initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

void TestFormats::formatFloat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");

    constexpr double inf = std::numeric_limits<double>::infinity();

    // Rounding half away from zero on the decimal text.
    QTest::newRow("0.5") << 0.5 << "0"
                         << "1";
    QTest::newRow("-0.5") << -0.5 << "0"
                          << "-1";
    QTest::newRow("2.5") << 2.5 << "0"
                         << "3";
    QTest::newRow("-2.5") << -2.5 << "0"
                          << "-3";
    // The double nearest to 1.005 lies slightly below it, so rounding the binary value would give
    // 1,00. Rounding the shortest decimal text sees a real half and gives 1,01. The same holds for
    // 2.675.
    QTest::newRow("1.005") << 1.005 << "0.00"
                           << "1,01";
    QTest::newRow("2.675") << 2.675 << "0.00"
                           << "2,68";
    // 0.125 is exact in binary, so this is a true tie. Rounding half to even would give 0,12.
    QTest::newRow("0.125") << 0.125 << "0.00"
                           << "0,13";
    QTest::newRow("carry into new digit") << 999.995 << "0.00"
                                          << "1000,00";
    // 999999.5 has six integer digits but rounds to seven, so the separators can be placed only
    // after rounding.
    QTest::newRow("carry into new group") << 999999.5 << "#,##0"
                                          << "1.000.000";
    QTest::newRow("rounds up from below") << 0.05 << "0.0"
                                          << "0,1";
    QTest::newRow("rounds down to zero") << 0.04 << "0.0"
                                         << "0,0";
    // The sign is dropped once the rounded digits are all zero, so "-0,0" does not appear.
    QTest::newRow("negative rounds to zero") << -0.04 << "0.0"
                                             << "0,0";
    QTest::newRow("negative zero") << -0.0 << "0.00"
                                   << "0,00";
    QTest::newRow("tiny") << 0.000001 << "#,##0.00"
                          << "0,00";
    // Such a small value usually turns into text with an exponent. The picture needs it written
    // out: seven decimals for the value and three forced zeros.
    QTest::newRow("small with many places") << 1e-7 << "0.0000000000"
                                            << "0,0000001000";

    // The system's own pictures.
    QTest::newRow("optional decimal shown") << 12.5 << "#,##0.#"
                                            << "12,5";
    // A '#' place holding a zero at the end is left out, and the decimal comma goes with it: "60"
    // and not "60,".
    QTest::newRow("optional decimal hidden") << 60.0 << "#,##0.#"
                                             << "60";
    QTest::newRow("grouped") << 1234567.891 << "#,##0.##"
                             << "1.234.567,89";
    QTest::newRow("grouped negative") << -1234.0 << "#,##0"
                                      << "-1.234";
    QTest::newRow("four forced decimals") << 1234.5 << "#,##0.0000"
                                          << "1.234,5000";
    QTest::newRow("all optional") << 1234.56789 << "#,###.####"
                                  << "1.234,5679";
    // No '#' forces a digit, so a zero leaves nothing to print. In the next row the integer part
    // is dropped in the same way, which leaves ",5".
    QTest::newRow("all optional zero") << 0.0 << "#,###.####"
                                       << "";
    QTest::newRow("all optional fraction") << 0.5 << "#,###.####"
                                           << ",5";
    // The percent sign is plain text here and does not multiply the value by 100.
    QTest::newRow("percent prefix") << 12.345 << "% #,##0.##"
                                    << "% 12,35";
    // 1e21 is beyond the range of a 64-bit integer, so the digits cannot be taken through one.
    QTest::newRow("huge grouped") << 1e21 << "#,##0"
                                  << "1.000.000.000.000.000.000.000";
    QTest::newRow("large with cents") << 1234567890123.45 << "#,##0.00"
                                      << "1.234.567.890.123,45";

    // General rules behind them.
    QTest::newRow("leading zeros") << 42.0 << "0000"
                                   << "0042";
    QTest::newRow("forced both sides") << 3.14159 << "00.000"
                                       << "03,142";
    // A picture sets a minimum of integer digits, so the extra ones are kept and not cut off.
    QTest::newRow("wider than picture") << 123456.0 << "0"
                                        << "123456";
    // Integer digits fill the places from the right: 45 goes behind the dash, 23 before it, and
    // the spare 1 in front of the first place.
    QTest::newRow("literal between digits") << 12345.0 << "00-00"
                                            << "123-45";
    QTest::newRow("no integer placeholder") << 123.456 << ".00"
                                            << "123,46";
    // The stray comma is not printed, but the 0 after it still counts as a second decimal place. A
    // second point, in the next row, behaves the same way.
    QTest::newRow("comma in fraction ignored") << 1.25 << "0.0,0"
                                               << "1,25";
    QTest::newRow("second point ignored") << 1.25 << "0.0.0"
                                          << "1,25";
    QTest::newRow("single quoted suffix") << 5.0 << "0 'adet'"
                                          << "5 adet";
    QTest::newRow("double quoted prefix") << 5.0 << "\"No: \"0"
                                          << "No: 5";
    // Inside quotes the picture characters are plain text. The ';' matters most, since outside
    // quotes it would start another section.
    QTest::newRow("quoted picture chars") << 5.0 << "0' #0.;'"
                                          << "5 #0.;";
    // A quote that is not closed runs to the end of the picture.
    QTest::newRow("unterminated quote") << 5.0 << "0 'adet"
                                        << "5 adet";
    // Sections are split by ';' and stand for positive, negative and zero values, in that order.
    QTest::newRow("three sections positive") << 5.0 << "0;(0);'yok'"
                                             << "5";
    // The negative section receives the value without its sign, so the parentheses replace the
    // minus.
    QTest::newRow("three sections negative") << -5.0 << "0;(0);'yok'"
                                             << "(5)";
    QTest::newRow("three sections zero") << 0.0 << "0;(0);'yok'"
                                         << "yok";
    // The value is negative but rounds to 0, and the zero section wins. The section therefore
    // depends on the rounded value and not on the sign of the input.
    QTest::newRow("three sections rounds to zero") << -0.2 << "0;(0);'yok'"
                                                   << "yok";
    // An empty negative section falls back to the first one, and the minus sign is then written.
    QTest::newRow("empty negative section") << -2.0 << "0.00;"
                                            << "-2,00";
    // Without any digit place only the literal is printed and the number is left out.
    QTest::newRow("literal only section") << 7.0 << "'yedi'"
                                          << "yedi";

    // An empty picture gives the plain number with a decimal comma, ungrouped and not rounded to
    // fixed places.
    QTest::newRow("empty pattern") << 1234.5 << ""
                                   << "1234,5";
    // NaN and the infinities have no digits to place, so the picture is ignored and a fixed word
    // is returned.
    QTest::newRow("nan") << std::nan("") << "0.00"
                         << "NAN";
    QTest::newRow("inf") << inf << "0.00"
                         << "INF";
    QTest::newRow("-inf") << -inf << "0.00"
                          << "-INF";
}

void TestFormats::formatFloat()
{
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    // The full name is needed because inside the class the test method formatFloat hides the
    // function of the same name.
    QCOMPARE(orv::text::formatFloat(value, pattern), expected);
}

void TestFormats::money_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("positive") << 1234.5 << "1.234,50 ₺";
    QTest::newRow("negative") << -1234.5 << "-1.234,50 ₺";
    QTest::newRow("zero") << 0.0 << "0,00 ₺";
    // Rounds to zero at two places, so the minus is dropped as it is in formatFloat.
    QTest::newRow("small negative") << -0.004 << "0,00 ₺";
    // The double for 0.995 is slightly below it, so 1,00 again depends on rounding the decimal
    // text.
    QTest::newRow("rounds up") << 0.995 << "1,00 ₺";
    QTest::newRow("million") << 1e6 << "1.000.000,00 ₺";
}

void TestFormats::money()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatMoney(value), expected);
}

void TestFormats::dateAndTime()
{
    // Day, month, hour, minute and second are all single digits, so each one shows that a leading
    // zero is added.
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 5, 7));
    QCOMPARE(formatDate(moment.date()), QStringLiteral("05.03.2024"));
    QCOMPARE(formatTime(moment.time()), QStringLiteral("09:05:07"));
    QCOMPARE(formatTime(QTime(23, 59, 0)), QStringLiteral("23:59:00"));
    QCOMPARE(formatDateTime(moment), QStringLiteral("05.03.2024 09:05:07"));
    // An invalid date gives empty text and not a row of zeros.
    QCOMPARE(formatDate(QDate()), QString());
}

void TestFormats::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("grouped") << "1.234,5" << true << 1234.5;
    QTest::newRow("plain") << "1234,5" << true << 1234.5;
    QTest::newRow("two groups negative") << "-1.234.567,25" << true << -1234567.25;
    QTest::newRow("integer") << "12" << true << 12.0;
    QTest::newRow("grouped integer") << "1.234" << true << 1234.0;
    QTest::newRow("fraction only") << ",5" << true << 0.5;
    QTest::newRow("plus and blanks") << " +3,25 " << true << 3.25;
    QTest::newRow("many decimals") << "0,1" << true << 0.1;

    // A refused text returns 0.0, the same value as a typed zero, so only the flag tells the two
    // apart.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("comma only") << "," << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    // A dot is a group separator, so "1.5" is a typing error, not 1.5 or 15.
    QTest::newRow("short group") << "1.5" << false << 0.0;
    QTest::newRow("short group before comma") << "1.23,4" << false << 0.0;
    QTest::newRow("long group") << "12.3456" << false << 0.0;
    // Once a point is used, the first group may hold at most three digits. Without points "1234,5"
    // is accepted.
    QTest::newRow("long first group") << "1234.567" << false << 0.0;
    QTest::newRow("double dot") << "1..234" << false << 0.0;
    QTest::newRow("leading dot") << ".234" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    // The English form has its separators the other way round: a group point cannot follow the
    // decimal comma.
    QTest::newRow("dot in fraction") << "1,234.5" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    // QChar::isDigit is true for these characters, so a check built on it would let them through.
    QTest::newRow("arabic digits") << QStringLiteral("١٢") << false << 0.0;
}

void TestFormats::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    // Starts as the opposite of the expected flag, so a parser that never sets it fails the test.
    bool parsed = !ok;
    QCOMPARE(orv::text::parseNumber(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

// What editors and grid cells take: the Turkish form, and a lone point that
// cannot be grouping as the decimal point.
void TestFormats::parseTypedNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("comma decimal") << "150,5" << true << 150.5;
    // One digit after the point cannot be a group of three, so the point is read as the decimal
    // mark. parseNumber refuses this kind of text.
    QTest::newRow("point decimal") << "150.5" << true << 150.5;
    QTest::newRow("grouped with comma") << "1.500,25" << true << 1500.25;
    // Point and three digits is the editors' own grouped form of 1500.
    QTest::newRow("grouped integer") << "1.500" << true << 1500.0;
    QTest::newRow("two groups") << "1.500.000" << true << 1500000.0;
    QTest::newRow("negative comma") << "-2,5" << true << -2.5;
    QTest::newRow("negative point") << "-2.5" << true << -2.5;
    // Four digits cannot be a group either, so this is 1.5, while "1.500" with three digits is
    // 1500.
    QTest::newRow("point, four decimals") << "1.5000" << true << 1.5;
    // A group point needs digits in front of it, so a leading one can only be a decimal point.
    QTest::newRow("leading point") << ".25" << true << 0.25;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    // Two points cannot both be decimal marks, and the groups between them are too short.
    QTest::newRow("two points, bad groups") << "1.2.3" << false << 0.0;
    // The comma already marks the decimals, so the point must be a group separator, and "23" is
    // one digit short.
    QTest::newRow("short group and comma") << "1.23,4" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
}

void TestFormats::parseTypedNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    bool parsed = !ok;
    QCOMPARE(orv::text::parseTypedNumber(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

void TestFormats::displayRoundTrip()
{
    // The values have at most two decimals because the picture keeps no more: a third would be
    // rounded away and could not come back.
    for (const double value : {0.0, 0.5, -7.25, 1234.5, 1234567.89, -9876543.21}) {
        bool ok = false;
        QCOMPARE(orv::text::parseNumber(orv::text::formatFloat(value, u"#,##0.##"), &ok), value);
        QVERIFY(ok);
    }
}

void TestFormats::iniNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("integer") << 20.0 << "20";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("tenth") << 0.1 << "0.1";
    // Sixteen digits are enough for the text to read back as the same double.
    QTest::newRow("third") << 1.0 / 3 << "0.3333333333333333";
    // Written out in full, as 1 and 21 zeros. The parser accepts exponents, but the writer does
    // not produce one here.
    QTest::newRow("no exponent large") << 1e21 << "1000000000000000000000";
    QTest::newRow("no exponent small") << 1.5e-7 << "0.00000015";
}

void TestFormats::iniNumber()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatIniNumber(value), text);
    bool ok = false;
    // QCOMPARE on doubles allows a tiny relative difference, so the text comparison above is the
    // stricter check.
    QCOMPARE(orv::text::parseIniNumber(text, &ok), value);
    QVERIFY(ok);
}

void TestFormats::parseIniNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");

    QTest::newRow("blanks") << " 20 " << true << 20.0;
    QTest::newRow("plus") << "+1.5" << true << 1.5;
    QTest::newRow("exponent") << "1e3" << true << 1000.0;
    // A lone comma is taken as the decimal mark. Together with a point, as in "1,234.5", the text
    // is refused and no grouping is guessed.
    QTest::newRow("legacy comma") << "12,5" << true << 12.5;

    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("comma and dot") << "1,234.5" << false << 0.0;
    QTest::newRow("two commas") << "1,2,3" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("trailing text") << "5x" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "INF" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    // Too large for a double. This is a failure with value 0.0 and not an infinity.
    QTest::newRow("out of range") << "1e999" << false << 0.0;
}

void TestFormats::parseIniNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    bool parsed = !ok;
    QCOMPARE(orv::text::parseIniNumber(text, &parsed), value);
    QCOMPARE(parsed, ok);
}

QTEST_GUILESS_MAIN(TestFormats)
#include "tst_formats.moc"
