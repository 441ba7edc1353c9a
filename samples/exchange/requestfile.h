#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "samples/exchange/exchangetext.h"

namespace orv::db {
class Query;
}

// The fair-request exchange file: the requests of one place with their
// fabric lines as rows of 37 elements under a root that carries the
// moment of the export, the file tag and the place's name. Other
// installations read these files: names, order and text forms are fixed.
namespace orv::samples {

struct RequestFileField {
    QString element;  // the element's name and the export query's label
    QString source;   // the select expression
    ValueKind kind;
};

// The 37 fields of a row, in file order.
const QList<RequestFileField>& requestFileFields();
constexpr int kRequestFieldCount = 37;

class RequestFile {
public:
    static inline const QString kRoot = QStringLiteral("XML");
    static inline const QString kRow = QStringLiteral("row");
    static inline const QString kDateAttribute = QStringLiteral("Date");
    static inline const QString kValidateAttribute = QStringLiteral("Validate");
    static inline const QString kFairAttribute = QStringLiteral("Fair");
    // Marks a file as a fair-request file of this program; a reader refuses
    // a file that carries another tag.
    static inline const QString kValidateTag = QStringLiteral("ORVFT1");

    // %1: the row's number (from 1), %2: its element count.
    static inline const QString kWrongFieldCount =
        QStringLiteral("XML dosyasının %1. kaydında %2 alan var; her kayıtta 37 alan olmalıdır.");
    // %1: row number, %2: element name, %3: the text.
    static inline const QString kUnreadableValue =
        QStringLiteral("XML dosyasının %1. kaydındaki \"%2\" alanının değeri okunamadı: \"%3\"");
    // %1: row number, %2: the database's refusal, naming the element.
    static inline const QString kRowRefused = QStringLiteral("XML dosyasının %1. kaydı: %2");

    // The export query; its one parameter is the place's key.
    static QString exportSql();

    // The rows of an opened export query, with the attributes of an export
    // made at the given moment.
    static RequestFile fromQuery(orv::db::Query& query, const QString& fair, const QDateTime& moment);

    // The document in its file form.
    QByteArray toXml() const;
    // Reads a document; on failure error() tells why and there are no rows.
    static RequestFile fromXml(const QByteArray& bytes);

    bool hasValidTag() const { return validate == kValidateTag; }
    // Every row with its 37 values converted for the database; on the first
    // row that does not convert, an empty list and the reason in error.
    QList<QVariantList> values(QString& error) const;

    QString date;
    QString validate;
    QString fair;
    QList<QStringList> rows;
    QString error;  // why the document could not be read
};

// Inserts the requests and lines of the rows into the place, each request
// under a new key, all in one unit of work: a failure leaves none of them
// and throws. Returns the number of requests inserted.
int importRequests(const QList<QVariantList>& rows, int targetPlace);

}  // namespace orv::samples
