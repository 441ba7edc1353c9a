#pragma once

#include <QString>

namespace orv::db {
class Connection;
}

// The load benchmark's database: the stock benchmark's cards, depots and
// documents, rolls in the roll store, knitted and woven samples with fair
// prices, one user per workstation and each workstation's own issue,
// transfer and quick-issue documents.
namespace loadbench {

struct SeedSize {
    int cards = 20000;
    int lines = 100000;
    int rolls = 20000;
    int samples = 20000;
    int prices = 2000;
    int wovenSamples = 2000;
};

constexpr int kFair = 1;
constexpr int kFirstSample = 10000;
constexpr int kFirstWoven = 500000;
// The shared sets every workstation works on.
constexpr int kSharedCards = 40;     // card IDs 1000 ... 1039
constexpr int kSharedRolls = 1000;   // roll IDs 1 ... 1000
constexpr int kSharedSamples = 4;    // knitted sample cards edited from every workstation
constexpr int kDepots = 5;
constexpr int kFirstDepot = 100;

QString userName(int workstation);
inline const QString kPassword = QStringLiteral("Yuk.2026");
// The workstation's own documents.
inline qint64 issueDocument(int workstation) { return 900000 + workstation; }
inline qint64 transferDocument(int workstation) { return 910000 + workstation; }
inline int rollIssueDocument(int workstation) { return 1000 + workstation; }
inline int cardUnit(qint64 card) { return (card - 1000) % 3 == 0 ? 3001 : 3000; }
// The value the edited field holds at the start.
inline QString initialOrderNo(int sample) { return QStringLiteral("SEED-%1").arg(sample); }

void seed(orv::db::Connection& connection, const SeedSize& size, int workstations);

}  // namespace loadbench
