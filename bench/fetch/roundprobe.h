#pragma once

#include <sched.h>

#include <QString>
#include <QtGlobal>

namespace orv::bench {

// What the system did to one timed run besides running it: the figures that
// tell a slow round from a fast one when the work itself is the same.
struct RoundProbe {
    double wallMs = 0;
    double threadCpuMs = 0;   // this thread on a CPU
    double processCpuMs = 0;  // every thread of the process (the engine's own as well)
    qint64 voluntarySwitches = 0;
    qint64 involuntarySwitches = 0;  // taken off the CPU for another task
    qint64 migrations = 0;           // moved to another CPU
    qint64 pageFaults = 0;
    double stealMs = 0;  // time the host gave to other guests, summed over all CPUs
    int cpuBefore = -1;
    int cpuAfter = -1;

    QString describe() const;
};

// Samples the counters at construction and at finish().
class RoundMeter {
public:
    RoundMeter();
    ~RoundMeter();
    RoundMeter(const RoundMeter&) = delete;
    RoundMeter& operator=(const RoundMeter&) = delete;

    RoundProbe finish();

private:
    struct Counters {
        qint64 wallNs = 0;
        qint64 threadNs = 0;
        qint64 processNs = 0;
        qint64 voluntary = 0;
        qint64 involuntary = 0;
        qint64 faults = 0;
        qint64 migrations = 0;
        qint64 stealTicks = 0;
        int cpu = -1;
    };
    Counters sample() const;

    int m_migrationFd = -1;
    Counters m_start;
};

// Keeps the calling thread on the CPU it runs on while it lives, both sides
// of a measurement then run on the same core and its caches, and no side
// pays for a move the scheduler happened to make during its run.
class PinnedToCpu {
public:
    PinnedToCpu();
    ~PinnedToCpu();
    PinnedToCpu(const PinnedToCpu&) = delete;
    PinnedToCpu& operator=(const PinnedToCpu&) = delete;

private:
    cpu_set_t m_before;
    bool m_pinned = false;
};

}  // namespace orv::bench
