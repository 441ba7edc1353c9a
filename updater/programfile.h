#pragma once

#include <QByteArray>
#include <QString>

// The integrity check and the replacement of the program file.
namespace programfile {

// The digest published beside the program file ("<url>.sha256"): its first
// word, 64 hexadecimal digits, as in sha256sum's output. Empty when the text
// holds none.
QString publishedDigest(const QByteArray& text);

// Gives staged the mode of target (its run bits), writes it to disk and
// renames it over target in one step, so target is either the old or the
// new file. False, with error, when any step failed; target is then as it
// was and staged still exists.
bool replace(const QString& staged, const QString& target, QString* error);

}  // namespace programfile
