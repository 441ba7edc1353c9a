#include "stock/rolls/rollexchange.h"

#include <QDate>
#include <QDateTime>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/text/xmlrows.h"
#include "stock/rolls/rollkeys.h"
#include "stock/rolls/rolllines.h"
#include "stock/rolls/rollvalues.h"
#include "stock/rolls/tbkstools.h"

using orv::db::Query;

namespace RollExchange {

namespace {

enum Field {
    StokAnaId,
    IrsaliyeNo,
    IrsaliyeTarihi,
    Firma,
    SevkTarihi,
    Not,
    HareketId,
    StokId,
    Barcode,
    Miktar,
    Birim,
    TopNo,
    SevkMiktari,
    CikisId,
    StokTanimId,
    TedarikciFirma,
    Kumas,
    DesenNo,
    StokCode,
    Varyant,
    RecordDate,
    OzelAlan2,
    OzelAlan1,
    StokTanimNot,
    Pasif
};

const QString kExportSql = QStringLiteral(
    "SELECT CSA.ID AS STOKANAID, CSA.IRSALIYE_NO, CSA.IRSALIYE_TARIHI, CSA.FIRMA, CSA.SEVK_TARIHI, CSA.\"NOT\", "
    "CSA.HAREKETID, CS.ID AS STOKID, CS.BARCODE, CS.MIKTAR, CS.BIRIM, CS.TOP_NO, CS.SEVK_MIKTARI, CS.CIKISID, CST.ID "
    "AS STOKTANIMID, CST.FIRMA AS TEDARIKCI_FIRMA, CST.KUMAS, CST.DESEN_NO, CST.STOKCODE, CST.VARYANT, "
    "CST.RECORD_DATE, CST.OZEL_ALAN2, CST.OZEL_ALAN1, CST.\"NOT\" AS STOKTANIMNOT, CST.PASIF FROM CEKILIST_STOK CS "
    "INNER JOIN CEKILIST_STOK_ANA CSA ON (CS.STOKANAID = CSA.ID) INNER JOIN CEKILIST_STOK_TANIMLARI CST ON "
    "(CS.STOKCODE = CST.STOKCODE) WHERE CSA.ID = :ID");

QString formatValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    switch (value.metaType().id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return formatDateValue(value);
        case QMetaType::Double:
        case QMetaType::Float:
            return formatQuantity(value.toDouble());
        default:
            break;
    }
    if (value.metaType() == QMetaType::fromType<orv::db::Decimal>())
        return formatQuantity(rollAmount(value));
    return value.toString();
}

std::optional<double> readNumber(QString text)
{
    text = text.trimmed();
    bool ok = false;
    const double value = orv::text::parseIniNumber(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// Empty text is no date (NULL); anything else must be one.
std::optional<QVariant> readDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant();
    for (const QString& form :
         {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(t, form);
        if (d.isValid())
            return QVariant(d);
    }
    for (const QString& form : {QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
                                QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
        const QDateTime dt = QDateTime::fromString(t, form);
        if (dt.isValid())
            return QVariant(dt.date());
    }
    return std::nullopt;
}

struct Row {
    QStringList text;
    QVariant irsaliyeTarihi;
    QVariant sevkTarihi;
    int hareketId = 0;
    double miktar = 0;
    QVariant topNo;
};

QVariant textParam(const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); }

// Why a row cannot be imported, or empty.
QString checkRow(const QStringList& v, Row& row, const QList<int>& receiptTypes, bool cardExists)
{
    const QStringList names = fieldNames();
    if (v.size() != kFields)
        return kFieldCount.arg(v.size());
    row.text = v;
    const auto hareket = readNumber(v[HareketId]);
    if (v[HareketId].trimmed().isEmpty())
        return kEmpty.arg(names[HareketId]);
    if (!hareket || *hareket != std::floor(*hareket))
        return kInvalid.arg(names[HareketId], v[HareketId]);
    if (!receiptTypes.contains(int(*hareket)))
        return kNotReceipt.arg(v[HareketId]);
    row.hareketId = int(*hareket);
    for (auto [field, target] : {std::pair{IrsaliyeTarihi, &row.irsaliyeTarihi}, {SevkTarihi, &row.sevkTarihi}}) {
        const std::optional<QVariant> date = readDate(v[field]);
        if (!date)
            return kInvalid.arg(names[field], v[field]);
        *target = *date;
    }
    const QString code = v[StokCode].trimmed();
    if (code.isEmpty())
        return kEmpty.arg(names[StokCode]);
    if (code.size() > TBKSTools::kStockCodeLength)
        return kTooLong.arg(names[StokCode]).arg(TBKSTools::kStockCodeLength);
    if (!cardExists) {
        for (Field f : {TedarikciFirma, Kumas, DesenNo, Varyant})
            if (v[f].trimmed().isEmpty())
                return kEmpty.arg(names[f]);
    }
    if (v[Miktar].trimmed().isEmpty())
        return kEmpty.arg(names[Miktar]);
    const auto miktar = readNumber(v[Miktar]);
    if (!miktar || *miktar < 0 || *miktar >= 100)
        return kInvalid.arg(names[Miktar], v[Miktar]);
    row.miktar = *miktar;
    if (v[Birim] != TBKSTools::kUnitKg && v[Birim] != TBKSTools::kUnitMetre)
        return kInvalid.arg(names[Birim], v[Birim]);
    if (!v[TopNo].trimmed().isEmpty()) {
        const auto topNo = readNumber(v[TopNo]);
        if (!topNo || *topNo != std::floor(*topNo) || std::abs(*topNo) > 2147483647)
            return kInvalid.arg(names[TopNo], v[TopNo]);
        row.topNo = qint64(*topNo);
    }
    if (v[Barcode].size() > 20)
        return kTooLong.arg(names[Barcode]).arg(20);
    return {};
}

QList<int> receiptTypes()
{
    Query types(DataModul->cnn, QStringLiteral("select ID from CEKILIST_HAREKET_TIPI where HAREKET_YONU = 'G'"));
    types.execute();
    QList<int> ids;
    for (int r = 0; r < types.recordCount(); ++r)
        ids << types.value(r, 0).toInt();
    return ids;
}

bool cardExists(const QString& code)
{
    return SelectValue(QStringLiteral("select count(*) from CEKILIST_STOK_TANIMLARI where STOKCODE = ?"), {code})
               .toInt()
           > 0;
}

}  // namespace

QStringList fieldNames()
{
    return {QStringLiteral("STOKANAID"),
            QStringLiteral("IRSALIYE_NO"),
            QStringLiteral("IRSALIYE_TARIHI"),
            QStringLiteral("FIRMA"),
            QStringLiteral("SEVK_TARIHI"),
            QStringLiteral("NOT"),
            QStringLiteral("HAREKETID"),
            QStringLiteral("STOKID"),
            QStringLiteral("BARCODE"),
            QStringLiteral("MIKTAR"),
            QStringLiteral("BIRIM"),
            QStringLiteral("TOP_NO"),
            QStringLiteral("SEVK_MIKTARI"),
            QStringLiteral("CIKISID"),
            QStringLiteral("STOKTANIMID"),
            QStringLiteral("TEDARIKCI_FIRMA"),
            QStringLiteral("KUMAS"),
            QStringLiteral("DESEN_NO"),
            QStringLiteral("STOKCODE"),
            QStringLiteral("VARYANT"),
            QStringLiteral("RECORD_DATE"),
            QStringLiteral("OZEL_ALAN2"),
            QStringLiteral("OZEL_ALAN1"),
            QStringLiteral("STOKTANIMNOT"),
            QStringLiteral("PASIF")};
}

QString formatQuantity(double value)
{
    QString text = orv::text::formatIniNumber(value);
    text.replace(u'.', orv::text::kDecimalSeparator);
    return text;
}

QString formatDateValue(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return orv::text::formatDate(value.toDate());
    const QDateTime dt = value.toDateTime();
    if (dt.time() == QTime(0, 0))
        return orv::text::formatDate(dt.date());
    return orv::text::formatDateTime(dt);
}

QByteArray exportDocument(int headerId)
{
    Query rows(DataModul->cnn, kExportSql);
    rows.setParams({headerId});
    rows.execute();
    orv::text::XmlRows document;
    document.fields = fieldNames();
    for (int r = 0; r < rows.recordCount(); ++r) {
        QStringList values;
        for (int c = 0; c < kFields; ++c)
            values << formatValue(rows.value(r, c));
        document.rows << values;
    }
    return orv::text::writeXmlRows(document);
}

ImportResult importDocument(const QByteArray& data, const std::function<void(int, int)>& progress)
{
    ImportResult result;
    const orv::text::XmlRowsRead read = orv::text::readXmlRows(data);
    if (!read.ok) {
        result.error = read.error;
        return result;
    }
    if (read.document.rows.isEmpty()) {
        result.error = kNoRows;
        return result;
    }
    const QList<int> types = receiptTypes();
    QList<Row> rows;
    for (qsizetype i = 0; i < read.document.rows.size(); ++i) {
        const QStringList& values = read.document.rows[i];
        Row row;
        const bool exists = values.size() == kFields && cardExists(values[StokCode].trimmed());
        const QString problem = checkRow(values, row, types, exists);
        if (!problem.isEmpty()) {
            result.error = kBadRow.arg(i + 1).arg(problem);
            return result;
        }
        rows << row;
    }

    orv::db::UnitOfWork work(DataModul->cnn);
    for (const Row& row : rows) {
        const QStringList& v = row.text;
        const QString code = v[StokCode].trimmed();
        if (cardExists(code))
            continue;
        Query insert(DataModul->cnn,
                     QStringLiteral("insert into CEKILIST_STOK_TANIMLARI (FIRMA, KUMAS, DESEN_NO, STOKCODE, VARYANT, "
                                    "OZEL_ALAN1, OZEL_ALAN2, \"NOT\") values (?, ?, ?, ?, ?, ?, ?, ?)"));
        insert.setParams(
            {v[TedarikciFirma], v[Kumas], v[DesenNo], code, v[Varyant], v[OzelAlan1], v[OzelAlan2], v[StokTanimNot]});
        insert.execute();
        ++result.newCards;
    }
    const Row& first = rows.first();
    result.headerId = insertDocument([&](int key) {
        Query insert(DataModul->cnn,
                     QStringLiteral("insert into CEKILIST_STOK_ANA (ID, IRSALIYE_NO, IRSALIYE_TARIHI, FIRMA, "
                                    "SEVK_TARIHI, \"NOT\", HAREKETID) values (?, ?, ?, ?, ?, ?, ?)"));
        insert.setParams({key, textParam(first.text[IrsaliyeNo]), first.irsaliyeTarihi, textParam(first.text[Firma]),
                          first.sevkTarihi, textParam(first.text[Not]), first.hareketId});
        insert.execute();
    });
    for (const Row& row : rows) {
        RollLines::insertLine(result.headerId, row.text[Barcode], row.text[StokCode].trimmed(), row.miktar,
                              row.text[Birim], row.topNo);
        ++result.rolls;
        if (progress)
            progress(result.rolls, int(rows.size()));
    }
    work.commit();
    result.ok = true;
    return result;
}

}  // namespace RollExchange
