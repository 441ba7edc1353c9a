#pragma once

#include "stock/general/stockcardlistform.h"

namespace orv::ui {
class DateEdit;
}

// Every signed movement of every card: a transfer as an issue at its source
// depot and a receipt at its target depot.
class TfrmStokEkstre : public StockCardListForm {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Stok Ekstresi");
    static inline const QString kReportTitle = QStringLiteral("Stok Hareket Ekstresi");
    static inline const QString kReportId = QStringLiteral("RP1002");

    explicit TfrmStokEkstre(QWidget* parent = nullptr);
    ~TfrmStokEkstre() override;

    void sorgula() override;
    void tazele();
    void yazdir();

    orv::ui::LookupCombo* cbBelgeNo = nullptr;
    orv::ui::LookupCombo* cbFirma = nullptr;
    orv::ui::LookupCombo* cbHareketTipi = nullptr;
    orv::ui::DateEdit* edTarih1 = nullptr;
    orv::ui::DateEdit* edTarih2 = nullptr;
    orv::ui::LookupCombo* cbStokKodu = nullptr;
    QAction* actTazele = nullptr;
    QAction* actYazdir = nullptr;
};
