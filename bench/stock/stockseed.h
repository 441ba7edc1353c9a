#pragma once

#include <QString>

namespace orv::db {
class Connection;
}

// The database of the stock benchmark: cards, five depots and documents of
// every direction with their lines, written in batches with the total
// triggers off and the totals computed once at the end.
namespace stockbench {

struct SeedSize {
    int cards = 20000;
    int lines = 1000000;
    int linesPerDocument = 50;
};

constexpr int kDepots = 5;
constexpr int kFirstDepot = 100;

// Stock code and barcode of the n-th card (0-based); its ID is 1000 + n.
QString stockCode(int n);
QString barcode(int n);

void seed(orv::db::Connection& connection, const SeedSize& size);
// One statement without parameters.
void run(orv::db::Connection& connection, const QString& sql);

}  // namespace stockbench
