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
#include "bench/fetch/samplerows.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"

namespace orv::bench {

namespace {

const QString kRowsTable = QStringLiteral("BENCH_ROWS");
const QString kLayerInsertTable = QStringLiteral("BENCH_INSERT_LAYER");
const QString kRawInsertTable = QStringLiteral("BENCH_INSERT_RAW");

double elapsedMs(const QElapsedTimer& timer) { return double(timer.nsecsElapsed()) / 1e6; }

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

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

QByteArray serverText(const QString& sql) { return sql.toLatin1(); }

}  // namespace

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

double FetchBench::measureFetch(db::Connection& connection, RawClient& raw)
{
    unsigned messageLength = 0;
    rawFetch(raw, &messageLength);  // warms the page cache for both sides
    std::vector<Timing> layerRuns;
    std::vector<Timing> rawRuns;
    LayerFetch first;
    for (int rep = 0; rep < m_settings.repetitions; ++rep) {
        // Alternating the order keeps drift on a shared machine from
        // favouring either side.
        if (rep % 2) {
            rawRuns.push_back(rawFetch(raw, &messageLength));
            layerRuns.push_back(layerFetch(connection, false).timing);
        } else {
            const LayerFetch f = layerFetch(connection, rep == 0);
            if (rep == 0)
                first = f;
            layerRuns.push_back(f.timing);
            rawRuns.push_back(rawFetch(raw, &messageLength));
        }
    }
    const auto column = [](const std::vector<Timing>& runs, auto member) {
        std::vector<double> values;
        for (const Timing& t : runs)
            values.push_back(double(t.*member));
        return values;
    };
    const double layer = median(column(layerRuns, &Timing::ms));
    const double reference = median(column(rawRuns, &Timing::ms));
    const qint64 rawBytes = qint64(messageLength) * first.rows;
    printKey(QStringLiteral("rows"), QString::number(first.rows));
    printKey(QStringLiteral("message_bytes"), QString::number(messageLength));
    printKey(QStringLiteral("layer_ms"), ms(layer));
    printKey(QStringLiteral("raw_ms"), ms(reference));
    printKey(QStringLiteral("ratio"), ratio(layer / reference));
    printKey(QStringLiteral("layer_bytes"), QString::number(first.memory));
    printKey(QStringLiteral("raw_bytes"), QString::number(rawBytes));
    printKey(QStringLiteral("memory_ratio"), ratio(double(first.memory) / double(rawBytes)));
    printKey(QStringLiteral("layer_rss_growth_bytes"), QString::number(first.rssGrowth));
    printKey(QStringLiteral("layer_page_faults"),
             QString::number(qint64(median(column(layerRuns, &Timing::pageFaults)))));
    printKey(QStringLiteral("raw_page_faults"), QString::number(qint64(median(column(rawRuns, &Timing::pageFaults)))));
    return layer / reference;
}

void FetchBench::measureInserts(db::Connection& connection, RawClient& raw)
{
    std::vector<double> layerInsertMs;
    std::vector<double> rawInsertMs;
    for (int rep = 0; rep < m_settings.insertRepetitions; ++rep) {
        const int firstId = 1 + rep * m_settings.inserts;
        if (rep % 2) {
            rawInsertMs.push_back(rawInsert(raw, firstId));
            layerInsertMs.push_back(layerInsert(connection, firstId));
        } else {
            layerInsertMs.push_back(layerInsert(connection, firstId));
            rawInsertMs.push_back(rawInsert(raw, firstId));
        }
    }
    const qint64 inserted = qint64(m_settings.inserts) * m_settings.insertRepetitions;
    checkCount(connection, kLayerInsertTable, inserted);
    checkCount(connection, kRawInsertTable, inserted);
    const double layerInsertMedian = median(layerInsertMs);
    const double rawInsertMedian = median(rawInsertMs);
    printKey(QStringLiteral("insert_%1_ms").arg(m_settings.inserts), ms(layerInsertMedian));
    printKey(QStringLiteral("insert_raw_ms"), ms(rawInsertMedian));
    printKey(QStringLiteral("insert_ratio"), ratio(layerInsertMedian / rawInsertMedian));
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

FetchBench::LayerFetch FetchBench::layerFetch(db::Connection& connection, bool verify)
{
    LayerFetch result;
    db::Query query(connection, SampleRows::selectAll(kRowsTable));
    const qint64 before = residentBytes();
    const qint64 faultsBefore = pageFaults();
    QElapsedTimer timer;
    timer.start();
    query.execute();
    result.timing.ms = elapsedMs(timer);
    result.timing.pageFaults = pageFaults() - faultsBefore;
    result.rssGrowth = residentBytes() - before;
    result.rows = query.recordCount();
    result.memory = query.rowMemory();
    if (result.rows != m_settings.rows)
        throw db::DbError(QStringLiteral("the layer fetched %1 rows of %2").arg(result.rows).arg(m_settings.rows));
    if (verify)
        checkValues(query);
    return result;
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

FetchBench::Timing FetchBench::rawFetch(RawClient& raw, unsigned* messageLength)
{
    Timing timing;
    const qint64 faultsBefore = pageFaults();
    QElapsedTimer timer;
    timer.start();
    const RawClient::Fetched fetched = raw.fetchAll(serverText(SampleRows::selectAll(kRowsTable)));
    timing.ms = elapsedMs(timer);
    timing.pageFaults = pageFaults() - faultsBefore;
    if (fetched.rows != m_settings.rows)
        throw db::DbError(QStringLiteral("the raw loop fetched %1 rows of %2").arg(fetched.rows).arg(m_settings.rows));
    *messageLength = fetched.messageLength;
    return timing;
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
