#pragma once

#include <QDateTime>
#include <QString>

// A backup written on this computer ends in one block of our own after the
// engine's: a SHA-256 digest of everything before it and that length. The
// backup format has no check of its own, so a byte changed in a record
// restores without a word; the engine stops reading at the backup's end
// record and never sees the block (nor does gbak).
namespace orv::backup::seal {

// The engine writes a backup in whole blocks of this size; a file of any
// other length has lost its end, even where the restore (which stops at
// the backup's end record within the last block's padding) does not notice.
constexpr qint64 kBlock = 512;

enum class State {
    Sound,     // the block is there and the digest matches
    Unsealed,  // no block: written elsewhere, by gbak or an earlier version
    Broken,    // a length no backup has, or a block that does not match
};

// Appends the block to the complete file; false with the system's reason
// when it cannot be read or written (a full disk).
bool append(const QString& path, QString& reason);

// What the file's length and block say; a file this computer cannot read,
// or one that does not begin as a backup, is Unsealed (the engine judges
// it).
State check(const QString& path);

// What the backup's first record says, read from a file on this computer:
// the database it was made from and when the engine made it. Empty when
// the file cannot be read or is no backup.
struct Header {
    QString databaseFile;
    QDateTime made;
};
Header readHeader(const QString& path);

}  // namespace orv::backup::seal
