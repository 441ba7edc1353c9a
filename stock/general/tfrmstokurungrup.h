#pragma once

#include "stock/general/stockcardlistform.h"

// The product groups as one list: each group with the names of its line
// of ancestry.
class TfrmStokUrunGrup : public StockCardListForm {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Ürün Grupları");
    static inline const QString kRightCode = QStringLiteral("1101");

    explicit TfrmStokUrunGrup(QWidget* parent = nullptr);
    ~TfrmStokUrunGrup() override;

    void ekle();
    void duzelt();
    void tazele();
    void yazdir();

    QAction* actEkle = nullptr;
    QAction* actDuzelt = nullptr;
    QAction* actTazele = nullptr;
    QAction* actYazdir = nullptr;

private:
    bool m_canEdit = false;
};
