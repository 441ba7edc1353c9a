// bench_stock: the general stock over a database of 20,000 cards and
// 1,000,000 document lines in five depots. Part (b) times Enter in the
// receipt dialog's code box until the appended line is painted, over 1,000
// scans; (c) the save of a 200-line receipt against the same statements
// through the raw client, embedded and on the Firebird server; (d) 1,000
// issues of one card from two workstations at once on the Firebird server,
// checking that the balance never went below zero. Part (a), the balance report's first
// paint, runs last: its "ratio" line ends the output.

#include <algorithm>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>

#include "bench/benchoutput.h"
#include "bench/stock/reportpaint.h"
#include "bench/stock/stockparts.h"
#include "bench/stock/stockseed.h"
#include "core/data/dmodul.h"
#include "core/schema/databasecreator.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "tests/support/schemafixture.h"

namespace stockbench {

void print(const char* key, const QString& value) { orv::bench::print(QString::fromLatin1(key), value); }
void print(const char* key, double value) { print(key, QString::number(value, 'f', 3)); }
double percentile(std::vector<double> values, double p) { return orv::bench::percentile(std::move(values), p); }

std::unique_ptr<orv::test::TestDatabase> serverDatabase(const char* key, const QString& name, InstallConfig& config)
{
    if (qEnvironmentVariableIsEmpty("ORVELA_TEST_SERVER")) {
        print(key, QStringLiteral("skipped: no server (ORVELA_TEST_SERVER is unset)"));
        return nullptr;
    }
    const QByteArray target = qgetenv("ORVELA_TEST_TARGET");
    qputenv("ORVELA_TEST_TARGET", "server");
    auto db = std::make_unique<orv::test::TestDatabase>(name);
    qputenv("ORVELA_TEST_TARGET", target);
    if (!db->available()) {
        print(key, QStringLiteral("skipped: ") + db->skipReason());
        return nullptr;
    }
    config.dbAdminUser = db->params().user;
    config.dbAdminPassword = db->params().password;
    DatabaseCreator::create(db->params(), config);
    return db;
}

}  // namespace stockbench

using namespace stockbench;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("cards"), QStringLiteral("Stock cards (default 20000)."), QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("lines"), QStringLiteral("Document lines (default 1000000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("scans"), QStringLiteral("Scans timed (default 1000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("save-lines"), QStringLiteral("Lines of the saved receipt (default 200)."),
                      QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("issues"), QStringLiteral("Issues of the race (default 1000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("race-worker"), QStringLiteral("Run as one workstation of the race.")});
    parser.addOption({QStringLiteral("database"), QStringLiteral("The race worker's database."), QStringLiteral("db")});
    parser.process(app);
    const int issues = orv::bench::intOption(parser, QStringLiteral("issues"), 1000);
    try {
        if (parser.isSet(QStringLiteral("race-worker")))
            return raceWorker(parser.value(QStringLiteral("database")), issues);

        SeedSize size;
        size.cards = orv::bench::intOption(parser, QStringLiteral("cards"), size.cards);
        size.lines = orv::bench::intOption(parser, QStringLiteral("lines"), size.lines);
        orv::test::SchemaFixture fixture(QStringLiteral("bench_stock"));
        if (!fixture.available() || !fixture.connect()) {
            std::fprintf(stderr, "bench_stock: no database: %s\n", qPrintable(fixture.skipReason()));
            return 1;
        }
        DataModul->UName = QStringLiteral("admin");
        DataModul->UAdiSoyadi = QStringLiteral("Bench");
        QElapsedTimer seedTimer;
        seedTimer.start();
        {
            orv::db::Connection seeding;
            seeding.open(fixture.database().params());
            seed(seeding, size);
            seeding.close();
        }
        // The workstation starts on a database that already holds its data:
        // a connection open across the seed would keep the card versions the
        // seed leaves from being collected, and every card scan would walk them.
        DataModul->cnn.close();
        if (!fixture.module().ConnectDatabase()) {
            std::fprintf(stderr, "bench_stock: the database did not open again\n");
            return 1;
        }
        print("cards", QString::number(size.cards));
        print("lines", QString::number(size.lines));
        print("seed_seconds", double(seedTimer.nsecsElapsed()) / 1e9);

        docsScan(orv::bench::intOption(parser, QStringLiteral("scans"), 1000), size.cards);
        docsSave(orv::bench::intOption(parser, QStringLiteral("save-lines"), 200), size.cards);
        docsSaveTcp(orv::bench::intOption(parser, QStringLiteral("save-lines"), 200), size.cards);
        docsRace(QCoreApplication::applicationFilePath(), issues);
        reportFirstPaint();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_stock: %s\n", e.what());
        return 1;
    }
    return 0;
}
