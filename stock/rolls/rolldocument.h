#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Reading the roll-document exchange file, apart from the database: the
// rows by position, each value checked and turned into what the import
// writes. What the receiving database knows (its receipt types, its cards)
// comes in from the caller.
namespace RollDocument {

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

// A row as the import writes it.
struct Row {
    QStringList text;  // the 25 values as the file holds them
    QVariant irsaliyeTarihi;
    QVariant sevkTarihi;
    int hareketId = 0;
    double miktar = 0;
    QVariant topNo;
};

struct Read {
    bool ok = false;
    QString error;  // Turkish; names the row (first is 1) and the field
    QList<Row> rows;
};

// The whole file: no XML, no row, or the first row that cannot be imported
// refuses it; otherwise every row, checked.
Read readRows(const QByteArray& data, const QList<int>& receiptTypes,
              const std::function<bool(const QString& stokCode)>& cardExists);

}  // namespace RollDocument
