#pragma once

#include <QString>

// The fixed texts of the stock document windows, shared with their tests.
namespace StockDocTexts {

inline const QString kTitleReceiptNew = QStringLiteral("Stok Hareketleri - Giriş Hareket İşlem Kaydı Ekle");
inline const QString kGuideReceiptNew = QStringLiteral("Yeni stok giriş hareket işlem kaydı ekler");
inline const QString kTitleReceiptEdit = QStringLiteral("Stok Hareketleri - Giriş Hareket İşlem Kaydı Düzelt");
inline const QString kGuideReceiptEdit =
    QStringLiteral("Seçtiğiniz stok giriş hareket işlem kaydı üzerinde değişiklik yapmanızı sağlar");
inline const QString kTitleIssueNew = QStringLiteral("Stok Hareketleri - Çıkış Hareket İşlem Kaydı Ekle");
inline const QString kGuideIssueNew = QStringLiteral("Yeni stok çıkış hareket işlem kaydı ekler");
inline const QString kTitleIssueEdit = QStringLiteral("Stok Hareketleri - Çıkış Hareket İşlem Kaydı Düzelt");
inline const QString kGuideIssueEdit =
    QStringLiteral("Stok çıkış hareket işlem kaydı üzerinde değişiklik yapmanızı sağlar");
inline const QString kTitleTransferNew = QStringLiteral("Stok Hareketleri - Depo Transfer Hareket İşlem Kaydı Ekle");
inline const QString kGuideTransferNew = QStringLiteral("Yeni stok depo hareket işlem kaydı ekler");
inline const QString kTitleTransferEdit = QStringLiteral("Stok Hareketleri - Depo Transfer Hareket İşlem Kaydı Düzelt");
inline const QString kGuideTransferEdit =
    QStringLiteral("Depo transfer işlem kaydı üzerinde değişiklik yapmanızı sağlar");

inline const QString kTarihRequired = QStringLiteral("\"İşlem Tarihi\" alanı boş geçilemez!");
inline const QString kTipRequired = QStringLiteral("\"Hareket Tipi\" alanı boş geçilemez!");
inline const QString kFirmaRequired = QStringLiteral("\"Firma Kodu\" alanı boş geçilemez!");
inline const QString kDepoRequired = QStringLiteral("\"Giriş Depo\" alanı boş geçilemez.");

inline const QString kCardNotFound = QStringLiteral("Stok kartı bulunamadı!");
// The receipt lines' footer: the number of lines.
inline const QString kLineCount = QStringLiteral("(#) kayıt");
inline const QString kNoSuchCard = QStringLiteral("Böyle bir stok kartı bulunamadı!");
inline const QString kNoBalance = QStringLiteral("Bu kodla ilgili stok bilgisine rastlanmadı!");
inline const QString kChooseIssue = QStringLiteral("Lütfen çıkış yapacağınız ürünü seçiniz!");
inline const QString kChooseUndo = QStringLiteral("Lütfen geri alacağınız ürünü seçiniz!");
inline const QString kConfirmUndo = QStringLiteral("Seçili çıkış işlemi silinecek. Onaylıyor musunuz?");

inline const QString kQuantityTitle = QStringLiteral("Çıkış Miktarı Belirle");
inline const QString kQuantityGuide = QStringLiteral("Çıkış miktarını belirleyiniz");
inline const QString kQuantityEmpty = QStringLiteral("Çıkış Miktarı alanı boş bırakılamaz");
inline const QString kQuantityZero = QStringLiteral("Çıkış Miktarı \"0\" (Sıfır) olamaz!");
inline const QString kTargetEmpty = QStringLiteral("Hedef Depo alanı boş bırakılamaz");
inline const QString kNoTargetDepot =
    QStringLiteral("Transfer yapabileceğiniz depo tanımlanmamış. Lütfen depo tanımı yapınız.");

// A depot balance that no longer covers an issue or a transfer (another
// workstation took from it since the list was read): %1 card code, %2 depot,
// %3 the balance left, %4 the unit.
inline const QString kBalanceShort = QStringLiteral(
    "\"%1\" stok kartının \"%2\" deposunda yeterli bakiye yok. Kalan bakiye: %3 %4\n\rİşlem kaydedilmedi.");
// Taking back a transfer line whose goods have already left the target depot.
inline const QString kUndoShort = QStringLiteral(
    "\"%1\" stok kartının \"%2\" deposundaki bakiye (%3 %4) bu transferin geri alınmasına yetmiyor.\n\r"
    "İşlem geri alınmadı.");
// Deleting a document, or saving a receipt with lines removed or lowered,
// whose goods have already left the depot: %1 card code, %2 depot, %3 the
// balance now, %4 the unit.
inline const QString kDeleteShort = QStringLiteral(
    "\"%1\" stok kartının \"%2\" deposundaki bakiye (%3 %4) bu belgenin silinmesine yetmiyor; bakiye sıfırın "
    "altına düşerdi.\n\rBelge silinmedi.");
// Another workstation is saving lines of the same cards or document right now.
inline const QString kDocumentBusy = QStringLiteral(
    "Belgenin stok kartları şu anda başka bir iş istasyonunda kaydediliyor. Belge silinmedi; lütfen biraz sonra "
    "tekrar deneyiniz.");
// A card another workstation keeps saving lines of past the wait: %1 the
// card's code. Nothing of the save was written; the window keeps its input.
inline const QString kCardBusy = QStringLiteral(
    "\"%1\" stok kartı şu anda başka bir iş istasyonunda kullanılıyor.\n\rİşlem kaydedilmedi; lütfen biraz sonra "
    "tekrar deneyiniz.");
inline const QString kLowerShort = QStringLiteral(
    "\"%1\" stok kartının \"%2\" deposundaki bakiye (%3 %4) bu değişikliğe yetmiyor; bakiye sıfırın altına "
    "düşerdi.\n\rKayıt yapılmadı.");

}  // namespace StockDocTexts
