/*
 * Checks the short text keys made from a moment in time, and the base conversion beneath them.
 * ConvertBase runs from two tables, one of numbers with their converted text and one of inputs
 * that must end in a std::runtime_error with an exact Turkish message. DigitChar and DigitValue
 * are held against one 36-character alphabet in both directions. NewWebUniqueKey is then checked
 * for a known result, for independence from the default locale and for a change from one second to
 * the next.
 */
#include <stdexcept>

#include <QRegularExpression>
#include <QtTest>

#include "core/app/webuniquekey.h"

class TstWebUniqueKey : public QObject {
    Q_OBJECT
private slots:
    void convertBase_data();
    void convertBase();
    void convertBaseRefuses_data();
    void convertBaseRefuses();
    void digitAlphabet();
    void keyOfAKnownMoment();
    void keyIgnoresTheLocale();
    void keysOfDifferentSecondsDiffer();
};

void TstWebUniqueKey::convertBase_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("expected");
    QTest::newRow("35 in base 35") << "35" << 10 << 35 << "10";
    QTest::newRow("zero") << "0" << 10 << 35 << "0";
    QTest::newRow("empty is zero") << "" << 10 << 35 << "0";
    // Digits run 0-9 and then A-Z. A is 10, so 34 is the letter 24 places after it, Y.
    QTest::newRow("largest digit") << "34" << 10 << 35 << "Y";
    QTest::newRow("hex, blanks and lower case") << " ff " << 16 << 10 << "255";
    QTest::newRow("binary") << "1010" << 2 << 36 << "A";
    QTest::newRow("eleven digits") << "45678512345" << 10 << 35 << "OTON1HP";
    // 2^64 - 1 is sixteen F digits. The refusal table holds the next number up, so the limit is
    // tested from both sides.
    QTest::newRow("largest 64-bit value") << "18446744073709551615" << 10 << 16 << "FFFFFFFFFFFFFFFF";
    QTest::newRow("leading zeros beyond 64 bits") << "0000000000000000000000000042" << 10 << 10 << "42";
}

void TstWebUniqueKey::convertBase()
{
    QFETCH(QString, number);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, expected);
    QCOMPARE(ConvertBase(number, from, to), expected);
}

void TstWebUniqueKey::convertBaseRefuses_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("message");
    QTest::newRow("digit beyond the base") << "129" << 8 << 10 << "129 sayısı 8 tabanlı bir sayı değildir.";
    // A decimal point left in the text must be refused, not read as a digit.
    QTest::newRow("point") << "45678.5" << 10 << 35 << "45678.5 sayısı 10 tabanlı bir sayı değildir.";
    // Unicode upper-casing would read these as "I" and "S".
    QTest::newRow("dotless i") << "ı" << 36 << 10 << "ı sayısı 36 tabanlı bir sayı değildir.";
    QTest::newRow("long s") << "ſ" << 36 << 10 << "ſ sayısı 36 tabanlı bir sayı değildir.";
    QTest::newRow("beyond 64 bits") << "18446744073709551616" << 10 << 16
                                    << "18446744073709551616 sayısı 64 bitlik bir sayıya sığmıyor.";
    QTest::newRow("target base too large")
        << "1" << 10 << 37
        << "10 tabanındaki sayı 37 tabanına çevrilmek isteniyor fakat desteklenen taban aralığı 1-36'dir.";
    // The digit 1 does not exist in base 1 either, yet the message expected is the one about the
    // range: the bases have to be checked before the digits.
    QTest::newRow("source base too small")
        << "1" << 1 << 10
        << "1 tabanındaki sayı 10 tabanına çevrilmek isteniyor fakat desteklenen taban aralığı 1-36'dir.";
}

void TstWebUniqueKey::convertBaseRefuses()
{
    QFETCH(QString, number);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, message);
    try {
        ConvertBase(number, from, to);
        QFAIL("no error");
    } catch (const std::runtime_error& e) {
        QCOMPARE(QString::fromUtf8(e.what()), message);
    }
}

void TstWebUniqueKey::digitAlphabet()
{
    const QString alphabet = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    for (int v = 0; v < 36; ++v) {
        QCOMPARE(DigitChar(v), alphabet[v]);
        QCOMPARE(DigitValue(alphabet[v]), v);
    }
    // The neighbours of the digit and letter ranges, and letters outside A-Z. DigitValue refuses
    // lower case, although ConvertBase takes "ff".
    for (QChar c : QStringLiteral("az/:@[` İıÇ"))
        QCOMPARE(DigitValue(c), -1);
    QVERIFY(DigitChar(36).isNull());
    QVERIFY(DigitChar(-1).isNull());
}

// 2025-01-21 12:00:01 is 45678,5000115741 in 15 digits: its first eleven
// digits without the comma, 45678500011, in base 35.
void TstWebUniqueKey::keyOfAKnownMoment()
{
    QCOMPARE(NewWebUniqueKey(QDateTime(QDate(2025, 1, 21), QTime(12, 0, 1))), QStringLiteral("otomqfb"));
}

// The number is always written with the fixed decimal comma, whatever the
// program's or the system's locale says.
void TstWebUniqueKey::keyIgnoresTheLocale()
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString key = NewWebUniqueKey(QDateTime(QDate(2025, 1, 21), QTime(12, 0, 1)));
    // Put back before the comparison, because a failing QCOMPARE returns at once and would leave
    // the English default to the tests that follow.
    QLocale::setDefault(previous);
    QCOMPARE(key, QStringLiteral("otomqfb"));
}

void TstWebUniqueKey::keysOfDifferentSecondsDiffer()
{
    const QRegularExpression alphabet(QStringLiteral("^[0-9a-y]+$"));
    QDateTime moment(QDate(2024, 2, 29), QTime(0, 0, 0));
    // One second is 1/86400 of a day, about 0.0000116. Eleven digits with a five-digit day number
    // keep six decimals, so a second moves the number by about 11.6 units. The walk starts at
    // midnight, where the fraction is zero, and covers about 46 days.
    for (int i = 0; i < 500; ++i, moment = moment.addSecs(7919)) {
        const QString key = NewWebUniqueKey(moment);
        QVERIFY2(alphabet.match(key).hasMatch(), qPrintable(key));
        QVERIFY2(key != NewWebUniqueKey(moment.addSecs(1)), qPrintable(moment.toString(Qt::ISODate)));
    }
}

QTEST_GUILESS_MAIN(TstWebUniqueKey)
#include "tst_webuniquekey.moc"
