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
        QTest::newRow("null int") << QVariant(QMetaType::fromType<int>()) << false;
        QTest::newRow("invalid") << QVariant() << false;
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
        QTest::newRow("int and decimal") << QVariant(3) << QVariant::fromValue(Decimal{300, 2}) << true;
        QTest::newRow("float and decimal") << QVariant(2.5f) << QVariant::fromValue(Decimal{250, 2}) << true;
        QTest::newRow("float fraction") << QVariant(2.5f) << QVariant(2) << false;
        QTest::newRow("short and bigint") << QVariant::fromValue<short>(12) << QVariant(qlonglong(12)) << true;
        QTest::newRow("decimals of other scale")
            << QVariant::fromValue(Decimal{1, 1}) << QVariant::fromValue(Decimal{10, 2}) << true;
        QTest::newRow("text against number") << QVariant(QStringLiteral("12")) << QVariant(12) << true;
        QTest::newRow("text with scale") << QVariant(QStringLiteral("12.0")) << QVariant(12) << false;
        QTest::newRow("null against zero") << QVariant() << QVariant(0) << false;
    }
    void valuesEqual()
    {
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(bool, equal);
        QCOMPARE(orv::db::valuesEqual(a, b), equal);
        QCOMPARE(orv::db::valuesEqual(b, a), equal);
    }
};

QTEST_GUILESS_MAIN(TestNumberValues)
#include "tst_numbervalues.moc"
