#include <QProcess>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/passwordhash.h"
#include "core/data/settings.h"
#include "core/schema/databasecreator.h"
#include "platform/db/query.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;

class TstCreateDb : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void seedsAndConfiguredValues();
    void aliasListRoundTrips_data();
    void aliasListRoundTrips();
    void killedBuildLeavesNothingAtTheTarget();
    void optionIsNoFileName();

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
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("2.10.216"));  // after the steps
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
    QCOMPARE(ExecuteSQL("update \"reports\" set SQL1_FA = :t where \"ReportID\" = 'RK0001'", {text}),
             QStringLiteral("0"));
    QCOMPARE(SelectValue("select SQL1_FA from \"reports\" where \"ReportID\" = 'RK0001'").toString(), text);
    // Stored as real UTF-8, so every other client reads the same letters.
    QCOMPARE(SelectValue("select octet_length(SQL1_FA) from \"reports\" where \"ReportID\" = 'RK0001'").toInt(),
             text.toUtf8().size());
}

void TstCreateDb::killedBuildLeavesNothingAtTheTarget()
{
    if (m_fx.database().onServer())
        QSKIP("the tool's own configuration has no server password");
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Çalışma")));
    const QString target = dir.filePath(QStringLiteral("Çalışma/ndb.gdb"));
    QProcess tool;
    tool.start(QStringLiteral(ORV_CREATEDB_TOOL), {target});
    QVERIFY(tool.waitForStarted());
    const QString building = DatabaseCreator::buildingName(target, tool.processId());
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(building), 30000);
    QTest::qWait(300);
    QCOMPARE(tool.state(), QProcess::Running);
    tool.kill();
    QVERIFY(tool.waitForFinished());
    QVERIFY(!QFileInfo::exists(target));

    tool.start(QStringLiteral(ORV_CREATEDB_TOOL), {target});
    QVERIFY(tool.waitForFinished(120000));
    QCOMPARE(tool.exitCode(), 0);
    QVERIFY(!QFileInfo::exists(building));  // the killed run's leftover is gone
    QCOMPARE(QDir(dir.filePath(QStringLiteral("Çalışma"))).entryList(QDir::Files), QStringList{"ndb.gdb"});
    orv::db::Connection made;
    orv::db::ConnectParams params;
    params.database = target;
    params.user = QStringLiteral("SYSDBA");
    made.open(params);
    orv::db::Query admin(made, "select count(*) from USERS where USERNAME = 'admin'");
    admin.execute();
    QCOMPARE(admin.value(0).toInt(), 1);
    made.drop();
}

void TstCreateDb::optionIsNoFileName()
{
    QTemporaryDir dir;
    QProcess tool;
    tool.setWorkingDirectory(dir.path());
    tool.start(QStringLiteral(ORV_CREATEDB_TOOL), {QStringLiteral("--help")});
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 2);
    QVERIFY(QString::fromUtf8(tool.readAllStandardError()).startsWith(QStringLiteral("Kullanım:")));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(TstCreateDb)
#include "tst_createdb.moc"
