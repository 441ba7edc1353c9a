#pragma once

#include <QString>

// Messages of the roll document windows.
namespace RollTexts {
inline const QString kHeaderHasLines = QStringLiteral("Detay bilgileri girilen kaydın başlık bilgileri silinemez!");
inline const QString kUnsaved = QStringLiteral("Kayıt seçme formu açılamıyor. Kaydedilmemiş veriler var!");
inline const QString kNoSelection = QStringLiteral("Seçilmiş kayıt bulunamadı!");
inline const QString kSelectOne = QStringLiteral("Lütfen sadece düzeltmek istediğiniz kaydı seçiniz!");
inline const QString kIssued = QStringLiteral("Bu stok sevk edilmiş. Düzeltme ve silme yapılamaz!");
inline const QString kLeaveUnsaved = QStringLiteral("Kaydetmeden çıkmak istediğinize emin misiniz?");
// A scan or a line command with no saved document to hold the line.
inline const QString kNoHeader =
    QStringLiteral("Önce fiş bilgilerini girip kaydediniz. Kaydedilmiş bir fiş olmadan top eklenemez.");
// "Tazele" while a header is being typed.
inline const QString kRefreshUnsaved =
    QStringLiteral("Kaydedilmemiş fiş bilgileri var. Tazelemeden önce kaydedilsin mi?\n\r"
                   "Hayır derseniz yapılan değişiklikler geri alınır.");
inline const QString kRequired = QStringLiteral("'%1' alanı boş geçilemez!");
}  // namespace RollTexts
