#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The roll-document exchange file: one receipt document with its rolls and
// their cards as XML rows of 25 values, read by position. Numbers and dates
// are written in the Turkish forms ("12,5", "05.03.2026", "05.03.2026
// 14:30:00") whatever the machine's locale, and read in those forms and in
// the invariant ones ("12.5", "2026-03-05").
namespace RollExchange {

inline const QString kExported = QStringLiteral("Dışarı aktarma işlemi başarıyla tamamlandı");
inline const QString kImported = QStringLiteral("İçeri aktarma işlemi başarıyla tamamlandı");
inline const QString kConfirm = QStringLiteral(
    "Veri aktarımı işlemi yapmadan önce yedek almanız önerilir!\n\rVeri aktarımı yapmak istediğinizden emin misiniz?");
inline const QString kProgress = QStringLiteral("Veriler aktarılıyor! Lütfen Bekleyiniz...");
inline const QString kFilter = QStringLiteral("XML Dosyası (*.xml)");
inline const QString kNoRows = QStringLiteral("Dosyada aktarılacak kayıt yok. Hiçbir kayıt aktarılmadı.");
inline const QString kCannotRead = QStringLiteral("Dosya okunamadı: %1");
inline const QString kCannotWrite = QStringLiteral("Dosya yazılamadı: %1");
// %1: the row (first is 1), %2: why.
inline const QString kBadRow = QStringLiteral("Dosyanın %1. kaydı aktarılamaz: %2 Hiçbir kayıt aktarılmadı.");
inline const QString kFieldCount = QStringLiteral("%1 alan var, 25 alan olmalı.");
inline const QString kEmpty = QStringLiteral("\"%1\" alanı boş.");
// %1: the element, %2: its text.
inline const QString kInvalid = QStringLiteral("\"%1\" alanındaki \"%2\" değeri geçerli değil.");
inline const QString kNotReceipt = QStringLiteral("\"HAREKETID\" alanındaki \"%1\" bir giriş hareket tipi değil.");
inline const QString kTooLong = QStringLiteral("\"%1\" alanı en çok %2 karakter olabilir.");
inline const QString kTooLongBytes = QStringLiteral("\"%1\" alanı en çok %2 bayt olabilir.");
// %1: the element, %2: the character.
// %1: the element, %2: the stock code.
inline const QString kCardPending = QStringLiteral(
    "\"%1\" alanındaki \"%2\" stok kartı şu anda başka bir iş istasyonunda ekleniyor; lütfen biraz sonra tekrar "
    "deneyiniz.");
inline const QString kOutsideCodePage =
    QStringLiteral("\"%1\" alanındaki \"%2\" karakteri veritabanına yazılamaz (Türkçe kod sayfasında yok).");

constexpr int kFields = 25;
QStringList fieldNames();

// Turkish forms of the file.
QString formatQuantity(double value);
QString formatDateValue(const QVariant& value);

// The current document's rows as the file holds them.
QByteArray exportDocument(int headerId);

struct ImportResult {
    bool ok = false;
    QString error;  // Turkish; names the row and why
    int headerId = 0;
    int rolls = 0;
    int newCards = 0;
};
// Checks the whole file, then adds the cards it lacks, one new receipt
// document and its rolls in one unit of work: a refused or failing file
// changes nothing. progress gets the rolls done so far.
ImportResult importDocument(const QByteArray& data, const std::function<void(int done, int total)>& progress = {});

}  // namespace RollExchange
