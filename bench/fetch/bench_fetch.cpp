// bench_fetch: fetch and insert through orv::db against the raw Firebird API,
// on the embedded engine and, when ORVELA_TEST_SERVER names one, over TCP.

#include <cstdio>
#include <stdexcept>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "bench/fetch/benchdatabase.h"
#include "bench/fetch/fetchbench.h"
#include "bench/fetch/rawclient.h"
#include "bench/fetch/samplerows.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"

using namespace orv;
using bench::FetchBench;

namespace {

// An option left out gives the fallback, which is not checked. A given value must parse as a whole
// int of at least 1, so "0", "-5", "abc" and a number too large for int all throw, and main turns
// that into a message and exit code 1.
int positive(const QCommandLineParser& parser, const QString& option, int fallback)
{
    if (!parser.isSet(option))
        return fallback;
    bool ok = false;
    const int value = parser.value(option).toInt(&ok);
    if (!ok || value < 1)
        throw std::invalid_argument(qPrintable(QStringLiteral("--%1 needs a positive number").arg(option)));
    return value;
}

// Each field's own default in Settings serves as its fallback, so the defaults live in one place.
// The insert round count has no option and stays at its default.
FetchBench::Settings settingsFrom(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Fetch and insert through the data layer against the raw client API."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows in the fetched table."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Fetch repetitions of each side."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("inserts"), QStringLiteral("Rows per insert run."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("detail"), QStringLiteral("Print what the system did to each fetch round.")});
    // For --help or an unknown option this ends the process itself, so the lines below see only
    // options declared above.
    parser.process(app);
    FetchBench::Settings s;
    s.rows = positive(parser, QStringLiteral("rows"), s.rows);
    // This counts the rounds kept: measureFetch runs one more and drops the first, so 15 means 16
    // runs of each side.
    s.repetitions = positive(parser, QStringLiteral("reps"), s.repetitions);
    s.inserts = positive(parser, QStringLiteral("inserts"), s.inserts);
    s.detail = parser.isSet(QStringLiteral("detail"));
    return s;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    db::registerDecimalType();
    // The options are read inside the try so that a bad number is reported like any other failure.
    try {
        const FetchBench::Settings settings = settingsFrom(app);
        FetchBench::print(QStringLiteral("rows"), QString::number(settings.rows));
        FetchBench::print(QStringLiteral("columns"), QString::number(bench::SampleRows::columnCount()));
        FetchBench::print(QStringLiteral("repetitions"), QString::number(settings.repetitions));
        FetchBench::print(QStringLiteral("statistic"), QStringLiteral("median"));

        double worst = 0;
        QString worstSide = QStringLiteral("embedded");
        {
            // The block ends this database's life, dropping it before the server run starts.
            bench::BenchDatabase embedded(QStringLiteral("fetch"));
            embedded.create();
            worst = FetchBench(settings).run(QStringLiteral("embedded"), embedded);
        }

        const QString host = qEnvironmentVariable("ORVELA_TEST_SERVER");
        if (host.isEmpty()) {
            FetchBench::print(QStringLiteral("tcp"),
                              QStringLiteral("skipped: no server (ORVELA_TEST_SERVER is unset)"));
        } else {
            bench::BenchDatabase server(QStringLiteral("fetch"), host, qEnvironmentVariable("ORVELA_TEST_DBPASSWORD"));
            bool reachable = true;
            // Only a failure to create the database counts as a skip. An error during the
            // measurement itself goes to the outer handlers and fails the program.
            try {
                server.create();
            } catch (const db::DbError& e) {
                reachable = false;
                FetchBench::print(QStringLiteral("tcp"), QStringLiteral("skipped: ") + e.message().simplified());
            }
            if (reachable) {
                const double tcp = FetchBench(settings).run(QStringLiteral("tcp"), server);
                // The higher ratio is the worse one: with 1.2 embedded and 1.35 over TCP, 1.35
                // from tcp is reported. A tie or a skipped server leaves the embedded figure.
                if (tcp > worst) {
                    worst = tcp;
                    worstSide = QStringLiteral("tcp");
                }
            }
        }
        FetchBench::print(QStringLiteral("ratio_from"), worstSide + QStringLiteral(" (the worse fetch ratio)"));
        FetchBench::print(QStringLiteral("ratio"), QString::number(worst, 'f', 3));
        return 0;
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_fetch: %s\n", e.what());
    } catch (const Firebird::FbException& e) {
        // The client API's exception does not derive from std::exception, so the last handler
        // would not catch it.
        std::fprintf(stderr, "bench_fetch: %s\n", qPrintable(bench::RawClient::describe(e)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_fetch: %s\n", e.what());
    }
    return 1;
}
