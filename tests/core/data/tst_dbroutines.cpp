/*
 * Runs the shared database helpers against a real test database and checks their results, their
 * error log and their confirmation questions. The test functions share one fixture and run in the
 * order of declaration, and later ones build on rows left by earlier ones: key 10005 comes from
 * the key tests, 20000 and 20001 from the statement tests. ExecuteSQL and ExecuteScript return the
 * text "0" for success and an error text otherwise, while SelectValue throws.
 */
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "platform/db/dberror.h"
#include "tests/support/datamodulefixture.h"

using orv::test::DataModuleFixture;
using orv::ui::Answer;

class TstDbRoutines : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nextAndMaxId_data();
    void nextAndMaxId();
    void selectValue();
    void executeSqlWithColonsAndParameters();
    void failingStatementLogsOneEntry();
    void reopenKeepsPosition();
    void confirmations_data();
    void confirmations();
    void emptyErrorIsNeverSuccess();

private:
    QString readLog();
    DataModuleFixture m_fx{QStringLiteral("routines")};
};

// Quoted names keep their lower case in the database, so NextId and MaxId, which are given plain
// numune, must quote it to find the table.
void TstDbRoutines::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    QCOMPARE(ExecuteSQL("create table \"numune\" (\"NunumeID\" integer not null primary key, \"Ad\" varchar(40))"),
             QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("create table EMPTY_T (ID integer)"), QStringLiteral("0"));
}

// A missing log reads as an empty text, so an empty result also stands for "nothing was ever
// logged".
QString TstDbRoutines::readLog()
{
    QFile f(m_fx.folder() + "/dberror.txt");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The rows depend on their order. The second inserts key 10005, and the third adds nothing but
// still expects 10006, although its start is 50000: the start value counts only for an empty
// table.
void TstDbRoutines::nextAndMaxId_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("max");
    QTest::newRow("empty table gives the start value") << QString() << 10000 << 10000 << 0;
    QTest::newRow("highest key wins over start")
        << "insert into \"numune\" values (10005, 'a')" << 1000 << 10006 << 10005;
    QTest::newRow("start above the keys is ignored") << QString() << 50000 << 10006 << 10005;
}

void TstDbRoutines::nextAndMaxId()
{
    QFETCH(QString, fill);
    QFETCH(int, start);
    if (!fill.isEmpty())
        QCOMPARE(ExecuteSQL(fill), QStringLiteral("0"));
    QTEST(NextId("numune", "NunumeID", start), "next");
    QTEST(MaxId("numune", "NunumeID"), "max");
    QCOMPARE(NextId("EMPTY_T", "ID", 100), 100);
    QCOMPARE(MaxId("EMPTY_T", "ID"), 0);
}

void TstDbRoutines::selectValue()
{
    // No matching record gives a null value and not an error; a faulty statement throws.
    QVERIFY(SelectValue("select \"Ad\" from \"numune\" where \"NunumeID\" = -1").isNull());
    QCOMPARE(SelectValue("select \"Ad\" from \"numune\" where \"NunumeID\" = :id", {10005}).toString(),
             QStringLiteral("a"));
    QVERIFY(ServerDate().isValid());
    QVERIFY_THROWS_EXCEPTION(orv::db::DbError, SelectValue("select nothing from nowhere"));
}

void TstDbRoutines::executeSqlWithColonsAndParameters()
{
    // Without a parameter list, colons must reach the server untouched, here in the procedure body
    // and below inside a quoted text. With a list, :id and :ad are filled in order, and quotes or
    // semicolons in a value stay plain data.
    const QString proc =
        "create procedure P_ECHO (A integer) returns (B integer) as\nbegin\n  B = :A;\n  suspend;\nend";
    QCOMPARE(ExecuteSQL(proc), QStringLiteral("0"));
    QCOMPARE(SelectValue("select B from P_ECHO(7)").toInt(), 7);
    QCOMPARE(ExecuteSQL("insert into \"numune\" values (20000, 'saat 10:30 :x')"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into \"numune\" values (:id, :ad)", {20001, QStringLiteral("Kumaş; 'tırnak'")}),
             QStringLiteral("0"));
    QCOMPARE(SelectValue("select \"Ad\" from \"numune\" where \"NunumeID\" = 20001").toString(),
             QStringLiteral("Kumaş; 'tırnak'"));
    // The three entries form one statement, not three.
    QCOMPARE(ExecuteScript({"update \"numune\"", "set \"Ad\" = 'çok satırlı'", "where \"NunumeID\" = 20000"}),
             QStringLiteral("0"));
    QCOMPARE(SelectValue("select \"Ad\" from \"numune\" where \"NunumeID\" = 20000").toString(),
             QStringLiteral("çok satırlı"));
    QVERIFY(readLog().isEmpty());
}

// Key 10005 already exists, so the insert breaks the primary key. The line break in the statement
// shows that the log keeps it as written.
void TstDbRoutines::failingStatementLogsOneEntry()
{
    const QString sql = "insert into \"numune\" values (10005,\n'twice')";
    const QString result = ExecuteSQL(sql);
    QVERIFY(result != u"0");
    QVERIFY2(result.contains("PRIMARY") || result.contains("unique"), qPrintable(result));
    const QString log = readLog();
    const QStringList lines = log.split(u'\n');
    // "Tarih", "SQL" (two lines here), "Hata" (maybe several), dashes, empty.
    QVERIFY(QRegularExpression("^Tarih: \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(lines[0]).hasMatch());
    QCOMPARE(lines[1], QStringLiteral("SQL: insert into \"numune\" values (10005,"));
    QCOMPARE(lines[2], QStringLiteral("'twice')"));
    QVERIFY(lines[3].startsWith("Hata: "));
    // A longer dash line would also contain 56 dashes, so the check for 57 is needed to fix the
    // length exactly.
    QCOMPARE(log.count(QString(56, u'-') + "\n\n"), 1);
    QVERIFY(!log.contains(QString(57, u'-')));
    QVERIFY(log.endsWith(QString(56, u'-') + "\n\n"));
    // The error may span several lines, so only its first one is looked up in the log.
    QVERIFY(log.contains(result.section(u'\n', 0, 0)));
    QVERIFY(ExecuteScript({"drop table NOT_THERE"}) != u"0");
    // A second failure is appended and does not replace the first entry.
    QCOMPARE(readLog().count("Tarih: "), 2);
    QFile::remove(m_fx.folder() + "/dberror.txt");
}

// The table holds 10005, 20000 and 20001 at this point, so a minimum of 20000 gives two records.
void TstDbRoutines::reopenKeepsPosition()
{
    orv::db::Query q(SharedDatabase(),
                     "select \"NunumeID\", \"Ad\" from \"numune\" where \"NunumeID\" >= :min order by 1");
    QCOMPARE(ReopenQuery(q, {20000}, false), 2);
    QVERIFY(q.locate(u"NunumeID", 20001));
    QCOMPARE(ExecuteSQL("insert into \"numune\" values (19999, 'önce')"), QStringLiteral("0"));
    // With 19999 added and the minimum at 0 there are four records. The query returns to key
    // 20001, now at index 3; keeping the old index 1 would land on 19999.
    QCOMPARE(ReopenQuery(q, {0}, true), 4);
    QCOMPARE(q.value(0).toInt(), 20001);
    QCOMPARE(ExecuteSQL("delete from \"numune\" where \"NunumeID\" = 20001"), QStringLiteral("0"));
    QCOMPARE(ReopenDataSet(q, {0}, true), 3);
    // The record it stood on is gone, so the position falls back to the first one.
    QCOMPARE(q.row(), 0);
    // Takes no parameters and still finds three records, so the minimum of 0 stays in force; 20000
    // would give one.
    RefreshDataSet(q);
    QCOMPARE(q.recordCount(), 3);
}

void TstDbRoutines::confirmations_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("yes") << int(Answer::Yes) << true;
    QTest::newRow("no") << int(Answer::No) << false;
    QTest::newRow("cancel") << int(Answer::Cancel) << false;
}

// Only Yes goes on; Cancel counts as No. The message list is shared between rows, so it is cleared
// first, and one answer is queued for each of the two questions.
void TstDbRoutines::confirmations()
{
    QFETCH(int, answer);
    QFETCH(bool, goesOn);
    auto& m = m_fx.messages();
    m.clear();
    m.queue(Answer(answer));
    m.queue(Answer(answer));
    QCOMPARE(ConfirmDelete(), goesOn);
    QCOMPARE(ConfirmDeleteCount(12), goesOn);
    QCOMPARE(m.shown().size(), 2);
    QCOMPARE(m.shown()[0].text, QStringLiteral("Kaydı silmek istediğinizden emin misiniz?"));
    QCOMPARE(m.shown()[1].text, QStringLiteral("Seçili olan 12 adet kayıt silinecek onaylıyor musunuz?"));
    QVERIFY(m.shown()[1].buttons == orv::ui::Buttons::YesNoCancel);
}

// Callers compare the result with "0", so an error without a message still needs a text that is
// neither empty nor "0".
void TstDbRoutines::emptyErrorIsNeverSuccess()
{
    const QString text = ErrorText(orv::db::DbError(QString()));
    QVERIFY(!text.isEmpty());
    QVERIFY(text != u"0");
}

QTEST_GUILESS_MAIN(TstDbRoutines)
#include "tst_dbroutines.moc"
