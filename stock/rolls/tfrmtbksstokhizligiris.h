#pragma once

#include <QDialog>

#include "platform/db/query.h"

class QPushButton;

namespace orv::ui {
class ChildRowGrid;
class LookupCombo;
}  // namespace orv::ui

// Many rolls of one card and one unit into a receipt document at once: one
// grid row per roll, saved together with barcodes of the installation's
// barcode style.
class TfrmTBKSStokHizliGiris : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Stok Fişi - Hızlı Stok Girişi Ekranı");
    // %1: the stored value.
    static inline const QString kUnknownStyle = QStringLiteral(
        "\"TBKSGenBarStyl\" ayarındaki barkod stili (\"%1\") tanınmıyor. Barkodlar \"StokKodu+Miktar+Birim\" "
        "(stil 1) düzeninde üretilecek.");

    explicit TfrmTBKSStokHizliGiris(QWidget* parent = nullptr);

    qint64 STOKANAID = 0;
    QString GenBarcodeType;

    orv::ui::LookupCombo* cbStokKodu = nullptr;
    orv::ui::LookupCombo* cbBirim = nullptr;
    orv::ui::ChildRowGrid* grid = nullptr;
    QPushButton* btnKaydet = nullptr;
    QPushButton* btnVazgec = nullptr;

    void kaydet();
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowStarted(int row);
    void rowsChanged();
    bool rowsComplete();
    void focusMissingCell(int row);
    bool mayLeave();
    void saveRows();

    orv::db::Query m_cards;
    bool m_saved = false;
};
