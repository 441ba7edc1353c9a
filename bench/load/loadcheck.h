#pragma once

#include <map>
#include <tuple>
#include <vector>

#include <QHash>
#include <QString>
#include <QStringList>

namespace orv::db {
class Connection;
}

// What the workstations' logs say they did, and the checks of the database
// against it after the run.
namespace loadbench {

using Place = std::tuple<qint64, int, int>;  // card, unit, depot
using Balances = std::map<Place, double>;

struct RunRecord {
    std::map<QString, std::vector<double>> times;  // operation -> ms of each save
    std::map<QString, std::map<QString, int>> outcomes;  // operation -> ok / refused / error -> count
    QStringList messages;  // "operation<TAB>text" of every message shown
    QStringList escaped;   // exceptions that left an operation, modal windows nobody planned
    // Acknowledged receipts in the order each workstation saved them: a
    // deleted document's key may be drawn again for a later one.
    struct Receipt {
        qint64 key = 0;
        int lines = 0;
        bool deleted = false;
        std::vector<std::pair<Place, double>> rows;
    };
    std::vector<Receipt> receipts;
    struct Out {
        qint64 document, key, card;
        int unit, from, to;
        double miktar;
    };
    std::vector<Out> outs;
    std::map<qint64, int> rollRows;  // quick-issue document -> rows stored, as the user was told
    int rollRowsScanned = 0;
    int rollRowsSkipped = 0;
    std::vector<std::tuple<QString, qint64, int>> requests;  // kind, key, lines
    std::map<int, std::vector<std::pair<QString, QString>>> edits;  // sample -> (loaded, saved)
    int labelBatches = 0;
    int labelMismatches = 0;
    int finished = 0;
    QStringList fatal;

    void read(const QString& logFile);
};

Balances sharedBalances(orv::db::Connection& c);

struct CheckResult {
    int balancesChecked = 0;
    int balancesWrong = 0;
    int balancesBelowZero = 0;
    int rollsOverIssued = 0;
    int documentsChecked = 0;
    int documentsBroken = 0;
    int unacknowledgedDocuments = 0;
    int editsAcknowledged = 0;
    int lostUpdates = 0;
    QStringList notes;  // the first faults found, for the report
};

CheckResult check(orv::db::Connection& c, const RunRecord& run, const Balances& before, qint64 lastSeedDocument,
                  int workstations);

}  // namespace loadbench
