#pragma once

#include <QDialog>

#include "platform/db/query.h"

class QPushButton;
class TfrmDKIBarkodEtiketKarisik;

namespace orv::ui {
class DataGrid;
class LookupCombo;
class SpinEdit;
}  // namespace orv::ui

// A query of woven products whose result lines are added to the mixed
// woven label window that opened it.
class TfrmDKISelectProduct : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDKISelectProduct(TfrmDKIBarkodEtiketKarisik* labels);
    ~TfrmDKISelectProduct() override;

    void sorgula();      // "Sorgula"
    void listeyeEkle();  // "Listeye Ekle"

    orv::db::Query& result() { return m_qResult; }

    orv::ui::LookupCombo* cbKumasKodu = nullptr;
    orv::ui::LookupCombo* cbDesenNo = nullptr;
    orv::ui::SpinEdit* edUrunKodu1 = nullptr;
    orv::ui::SpinEdit* edUrunKodu2 = nullptr;
    QPushButton* btnSorgula = nullptr;
    QPushButton* btnListeyeEkle = nullptr;
    orv::ui::DataGrid* grid = nullptr;

private:
    TfrmDKIBarkodEtiketKarisik* m_labels;
    orv::db::Query m_qKumasKodu;
    orv::db::Query m_qDesenNo;
    orv::db::Query m_qResult;
};
