#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "core/data/installconfig.h"

namespace orv::db {
class Connection;
}
namespace orv::test {
class TestDatabase;
}

// The parts of the stock benchmark, one file each; every part prints its
// "key: value" lines.
namespace stockbench {

void print(const char* key, const QString& value);
void print(const char* key, double value);
double percentile(std::vector<double> values, double p);
// A new database of the full schema on the Firebird server, made with
// config's administrator account; none, after the part's "skipped" line
// under key, without a server.
std::unique_ptr<orv::test::TestDatabase> serverDatabase(const char* key, const QString& name, InstallConfig& config);

// (b) Enter in the receipt dialog's code box until the appended line is painted.
void docsScan(int scans, int cards);
// (c) "Kaydet" of a receipt of that many lines, against the same statements
// through the raw client; embedded, and with docsSaveTcp on the server.
void docsSave(int lines, int cards);
void docsSaveTcp(int lines, int cards);
// (d) Issues of one card from two workstations at once, on the server; a
// workstation is a process of this program started with --race-worker.
void docsRace(const QString& program, int issues);
int raceWorker(const QString& database, int issues);

}  // namespace stockbench
