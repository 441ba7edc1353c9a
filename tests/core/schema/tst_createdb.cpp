#include "core/data/dbroutines.h"
#include "core/data/passwordhash.h"
#include "core/data/settings.h"
#include "tests/support/schemafixture.h"

#include <QtTest>

using orv::test::SchemaFixture;

class TstCreateDb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void seedsAndConfiguredValues();
    void aliasListRoundTrips_data();
    void aliasListRoundTrips();

private:
    SchemaFixture m_fx{QStringLiteral("created")};
};

void TstCreateDb::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
}

void TstCreateDb::seedsAndConfiguredValues()
{
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("2.10.213"));
    QCOMPARE(GetSetting("WEB_URL"), QStringLiteral("https://ornek.invalid/ovio"));
    QCOMPARE(GetSetting("WEB_UNIQUE_KEY"), QString());
    QCOMPARE(SelectValue("select \"PASSWORD\" from USERS where USERNAME = 'admin'").toString(), PasswordHash("1234"));
    QCOMPARE(SelectValue("select ILKGIRIS from USERS where USERNAME = 'admin'").toInt(), 0);
    QCOMPARE(SelectValue("select ILKGIRIS from USERS where USERNAME = 'anonim'").toInt(), 1);
    QCOMPARE(SelectValue("select \"NAME\" from \"reports\" where \"ReportID\" = 'RK0005'").toString(),
             QStringLiteral("Etiket Tasarımı 2"));
    QCOMPARE(SelectValue("select count(*) from \"firma_bilgileri\" where \"SelfCompany\" = 1").toInt(), 1);
    QCOMPARE(m_fx.module().qrSelfCompany.recordCount(), 1);
    QCOMPARE(GetSetting("TerminalPort"), QStringLiteral("COM1"));
}

void TstCreateDb::aliasListRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("fabric name") << QStringLiteral("KUMAS_TANIMI=Kumaş Tanımı");
    QTest::newRow("every turkish letter") << QStringLiteral("X=ŞĞİıÜÖÇşğüöç\nY=İstanbul");
}

void TstCreateDb::aliasListRoundTrips()
{
    QFETCH(QString, text);
    QCOMPARE(ExecuteSQL("update \"reports\" set SQL1_FA = :t where \"ReportID\" = 'RK0001'", {text}), QStringLiteral("0"));
    QCOMPARE(SelectValue("select SQL1_FA from \"reports\" where \"ReportID\" = 'RK0001'").toString(), text);
    // Stored as real UTF-8, so every other client reads the same letters.
    QCOMPARE(SelectValue("select octet_length(SQL1_FA) from \"reports\" where \"ReportID\" = 'RK0001'").toInt(),
             text.toUtf8().size());
}

QTEST_GUILESS_MAIN(TstCreateDb)
#include "tst_createdb.moc"
