#include "samples/exchange/requestfile.h"

#include <iterator>

#include "core/data/dbroutines.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/text/xmlrows.h"
#include "samples/exchange/exchangefiles.h"

namespace orv::samples {
namespace {

using K = ValueKind;

constexpr int kKeyChild = 0;
constexpr int kPlaceChild = 1;
constexpr int kLineChild = 20;
// The child each parameter of the insert statements stands for. The new
// key and the target place (the first parameters) are given here, not
// taken from the file; a refused value maps back to its child by these.
constexpr int kRequestParams[] = {kKeyChild, kPlaceChild, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                  12,        13,          14, 15, 16, 17, 18, 19, 30, 31, 32, 33};
constexpr int kLineParams[] = {kKeyChild, 21, 22, 23, 24, 25, 26, 27, 28, 29, 34, 35, 36};

const QString kInsertRequest = QStringLiteral(
    "insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"Tarih\", \"RecordDate\", \"VAdiSoyadi\", \"NotTxt\", "
    "\"VFirma\", \"VFaaliyetAlani\", \"VAdres\", \"VTel\", \"VFax\", \"VGsm\", \"VGorevi\", \"VURL\", \"VEMail\", "
    "\"RGenelBilgi\", \"RUrunBilgisi\", \"RZiyaret\", \"GorusenYetkili\", \"Saat\", FIYAT_TIPI, VULKE, YORUM, "
    "RNUMUNE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kInsertLine = QStringLiteral(
    "insert into \"fuar_numune\" (\"TalepID\", \"RecordDate\", \"Miktar\", \"Fiyat\", \"KaliteKodu\", "
    "\"MiktarBirimID\", \"FiyatBirimID\", \"GonderimTarihi\", \"Gonderildi\", \"GonderimNot\", \"Fiyat1\", "
    "\"Fiyat2\", \"Fiyat3\") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

RequestFileField field(const char* element, const char* source, ValueKind kind)
{
    return {QString::fromLatin1(element), QString::fromLatin1(source), kind};
}

// Runs one insert; a refusal names the row and the element of the value.
void insertRow(orv::db::Query& insert, const QVariantList& params, int rowNumber, const int* children)
{
    insert.setParams(params);
    try {
        insert.execute();
    } catch (const orv::db::ValueRefused& refused) {
        const int child = children[refused.paramIndex()];
        const QString& element = requestFileFields().at(child).element;
        throw orv::db::DbError(RequestFile::kRowRefused.arg(QString::number(rowNumber), refusalOf(refused, element)));
    }
}

}  // namespace

const QList<RequestFileField>& requestFileFields()
{
    static const QList<RequestFileField> fields = {
        field("TalepID", "ft.\"TalepID\"", K::Integer),
        field("FuarID", "ft.\"FuarID\"", K::Integer),
        field("Tarih", "ft.\"Tarih\"", K::Date),
        field("RecordDate", "ft.\"RecordDate\"", K::Timestamp),
        field("VAdiSoyadi", "ft.\"VAdiSoyadi\"", K::Text),
        field("NotTxt", "ft.\"NotTxt\"", K::Text),
        field("VFirma", "ft.\"VFirma\"", K::Text),
        field("VFaaliyetAlani", "ft.\"VFaaliyetAlani\"", K::Text),
        field("VAdres", "ft.\"VAdres\"", K::Text),
        field("VTel", "ft.\"VTel\"", K::Text),
        field("VFax", "ft.\"VFax\"", K::Text),
        field("VGsm", "ft.\"VGsm\"", K::Text),
        field("VGorevi", "ft.\"VGorevi\"", K::Text),
        field("VURL", "ft.\"VURL\"", K::Text),
        field("VEMail", "ft.\"VEMail\"", K::Text),
        field("RGenelBilgi", "ft.\"RGenelBilgi\"", K::Text),
        field("RUrunBilgisi", "ft.\"RUrunBilgisi\"", K::Text),
        field("RZiyaret", "ft.\"RZiyaret\"", K::Text),
        field("GorusenYetkili", "ft.\"GorusenYetkili\"", K::Text),
        field("Saat", "ft.\"Saat\"", K::Time),
        field("FuarNumuneID", "fn.\"FuarNumuneID\"", K::Integer),
        field("FNRecordDate", "fn.\"RecordDate\"", K::Timestamp),
        field("Miktar", "fn.\"Miktar\"", K::Number),
        field("Fiyat", "fn.\"Fiyat\"", K::Number),
        field("KaliteKodu", "fn.\"KaliteKodu\"", K::Text),
        field("MiktarBirimID", "fn.\"MiktarBirimID\"", K::Integer),
        field("FiyatBirimID", "fn.\"FiyatBirimID\"", K::Integer),
        field("GonderimTarihi", "fn.\"GonderimTarihi\"", K::Date),
        field("Gonderildi", "fn.\"Gonderildi\"", K::Integer),
        field("GonderimNot", "fn.\"GonderimNot\"", K::Text),
        field("FIYAT_TIPI", "ft.FIYAT_TIPI", K::Integer),
        field("VULKE", "ft.VULKE", K::Text),
        field("YORUM", "ft.YORUM", K::Text),
        field("RNUMUNE", "ft.RNUMUNE", K::Text),
        field("Fiyat1", "fn.\"Fiyat1\"", K::Number),
        field("Fiyat2", "fn.\"Fiyat2\"", K::Number),
        field("Fiyat3", "fn.\"Fiyat3\"", K::Number),
    };
    return fields;
}

QString RequestFile::exportSql()
{
    QStringList columns;
    for (const RequestFileField& f : requestFileFields())
        columns << QStringLiteral("%1 as \"%2\"").arg(f.source, f.element);
    return QStringLiteral(
               "select %1 from \"fuar_talep\" ft left join \"fuar_numune\" fn on fn.\"TalepID\" = ft.\"TalepID\" "
               "where ft.\"FuarID\" = :FuarID order by ft.\"TalepID\", fn.\"FuarNumuneID\"")
        .arg(columns.join(QStringLiteral(", ")));
}

RequestFile RequestFile::fromQuery(orv::db::Query& query, const QString& fair, const QDateTime& moment)
{
    RequestFile file;
    file.date = orv::text::formatDateTime(moment);
    file.validate = kValidateTag;
    file.fair = fair;
    file.rows.reserve(query.recordCount());
    for (int r = 0; r < query.recordCount(); ++r) {
        QStringList row;
        row.reserve(kRequestFieldCount);
        for (int c = 0; c < kRequestFieldCount; ++c)
            row << valueText(query.value(r, c));
        file.rows << row;
    }
    return file;
}

QByteArray RequestFile::toXml() const
{
    orv::text::XmlRows document;
    document.root = kRoot;
    document.attributes = {{kDateAttribute, date}, {kValidateAttribute, validate}, {kFairAttribute, fair}};
    document.rowElement = kRow;
    for (const RequestFileField& f : requestFileFields())
        document.fields << f.element;
    document.rows = rows;
    // The files are Windows text files: CR LF line ends, two-space indent.
    return orv::text::writeXmlRows(document, {.crlf = true, .indent = 2});
}

RequestFile RequestFile::fromXml(const QByteArray& bytes)
{
    RequestFile file;
    orv::text::XmlRowsRead read = orv::text::readXmlRows(bytes);
    if (!read.ok) {
        file.error = read.error;
        return file;
    }
    for (const auto& [name, value] : std::as_const(read.document.attributes)) {
        if (name == kDateAttribute)
            file.date = value;
        else if (name == kValidateAttribute)
            file.validate = value;
        else if (name == kFairAttribute)
            file.fair = value;
    }
    file.rows = std::move(read.document.rows);
    return file;
}

QList<QVariantList> RequestFile::values(QString& error) const
{
    const QList<RequestFileField>& fields = requestFileFields();
    QList<QVariantList> converted;
    converted.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& row = rows[r];
        const QString number = QString::number(r + 1);
        if (row.size() != kRequestFieldCount) {
            error = kWrongFieldCount.arg(number, QString::number(row.size()));
            return {};
        }
        QVariantList values;
        values.reserve(kRequestFieldCount);
        for (int c = 0; c < kRequestFieldCount; ++c) {
            std::optional<QVariant> value = readValue(row[c], fields[c].kind);
            // The key groups the rows into requests: it cannot be missing.
            if (!value || (c == kKeyChild && value->isNull())) {
                error = kUnreadableValue.arg(number, fields[c].element, row[c]);
                return {};
            }
            values << *value;
        }
        converted << values;
    }
    error.clear();
    return converted;
}

int importRequests(const QList<QVariantList>& rows, int targetPlace)
{
    orv::db::Connection& connection = SharedDatabase();
    orv::db::UnitOfWork work(connection);
    orv::db::Query insertRequest(connection, kInsertRequest);
    orv::db::Query insertLine(connection, kInsertLine);
    QVariant previous;
    int newKey = 0;
    int requests = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows[r];
        if (r == 0 || row[kKeyChild] != previous) {
            newKey = NextId(QStringLiteral("fuar_talep"), QStringLiteral("TalepID"), 1000);
            QVariantList params{newKey, targetPlace};
            for (qsizetype p = params.size(); p < qsizetype(std::size(kRequestParams)); ++p)
                params << row[kRequestParams[p]];
            insertRow(insertRequest, params, r + 1, kRequestParams);
            ++requests;
        }
        if (!row[kLineChild].isNull()) {
            QVariantList params{newKey};
            for (qsizetype p = params.size(); p < qsizetype(std::size(kLineParams)); ++p)
                params << row[kLineParams[p]];
            insertRow(insertLine, params, r + 1, kLineParams);
        }
        previous = row[kKeyChild];
    }
    work.commit();
    return requests;
}

}  // namespace orv::samples
