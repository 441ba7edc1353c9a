// bench_grid: a list-window grid over 100,000 rows of a 40-column view,
// offscreen: time to first paint and resident memory against the data
// layer's own fetch of the same rows, and the scroll to the last row.

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>

#include "bench/benchoutput.h"
#include "bench/fetch/benchdatabase.h"
#include "bench/fetch/samplerows.h"
#include "bench/rounds.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/decimal.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/datagrid.h"

using namespace orv;

namespace {

const QString kTable = QStringLiteral("BENCH_ROWS");
const QString kView = QStringLiteral("VW_BENCH_ROWS");

QString ms(double value) { return QString::number(value, 'f', 1); }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

double elapsedMs(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

// Notes that the rows' viewport has been painted.
class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

void waitForPaint(PaintWatch& watch)
{
    while (!watch.painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void fill(db::Connection& connection, int rows)
{
    db::Query(connection, bench::SampleRows::createTable(kTable), db::ParamMode::Raw).execute();
    connection.transaction().commit();
    db::Query(connection, QStringLiteral("CREATE VIEW %1 AS SELECT * FROM %2").arg(kView, kTable), db::ParamMode::Raw)
        .execute();
    connection.transaction().commit();
    db::Query insert(connection, bench::SampleRows::insert(kTable));
    insert.prepare();
    db::UnitOfWork unit(connection);
    for (int id = 1; id <= rows; ++id) {
        insert.setParams(bench::SampleRows::row(id));
        insert.execute();
    }
    unit.commit();
}

QString selectAll() { return bench::SampleRows::selectAll(kView) + QStringLiteral(" ORDER BY 1"); }

double fetchOnce(db::Connection& connection)
{
    db::Query query(connection, selectAll());
    QElapsedTimer timer;
    timer.start();
    query.execute();
    return elapsedMs(timer);
}

// The footer a list window would have: the count and the sums of the
// exact-number columns.
QList<ui::GridSummary> summariesFor(const db::Query& query)
{
    QList<ui::GridSummary> summaries{{query.field(0).name, ui::SummaryKind::Count, QStringLiteral("(#) kayıt")}};
    for (int i = 1; i < query.fieldCount() && summaries.size() < 4; ++i) {
        if (query.field(i).type == db::FieldType::Numeric)
            summaries << ui::GridSummary{query.field(i).name, ui::SummaryKind::Sum, QStringLiteral("#,##0.00")};
    }
    return summaries;
}

struct GridRun {
    double firstPaintMs = 0;
    double ownMs = 0;  // of the first paint, what comes after the query's execute
    double scrollMs = 0;
    qint64 rssGrowth = 0;
    qint64 layerBytes = 0;
    qint64 rawBytes = 0;
};

GridRun gridOnce(db::Connection& connection)
{
    GridRun run;
    const qint64 before = residentBytes();
    QElapsedTimer timer;
    timer.start();
    db::Query query(connection, selectAll());
    query.execute();
    const double executed = elapsedMs(timer);
    ui::DataGrid grid;
    grid.setQuery(query);
    grid.setSummaries(summariesFor(query));
    grid.resize(1280, 800);
    PaintWatch watch;
    grid.view()->viewport()->installEventFilter(&watch);
    grid.show();
    waitForPaint(watch);
    run.firstPaintMs = elapsedMs(timer);
    run.ownMs = run.firstPaintMs - executed;
    run.rssGrowth = residentBytes() - before;
    run.layerBytes = query.rowMemory();
    qint64 rowBytes = 0;
    for (int i = 0; i < query.fieldCount(); ++i)
        rowBytes += query.field(i).length;
    run.rawBytes = rowBytes * query.recordCount();

    watch.painted = false;
    timer.restart();
    grid.setCurrentRow(query.recordCount() - 1);
    waitForPaint(watch);
    run.scrollMs = elapsedMs(timer);
    if (grid.view()->currentIndex().row() != query.recordCount() - 1)
        throw db::DbError(QStringLiteral("the grid did not reach the last row"));
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    db::registerDecimalType();
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A data grid over a large view against the data layer's fetch."));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("rows"), QStringLiteral("Rows in the view."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Repetitions of each side."), QStringLiteral("n")});
    parser.process(app);
    const int rows = bench::intOption(parser, QStringLiteral("rows"), 100'000);
    const int reps = bench::intOption(parser, QStringLiteral("reps"), 21);
    try {
        bench::BenchDatabase database(QStringLiteral("grid"));
        db::Connection& connection = database.create();
        bench::print(QStringLiteral("rows"), QString::number(rows));
        bench::print(QStringLiteral("columns"), QString::number(bench::SampleRows::columnCount()));
        bench::print(QStringLiteral("repetitions"), QString::number(reps));
        bench::print(QStringLiteral("statistic"), QStringLiteral("median"));
        fill(connection, rows);
        // The dropped first round warms the page and statement caches and
        // the widgets' fonts and styles. Both sides open a fresh query each
        // round, as a list window does when it opens, so both pay for fresh
        // memory alike. Most of either side's time is the same execute, and
        // on a shared machine that alone moves by a third from one round to
        // the next; nine rounds still left the medians' ratio 0.15 apart
        // between two quiet runs, twenty-one keep it.
        std::vector<double> scrolls;
        bench::Sample own;
        GridRun last;
        const bench::Paired paired = bench::alternate(
            reps + 1,
            [&] {
                last = gridOnce(connection);
                scrolls.push_back(last.scrollMs);
                own.values.push_back(last.ownMs);
                return last.firstPaintMs;
            },
            [&] { return fetchOnce(connection); });
        scrolls.erase(scrolls.begin());
        own.values.erase(own.values.begin());
        bench::print(QStringLiteral("rounds_kept"), QString::number(reps));
        bench::printSample(QStringLiteral("fetch_ms"), paired.reference, 1);
        bench::printSample(QStringLiteral("grid_first_paint_ms"), paired.ours, 1);
        bench::printRange(QStringLiteral("round_ratio"), paired.roundRatios());
        // The grid's own part: model, summaries, columns, header and paint.
        bench::printSample(QStringLiteral("grid_after_execute_ms"), own, 1);
        bench::print(QStringLiteral("grid_scroll_to_last_ms"), ms(median(scrolls)));
        bench::print(QStringLiteral("layer_bytes"), QString::number(last.layerBytes));
        bench::print(QStringLiteral("raw_bytes"), QString::number(last.rawBytes));
        bench::print(QStringLiteral("grid_rss_growth_bytes"), QString::number(last.rssGrowth));
        bench::print(QStringLiteral("memory_ratio"),
                     QString::number(double(last.rssGrowth) / double(last.rawBytes), 'f', 3));
        bench::print(QStringLiteral("ratio"), QString::number(paired.ratio(), 'f', 3));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "bench_grid: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
