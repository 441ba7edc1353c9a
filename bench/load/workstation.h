#pragma once

#include <QString>

// One workstation of the load benchmark: its own process, data module,
// connection and login, saving through the program's dialogs and document
// routines in a random mix until the time is up. Every operation, every
// message the user saw and every acknowledged change goes to its log, which
// the coordinator reads afterwards.
namespace loadbench {

struct WorkstationPlan {
    int index = 0;
    QString database;  // "host:path"
    QString log;
    int seconds = 20;
    int thinkMs = 1000;  // the longest pause between two operations
};

int runWorkstation(const WorkstationPlan& plan);

}  // namespace loadbench
