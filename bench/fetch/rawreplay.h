#pragma once

#include <functional>
#include <vector>

#include <QElapsedTimer>
#include <QStringList>

#include "bench/rounds.h"
#include "platform/db/connection.h"

namespace orv::bench {

class RawClient;

// Keeps every statement run of the connection between start() and stop().
// A recording that keeps nothing only drops the kept statements at start():
// the save it brackets is timed without the copying of every run.
class Recording {
public:
    explicit Recording(db::Connection& connection, bool keep = true) : m_connection(connection), m_keep(keep) {}
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Drops the connection's kept statements first: the recorded run then
    // prepares what it runs, as the raw reference does.
    void start();
    void stop();
    const std::vector<db::StatementRun>& runs() const { return m_runs; }
    int distinctTexts() const;
    // From the start of the first statement to the start of the last: what
    // of a timed save lies between its statements.
    double spanMs() const { return m_runs.empty() ? 0 : double(m_lastNs - m_firstNs) / 1e6; }
    // From start() to the first statement: what a save does before it
    // writes (checks, its first prepare).
    double leadMs() const { return m_runs.empty() ? 0 : double(m_firstNs) / 1e6; }

private:
    db::Connection& m_connection;
    bool m_keep = true;
    std::vector<db::StatementRun> m_runs;
    QElapsedTimer m_clock;
    qint64 m_firstNs = 0;
    qint64 m_lastNs = 0;
};

// The reference for a save: the recorded statements through the raw client
// API on its own attachment, each text prepared once and executed per run
// with the very message the layer sent, selects fetched to the end, in one
// transaction committed at the end. Returns the milliseconds it took,
// prepares and commit included, and those of the commit alone.
struct ReplayTimes {
    double ms = 0;
    double commitMs = 0;
};
ReplayTimes replayRaw(RawClient& raw, const std::vector<db::StatementRun>& runs);

// Reads every row of the tables, which collects the versions an earlier
// save or clean-up left: each side of a measurement starts on tables
// without garbage for its reads to walk.
void settle(db::Connection& connection, const QStringList& tables);

// A save through the layer against its raw replay, over rounds with the
// medians kept. save() runs the program's save, bracketing (start/stop)
// only what it times, and returns its milliseconds; undo() takes what a
// save wrote away again, so each side starts on the same database (and
// the replay writes the same keys). Each side saves twice a round: the
// first save is recorded and not timed, the second timed and not recorded.
struct SaveComparison {
    double layerMs = 0;
    double rawMs = 0;
    // The reference's commit: on a database with forced writes it waits for
    // every page the save changed to reach the disk, and mostly follows the
    // disk rather than the statements.
    double rawCommitMs = 0;
    int statements = 0;
    int texts = 0;
    // Of the layer's recorded saves: from the first statement to the last,
    // and from the start of the save to its first statement.
    double spanMs = 0;
    double leadMs = 0;
    // Every timed save of each side, round by round, for the spread.
    Paired runs;
    // The median of the rounds' own ratios. A round times both sides within
    // a few milliseconds of each other, on the same load of the machine and
    // the same state of the disk's cache; the ratio of the two medians takes
    // each side's median from different rounds, and on a shared machine,
    // where the load moves from round to round and a commit's flush follows
    // it, that compared a quiet round of one side with a busy one of the
    // other (runs read 1.2 to 1.6 on unchanged code).
    double ratio() const { return runs.roundRatios().median(); }
    double ratioOfMedians() const { return rawMs > 0 ? layerMs / rawMs : 0; }
};
// lead(), when given, runs before every replay what the save follows in
// the program (the dialog opened and filled), so the reference starts from
// the same state of the machine as the save: caches and disk as the work
// before Kaydet left them, not as the clean-up did.
SaveComparison compareSave(db::Connection& connection, const QStringList& tables, int rounds,
                           const std::function<double(Recording&)>& save, const std::function<void()>& undo,
                           const std::function<void()>& lead = {});

}  // namespace orv::bench
