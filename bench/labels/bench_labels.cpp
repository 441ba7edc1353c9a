// bench_labels: knitted labels (A4, two columns, eight a sheet) prepared by
// the report engine and streamed to a PDF, against the same labels drawn
// directly with QPdfWriter + QPainter + libzint. Each side runs in a child
// process of its own, so its peak memory is its own. The same prepared
// labels are then written to DOCX and RTF (timed against our PDF export),
// and LibreOffice converts those to PDF (timed against its conversion of
// the labels' texts as plain paragraphs).

#include <algorithm>
#include <cstdio>

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "bench/benchoutput.h"
#include "bench/labels/labeldesign.h"
#include "bench/labels/labelfixture.h"
#include "bench/labels/officetiming.h"
#include "bench/labels/referencelabels.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/report/data/querydataset.h"
#include "platform/report/export/pdfsink.h"
#include "platform/report/export/reportexport.h"
#include "platform/report/prepare/reportpreparer.h"

using namespace orv;

namespace {

const QStringList kPhaseKeys = {QStringLiteral("labels"),
                                QStringLiteral("pages"),
                                QStringLiteral("seconds"),
                                QStringLiteral("labels_per_second"),
                                QStringLiteral("pages_per_second"),
                                QStringLiteral("peak_memory_mb"),
                                QStringLiteral("baseline_memory_mb"),
                                QStringLiteral("resident_anonymous_mb"),
                                QStringLiteral("resident_file_mb"),
                                QStringLiteral("pdf_bytes")};

// One "<key>: <n> kB" line of /proc/self/status, in MB.
double statusMb(const QString& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    const QRegularExpression line(QStringLiteral("^%1:\\s+(\\d+)\\s+kB").arg(key), QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toDouble() / 1024.0 : 0;
}

// VmHWM: the resident peak of this process so far.
double peakMemoryMb() { return statusMb(QStringLiteral("VmHWM")); }

int runEngine(db::Query& labels, db::Query& symbols, const QString& output)
{
    report::QueryDataSet samples(QStringLiteral("s"), labels);
    report::QueryDataSet symbolSet(QStringLiteral("symbols"), symbols);
    // As the report manager reopens a master's details after each move.
    samples.setAfterMoveHook([&](report::ReportDataSet& master) {
        symbols.setParam(0, master.value(0));
        symbols.execute();
    });
    report::PdfSink sink(output);
    const report::PrepareResult result =
        report::prepareReport(bench::knittedLabelDesign(), {&samples, &symbolSet}, sink);
    if (!result.problems.isEmpty())
        throw db::DbError(result.problems.join(u'\n'));
    if (sink.failed())
        throw db::DbError(sink.result().error);
    return result.pageCount;
}

// The labels prepared once and kept, then written to PDF, DOCX and RTF
// from the same pages, each export timed on its own (the median of three).
int runExports(db::Query& labels, db::Query& symbols, const QString& folder)
{
    report::QueryDataSet samples(QStringLiteral("s"), labels);
    report::QueryDataSet symbolSet(QStringLiteral("symbols"), symbols);
    samples.setAfterMoveHook([&](report::ReportDataSet& master) {
        symbols.setParam(0, master.value(0));
        symbols.execute();
    });
    report::CollectingSink prepared;
    const report::PrepareResult result =
        report::prepareReport(bench::knittedLabelDesign(), {&samples, &symbolSet}, prepared);
    if (!result.problems.isEmpty())
        throw db::DbError(result.problems.join(u'\n'));
    QHash<QString, double> seconds;
    const std::pair<report::ExportFormat, QString> formats[] = {{report::ExportFormat::Pdf, QStringLiteral("pdf")},
                                                               {report::ExportFormat::Docx, QStringLiteral("docx")},
                                                               {report::ExportFormat::Rtf, QStringLiteral("rtf")}};
    for (const auto& [format, name] : formats) {
        // The PDF beside labels.pdf of the engine phase, not over it.
        const QString file = folder + (format == report::ExportFormat::Pdf ? QStringLiteral("/labels_export.")
                                                                            : QStringLiteral("/labels."))
                             + name;
        QList<double> runs;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            const report::ExportResult written = report::exportReport(prepared.report(), format, file);
            if (!written.ok)
                throw db::DbError(written.error);
            runs << double(timer.nsecsElapsed()) / 1e9;
        }
        std::sort(runs.begin(), runs.end());
        seconds.insert(name, runs[1]);
        bench::print(name + QStringLiteral("_export_seconds"), QString::number(runs[1], 'f', 3));
        bench::print(name + QStringLiteral("_bytes"), QString::number(QFileInfo(file).size()));
    }
    for (const QString& name : {QStringLiteral("docx"), QStringLiteral("rtf")})
        bench::print(name + QStringLiteral("_ratio"), QString::number(seconds[name] / seconds[QStringLiteral("pdf")], 'f', 3));
    if (!bench::writePlainReferences(prepared.report(), folder))
        throw db::DbError(QStringLiteral("the plain-paragraph references could not be written"));
    return result.pageCount;
}

// One side in this process: opens the database, reads the labels' rows and
// writes the PDF, then prints its figures.
int runPhase(const QString& phase, const QString& database, const QString& output)
{
    db::Connection connection;
    connection.open(bench::LabelFixture::params(database));
    // Qt, the fonts and the embedded Firebird engine before any label.
    const double baseline = peakMemoryMb();
    QElapsedTimer timer;
    timer.start();
    db::Query query(connection, bench::LabelFixture::labelQuery());
    query.execute();
    db::Query symbols(connection, bench::LabelFixture::symbolQuery());
    symbols.prepare();
    const int labels = query.recordCount();
    int pages = 0;
    if (phase == QStringLiteral("exports")) {
        runExports(query, symbols, output);
        return 0;
    }
    if (phase == QStringLiteral("engine")) {
        pages = runEngine(query, symbols, output);
    } else {
        bench::ReferenceLabels reference;
        pages = reference.write(query, symbols, output);
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double peak = peakMemoryMb();
    // Most of the resident peak is file-backed: the code of Qt, the embedded
    // engine and the other libraries, and the fonts, shared with every other
    // process that maps them. What the labels themselves hold is anonymous.
    const double anonymous = statusMb(QStringLiteral("RssAnon"));
    const double fileBacked = statusMb(QStringLiteral("RssFile"));
    symbols.close();
    query.close();
    connection.close();
    bench::print(QStringLiteral("labels"), QString::number(labels));
    bench::print(QStringLiteral("pages"), QString::number(pages));
    bench::print(QStringLiteral("seconds"), QString::number(seconds, 'f', 3));
    bench::print(QStringLiteral("labels_per_second"), QString::number(labels / seconds, 'f', 0));
    bench::print(QStringLiteral("pages_per_second"), QString::number(pages / seconds, 'f', 1));
    bench::print(QStringLiteral("peak_memory_mb"), QString::number(peak, 'f', 1));
    bench::print(QStringLiteral("baseline_memory_mb"), QString::number(baseline, 'f', 1));
    bench::print(QStringLiteral("resident_anonymous_mb"), QString::number(anonymous, 'f', 1));
    bench::print(QStringLiteral("resident_file_mb"), QString::number(fileBacked, 'f', 1));
    bench::print(QStringLiteral("pdf_bytes"), QString::number(QFileInfo(output).size()));
    return 0;
}

using Figures = QHash<QString, QString>;

Figures runChild(const QString& phase, const QString& database, const QString& output)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--phase"), phase, QStringLiteral("--database"), database, QStringLiteral("--output"), output});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        throw db::DbError(QStringLiteral("the %1 phase failed").arg(phase));
    Figures figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const int colon = line.indexOf(": ");
        if (colon > 0)
            figures.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 2)));
    }
    return figures;
}

// The run of median time; its own memory peak is replaced by the highest
// peak of all runs.
Figures medianRun(QList<Figures> runs)
{
    double peak = 0;
    for (const Figures& run : runs)
        peak = std::max(peak, run.value(QStringLiteral("peak_memory_mb")).toDouble());
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) {
        return a.value(QStringLiteral("seconds")).toDouble() < b.value(QStringLiteral("seconds")).toDouble();
    });
    Figures median = runs[runs.size() / 2];
    median.insert(QStringLiteral("peak_memory_mb"), QString::number(peak, 'f', 1));
    return median;
}

int runBoth(int labels, int reps, int officeRounds)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvela-bench-XXXXXX"));
    const QString database = QDir(dir.path()).filePath(QStringLiteral("labels.fdb"));
    bench::LabelFixture::create(database, labels);
    const QString folder = bench::outputFolder();
    QList<Figures> ours;
    QList<Figures> reference;
    // Alternated, so a drift of the machine falls on both sides alike.
    for (int i = 0; i < reps; ++i) {
        ours << runChild(QStringLiteral("engine"), database, folder + QStringLiteral("/labels.pdf"));
        reference << runChild(QStringLiteral("reference"), database, folder + QStringLiteral("/labels_reference.pdf"));
    }
    bench::print(QStringLiteral("repetitions"), QString::number(reps));
    bench::print(QStringLiteral("statistic"), QStringLiteral("median seconds, highest peak memory"));
    const Figures engine = medianRun(ours);
    const Figures direct = medianRun(reference);
    for (const QString& key : kPhaseKeys)
        bench::print(key, engine.value(key));
    for (const QString& key : kPhaseKeys)
        bench::print(QStringLiteral("reference_") + key, direct.value(key));
    const double referenceSeconds = direct.value(QStringLiteral("seconds")).toDouble();
    const double ratio =
        referenceSeconds > 0 ? engine.value(QStringLiteral("seconds")).toDouble() / referenceSeconds : 0;
    bench::print(QStringLiteral("ratio"), QString::number(ratio, 'f', 3));
    // The word-processor exports beside the PDF export of the same pages.
    const Figures exports = runChild(QStringLiteral("exports"), database, folder);
    for (const char* key : {"pdf_export_seconds", "docx_export_seconds", "rtf_export_seconds", "docx_bytes",
                            "rtf_bytes", "docx_ratio", "rtf_ratio"})
        bench::print(QLatin1String(key), exports.value(QLatin1String(key)));
    bench::timeOfficeConversions(folder, officeRounds);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    db::registerDecimalType();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Knitted labels through the report engine against QPainter."));
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("labels"), QStringLiteral("Labels to print (default 1000)."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Runs of each side (default 3)."), QStringLiteral("n")});
    parser.addOption(
        {QStringLiteral("lo-rounds"),
         QStringLiteral("Timed rounds of LibreOffice's conversions after a dropped one (default 3, 0: none)."),
         QStringLiteral("n")});
    parser.addOption({QStringLiteral("phase"), QStringLiteral("Internal: run one side (engine, reference, exports)."),
                      QStringLiteral("name")});
    parser.addOption(
        {QStringLiteral("database"), QStringLiteral("Internal: the fixture database."), QStringLiteral("path")});
    parser.addOption({QStringLiteral("output"), QStringLiteral("Internal: the PDF to write (exports: the folder)."), QStringLiteral("file")});
    parser.process(app);
    try {
        if (parser.isSet(QStringLiteral("phase")))
            return runPhase(parser.value(QStringLiteral("phase")), parser.value(QStringLiteral("database")),
                            parser.value(QStringLiteral("output")));
        const bool noOffice = parser.value(QStringLiteral("lo-rounds")) == u"0";
        return runBoth(bench::intOption(parser, QStringLiteral("labels"), 1000),
                       bench::intOption(parser, QStringLiteral("reps"), 3),
                       noOffice ? 0 : bench::intOption(parser, QStringLiteral("lo-rounds"), 3));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_labels: %s\n", qPrintable(e.message()));
        return 1;
    }
}
