#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "samples/exchange/exchangetext.h"

namespace orv::db {
class Connection;
class Query;
}  // namespace orv::db

// The fair-request exchange file: the requests of one place with their
// fabric lines as rows of 37 elements under a root that carries the
// moment of the export, the file tag and the place's name. Other
// installations read these files: names, order and text forms are fixed.
namespace orv::samples {

struct RequestFileField {
    QString element;  // the element's name and the export query's label
    QString source;   // the select expression
    ValueKind kind;
    int bits = 0;  // an integer column's storage (16 or 32 bits); 0 when the import does not store it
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
    // %1: row number, %2: element name, %3: the text, %4 and %5: the
    // smallest and largest value the column holds.
    static inline const QString kOutOfRange = QStringLiteral(
        "XML dosyasının %1. kaydındaki \"%2\" alanının değeri (%3) bu alana sığmaz; %4 ile %5 arasında bir tam "
        "sayı olmalıdır.");
    // %1: row number, %2: the database's refusal, naming the element.
    static inline const QString kRowRefused = QStringLiteral("XML dosyasının %1. kaydı: %2");
    static inline const QString kKeyBusy = QStringLiteral(
        "talep için yeni bir kod alınamadı; başka iş istasyonları aynı anda talep ekliyor. Aktarmayı tekrar "
        "deneyiniz.");
    // %1: row number, %2: the request's key, %3: element name, %4: the
    // character's code. XML 1.0 has no form at all for these characters.
    static inline const QString kUnwritableCharacter = QStringLiteral(
        "Dışarı aktarılacak %1. kaydın (talep %2) \"%3\" alanında XML dosyasına yazılamayan bir denetim "
        "karakteri var (kod %4). Dosya yazılmadı; bilgiyi düzeltip tekrar deneyiniz.");
    // %1: the character's code.
    static inline const QString kUnwritableFairName = QStringLiteral(
        "Fuarın adında XML dosyasına yazılamayan bir denetim karakteri var (kod %1). Dosya yazılmadı; fuarın adını "
        "düzeltip tekrar deneyiniz.");
    // %1: the attribute, %2: the character's code.
    static inline const QString kUnwritableAttribute = QStringLiteral(
        "Dosyanın \"%1\" bilgisinde XML dosyasına yazılamayan bir denetim karakteri var (kod %2). Dosya yazılmadı.");

    // The export query; its one parameter is the place's key.
    static QString exportSql();

    // The rows of an opened export query, with the attributes of an export
    // made at the given moment.
    static RequestFile fromQuery(orv::db::Query& query, const QString& fair, const QDateTime& moment);

    // The document in its file form. A text the file cannot carry as it is
    // refuses the whole document (std::runtime_error naming row and field)
    // rather than reaching the peer changed.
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
// and throws. A key another workstation took at the same moment is drawn
// again. A line whose quality code names exactly one sample here, a woven
// one, gets that product's key and design. Returns the number of requests
// inserted.
int importRequests(orv::db::Connection& connection, const QList<QVariantList>& rows, int targetPlace);
int importRequests(const QList<QVariantList>& rows, int targetPlace);  // on the shared connection

}  // namespace orv::samples
