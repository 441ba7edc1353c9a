#pragma once

#include "stock/rolls/tbksfisform.h"

class QMenu;
class QPushButton;
class QToolButton;
class RollBarcodeEdit;

// Receipt documents of the roll store: the header, the barcode scan that
// adds one roll per 12-character barcode, and the line commands.
class TfrmTBKSStokFisiGiris : public TBKSFisForm {
    Q_OBJECT
public:
    explicit TfrmTBKSStokFisiGiris(QWidget* parent = nullptr);

    RollBarcodeEdit* edBarkod = nullptr;
    QAction* actYazdir = nullptr;
    QPushButton* btnLineEkle = nullptr;
    QPushButton* btnLineSil = nullptr;
    QPushButton* btnLineDuzelt = nullptr;
    QToolButton* btnVeriAktar = nullptr;
    QAction* actIceriAktar = nullptr;
    QAction* actDisariAktar = nullptr;

    void scan(const QString& text);
    void lineEkle();
    void lineDuzelt();
    void lineSil();
    void yazdir();
    void disariAktar();
    void iceriAktar();

protected:
    void applyTypeRules(int type) override;
};
