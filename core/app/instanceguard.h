#pragma once

#include <QString>

// One running copy per logged-on user: an exclusive lock on a file in the
// user's runtime folder, or without one in a private folder of the user
// (mode 0700, owner checked). The system drops the lock when the process
// ends, also when it crashes, so a stale file never blocks a start.
class InstanceGuard {
public:
    InstanceGuard() = default;
    ~InstanceGuard();
    InstanceGuard(const InstanceGuard&) = delete;
    InstanceGuard& operator=(const InstanceGuard&) = delete;

    bool acquire();             // false when another copy holds the lock
    static QString lockPath();  // empty when no private folder could be had
    static QString lockFolder();

private:
    int m_fd = -1;
};
