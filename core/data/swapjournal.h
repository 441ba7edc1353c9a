#pragma once

#include <optional>

#include <QString>

namespace orv::backup {

// The steps by which a restored file takes the live database's place, in
// their order; the journal names the one under way.
enum class SwapStep {
    ShuttingDown,     // the live database is being shut down
    LiveAside,        // the live file is being renamed aside
    RestoredInPlace,  // the restored file is being renamed to the live name
    Checking,         // the new live file is being opened
    PuttingBack,      // the check failed: the old file is being put back
};

// A small file beside the live database that says which step of the swap is
// under way and which files take part, written and synced before each step,
// so that a start after a killed swap can finish or undo it.
struct SwapJournal {
    SwapStep step = SwapStep::ShuttingDown;
    QString livePath;
    QString asidePath;
    QString workPath;

    static QString pathFor(const QString& livePath);
    // The journal beside the live file, if there is one that names it.
    static std::optional<SwapJournal> read(const QString& livePath);

    // Writes the journal with this step and syncs it and its folder; false
    // when the disk refuses (the swap must then not go on).
    bool write(SwapStep next);
    bool remove() const;
};

}  // namespace orv::backup
