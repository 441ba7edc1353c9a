#include <algorithm>
#include <iterator>

#include <QHash>

#include "core/data/dbroutines.h"
#include "core/data/drawnkey.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "samples/exchange/exchangefiles.h"
#include "samples/exchange/requestfile.h"

// The fair-request file's work on the database: the rows of the export
// query, and the import of a file's rows under new keys.
namespace orv::samples {
namespace {

constexpr int kKeyChild = 0;
constexpr int kPlaceChild = 1;
constexpr int kLineChild = 20;
constexpr int kQualityChild = 24;
// The child each parameter of the insert statements stands for. The new
// key and the target place (the first parameters) are given here, not
// taken from the file; a refused value maps back to its child by these.
constexpr int kRequestParams[] = {kKeyChild, kPlaceChild, 2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                  12,        13,          14, 15, 16, 17, 18, 19, 30, 31, 32, 33};
constexpr int kLineParams[] = {kKeyChild, 21, 22, 23, 24, 25, 26, 27, 28, 29, 34, 35, 36};

const QString kTable = QStringLiteral("fuar_talep");
const QString kPrimaryKey = QStringLiteral("PK_fuar_talep");
const QString kMaxKey = QStringLiteral("select max(\"TalepID\") from \"fuar_talep\"");
constexpr int kFirstKey = 1000;

const QString kInsertRequest = QStringLiteral(
    "insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"Tarih\", \"RecordDate\", \"VAdiSoyadi\", \"NotTxt\", "
    "\"VFirma\", \"VFaaliyetAlani\", \"VAdres\", \"VTel\", \"VFax\", \"VGsm\", \"VGorevi\", \"VURL\", \"VEMail\", "
    "\"RGenelBilgi\", \"RUrunBilgisi\", \"RZiyaret\", \"GorusenYetkili\", \"Saat\", FIYAT_TIPI, VULKE, YORUM, "
    "RNUMUNE) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// The product key and design come last, from the receiving database.
const QString kInsertLine = QStringLiteral(
    "insert into \"fuar_numune\" (\"TalepID\", \"RecordDate\", \"Miktar\", \"Fiyat\", \"KaliteKodu\", "
    "\"MiktarBirimID\", \"FiyatBirimID\", \"GonderimTarihi\", \"Gonderildi\", \"GonderimNot\", \"Fiyat1\", "
    "\"Fiyat2\", \"Fiyat3\", NID, DESIGNNO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Every sample of the code, knitted ones too: a code that names a knitted
// sample besides a woven one does not name one product.
const QString kSamplesOfCode =
    QStringLiteral("select first 2 \"NunumeID\", NTYPE, DKI_DESIGN from \"numune\" where \"KaliteKodu\" = ?");
constexpr int kWoven = 2;

// Runs one insert; a refusal names the row, and the element of the value
// where the database layer names a parameter. With drawnKey a clash on the
// request's key goes on unchanged, for the caller to draw again.
void insertRow(orv::db::Query& insert, const QVariantList& params, int rowNumber, const int* children,
               qsizetype childCount, bool drawnKey)
{
    insert.setParams(params);
    const QString row = QString::number(rowNumber);
    try {
        insert.execute();
    } catch (const orv::db::ValueRefused& refused) {
        if (refused.paramIndex() < 0 || refused.paramIndex() >= childCount)
            throw orv::db::DbError(RequestFile::kRowRefused.arg(row, refused.message()));
        const QString& element = requestFileFields().at(children[refused.paramIndex()]).element;
        throw orv::db::DbError(RequestFile::kRowRefused.arg(row, refusalOf(refused, element)));
    } catch (const orv::db::DbError& e) {
        if (drawnKey && DrawnKey::isClash(e, kPrimaryKey))
            throw;
        throw orv::db::DbError(RequestFile::kRowRefused.arg(row, e.message()));
    }
}

class RequestImport {
public:
    RequestImport(orv::db::Connection& connection, int targetPlace)
        : m_target(targetPlace),
          m_maxKey(connection, kMaxKey),
          m_insertRequest(connection, kInsertRequest),
          m_insertLine(connection, kInsertLine),
          m_samples(connection, kSamplesOfCode)
    {}

    // Inserts the request of the row under a new key and returns the key.
    // A key another workstation took at the same moment is drawn again,
    // past the one that clashed, as the edit dialogs do.
    int insertRequest(const QVariantList& row, int rowNumber)
    {
        QVariantList params{0, m_target};
        for (qsizetype p = params.size(); p < qsizetype(std::size(kRequestParams)); ++p)
            params << row[kRequestParams[p]];
        try {
            m_lastKey = InsertWithDrawnKey(
                kPrimaryKey, [this] { return std::max(drawKey(), m_lastKey + 1); },
                [&](int key) {
                    params[0] = key;
                    insertRow(m_insertRequest, params, rowNumber, kRequestParams, std::size(kRequestParams), true);
                });
        } catch (const std::exception& e) {
            if (!DrawnKey::isClash(e, kPrimaryKey))
                throw;
            throw orv::db::DbError(RequestFile::kRowRefused.arg(QString::number(rowNumber), RequestFile::kKeyBusy));
        }
        return m_lastKey;
    }

    void insertLine(const QVariantList& row, int key, int rowNumber)
    {
        QVariantList params{key};
        for (qsizetype p = params.size(); p < qsizetype(std::size(kLineParams)); ++p)
            params << row[kLineParams[p]];
        const Product product = productOf(row[kQualityChild].toString());
        params << product.key << product.design;
        insertRow(m_insertLine, params, rowNumber, kLineParams, std::size(kLineParams), false);
    }

private:
    struct Product {
        QVariant key;
        QVariant design;
    };

    int drawKey()
    {
        m_maxKey.execute();
        const QVariant max = m_maxKey.isEmpty() ? QVariant() : m_maxKey.value(0, 0);
        return max.isNull() ? kFirstKey : max.toInt() + 1;
    }

    // The woven product the code names in this database, or none.
    Product productOf(const QString& code)
    {
        if (code.isEmpty())
            return {};
        const auto known = m_products.constFind(code);
        if (known != m_products.constEnd())
            return *known;
        m_samples.setParams({code});
        m_samples.execute();
        Product product;
        if (m_samples.recordCount() == 1 && m_samples.value(0, 1).toInt() == kWoven) {
            product.key = m_samples.value(0, 0).toInt();
            product.design = m_samples.value(0, 2);
        }
        m_products.insert(code, product);
        return product;
    }

    int m_target;
    int m_lastKey = 0;
    orv::db::Query m_maxKey;
    orv::db::Query m_insertRequest;
    orv::db::Query m_insertLine;
    orv::db::Query m_samples;
    QHash<QString, Product> m_products;
};

}  // namespace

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

int importRequests(orv::db::Connection& connection, const QList<QVariantList>& rows, int targetPlace)
{
    orv::db::UnitOfWork work(connection);
    // Every import draws a run of keys it holds until its end: imports of
    // several workstations take turns instead of walking past each other's
    // runs.
    if (!DrawnKey::holdDrawing(connection, kTable))
        throw orv::db::DbError(RequestFile::kRowRefused.arg(QStringLiteral("1"), RequestFile::kKeyBusy));
    RequestImport import(connection, targetPlace);
    QVariant previous;
    int newKey = 0;
    int requests = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QVariantList& row = rows[r];
        if (r == 0 || row[kKeyChild] != previous) {
            newKey = import.insertRequest(row, r + 1);
            ++requests;
        }
        if (!row[kLineChild].isNull())
            import.insertLine(row, newKey, r + 1);
        previous = row[kKeyChild];
    }
    work.commit();
    return requests;
}

int importRequests(const QList<QVariantList>& rows, int targetPlace)
{
    return importRequests(SharedDatabase(), rows, targetPlace);
}

}  // namespace orv::samples
