#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The "reports" table: one row per report ID with its design, master and
// detail statements and alias lists.
//
// Encodings that reader and writer agree on: master statements (SQL1..SQL5)
// are WIN1254 bytes; detail statements (SQLn_Sm) are UTF-8 bytes; alias
// lists (*_FA) are UTF-8 text; the design is our XML in UTF-8.

namespace ReportTexts {
inline const QString kNotFound = QStringLiteral("Rapor bulunamadı!");
inline const QString kNotDesigned = QStringLiteral("Rapor tasarımı oluşturulmamış.");
inline const QString kFirstDesign = QStringLiteral("Bu raporu ilk kez tasarlıyorsunuz. (Hata: Invalid File Format)");
}  // namespace ReportTexts

enum class BlobEncoding { Ansi = 1, Utf8 = 2 };

// The stored design of the report, or a null array when the row is missing
// or holds no design.
QByteArray ReportStream(const QString& reportId);

// Stores the design's XML into the row and commits (retaining), so the saved
// design is durable and the row is not left locked by a pending update. The
// overload for a design model lives with the report manager
// (core/reports/savereportdesign.h): this module does not link the engine.
void SaveReportToDb(const QByteArray& design, const QString& reportId);

// Stores the lines, as UTF-8, as the design of the row; commits (retaining).
QString WriteReportTemplate(const QString& reportId, const QStringList& lines);

// Sets column of table to the lines for the rows whose keyColumn equals
// keyValue (bound as a parameter); encoding 1 writes WIN1254 bytes, any
// other value UTF-8. Commits (retaining). Returns "0", or the error text
// after logging it; never throws a database error.
QString WriteBlobFromStrings(const QString& column, const QString& table, const QString& keyColumn,
                             const QString& keyValue, const QStringList& lines, int encoding);

// Texts of a statement column as the encodings above say.
QString decodeMasterSql(const QByteArray& bytes);
QString decodeDetailSql(const QByteArray& bytes);
// An alias list; one written by older installations as UTF-8 bytes taken
// for WIN1254 characters is decoded back to its text.
QString decodeAliasList(const QString& stored);
