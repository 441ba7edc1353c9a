#pragma once

#include <optional>

#include "core/ui/tinserteditform.h"

class QLabel;
class QPushButton;
class RollBarcodeEdit;
class RollScanner;

namespace orv::ui {
class ChildRowGrid;
}

// Fills an issue document by scanning the rolls that leave the store. Each
// scanned row shows the quantity still available on a receipt roll with
// that barcode; "Kaydet" turns every row that still finds stock into an
// issue line tied to its roll, never issuing more than the roll has left.
class TfrmTBKSHizliCikis : public TInsertEditForm {
    Q_OBJECT
public:
    static inline const QString kSaved = QStringLiteral("Okutulan %1 kayıttan %2 tanesi sisteme başarıyla eklendi!");
    static inline const QString kNoStock =
        QStringLiteral("Depo miktarı \"0\" (sıfır) olan bir kayıt için bu işlem gerçekleştirilemez!");

    enum Column { Barkod, Kumas, DesenNo, Varyant, Miktar, Birim, DepoStok };

    explicit TfrmTBKSHizliCikis(QWidget* parent = nullptr);
    ~TfrmTBKSHizliCikis() override;

    RollBarcodeEdit* edBarkod = nullptr;
    orv::ui::ChildRowGrid* grid = nullptr;
    QLabel* lblFooter = nullptr;
    QPushButton* btnBol = nullptr;
    QPushButton* btnSil = nullptr;
    double YeniMiktar = 0;

    void scan(const QString& text);
    void bol();
    void sil();
    void kaydet();
    // Saves the rows; returns how many issue lines were stored.
    int saveRows();
    void reject() override;

    // The available quantity (MIKTAR - SEVK_MIKTARI, above 0.1) of a receipt
    // roll with this barcode, as the scan shows it.
    static std::optional<double> available(const QString& barcode);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateFooter();
    bool m_saved = false;
    std::unique_ptr<RollScanner> m_scanner;
    orv::db::Query m_card;
    orv::db::Query m_available;
};
