#pragma once

#include <QString>

namespace orv::db {
class Connection;
class Query;
}  // namespace orv::db

namespace orv::bench {

class BenchDatabase;
class RawClient;

// Fetch and insert measurements on one database, the data layer side by side
// with the raw client API; prints "key: value" lines under a prefix.
class FetchBench {
public:
    struct Settings {
        int rows = 100'000;
        // Both sides do the same work on kept memory, so a round's ratio
        // moves only with the machine: from 0.65 to 1.8 a round on a busy
        // shared machine, which moves the median of nine kept rounds by 0.1
        // from run to run. Fifteen kept rounds cost seconds next to the fill.
        int repetitions = 15;
        int inserts = 10'000;
        // Each run commits its 10,000 rows with forced writes: the disk and
        // the machine drift between runs (one run of the same loop takes
        // from 400 to 1,000 ms on a busy machine), so many rounds.
        int insertRepetitions = 15;
        // Prints what the system did to each timed fetch (CPU time, context
        // switches, migrations, steal, the engine's page reads) and each
        // insert round's times.
        bool detail = false;
    };

    explicit FetchBench(const Settings& settings) : m_settings(settings) {}

    // The database must be created and open. Returns the fetch ratio.
    double run(const QString& prefix, BenchDatabase& database);

    static void print(const QString& key, const QString& value);

private:
    struct Timing {
        double ms = 0;
        qint64 pageFaults = 0;
        double sysMs = 0;
    };
    template <class Work>
    static Timing timed(Work&& work);

    void createTables(db::Connection& connection);
    double fill(RawClient& raw);
    double measureFetch(db::Connection& connection, RawClient& raw);
    void measureInserts(db::Connection& connection, RawClient& raw);
    static void checkValues(const db::Query& query);
    void requireRows(const QString& side, qint64 rows) const;
    double layerInsert(db::Connection& connection, int firstId);
    double rawInsert(RawClient& raw, int firstId);
    void checkCount(db::Connection& connection, const QString& table, qint64 expected);
    void printKey(const QString& key, const QString& value) const;

    Settings m_settings;
    QString m_prefix;
};

}  // namespace orv::bench
