#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantList>

namespace orv::db {
class Query;
}

// The swatch exchange file: the whole swatch table of one installation as
// SQL lines another installation runs. It is a Windows text file in code
// page 1254 with CR LF after every line: first `delete from "kartela";`,
// then one `INSERT INTO "kartela" VALUES (...);` line per sample with the
// twelve values as literals.
//
// The reader never hands a line of the file to the database: it accepts
// only these two line shapes, takes the literals apart and binds them as
// parameters, so a file cannot carry any other statement.
namespace orv::samples {

class SwatchFile {
public:
    static inline const QString kDeleteLine = QStringLiteral("delete from \"kartela\";");
    static inline const QString kInsertStart = QStringLiteral("INSERT INTO \"kartela\" VALUES (");
    static inline const QString kInsertEnd = QStringLiteral(");");
    static constexpr int kValueCount = 12;

    // %1: the quality code, %2: the column.
    static inline const QString kLineBreakInValue = QStringLiteral(
        "\"%1\" kalite kodlu numunenin \"%2\" bilgisinde satır sonu var; kartela dosyasının her satırı tek bir "
        "kayıt olmalıdır. Bilgiyi düzeltip tekrar deneyiniz.");
    static inline const QString kEmptyFile = QStringLiteral("Dosya boş; aktarılacak kartela bilgisi yok.");
    static inline const QString kNotCodePage = QStringLiteral(
        "Dosya beklenen kod sayfasında (Windows-1254, Türkçe) değil; UTF-8 olarak kaydedilmiş görünüyor. Dosyayı "
        "Windows-1254 kod sayfasıyla kaydedip tekrar deneyiniz. Dosya aktarılmadı, hiçbir bilgi değişmedi.");
    // %1: the line's number (from 1).
    static inline const QString kUndefinedByte = QStringLiteral(
        "Dosyanın %1. satırında Windows-1254 kod sayfasında karşılığı olmayan bir bayt var; dosya beklenen kod "
        "sayfasında değil. Dosya aktarılmadı, hiçbir bilgi değişmedi.");
    static inline const QString kNoLineEnd =
        QStringLiteral("Dosyanın %1. satırı CR LF ile bitmiyor. Dosya aktarılmadı, hiçbir bilgi değişmedi.");
    static inline const QString kEmptyLine =
        QStringLiteral("Dosyanın %1. satırı boş. Dosya aktarılmadı, hiçbir bilgi değişmedi.");
    // %1: the line's number, %2: its beginning.
    static inline const QString kForeignLine = QStringLiteral(
        "Dosyanın %1. satırı bir kartela satırı değil:\n\r%2\n\rDosya aktarılmadı, hiçbir bilgi değişmedi.");
    // %1: the line's number, %2: the database's refusal.
    static inline const QString kLineRefused = QStringLiteral("Dosyanın %1. satırı aktarılamadı: %2");

    // The export query: the twelve values of every sample, in the column
    // order of the swatch table.
    static QString exportSql();
    // The file for the rows of the opened export query; progress is told
    // the row index. Throws std::runtime_error for a value that would break
    // a line.
    static QByteArray write(orv::db::Query& query, const std::function<void(int)>& progress = {});
    // One insert line for the twelve values, without its CR LF; throws as
    // write() does.
    static QString insertLine(const QVariantList& values);
    // The swatch table's column of value i, in the order of the values.
    static QString columnName(int i);

    // One line of the file: the delete line (no values) or an insert line.
    struct Statement {
        bool deleteAll = false;
        QVariantList values;  // the twelve values of an insert
    };
    struct Parsed {
        QList<Statement> statements;
        QString error;  // empty when every line is good
    };
    // A file in another code page (UTF-8 with letters beyond ASCII, or a
    // byte-order mark) is refused whole: read as 1254 it would arrive as
    // other letters without a word.
    static Parsed parse(const QByteArray& bytes);

    // Runs the statements in file order as one unit of work; on an error
    // nothing of the file stays and the error (naming the line) is thrown.
    // progress is told the statement index.
    static void run(const QList<Statement>& statements, const std::function<void(int)>& progress = {});
};

}  // namespace orv::samples
