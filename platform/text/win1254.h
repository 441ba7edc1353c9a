#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Windows code page 1254 (Turkish), the character set of the database and of
// the files other installations exchange. Qt 6 ships no converter for it.
namespace orv::text {

// Bytes with no character in the code page (0x81, 0x8D, 0x8E, 0x8F, 0x90,
// 0x9D, 0x9E) decode to U+FFFD.
QString fromWin1254(const char* data, qsizetype size);
inline QString fromWin1254(const QByteArray& bytes) { return fromWin1254(bytes.constData(), bytes.size()); }

// Characters outside the code page encode as '?'.
QByteArray toWin1254(QStringView text);

// True when every character of text is in the code page.
bool fitsWin1254(QStringView text);

// Index of the first character the code page lacks, or -1 when it has them all.
qsizetype firstOutsideWin1254(QStringView text);

// The whole character at index (both halves of a surrogate pair), for messages.
QString characterAt(QStringView text, qsizetype index);

}  // namespace orv::text
