// bench_exchange: the swatch file of 100,000 samples written and read back,
// the import timed against isql-fb running the same file on the same
// database, and the web upload's JSON document of the same samples.

#include <algorithm>
#include <stdexcept>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include "bench/benchoutput.h"
#include "bench/rounds.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/db/query.h"
#include "samples/exchange/exchangefiles.h"
#include "samples/exchange/swatchfile.h"
#include "samples/exchange/uploaddocument.h"
#include "tests/support/schemafixture.h"

using orv::samples::SwatchFile;
using orv::samples::UploadDocument;

namespace {

constexpr int kFirstSample = 10000;

void print(const char* key, const QString& value) { orv::bench::print(QString::fromLatin1(key), value); }
void print(const char* key, double value) { print(key, QString::number(value, 'f', 3)); }
void print(const char* key, qint64 value) { print(key, QString::number(value)); }

void run(const QString& sql)
{
    const QString result = ExecuteSQL(sql);
    if (result != u"0")
        throw std::runtime_error(result.toStdString());
}

int swatchRows() { return SelectValue(QStringLiteral("select count(*) from \"kartela\"")).toInt(); }

// One row more than the file leaves: a side that did not run the whole file
// (or did not commit it) is caught by the count afterwards.
void markSwatchTable() { run(QStringLiteral("insert into \"kartela\" (\"KaliteKodu\") values ('BENCH')")); }

// Samples through the sample table's own triggers, which also fill the
// swatch table; texts with Turkish letters and quotes, some values NULL.
void seed(int samples)
{
    run(QStringLiteral("insert into \"kumas_cinsleri\" (\"TanimID\", \"KumasCinsi\") values (1, 'ÖRME')"));
    run(
        QStringLiteral("insert into \"kumas_tanimlari\" (\"TanimID\", \"KumasTanimi\", \"KumasCinsTanimID\") "
                       "values (1, 'SÜPREM', 1)"));
    run(QStringLiteral("execute block as declare i integer = 0; begin "
                       "while (i < %1) do begin "
                       "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"Pus\", \"Fein\", \"EnMamul\", "
                       "\"GramajMamul\", \"IplikNo\", \"Karisim\", \"KumasTanimID\", \"Varyant\", \"EnMamulTolerans\", "
                       "\"GramajMamulTolerans\") values (%2 + :i, 'ÖR-' || (%2 + :i), 1, '30', "
                       "iif(mod(:i, 3) = 0, null, '28'), 150 + mod(:i, 40) / 2.0, 140 + mod(:i, 200), '30/1 Ne', "
                       "'%60 PAMUK, %40 POLYESTER', iif(mod(:i, 5) = 0, null, 1), 'Çizgili ''A'' şeritli', 2.5, 5); "
                       "i = i + 1; end end")
            .arg(samples)
            .arg(kFirstSample));
    DataModul->cnn.transaction().commitRetaining();
}

double seconds(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e9; }

// Ours: the file read, every line checked, bound inserts in one unit of work.
double importOurs(const QString& file, int samples)
{
    markSwatchTable();
    QElapsedTimer timer;
    timer.start();
    const SwatchFile::Parsed parsed = SwatchFile::parse(orv::samples::readWholeFile(file));
    if (!parsed.error.isEmpty())
        throw std::runtime_error(parsed.error.toStdString());
    SwatchFile::run(parsed.statements);
    const double elapsed = seconds(timer);
    if (swatchRows() != samples)
        throw std::runtime_error("the import left another number of swatch rows");
    return elapsed;
}

// The same file as a script: isql-fb runs it statement by statement and
// commits at its end. The embedded engine lets one process at a time open
// the file, so ours lets go of it meanwhile.
double importIsql(const orv::test::TestDatabase& database, const QString& file, int samples)
{
    const orv::db::ConnectParams params = database.params();
    markSwatchTable();
    DataModul->cnn.close();
    QProcess isql;
    QStringList arguments{QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1254"),
                          QStringLiteral("-user"), params.user};
    if (!params.password.isEmpty())
        arguments << QStringLiteral("-password") << params.password;
    arguments << QStringLiteral("-i") << file << params.database;
    QElapsedTimer timer;
    timer.start();
    isql.start(QStringLiteral("isql-fb"), arguments);
    if (!isql.waitForFinished(-1) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw std::runtime_error("isql-fb failed: " + isql.readAllStandardError().toStdString());
    const double elapsed = seconds(timer);
    if (!isql.readAllStandardError().trimmed().isEmpty())
        throw std::runtime_error("isql-fb reported errors");
    DataModul->cnn.open(params);
    if (swatchRows() != samples)
        throw std::runtime_error("isql-fb left another number of swatch rows");
    return elapsed;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Swatch file and upload document of many samples."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("samples"), QStringLiteral("Samples in the database."), QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("reps"), QStringLiteral("Imports of each side kept, after one dropped."), QStringLiteral("n")});
    parser.process(app);
    const int samples = orv::bench::intOption(parser, QStringLiteral("samples"), 100000);
    const int reps = orv::bench::intOption(parser, QStringLiteral("reps"), 3);
    try {
        orv::test::SchemaFixture fixture(QStringLiteral("bench_exchange"));
        if (!fixture.available() || !fixture.connect())
            throw std::runtime_error("no database: " + fixture.skipReason().toStdString());
        print("samples", qint64(samples));
        print("repetitions", qint64(reps));
        print("statistic", QStringLiteral("median"));
        seed(samples);

        const QString file = orv::bench::outputFolder() + QStringLiteral("/exchange_kartela.sql");
        QElapsedTimer timer;
        timer.start();
        {
            orv::db::Query query(SharedDatabase(), SwatchFile::exportSql());
            query.open();
            orv::samples::writeWholeFile(file, SwatchFile::write(query));
        }
        print("swatch_export_s", seconds(timer));
        print("swatch_file_bytes", QFileInfo(file).size());

        // The dropped first round reads the file and the swatch table's
        // pages into the cache for whichever side goes first.
        const orv::bench::Paired imports = orv::bench::alternate(
            reps + 1, [&] { return importOurs(file, samples); },
            [&] { return importIsql(fixture.database(), file, samples); });
        orv::bench::printSample(QStringLiteral("swatch_import_s"), imports.ours);
        orv::bench::printSample(QStringLiteral("swatch_import_isql_s"), imports.reference);
        orv::bench::printRange(QStringLiteral("swatch_import_round_ratio"), imports.roundRatios());

        orv::db::Query query(SharedDatabase(), UploadDocument::sampleSql());
        timer.restart();
        query.open();
        print("upload_fetch_s", seconds(timer));
        timer.restart();
        const QByteArray document = UploadDocument::write(query);
        print("upload_json_write_s", seconds(timer));
        print("upload_json_bytes", qint64(document.size()));
        print("ratio", imports.ratio());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_exchange: %s\n", e.what());
        return 1;
    }
    return 0;
}
