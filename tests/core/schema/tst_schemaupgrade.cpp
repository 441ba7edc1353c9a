/*
 * Runs versioned upgrade steps against a scratch database and checks what they leave behind: the
 * tables, the DBVERSION setting, the messages shown and the error log. A test typically stamps
 * DBVERSION, runs a SchemaUpgrade with a short list of its own steps or the program's
 * UpgradeSteps(), then reads the result back through SelectValue and GetSetting. The tests share
 * one connection and one database that is not reset between them, so tables made by one remain for
 * the next. Further tests cover the ordering of version strings, the refusal of databases that
 * cannot be upgraded, and the agreement of creation scripts with steps.
 */
#include <thread>

#include <QFile>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "core/schema/databasecreator.h"
#include "core/schema/schemaupgrade.h"
#include "tests/support/datamodulefixture.h"

using orv::test::DataModuleFixture;

namespace {

// Builds a plain SQL step. The kind and the report fields keep their defaults, so a step that
// writes report text has to be filled in by hand, as reportColumnKeepsTurkishText does.
UpgradeStep statement(const QString& version, const QString& sql)
{
    UpgradeStep s;
    s.version = version;
    s.sql = sql;
    return s;
}

// Gives 1 or 0, used as a truth value. Firebird stores unquoted identifiers in upper case, so
// callers must pass "UP_A" even if the statement had spelled the table in lower case.
int tableExists(const QString& name)
{
    return SelectValue("select count(*) from rdb$relations where rdb$relation_name = :n", {name}).toInt();
}

// The page-address procedure as databases up to 2.10.214 have it: only a
// missing address counts as none, so an empty one gives a bare path.
const QString kOlderKartelaUrl = QStringLiteral(R"(create or alter procedure SP_GET_KARTELA_URL (NID integer)
returns (URL varchar(200))
as
declare variable WEB_URL varchar(1000);
declare variable WEB_KEY varchar(1000);
begin
  WEB_URL = null;
  WEB_KEY = null;
  select first 1 "Ayar" from "ayar" where "AyarStr" = 'WEB_URL' into :WEB_URL;
  select first 1 "Ayar" from "ayar" where "AyarStr" = 'WEB_UNIQUE_KEY' into :WEB_KEY;
  if (WEB_URL is null or WEB_KEY is null) then
    URL = '';
  else
    URL = left(WEB_URL || '/k.php?k=' || WEB_KEY || '&n=' || coalesce(cast(NID as varchar(11)), ''), 200);
  suspend;
end)");

// Asks for record 7, hence the "n=7" in the expected addresses. With an empty WEB_URL and the key
// K1 the older procedure joins '' || '/k.php?k=' || 'K1' || '&n=' || '7' into "/k.php?k=K1&n=7".
QString kartelaUrl() { return SelectValue("select URL from SP_GET_KARTELA_URL(7)").toString(); }

}  // namespace

// Qt Test runs the slots in the order they are declared, and one of them depends on it:
// secondWorkstationAppliesNothingTwice inserts into UP_B, which emptyVersionRunsAll creates. Keep
// that order when adding or moving tests.
class TstSchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void compareVersions_data();
    void compareVersions();
    void emptyVersionRunsAll();
    void failingStepKeepsVersionAndResumes();
    void finalVersionRunsNothing();
    void reportColumnKeepsTurkishText();
    void secondWorkstationAppliesNothingTwice();
    void olderDatabaseRefused_data();
    void olderDatabaseRefused();
    void kartelaUrlOfOlderDatabase_data();
    void kartelaUrlOfOlderDatabase();
    void scriptAndStepDefineOneObject_data();
    void scriptAndStepDefineOneObject();

private:
    QString log();
    // Lives as long as the test object, so its database, folder and recorded messages are common
    // to the whole run.
    DataModuleFixture m_fx{QStringLiteral("upgrade")};
};

void TstSchemaUpgrade::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
}

// Runs before each test row. Messages and log start empty so that a test can count exactly one
// entry or none; the database contents are left alone.
void TstSchemaUpgrade::init()
{
    m_fx.messages().clear();
    QFile::remove(m_fx.folder() + "/dberror.txt");
}

// A log that cannot be opened reads as empty text, so a missing file counts as no entries.
QString TstSchemaUpgrade::log()
{
    QFile f(m_fx.folder() + "/dberror.txt");
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The comparison goes character by character. In "1.8.036" against "1.8.37" the first difference
// is '0' before '3', giving -1; in "1.9.007" against "1.10.000" it is '9' after '1', giving 1
// although 9 is the smaller number. Version numbers in steps must therefore be padded to sort as
// intended.
void TstSchemaUpgrade::compareVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    QTest::newRow("mixed widths") << "1.8.036"
                                  << "1.8.37" << -1;
    QTest::newRow("gap") << "1.6.14"
                         << "1.6.18" << -1;
    QTest::newRow("empty is lowest") << ""
                                     << "1.6.01" << -1;
    QTest::newRow("prefix is less") << "2.10"
                                    << "2.10.213" << -1;
    QTest::newRow("equal") << "2.10.213"
                           << "2.10.213" << 0;
    QTest::newRow("ordinal, not numeric") << "1.9.007"
                                          << "1.10.000" << 1;
}

void TstSchemaUpgrade::compareVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(CompareVersions(a, b), order);
    // Swapping the arguments must flip the sign, and the result has to be exactly -1, 0 or 1, not
    // just negative or positive.
    QCOMPARE(CompareVersions(b, a), -order);
}

void TstSchemaUpgrade::emptyVersionRunsAll()
{
    // An empty version sorts below the first step, so the whole list is due.
    SetSetting("DBVERSION", "");
    // The third step fills the table made by the second. Firebird does not let a transaction use a
    // table it has just created, so the list passes only if a step's work is committed before the
    // next one starts.
    SchemaUpgrade upgrade({statement("1.8.036", "create table UP_A (ID integer)"),
                           statement("1.8.37", "create table UP_B (ID integer)"),
                           statement("1.8.38", "insert into UP_B values (1)")});
    QVERIFY(upgrade.run());
    QVERIFY(tableExists("UP_A") && tableExists("UP_B"));
    QCOMPARE(SelectValue("select count(*) from UP_B").toInt(), 1);
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("1.8.38"));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // UP_B exists by now, so running this step would fail; a true result shows that it was passed
    // over, 1.8.37 being below the stored 1.8.38.
    QVERIFY(SchemaUpgrade({statement("1.8.37", "create table UP_B (ID integer)")}).run());  // at or below: skipped
}

void TstSchemaUpgrade::failingStepKeepsVersionAndResumes()
{
    SetSetting("DBVERSION", "2.10.098");
    // The first step fails because its table does not exist. The second is valid in itself, so the
    // absence of UP_C shows that the run stops at the failure and does not skip ahead.
    const QList<UpgradeStep> steps{statement("2.10.099", "insert into NOT_YET values (1)"),
                                   statement("2.10.100", "create table UP_C (ID integer)")};
    SchemaUpgrade first(steps);
    QVERIFY(!first.run());
    QVERIFY(first.UpgradeFailed);
    // The version stays where it was, which is what lets a later run begin again at the failed
    // step.
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("2.10.098"));
    QVERIFY(!tableExists("UP_C"));
    // The log has one "Tarih: " per entry, so this counts a single failure.
    QCOMPARE(log().count("Tarih: "), 1);
    QVERIFY(log().contains("SQL: insert into NOT_YET values (1)"));
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QVERIFY(m_fx.messages().shown()[0].text.contains("2.10.099"));

    // Removes the cause of the failure. ExecuteSQL reports success as the text "0".
    QCOMPARE(ExecuteSQL("create table NOT_YET (ID integer)"), QStringLiteral("0"));
    // A fresh object with the same steps reads 2.10.098 again and applies both; the single row in
    // NOT_YET shows that the failed attempt left nothing behind.
    QVERIFY(SchemaUpgrade(steps).run());
    QCOMPARE(SelectValue("select count(*) from NOT_YET").toInt(), 1);
    QVERIFY(tableExists("UP_C"));
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("2.10.100"));
}

void TstSchemaUpgrade::finalVersionRunsNothing()
{
    SetSetting("DBVERSION", FinalDatabaseVersion());
    // Guards the list itself: a first step at or below the initial version would be skipped on a
    // database stamped with that version.
    QVERIFY(UpgradeSteps().isEmpty() || CompareVersions(UpgradeSteps().first().version, InitialDatabaseVersion()) > 0);
    QVERIFY(UpgradeDatabase());
    QCOMPARE(GetSetting("DBVERSION"), FinalDatabaseVersion());
    QVERIFY(m_fx.messages().shown().isEmpty());
    QVERIFY(SchemaUpgrade({statement("2.10.213", "create table UP_NEVER (ID integer)")}).run());
    QVERIFY(!tableExists("UP_NEVER"));
}

// The text must survive three hazards: letters such as ş, ğ and İ that Latin-1 lacks, single
// quotes that would end an SQL literal, and the joining of lines by a line feed with none after
// the last.
void TstSchemaUpgrade::reportColumnKeepsTurkishText()
{
    QCOMPARE(ExecuteSQL("create table \"reports\" (\"ReportID\" varchar(10), SQL1_FA blob sub_type 1)"),
             QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into \"reports\" values ('RK0001', null)"), QStringLiteral("0"));
    SetSetting("DBVERSION", "2.10.076");
    UpgradeStep s;
    s.version = "2.10.077";
    s.kind = UpgradeStep::Kind::ReportColumn;
    s.column = "SQL1_FA";
    s.reportId = "RK0001";
    s.lines = QStringList{"KUMAS_TANIMI=Kumaş Tanımı", "X=ŞĞİıÜÖÇşğüöç", "Q='tırnak'"};
    QVERIFY(SchemaUpgrade({s}).run());
    QCOMPARE(SelectValue("select SQL1_FA from \"reports\" where \"ReportID\" = 'RK0001'").toString(),
             QStringLiteral("KUMAS_TANIMI=Kumaş Tanımı\nX=ŞĞİıÜÖÇşğüöç\nQ='tırnak'"));
}

void TstSchemaUpgrade::secondWorkstationAppliesNothingTwice()
{
    // Above the steps of the earlier tests, so that the supplied 3.0.1 is the one step due.
    SetSetting("DBVERSION", "3.0.0");
    // Another workstation is applying the same step: it holds the DBVERSION
    // row and commits a moment later. This one must wait, see the new
    // version and not run the step again.
    orv::db::Connection other;
    other.open(m_fx.database().params());
    // The update stays uncommitted and so keeps the row locked; the insert after it stands for the
    // work of the step.
    orv::db::Query(other, "update \"ayar\" set \"Ayar\" = '3.0.1' where \"AyarStr\" = 'DBVERSION'").execute();
    orv::db::Query(other, "insert into UP_B values (2)").execute();
    // The commit has to come from a second thread because run() blocks this one while it waits for
    // the row. The connection is captured by reference and must outlive the thread.
    std::thread finisher([&other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        other.transaction().commitRetaining();
    });
    const bool ok = SchemaUpgrade({statement("3.0.1", "insert into UP_B values (2)")}).run();
    // Join before checking: a failing QVERIFY returns at once, and destroying a thread that is
    // still joinable ends the process.
    finisher.join();
    QVERIFY(ok);
    // Running the step here as well would make this 2.
    QCOMPARE(SelectValue("select count(*) from UP_B where ID = 2").toInt(), 1);
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("3.0.1"));
}

// The oldest version the step list takes is the first the program can
// upgrade from; anything before it, or no version at all on a database
// with tables, is refused without a write.
void TstSchemaUpgrade::olderDatabaseRefused_data()
{
    const QString oldest = OldDatabase::OldestUpgradableVersion();
    const QString noVersion = OldDatabase::kNoVersion.arg(oldest);
    QTest::addColumn<QVariant>("version");  // null: no DBVERSION row
    QTest::addColumn<QString>("refusal");
    QTest::newRow("older installation") << QVariant("2.10.150") << OldDatabase::kTooOld.arg("2.10.150", oldest);
    QTest::newRow("one step before") << QVariant("2.10.212") << OldDatabase::kTooOld.arg("2.10.212", oldest);
    QTest::newRow("shorter prefix") << QVariant("2.10.2") << OldDatabase::kTooOld.arg("2.10.2", oldest);
    QTest::newRow("first version") << QVariant("1.6.01") << OldDatabase::kTooOld.arg("1.6.01", oldest);
    QTest::newRow("empty") << QVariant("") << noVersion;
    QTest::newRow("blanks") << QVariant("  ") << noVersion;
    QTest::newRow("no row") << QVariant() << noVersion;
    // Stamps the ordinal order puts after every step: no step would run and
    // the program would go on with a schema it does not know.
    const QString newest = FinalDatabaseVersion();
    for (const char* stamp : {"abc", "3.0.0", "2.9.999", "2.10.999", "2.10.213.9", "2.10.2130"}) {
        QTest::newRow(stamp) << QVariant(stamp)
                             << OldDatabase::kUnknownVersion.arg(QString::fromLatin1(stamp), oldest, newest);
    }
    QTest::newRow("a step of the list") << QVariant("2.10.214") << QString();
    QTest::newRow("oldest upgradable") << QVariant(oldest) << QString();
    QTest::newRow("newest") << QVariant(FinalDatabaseVersion()) << QString();
}

void TstSchemaUpgrade::olderDatabaseRefused()
{
    QFETCH(QVariant, version);
    QFETCH(QString, refusal);
    // Pins the boundary, since the rows are written for this value. Raising the oldest version
    // means revisiting them.
    QCOMPARE(OldDatabase::OldestUpgradableVersion(), QStringLiteral("2.10.213"));
    // Deleting first lets a null version stand for a row that is really absent, not one holding an
    // empty value.
    QCOMPARE(ExecuteSQL("delete from \"ayar\" where \"AyarStr\" = 'DBVERSION'"), QStringLiteral("0"));
    if (!version.isNull())
        QCOMPARE(ExecuteSQL("insert into \"ayar\" values ('DBVERSION', ?)", {version}), QStringLiteral("0"));
    const int rows = CountRecords("ayar");
    QCOMPARE(OldDatabase::Refusal(), refusal);
    // The same row count and the same stored value show that asking for the refusal wrote nothing,
    // whether the database was accepted or not.
    QCOMPARE(CountRecords("ayar"), rows);
    QCOMPARE(SelectValue("select \"Ayar\" from \"ayar\" where \"AyarStr\" = 'DBVERSION'"), version);
    // Left out for versionless rows, whose refusal has no version to quote.
    if (!refusal.isEmpty() && !version.toString().trimmed().isEmpty()) {
        QVERIFY(refusal.contains(version.toString()));
        QVERIFY(refusal.contains("2.10.213"));
    }
}

void TstSchemaUpgrade::kartelaUrlOfOlderDatabase_data()
{
    QTest::addColumn<QVariant>("address");  // null: no WEB_URL row
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty, as a new installation has it") << QVariant("") << "/k.php?k=K1&n=7"
                                                         << "";
    QTest::newRow("blanks") << QVariant("   ") << "   /k.php?k=K1&n=7"
                            << "";
    QTest::newRow("no row") << QVariant() << ""
                            << "";
    QTest::newRow("configured") << QVariant("https://ornek.test/ovio") << "https://ornek.test/ovio/k.php?k=K1&n=7"
                                << "https://ornek.test/ovio/k.php?k=K1&n=7";
}

// A database of the previous version gets the procedure at its next start
// and the labels of an empty or blank address no QR code text.
void TstSchemaUpgrade::kartelaUrlOfOlderDatabase()
{
    QFETCH(QVariant, address);
    QFETCH(QString, before);
    QFETCH(QString, after);
    // Put back for each row, because the previous row's upgrade has replaced the procedure.
    QCOMPARE(ExecuteSQL(kOlderKartelaUrl), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("delete from \"ayar\" where \"AyarStr\" = 'WEB_URL'"), QStringLiteral("0"));
    if (!address.isNull())
        SetSetting("WEB_URL", address.toString());
    SetSetting("WEB_UNIQUE_KEY", "K1");
    SetSetting("DBVERSION", "2.10.214");
    // Confirms the old behaviour first, so that the later comparison measures the step's effect.
    QCOMPARE(kartelaUrl(), before);

    // The steps after it need tables this small database does not hold.
    QList<UpgradeStep> steps;
    for (const UpgradeStep& step : UpgradeSteps())
        if (CompareVersions(step.version, "2.10.215") <= 0)
            steps << step;
    QVERIFY(SchemaUpgrade(steps).run());
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(GetSetting("DBVERSION"), QStringLiteral("2.10.215"));
    QCOMPARE(kartelaUrl(), after);
}

void TstSchemaUpgrade::scriptAndStepDefineOneObject_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");  // the text that ends the definition in the script, not part of the step
    QTest::addColumn<QString>("version");
    // The procedure needs "^" as its end mark because its body contains semicolons of its own; the
    // view can end at ";".
    QTest::newRow("SP_GET_KARTELA_URL") << "25_samples.sql"
                                        << "CREATE PROCEDURE SP_GET_KARTELA_URL"
                                        << "^"
                                        << "2.10.215";
    QTest::newRow("VW_STOCK_DEPO_KARSILASTIRMA") << "42_stock_views.sql"
                                                 << "CREATE OR ALTER VIEW VW_STOCK_DEPO_KARSILASTIRMA"
                                                 << ";"
                                                 << "2.10.215.1";
}

// A new database runs the creation scripts and then every step: both must
// define the object alike, or the script's version would be replaced
// unseen by the step's.
void TstSchemaUpgrade::scriptAndStepDefineOneObject()
{
    QFETCH(QString, script);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, version);
    const QString text = DatabaseCreator::scriptText(script);
    const qsizetype from = text.indexOf(start);
    QVERIFY(from >= 0);
    // The line feed is part of the search, so an end mark in the middle of a line does not cut the
    // definition short.
    const qsizetype to = text.indexOf(end + u'\n', from);
    QVERIFY(to > from);
    QString fromScript = text.mid(from, to - from);
    // The one difference allowed: the script creates the procedure plainly, while a step must also
    // replace an existing one. The view's text already says CREATE OR ALTER and is unchanged by
    // this.
    fromScript.replace("CREATE PROCEDURE", "CREATE OR ALTER PROCEDURE");
    QString fromStep;
    for (const UpgradeStep& step : UpgradeSteps())
        if (step.version == version)
            fromStep = step.lines.join(u'\n');
    // If no step has the version, fromStep is empty and the comparison fails, since fromScript
    // holds at least the start text.
    QCOMPARE(fromScript, fromStep);
}

QTEST_GUILESS_MAIN(TstSchemaUpgrade)
#include "tst_schemaupgrade.moc"
