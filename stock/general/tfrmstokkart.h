#pragma once

#include "stock/general/stockcardlistform.h"

namespace orv::ui {
class LookupCombo;
}

// The stock cards entered by hand (the sample-linked ones are the sample
// windows' own): list, add, edit, delete, mark active or passive.
class TfrmStokKart : public StockCardListForm {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Stok Kartları");

    explicit TfrmStokKart(QWidget* parent = nullptr);
    ~TfrmStokKart() override;

    void sorgula() override;
    void ekle();
    void duzelt();
    void sil();
    void tazele();
    void aktifPasif();

    orv::ui::LookupCombo* cbUrunGrubu = nullptr;
    orv::ui::LookupCombo* cbDurum = nullptr;
    QAction* actEkle = nullptr;
    QAction* actSil = nullptr;
    QAction* actDuzelt = nullptr;
    QAction* actTazele = nullptr;
    QAction* actAktifPasif = nullptr;

private:
    void prepareMenu();

    orv::db::Query m_groups;
    bool m_canEdit = false;
};
