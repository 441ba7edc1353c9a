#include <QLocale>
#include <QTest>

#include "platform/text/turkishcase.h"

using namespace orv::text;

class TestTurkishCase : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void casing_data();
    void casing();
    void codes_data();
    void codes();
};

// A machine with an English locale must case the same way.
void TestTurkishCase::initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

void TestTurkishCase::casing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("upper");
    QTest::addColumn<QString>("lower");

    QTest::newRow("dotted i") << QStringLiteral("istanbul") << QStringLiteral("İSTANBUL") << QStringLiteral("istanbul");
    QTest::newRow("dotless I") << QStringLiteral("IRMAK") << QStringLiteral("IRMAK") << QStringLiteral("ırmak");
    QTest::newRow("all four i") << QStringLiteral("iıİI") << QStringLiteral("İIİI") << QStringLiteral("iıiı");
    QTest::newRow("turkish letters") << QStringLiteral("çağrı şöğüÇĞŞÖÜ") << QStringLiteral("ÇAĞRI ŞÖĞÜÇĞŞÖÜ")
                                     << QStringLiteral("çağrı şöğüçğşöü");
    QTest::newRow("mixed with digits") << QStringLiteral("Pamuk %100 İplik") << QStringLiteral("PAMUK %100 İPLİK")
                                       << QStringLiteral("pamuk %100 iplik");
    // One character can become two: the six of Straße turn into the seven of STRASSE, so a result
    // may be longer than its input.
    QTest::newRow("full unicode casing") << QStringLiteral("Straße") << QStringLiteral("STRASSE")
                                         << QStringLiteral("straße");
    QTest::newRow("greek") << QStringLiteral("Ωμέγα") << QStringLiteral("ΩΜΈΓΑ") << QStringLiteral("ωμέγα");
    QTest::newRow("empty") << QString() << QString() << QString();
}

void TestTurkishCase::casing()
{
    QFETCH(QString, text);
    QFETCH(QString, upper);
    QFETCH(QString, lower);
    QCOMPARE(turkishUpper(text), upper);
    QCOMPARE(turkishLower(text), lower);
}

void TestTurkishCase::codes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("ascii i") << QStringLiteral("rib-2044") << QStringLiteral("RIB-2044");
    QTest::newRow("turkish letters") << QStringLiteral("şığüöç") << QStringLiteral("ŞIĞÜÖÇ");
    QTest::newRow("capitals stay") << QStringLiteral("İPEK-I") << QStringLiteral("İPEK-I");
    // Here ı and i meet in the same capital, so the ending ıi becomes II.
    QTest::newRow("mixed") << QStringLiteral("sp-7781p-ıi") << QStringLiteral("SP-7781P-II");
}

void TestTurkishCase::codes()
{
    QFETCH(QString, typed);
    QFETCH(QString, code);
    QCOMPARE(codeUpper(typed), code);
    // A search for what was typed finds the code, and the same code kept
    // with a dotted capital by an older version.
    QCOMPARE(searchKey(typed), searchKey(code));
    // The replacement works on a copy, since replace changes the string it is called on and code
    // is still the expected value.
    QCOMPARE(searchKey(QString(code).replace(u'I', QChar(0x0130))), searchKey(typed));
}

QTEST_GUILESS_MAIN(TestTurkishCase)
#include "tst_turkishcase.moc"
