/*
 * Races two processes that issue the same card from the same depot, then checks the stock they
 * leave behind. docsRace seeds a server database with one receipt too small for all the issues,
 * then starts its own program twice with --race-worker, which main hands to raceWorker. Each
 * worker reports its counts as text on standard output, and docsRace adds up the stored ones. It
 * then replays the written lines from the database and compares them with the program's own
 * balance figures.
 */
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include "bench/stock/stockparts.h"
#include "bench/stock/stockseed.h"
#include "core/data/dmodul.h"
#include "core/data/installconfig.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "stock/general/stockdoclines.h"
#include "tests/support/testdb.h"

namespace stockbench {

namespace {

// These ids are shared by both sides of the race: docsRace seeds its rows under them and each
// worker names them in its lines. docsRace inserts no depot or unit row of its own.
constexpr qint64 kCard = 1000;
constexpr qint64 kIssueDocument = 501;
constexpr int kDepot = 100;
constexpr int kKg = 3000;

// No row and a null both read as 0, so a balance view without a row for a used-up card still
// compares as a zero balance.
double value(orv::db::Connection& c, const QString& sql)
{
    orv::db::Query q(c, sql, orv::db::ParamMode::Raw);
    q.execute();
    return q.isEmpty() || q.isNull(0, 0) ? 0 : q.value(0, 0).toDouble();
}

// Takes the first line that starts with the key, a colon and a space: "stored: 300" gives "300". A
// missing key gives an empty string, which toInt turns into 0, so the stored total then falls
// short of the issued one.
QString outputValue(const QString& output, const QString& key)
{
    for (const QString& line : output.split(u'\n'))
        if (line.startsWith(key + QStringLiteral(": ")))
            return line.mid(key.size() + 2).trimmed();
    return {};
}

}  // namespace

// One workstation: its own process, data module and connection, issuing
// one unit at a time through the program's own write.
int raceWorker(const QString& database, int issues)
{
    InstallConfig config;
    // The password comes from the environment passed on by docsRace; the command line carries just
    // the database and the number of issues.
    config.dbAdminUser = QStringLiteral("SYSDBA");
    config.dbAdminPassword = qEnvironmentVariable("ORVELA_TEST_DBPASSWORD");
    TDataModul module(config);
    // Must be set before ConnectDatabase, so that the module opens the database named on the
    // command line.
    module.locationReader = [database] { return database; };
    if (!module.ConnectDatabase())
        return 1;
    module.UAdiSoyadi = QStringLiteral("Bench");
    int stored = 0;
    int refused = 0;
    for (int i = 0; i < issues; ++i) {
        StockDocLines::OutLine line;
        line.document = kIssueDocument;
        line.card = kCard;
        line.unit = kKg;
        line.fromDepot = kDepot;
        line.miktar = 1;
        try {
            StockDocLines::insertOutLine(line);
            ++stored;
        } catch (const StockDocLines::BalanceShort&) {
            ++refused;
        }
    }
    print("stored", QString::number(stored));
    print("refused", QString::number(refused));
    module.cnn.close();
    return 0;
}

void docsRace(const QString& program, int issues)
{
    InstallConfig config;
    const std::unique_ptr<orv::test::TestDatabase> server =
        serverDatabase("race", QStringLiteral("bench_stock_race"), config);
    if (!server)
        return;
    const orv::test::TestDatabase& db = *server;
    orv::db::Connection c;
    c.open(db.params());
    // Multiplying first keeps the integer division from giving 0. With 1000 issues 600 units are
    // received and each worker tries 500, so 400 have to be refused.
    const int received = issues * 3 / 5;
    run(c, QStringLiteral("insert into STOCK_ITEMS (ID, ITEM_GROUP_ID, ITEM_NAME, STOCK_CODE, STOCK_UNIT_ID) values "
                          "(%1, 1001, 'Yarış', 'RACE', 3000)")
               .arg(kCard));
    run(c, QStringLiteral("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_DATE, FIRMA_ID) values (500, 100, "
                          "current_date, 999)"));
    run(c, QStringLiteral("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID, ACTION_DATE, FIRMA_ID) values (%1, 201, "
                          "current_date, 999)")
               .arg(kIssueDocument));
    run(c, QStringLiteral("insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, STOCK_ITEM_ID, STOCK_UNIT_ID, "
                          "MIKTAR, PLACE_ID) values (1000, 500, %1, %2, %3, %4)")
               .arg(kCard)
               .arg(kKg)
               .arg(received)
               .arg(kDepot));
    // The workers read through their own connections and would not see the card, the documents or
    // the receipt line before this commit.
    c.transaction().commit();

    QElapsedTimer timer;
    timer.start();
    QProcess workers[2];
    // Both are started before either is waited for, so that their issues overlap.
    for (QProcess& w : workers) {
        w.setProgram(program);
        w.setArguments({QStringLiteral("--race-worker"), QStringLiteral("--database"), db.params().database,
                        QStringLiteral("--issues"), QString::number(issues / 2)});
        w.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        w.start();
    }
    int stored = 0;
    for (QProcess& w : workers) {
        // Waits up to ten minutes for each worker. A non-zero exit code also ends the bench, since
        // its count could not be relied on.
        if (!w.waitForFinished(600000) || w.exitCode() != 0)
            throw std::runtime_error("a race worker failed: " + w.readAllStandardError().toStdString());
        stored += outputValue(QString::fromUtf8(w.readAllStandardOutput()), QStringLiteral("stored")).toInt();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    // The balance after every line, in the order the lines were written (the
    // card's lock orders them, and each draws its key under it).
    orv::db::Query lines(c,
                         QStringLiteral("select d.MIKTAR, a.ACTION_TYPE_ID from STOCK_ACTION_DETAILS d join "
                                        "STOCK_ACTIONS a on a.ID = d.STOCK_ACTION_ID where d.STOCK_ITEM_ID = %1 "
                                        "order by d.ID")
                             .arg(kCard),
                         orv::db::ParamMode::Raw);
    lines.execute();
    double running = 0;
    // Starts at 0, so a positive balance never raises it: after 600, 599, 598 it is still 0, and
    // one issue too many makes it -1.
    double lowest = 0;
    double issued = 0;
    for (int r = 0; r < lines.recordCount(); ++r) {
        const double m = lines.value(r, 0).toDouble();
        // 201 is the action type given to the issue document above; the receipt's type, 100, adds
        // to the balance.
        const bool out = lines.value(r, 1).toInt() == 201;
        running += out ? -m : m;
        issued += out ? m : 0;
        lowest = std::min(lowest, running);
    }
    const double balance = value(c, QStringLiteral("select MIKTAR from VW_STOCK_REPORT where ID = %1 and PLACE_ID = "
                                                   "%2 and UNIT_ID = %3")
                                        .arg(kCard)
                                        .arg(kDepot)
                                        .arg(kKg));
    const double total = value(c, QStringLiteral("select AMOUNT_KG from STOCK_ITEMS where ID = %1").arg(kCard));
    c.close();
    // The view's figure, the card's total and the replayed lines must agree, and the rows issued
    // must equal what the workers say they stored. The card has one depot and one unit, so its
    // total equals the depot's balance. Quantities are whole units, so comparing doubles exactly
    // works: 600 received and 600 issued leave 0.
    const bool ok =
        balance == received - issued && lowest >= 0 && balance >= 0 && total == balance && int(issued) == stored;
    print("race_issues_tried", QString::number(issues));
    print("race_received", QString::number(received));
    print("race_issued", QString::number(issued, 'f', 0));
    print("race_seconds", seconds);
    print("final_balance", QString::number(balance, 'f', 2));
    print("balance_ok", QString::number(ok ? 1 : 0));
}

}  // namespace stockbench
