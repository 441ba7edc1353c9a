#pragma once

#include <QByteArray>
#include <QString>

// The integrity check and the replacement of the program file.
namespace programfile {

// The digest published beside the program file ("<url>.sha256"): its first
// word, 64 hexadecimal digits, as in sha256sum's output. Empty when the text
// holds none.
QString publishedDigest(const QByteArray& text);

// A new folder in folder (so a rename from it to the program file stays on
// one file system) that only this user can enter: what is staged there
// cannot be changed by anyone else between its check and its rename. Empty,
// with error, when it could not be made.
QString makeStagingFolder(const QString& folder, QString* error);
// Removes a staging folder and what it holds.
void removeStagingFolder(const QString& path);
// Removes the staging folders of this user that an interrupted run left in
// folder.
void removeLeftoverStagingFolders(const QString& folder);

// The lower-case hexadecimal SHA-256 of the file's bytes as they are read
// from the open descriptor; empty, with error, when reading failed.
QString digestOfDescriptor(int fd, QString* error);

// Reads staged once more through the descriptor that then prepares it and
// checks those bytes against digest (the one the download was verified
// with), gives staged the mode of target (its run bits), writes it to disk
// and renames it over target in one step, so target is either the old or
// the new file, and the new one holds exactly the checked bytes. False, with
// error, when any step failed; target is then as it was and staged still
// exists.
bool replace(const QString& staged, const QString& target, const QString& digest, QString* error);

}  // namespace programfile
