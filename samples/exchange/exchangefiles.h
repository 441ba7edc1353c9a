#pragma once

#include <QByteArray>
#include <QString>

namespace orv::db {
class ValueRefused;
}

// Whole-file reads and writes of the exchange files. A write goes to a
// temporary name beside the target and takes the target's name only when
// complete, so a failed write never leaves half a file for a peer to read.
// Both throw std::runtime_error with the Turkish text on failure.
namespace orv::samples {

inline const QString kCannotWriteFile = QStringLiteral("Dosya yazılamadı: %1\n\r%2");
inline const QString kCannotReadFile = QStringLiteral("Dosya okunamadı: %1\n\r%2");

void writeWholeFile(const QString& fileName, const QByteArray& bytes);
QByteArray readWholeFile(const QString& fileName);

// The database layer's refusal of a value, told under the name of the
// file's field it came from instead of the statement's parameter number.
QString refusalOf(const orv::db::ValueRefused& refused, const QString& field);

}  // namespace orv::samples
