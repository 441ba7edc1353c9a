#pragma once

#include <array>

#include "core/kit/tinserteditform.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace orv::ui {
class ChildRowGrid;
class DistinctCombo;
class LookupCombo;
class MemoEdit;
class NumberEdit;
class UpperEdit;
}  // namespace orv::ui

// The card of one woven product: its identity (fabric code and design
// number), technical, customs and price data, its design and colour rows
// and five care symbols. The product row, its colour rows and the removed
// colour rows are saved as one unit of work.
class TfrmDKINumuneIU : public TInsertEditForm {
    Q_OBJECT
public:
    static inline const QString kKumasKoduBos = QStringLiteral("\"Kumaş Kodu\" alanı boş geçilemez!");
    static inline const QString kDesenNoBos = QStringLiteral("\"Desen No\" alanı boş geçilemez!");
    static inline const QString kDuplicate = QStringLiteral(
        "Kaydetmek istediğiniz \"Kalite Kodu\" ve \"Desen No\" daha önceden sisteme girilmiş.\n\rKayıt yapılamaz!");
    static inline const QString kCloseQuestion = QStringLiteral("Kaydetmeden çıkmak istediğinize emin misiniz?");
    // %1: the most characters, %2: the code with the key, %3: its length.
    static inline const QString kSuffixTooLong = QStringLiteral(
        "\"Kumaş Kodu\" alanı \"+Ürün Kodu\" ile en çok %1 karakter alabilir; ürün kodu eklenince \"%2\" %3 "
        "karakter oluyor. Kayıt yapılmadı.");
    static constexpr int kFabricCodeLength = 35;
    // The request dialog's context: the card only shows the product.
    static inline const QString kFromRequest = QStringLiteral("FUARTAKIP");
    static inline const QString kIniSection = QStringLiteral("options");
    static inline const QString kIniKey = QStringLiteral("addProductIDtoFabricCode");
    static constexpr int kSlots = 5;
    enum DesignColumn { DesignCode, DesignName, DesignColor };

    explicit TfrmDKINumuneIU(QWidget* parent = nullptr);
    ~TfrmDKINumuneIU() override;

    // Fills this new card from the product with the given key: its fields,
    // care symbols and colour rows (as new rows); the card stays a new one.
    void klonla(const QVariant& sourceKey);

    void pickSymbol(int slot);  // slot 1 to 5
    void clearSymbol(int slot);
    void drawSymbols();
    QVariant symbol(int slot) const { return m_sm[slot - 1]; }

    // The stored text of the fabric code: with "-" and the key appended on
    // insert when "+Ürün Kodu" is ticked.
    QString itemCodeFor(int key) const;

    int UrunKodu = 0;
    bool RecordChanged = false;
    bool klon = false;

    orv::ui::UpperEdit* EKumasKodu = nullptr;
    QCheckBox* addUrunKodu = nullptr;
    orv::ui::UpperEdit* EDesenNo = nullptr;
    orv::ui::LookupCombo* EKullanimYeri = nullptr;
    orv::ui::LookupCombo* EUretici = nullptr;
    orv::ui::UpperEdit* EGoldKodu = nullptr;
    orv::ui::MemoEdit* EGoldAciklama = nullptr;
    orv::ui::NumberEdit* EGramaj = nullptr;
    orv::ui::NumberEdit* EEn = nullptr;
    orv::ui::DistinctCombo* EKarisim = nullptr;
    orv::ui::DistinctCombo* EApre = nullptr;
    orv::ui::DistinctCombo* EAtkiCozgu = nullptr;
    orv::ui::DistinctCombo* EDensity = nullptr;
    orv::ui::DistinctCombo* ETRKota = nullptr;
    orv::ui::DistinctCombo* EEUKota = nullptr;
    orv::ui::DistinctCombo* EMense = nullptr;
    orv::ui::NumberEdit* EGumrukVergisi = nullptr;
    orv::ui::NumberEdit* EAntiDumping = nullptr;
    orv::ui::LookupCombo* EMiktarBirim = nullptr;
    // Purchase price and the three offer prices (A/S, 90d, 180d): amount,
    // currency, payment type, incoterm.
    struct PriceRow {
        orv::ui::NumberEdit* price = nullptr;
        orv::ui::LookupCombo* currency = nullptr;
        orv::ui::LookupCombo* payment = nullptr;
        orv::ui::LookupCombo* incoterm = nullptr;
    };
    PriceRow EAlisFiyati;
    std::array<PriceRow, 3> ETeklif;
    QButtonGroup* EAlisVadesi = nullptr;  // ids 1 "A/S", 2 "90d", 3 "180d"
    orv::ui::UpperEdit* EUretimTermini = nullptr;
    orv::ui::UpperEdit* ENumHazSuresi = nullptr;
    orv::ui::MemoEdit* ENot = nullptr;
    orv::ui::ChildRowGrid* tvDesen = nullptr;
    std::array<QLabel*, kSlots> imgSymbols{};
    std::array<QPushButton*, kSlots> btnSilSymbols{};

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void loadRecord() override;
    bool validate() override;
    void beforeChildRows() override;
    void saveDetails() override;
    bool saveFailed(const std::exception& error) override;

private:
    QWidget* buildIdentity();
    QWidget* buildDesigns();
    QWidget* buildPrices();
    QWidget* buildCare();
    void bindAll();
    void openLists();
    void watchChanges();
    void makeReadOnly();
    void findNextDesignCode();
    QString checkDesignRow(int row);
    void fillFrom(const orv::db::Query& row);
    template <class Editor>
    Editor* field(const QString& column, Editor* editor, const QString& caption = {}, bool trimmed = false);
    void setTerm(const QVariant& term);
    void trimInputs();
    void cancelEmptyDesignEdit();
    int codeRoom() const;
    void limitCode();
    bool codeAsLoaded() const;

    std::array<QVariant, kSlots> m_sm;
    QVariant m_storedQuality;  // "KaliteKodu" as loaded
    QString m_loadedCode;      // the fabric code as the box showed it after loading
    QList<QWidget*> m_trimmed;
    QList<std::pair<QString, QWidget*>> m_fields;  // bound editors by column, for the copy
    orv::db::Query m_qKategori;
    orv::db::Query m_qUretici;
    orv::db::Query m_qMiktarBirim;
    orv::db::Query m_qParaBirim;
    orv::db::Query m_qIncoterm;
    orv::db::Query m_qOdemeSekli;
    bool m_shown = false;
    bool m_viewOnly = false;
};
