#include "bench/fetch/fetchbench.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include <QElapsedTimer>
#include <QFile>

#include "bench/benchoutput.h"
#include "bench/fetch/benchdatabase.h"
#include "bench/fetch/rawclient.h"
#include "bench/fetch/rawstatement.h"
#include "bench/fetch/roundprobe.h"
#include "bench/fetch/samplerows.h"
#include "bench/rounds.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/rowstore.h"

namespace orv::bench {

namespace {

const QString kRowsTable = QStringLiteral("BENCH_ROWS");
const QString kLayerInsertTable = QStringLiteral("BENCH_INSERT_LAYER");
const QString kRawInsertTable = QStringLiteral("BENCH_INSERT_RAW");

double elapsedMs(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

QString ms(double value) { return QString::number(value, 'f', 1); }
QString ratio(double value) { return QString::number(value, 'f', 3); }

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// Memory the process touches for the first time costs a page fault per 4 KB;
// counting them shows how much of a fetch is spent on fresh row memory.
qint64 pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// Kernel time: where first-touch page faults and huge-page compaction go.
double systemMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_stime.tv_sec) * 1e3 + double(usage.ru_stime.tv_usec) / 1e3;
}

QByteArray serverText(const QString& sql) { return sql.toLatin1(); }

QString range(const Sample& s) { return ratio(s.min()) + QStringLiteral("..") + ratio(s.max()); }

}  // namespace

template <class Work>
FetchBench::Timing FetchBench::timed(Work&& work)
{
    Timing timing;
    const qint64 faultsBefore = pageFaults();
    const double systemBefore = systemMs();
    QElapsedTimer timer;
    timer.start();
    work();
    timing.ms = elapsedMs(timer);
    timing.pageFaults = pageFaults() - faultsBefore;
    timing.sysMs = systemMs() - systemBefore;
    return timing;
}

void FetchBench::print(const QString& key, const QString& value) { bench::print(key, value); }

void FetchBench::printKey(const QString& key, const QString& value) const { print(m_prefix + u'_' + key, value); }

double FetchBench::run(const QString& prefix, BenchDatabase& database)
{
    m_prefix = prefix;
    db::Connection& connection = database.connection();
    createTables(connection);
    RawClient raw(database.params());
    printKey(QStringLiteral("fill_ms"), ms(fill(raw)));
    const double fetchRatio = measureFetch(connection, raw);
    measureInserts(connection, raw);
    return fetchRatio;
}

// Keeping the rows is part of the work: the layer's fetch hands back a
// result read by row and column after the fetch (the grid, the reports, the
// exports), and a program doing that job on the raw API keeps every message
// as well. So the reference keeps each message in a row store of its own,
// the storage the layer uses, and both sides run again on the memory their
// last run left, as a list window's refresh runs its data set again. The
// ratio then measures what the layer does per row, not how fast the system
// hands out fresh pages at that moment: both would pay that alike, and it
// moves by a factor of four with the machine's memory state (huge pages
// compacted first, or not). The first round, on fresh memory, is printed
// apart and dropped.
//
// On a shared machine a run's own time still moves by a quarter and more
// while the work stays the same: the same page reads and fetches in the
// engine, no page faults, no move to another CPU, the thread on the CPU for
// all of its wall time; what differs is how fast the core executes while
// other tasks load the machine (its caches, memory bandwidth, the host's
// sibling threads), and that changes within a second. A side measured in a
// busy second then loses to a side measured in a quiet one, and the ratio of
// the two sides' medians follows which side the busy seconds fell on. So the
// two runs of a round, back to back, are compared with each other, and the
// ratio is the median of the rounds' ratios: a busy second moves one round,
// in either direction, not the median. The thread stays on one CPU for the
// whole measurement, both sides on the same core and caches; each side's
// run starts on the engine cache the other side's scan of the same table
// left (the table is larger than the cache: each scan reads its pages again
// from the file system cache, as many for either side).
double FetchBench::measureFetch(db::Connection& connection, RawClient& raw)
{
    const QByteArray sql = serverText(SampleRows::selectAll(kRowsTable));
    RawSelect select(raw, sql);
    const PinnedToCpu pinned;
    {
        db::RowStore warm;
        select.fetchAll(warm);  // the page cache warm for both sides
    }
    db::Query query(connection, SampleRows::selectAll(kRowsTable));
    db::RowStore rawRows;
    std::vector<Timing> layerRuns;
    std::vector<Timing> rawRuns;
    qint64 rssGrowth = 0;
    const auto probed = [&](const QString& side, auto&& work) {
        const RawClient::PageCounts pagesBefore = raw.pageCounts();
        RoundMeter meter;
        const Timing t = timed(work);
        const RoundProbe probe = meter.finish();
        const RawClient::PageCounts pagesAfter = raw.pageCounts();
        if (m_settings.detail)
            printKey(QStringLiteral("round_%1_%2").arg(layerRuns.size() + rawRuns.size()).arg(side),
                     probe.describe() + QStringLiteral(", page reads %1, fetches %2")
                                            .arg(pagesAfter.reads - pagesBefore.reads)
                                            .arg(pagesAfter.fetches - pagesBefore.fetches));
        return t;
    };
    const auto layerSide = [&] {
        const qint64 before = residentBytes();
        const Timing t = probed(QStringLiteral("layer"), [&] { query.execute(); });
        if (layerRuns.empty())
            rssGrowth = residentBytes() - before;
        requireRows(QStringLiteral("the layer"), query.recordCount());
        if (layerRuns.empty())
            checkValues(query);
        layerRuns.push_back(t);
        return t.ms;
    };
    const auto rawSide = [&] {
        qint64 fetched = 0;
        const Timing t = probed(QStringLiteral("raw"), [&] { fetched = select.fetchAll(rawRows); });
        requireRows(QStringLiteral("the raw loop"), fetched);
        rawRuns.push_back(t);
        return t.ms;
    };
    const Paired paired = alternate(m_settings.repetitions + 1, layerSide, rawSide);
    checkValues(query);  // and on the memory the runs before left
    const qint64 rawBytes = qint64(select.messageLength()) * query.recordCount();
    printKey(QStringLiteral("rows"), QString::number(query.recordCount()));
    printKey(QStringLiteral("message_bytes"), QString::number(select.messageLength()));
    printKey(QStringLiteral("rounds_kept"), QString::number(paired.ours.values.size()));
    printSample(m_prefix + QStringLiteral("_layer_ms"), paired.ours, 1);
    printSample(m_prefix + QStringLiteral("_raw_ms"), paired.reference, 1);
    const Sample roundRatios = paired.roundRatios();
    printKey(QStringLiteral("ratio_range"), range(roundRatios));
    printKey(QStringLiteral("ratio_of_medians"), ratio(paired.ratio()));
    printKey(QStringLiteral("ratio"), ratio(roundRatios.median()));
    printKey(QStringLiteral("layer_bytes"), QString::number(query.rowMemory()));
    printKey(QStringLiteral("reference_bytes"), QString::number(rawRows.memory()));
    printKey(QStringLiteral("raw_bytes"), QString::number(rawBytes));
    printKey(QStringLiteral("memory_ratio"), ratio(double(query.rowMemory()) / double(rawBytes)));
    printKey(QStringLiteral("layer_rss_growth_bytes"), QString::number(rssGrowth));
    const auto kept = [](const std::vector<Timing>& runs, auto member) {
        Sample s;
        for (size_t i = 1; i < runs.size(); ++i)
            s.values.push_back(double(runs[i].*member));
        return s;
    };
    printKey(QStringLiteral("layer_page_faults"), QString::number(kept(layerRuns, &Timing::pageFaults).median()));
    printKey(QStringLiteral("raw_page_faults"), QString::number(kept(rawRuns, &Timing::pageFaults).median()));
    printKey(QStringLiteral("layer_sys_ms"), ms(kept(layerRuns, &Timing::sysMs).median()));
    printKey(QStringLiteral("raw_sys_ms"), ms(kept(rawRuns, &Timing::sysMs).median()));
    // Fresh memory: the first run of each side, the pages first touched.
    printKey(QStringLiteral("first_layer_ms"), ms(layerRuns.front().ms));
    printKey(QStringLiteral("first_raw_ms"), ms(rawRuns.front().ms));
    printKey(QStringLiteral("first_layer_page_faults"), QString::number(layerRuns.front().pageFaults));
    printKey(QStringLiteral("first_raw_page_faults"), QString::number(rawRuns.front().pageFaults));
    printKey(QStringLiteral("first_layer_sys_ms"), ms(layerRuns.front().sysMs));
    printKey(QStringLiteral("first_raw_sys_ms"), ms(rawRuns.front().sysMs));
    return roundRatios.median();
}

void FetchBench::requireRows(const QString& side, qint64 rows) const
{
    if (rows != m_settings.rows)
        throw db::DbError(QStringLiteral("%1 fetched %2 rows of %3").arg(side).arg(rows).arg(m_settings.rows));
}

// Each run commits its rows with forced writes, so a run follows the disk
// and the machine; on a shared machine one side's run of half a second took
// from 400 to 1,000 ms with the same work, the machine changing within a
// second. The two runs of a round, back to back on the same CPU, are
// compared with each other, and the ratio is the median of the rounds'
// ratios, as for the fetch. (Running the sides together in alternating
// blocks of rows would pair them closer, but the engine's first commit then
// writes the other side's pages as well.)
void FetchBench::measureInserts(db::Connection& connection, RawClient& raw)
{
    const PinnedToCpu pinned;
    Paired paired;
    for (int round = 0; round < m_settings.insertRepetitions; ++round) {
        const int firstId = 1 + round * m_settings.inserts;
        double layerMs = 0;
        double rawMs = 0;
        const auto layerSide = [&] { layerMs = layerInsert(connection, firstId); };
        const auto rawSide = [&] { rawMs = rawInsert(raw, firstId); };
        if (round % 2) {
            rawSide();
            layerSide();
        } else {
            layerSide();
            rawSide();
        }
        if (m_settings.detail)
            printKey(QStringLiteral("insert_round_%1").arg(round),
                     QStringLiteral("layer %1 ms, raw %2 ms").arg(ms(layerMs), ms(rawMs)));
        paired.ours.values.push_back(layerMs);
        paired.reference.values.push_back(rawMs);
    }
    const qint64 inserted = qint64(m_settings.inserts) * m_settings.insertRepetitions;
    checkCount(connection, kLayerInsertTable, inserted);
    checkCount(connection, kRawInsertTable, inserted);
    const Sample roundRatios = paired.roundRatios();
    printKey(QStringLiteral("insert_%1_ms").arg(m_settings.inserts), ms(paired.ours.median()));
    printKey(QStringLiteral("insert_raw_ms"), ms(paired.reference.median()));
    printKey(QStringLiteral("insert_ratio_range"), range(roundRatios));
    printKey(QStringLiteral("insert_ratio_of_medians"), ratio(paired.ratio()));
    printKey(QStringLiteral("insert_ratio"), ratio(roundRatios.median()));
}

void FetchBench::createTables(db::Connection& connection)
{
    for (const QString& table : {kRowsTable, kLayerInsertTable, kRawInsertTable}) {
        db::Query ddl(connection, SampleRows::createTable(table), db::ParamMode::Raw);
        ddl.execute();
        connection.transaction().commitRetaining();
    }
}

double FetchBench::fill(RawClient& raw)
{
    QElapsedTimer timer;
    timer.start();
    RawStatement insert(raw, serverText(SampleRows::insert(kRowsTable)));
    for (int id = 1; id <= m_settings.rows; ++id)
        insert.execute(insert.encode(SampleRows::row(id)));
    raw.commitRetaining();
    return elapsedMs(timer);
}

// The figures only count if the layer hands back what was stored.
void FetchBench::checkValues(const db::Query& query)
{
    const int last = query.recordCount() - 1;
    for (int r : {0, last / 2, last}) {
        const QVariantList expected = SampleRows::row(query.value(r, 0).toInt());
        for (int c = 0; c < SampleRows::columnCount(); ++c) {
            if (query.value(r, c) != expected[c])
                throw db::DbError(QStringLiteral("row %1, %2: the layer read %3, the row holds %4")
                                      .arg(r)
                                      .arg(query.field(c).name, query.value(r, c).toString(), expected[c].toString()));
        }
    }
}

double FetchBench::layerInsert(db::Connection& connection, int firstId)
{
    const QList<QVariantList> rows = SampleRows::rows(firstId, m_settings.inserts);
    db::Query insert(connection, SampleRows::insert(kLayerInsertTable));
    insert.prepare();
    QElapsedTimer timer;
    timer.start();
    db::UnitOfWork unit(connection);
    for (const QVariantList& row : rows) {
        insert.setParams(row);
        insert.execute();
    }
    unit.commit();
    return elapsedMs(timer);
}

double FetchBench::rawInsert(RawClient& raw, int firstId)
{
    RawStatement insert(raw, serverText(SampleRows::insert(kRawInsertTable)));
    std::vector<RawStatement::Message> messages;
    messages.reserve(size_t(m_settings.inserts));
    for (int i = 0; i < m_settings.inserts; ++i)
        messages.push_back(insert.encode(SampleRows::row(firstId + i)));
    QElapsedTimer timer;
    timer.start();
    for (const RawStatement::Message& message : messages)
        insert.execute(message);
    raw.commitRetaining();
    return elapsedMs(timer);
}

void FetchBench::checkCount(db::Connection& connection, const QString& table, qint64 expected)
{
    db::Query count(connection, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
    count.execute();
    const qint64 found = count.value(0).toLongLong();
    if (found != expected)
        throw db::DbError(QStringLiteral("%1 holds %2 rows, %3 were inserted").arg(table).arg(found).arg(expected));
}

}  // namespace orv::bench
