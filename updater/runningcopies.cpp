/*
 * Finds and ends the processes that run one program file, using /proc and signals.
 * endRunningCopies() compares each process's exe link with the file and its real user with the
 * current one, sends SIGTERM to the matches and polls them through waitForEnd(). What outlives the
 * grace time gets SIGKILL and up to two more seconds.
 */
#include "updater/runningcopies.h"

#include <chrono>
#include <signal.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The real user of a process, from /proc/<pid>/status; -1 when unreadable.
long long processUser(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("Uid:")) {
            bool ok = false;
            // The first number after "Uid:" is the real user: "Uid: 1000 0 0 0" gives 1000.
            const long long uid = line.mid(4).simplified().split(' ').value(0).toLongLong(&ok);
            return ok ? uid : -1;
        }
    }
    return -1;
}

QString executableOf(const QString& pid)
{
    char buffer[4096];
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer);
    // readlink() adds no terminating zero, so n sets the length. An unreadable link gives an empty
    // string, which matches no target.
    return n > 0 ? QFile::decodeName(QByteArray(buffer, n)) : QString();
}

// Gone, or a zombie waiting for its parent: either way no longer running.
bool hasEnded(pid_t pid)
{
    // Signal 0 sends nothing and only asks whether the process exists.
    if (::kill(pid, 0) != 0 && errno == ESRCH)
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The program name stands in parentheses and may itself hold ")", so the state is looked up
    // after the last one: "42 (a) b) Z 1" gives "Z".
    const qsizetype close = text.lastIndexOf(')');
    return close >= 0 && text.mid(close + 2, 1) == "Z";
}

bool waitForEnd(const std::vector<pid_t>& pids, int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        bool all = true;
        for (pid_t pid : pids)
            all = all && hasEnded(pid);
        if (all)
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

int endRunningCopies(const QString& programFile, int graceMs)
{
    // The exe links hold resolved paths, so the target is resolved too; a file that does not exist
    // gives an empty path and nothing is ended.
    const QString target = QFileInfo(programFile).canonicalFilePath();
    if (target.isEmpty())
        return 0;
    // A copy whose file was replaced while it ran shows as "<path> (deleted)".
    const QString replaced = target + QStringLiteral(" (deleted)");
    const long long self = ::getuid();
    std::vector<pid_t> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool numeric = false;
        const pid_t pid = pid_t(entry.toInt(&numeric));
        if (!numeric || pid == ::getpid())
            continue;
        const QString exe = executableOf(entry);
        if ((exe != target && exe != replaced) || processUser(entry) != self)
            continue;
        // Only processes that the signal reached are waited for and counted.
        if (::kill(pid, SIGTERM) == 0)
            found.push_back(pid);
    }
    if (found.empty())
        return 0;
    if (!waitForEnd(found, graceMs)) {
        for (pid_t pid : found) {
            if (!hasEnded(pid))
                ::kill(pid, SIGKILL);
        }
        waitForEnd(found, 2000);
    }
    return int(found.size());
}
