/*
 * Measures what the operating system did around a timed run, and can hold the thread on one CPU
 * meanwhile. RoundMeter takes a first sample when built and a second in finish(), which returns
 * the differences as a RoundProbe that describe() turns into one line of text. Several counters
 * belong to the calling thread, so a meter has to be built and finished on the thread that does
 * the work. A source that cannot be read counts as zero instead of stopping the benchmark.
 */
#include "bench/fetch/roundprobe.h"

#include <cstdio>
#include <ctime>
#include <linux/perf_event.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orv::bench {

namespace {

qint64 clockNs(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The steal column of /proc/stat's first line, in clock ticks.
qint64 stealTicks()
{
    FILE* f = std::fopen("/proc/stat", "r");
    if (!f)
        return 0;
    unsigned long long v[8] = {};
    const int n = std::fscanf(f, "cpu %llu %llu %llu %llu %llu %llu %llu %llu", &v[0], &v[1], &v[2], &v[3], &v[4],
                              &v[5], &v[6], &v[7]);
    std::fclose(f);
    // Steal is the eighth figure; a line with fewer yields 0.
    return n == 8 ? qint64(v[7]) : 0;
}

// A software counter needs no hardware support (virtual machines often have
// none) and is allowed for one's own thread.
int openMigrationCounter()
{
    perf_event_attr attr{};
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_SOFTWARE;
    attr.config = PERF_COUNT_SW_CPU_MIGRATIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // Pid 0 with CPU -1 follows the calling thread on whichever CPU it runs. A refusal gives -1,
    // which sample() and the destructor test for.
    return int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
}

}  // namespace

// The descriptor has to be open before the first sample, which reads it.
RoundMeter::RoundMeter() : m_migrationFd(openMigrationCounter()) { m_start = sample(); }

RoundMeter::~RoundMeter()
{
    if (m_migrationFd >= 0)
        ::close(m_migrationFd);
}

RoundMeter::Counters RoundMeter::sample() const
{
    Counters c;
    c.cpu = sched_getcpu();
    c.stealTicks = stealTicks();
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    c.voluntary = usage.ru_nvcsw;
    c.involuntary = usage.ru_nivcsw;
    c.faults = usage.ru_minflt + usage.ru_majflt;
    long long migrations = 0;
    if (m_migrationFd >= 0 && ::read(m_migrationFd, &migrations, sizeof migrations) == sizeof migrations)
        c.migrations = migrations;
    // The clocks come last, so in the constructor's sample the file read and system calls above
    // fall before the interval starts.
    c.threadNs = clockNs(CLOCK_THREAD_CPUTIME_ID);
    c.processNs = clockNs(CLOCK_PROCESS_CPUTIME_ID);
    c.wallNs = clockNs(CLOCK_MONOTONIC);
    return c;
}

// The start sample is left as it was, so a second call would measure from construction again.
RoundProbe RoundMeter::finish()
{
    const Counters end = sample();
    RoundProbe p;
    p.wallMs = double(end.wallNs - m_start.wallNs) / 1e6;
    p.threadCpuMs = double(end.threadNs - m_start.threadNs) / 1e6;
    p.processCpuMs = double(end.processNs - m_start.processNs) / 1e6;
    p.voluntarySwitches = end.voluntary - m_start.voluntary;
    p.involuntarySwitches = end.involuntary - m_start.involuntary;
    p.migrations = end.migrations - m_start.migrations;
    p.pageFaults = end.faults - m_start.faults;
    // Ticks become milliseconds through the system's tick rate: at 100 ticks a second, 5 ticks are
    // 5 * 1000 / 100 = 50 ms.
    p.stealMs = double(end.stealTicks - m_start.stealTicks) * 1e3 / double(sysconf(_SC_CLK_TCK));
    p.cpuBefore = m_start.cpu;
    p.cpuAfter = end.cpu;
    return p;
}

QString RoundProbe::describe() const
{
    return QStringLiteral("wall %1 ms, thread cpu %2 ms, process cpu %3 ms, switches %4+%5 involuntary, "
                          "migrations %6, faults %7, steal %8 ms, cpu %9->%10")
        .arg(wallMs, 0, 'f', 1)
        .arg(threadCpuMs, 0, 'f', 1)
        .arg(processCpuMs, 0, 'f', 1)
        .arg(voluntarySwitches)
        .arg(involuntarySwitches)
        .arg(migrations)
        .arg(pageFaults)
        .arg(stealMs, 0, 'f', 0)
        .arg(cpuBefore)
        .arg(cpuAfter);
}

PinnedToCpu::PinnedToCpu()
{
    CPU_ZERO(&m_before);
    const int cpu = sched_getcpu();
    // The old mask has to be known before it is replaced. If either call fails the thread stays
    // unpinned and the destructor restores nothing.
    if (cpu < 0 || sched_getaffinity(0, sizeof m_before, &m_before) != 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    m_pinned = sched_setaffinity(0, sizeof one, &one) == 0;
}

PinnedToCpu::~PinnedToCpu()
{
    // Pid 0 means the calling thread, so the object has to be destroyed on the thread that created
    // it.
    if (m_pinned)
        sched_setaffinity(0, sizeof m_before, &m_before);
}

}  // namespace orv::bench
