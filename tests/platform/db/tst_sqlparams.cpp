/*
 * Tests the two text steps that come before a statement is sent: parseParameters turns :name
 * markers into ? and splitScript cuts a script into statements. Both work on strings alone, so no
 * database is needed. The cases turn on where a colon or a terminator is ordinary text: in
 * literals, quoted identifiers, comments and procedure bodies.
 */
#include <QtTest>

#include "platform/db/sqlparams.h"
#include "platform/db/sqlscript.h"

using orv::db::parseParameters;

class TstSqlParams : public QObject {
    Q_OBJECT
private slots:
    void markers_data();
    void markers();
    void script_data();
    void script();
};

// sent is the text with ? in place of the names, names holds each parameter once, and markers has
// one entry per ? from left to right, giving its index in names.
void TstSqlParams::markers_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<int>>("markers");

    QTest::newRow("plain") << "select * from t where a = :a and b = :B"
                           << "select * from t where a = ? and b = ?" << QStringList{"a", "B"} << QList<int>{0, 1};
    // :V is :v again, so the third marker points back to index 0 and one value serves both; the
    // spelling seen first is kept.
    QTest::newRow("repeated name counts once")
        << "update t set x = :v where y = :k or z = :V"
        << "update t set x = ? where y = ? or z = ?" << QStringList{"v", "k"} << QList<int>{0, 1, 0};
    QTest::newRow("colon in literal") << "select ':no', 'it''s :no' from t where a = :yes"
                                      << "select ':no', 'it''s :no' from t where a = ?" << QStringList{"yes"}
                                      << QList<int>{0};
    // Within q'{ the literal ends at }' and not at the single apostrophe, so :no is still text.
    QTest::newRow("q-quoted literal") << "select q'{:no ' here}' from t where a=:p"
                                      << "select q'{:no ' here}' from t where a=?" << QStringList{"p"} << QList<int>{0};
    QTest::newRow("quoted identifier") << "select \":no\" from \"t:x\" where \"A\" = :a"
                                       << "select \":no\" from \"t:x\" where \"A\" = ?" << QStringList{"a"}
                                       << QList<int>{0};
    // The line comment ends at the line break; the :b after it is a marker again.
    QTest::newRow("comments") << "select /* :no */ a -- :no\n from t where b = :b"
                              << "select /* :no */ a -- :no\n from t where b = ?" << QStringList{"b"} << QList<int>{0};
    // Nameless markers are not merged although their names are equal: each ? gets its own index,
    // so three values are needed.
    QTest::newRow("plain question marks")
        << "insert into t values (?, :n, ?)"
        << "insert into t values (?, ?, ?)" << QStringList{"", "n", ""} << QList<int>{0, 1, 2};
    // Ignoring case has to work beyond ASCII, with Ş and ş as one letter.
    QTest::newRow("turkish name") << "select * from t where a = :Şehir and b = :şehir"
                                  << "select * from t where a = ? and b = ?" << QStringList{"Şehir"}
                                  << QList<int>{0, 0};
    QTest::newRow("time literal is no marker")
        << "select cast('10:30:00' as time) from rdb$database"
        << "select cast('10:30:00' as time) from rdb$database" << QStringList{} << QList<int>{};
    // Within a body :a and :b are the procedure's own variables, which the server resolves.
    // Replacing them with ? would break the statement, so the text must come back unchanged.
    const QString proc =
        "create or alter procedure P (A integer) returns (B integer) as\n"
        "begin\n  select x from t where y = :a into :b;\n  suspend;\nend";
    QTest::newRow("procedure body") << proc << proc << QStringList{} << QList<int>{};
    const QString trigger = "CREATE TRIGGER T_BI FOR T ACTIVE BEFORE INSERT AS BEGIN NEW.ID = :x; END";
    QTest::newRow("trigger body") << trigger << trigger << QStringList{} << QList<int>{};
    // The header takes values from outside, the body does not: the :a before "as" becomes ?, the
    // one after "begin" stays.
    QTest::newRow("execute block header only")
        << "execute block (a integer = :a) returns (r integer) as declare v integer; begin v = :a; r = :v; suspend; end"
        << "execute block (a integer = ?) returns (r integer) as declare v integer; begin v = :a; r = :v; suspend; end"
        << QStringList{"a"} << QList<int>{0};
    // An open literal runs to the end of the text, so nothing in it is a marker and the server
    // gets to report the mistake.
    QTest::newRow("unterminated literal") << "select 'abc :x"
                                          << "select 'abc :x" << QStringList{} << QList<int>{};
    // A colon followed by a blank has no name and stays as it is.
    QTest::newRow("lone colon") << "select a : b from t"
                                << "select a : b from t" << QStringList{} << QList<int>{};
}

void TstSqlParams::markers()
{
    QFETCH(QString, sql);
    QFETCH(QString, sent);
    QFETCH(QStringList, names);
    QFETCH(QList<int>, markers);
    const auto parsed = parseParameters(sql);
    QCOMPARE(parsed.sql, sent);
    QCOMPARE(parsed.names, names);
    QCOMPARE(parsed.markers, markers);
}

// The expected statements come without their terminator and without the blank lines between them.
void TstSqlParams::script_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("statements");

    QTest::newRow("simple") << "create table a (x int);\n\ninsert into a values (1);"
                            << QStringList{"create table a (x int)", "insert into a values (1)"};
    // SET TERM makes ^ the terminator, so the ; within the procedure does not cut it in two, and
    // then switches back. Neither SET TERM line nor the leading comment shows up as a statement,
    // while commit does.
    QTest::newRow("set term and psql") << "-- header\nSET TERM ^ ;\ncreate procedure p as begin exit; end^\nSET TERM ; "
                                          "^\ncommit;\nselect 1 from rdb$database;"
                                       << QStringList{"create procedure p as begin exit; end", "commit",
                                                      "select 1 from rdb$database"};
    // A ; inside quotes or a comment does not end a statement, and the doubled apostrophe in
    // 'x'';' keeps the literal open. The comment before the second statement is dropped.
    QTest::newRow("terminator in literal and comment")
        << "insert into a values (';');\n/* ; */ insert into a values ('x'';');"
        << QStringList{"insert into a values (';')", "insert into a values ('x'';')"};
    // These settings belong to the isql tool and are not sent as statements.
    QTest::newRow("isql commands dropped")
        << "SET SQL DIALECT 3;\nSET NAMES UTF8;\ncreate table b (y int);" << QStringList{"create table b (y int)"};
}

void TstSqlParams::script()
{
    QFETCH(QString, script);
    QFETCH(QStringList, statements);
    QStringList got;
    for (const auto& s : orv::db::splitScript(script))
        got << s.sql;
    QCOMPARE(got, statements);
}

// Runs without an application object, which plain string functions do not need.
QTEST_APPLESS_MAIN(TstSqlParams)
#include "tst_sqlparams.moc"
