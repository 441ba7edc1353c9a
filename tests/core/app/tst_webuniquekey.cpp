#include "core/app/webuniquekey.h"

#include <QRegularExpression>
#include <QtTest>

#include <stdexcept>

class TstWebUniqueKey : public QObject {
    Q_OBJECT
private slots:
    void convertBase_data();
    void convertBase();
    void convertBaseRefuses_data();
    void convertBaseRefuses();
    void keyOfAKnownMoment();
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
    QTest::newRow("largest digit") << "34" << 10 << 35 << "Y";
    QTest::newRow("hex, blanks and lower case") << " ff " << 16 << 10 << "255";
    QTest::newRow("binary") << "1010" << 2 << 36 << "A";
    QTest::newRow("eleven digits") << "45678512345" << 10 << 35 << "OTON1HP";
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
    QTest::newRow("target base too large") << "1" << 10 << 37
                                           << "10 tabanındaki sayı 37 tabanına çevrilmek isteniyor fakat desteklenen taban aralığı 1-36'dir.";
    QTest::newRow("source base too small") << "1" << 1 << 10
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

// 2025-01-21 12:00:01 is 45678,5000115741 in 15 digits: its first eleven
// digits without the comma, 45678500011, in base 35.
void TstWebUniqueKey::keyOfAKnownMoment()
{
    QCOMPARE(NewWebUniqueKey(QDateTime(QDate(2025, 1, 21), QTime(12, 0, 1))), QStringLiteral("otomqfb"));
}

void TstWebUniqueKey::keysOfDifferentSecondsDiffer()
{
    const QDateTime moment(QDate(2025, 6, 1), QTime(9, 30, 0));
    const QString key = NewWebUniqueKey(moment);
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-y]+$")).match(key).hasMatch());
    QVERIFY(key != NewWebUniqueKey(moment.addSecs(1)));
}

QTEST_GUILESS_MAIN(TstWebUniqueKey)
#include "tst_webuniquekey.moc"
