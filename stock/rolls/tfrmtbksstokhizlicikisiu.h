#pragma once

#include "core/ui/tinserteditform.h"

namespace orv::ui {
class NumberEdit;
}

// Splits a scanned roll: the quantity to issue, at most what the roll has.
class TfrmTBKSStokHizliCikisIU : public TInsertEditForm {
    Q_OBJECT
public:
    // %1: the most that can be issued.
    static inline const QString kTooMuch = QStringLiteral("'Miktar' 0 ile %1 arasında olmalıdır!");

    TfrmTBKSStokHizliCikisIU(double& yeniMiktar, double maximum, QWidget* parent = nullptr);

    orv::ui::NumberEdit* edMiktar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void kaydet();

    double& m_yeniMiktar;
    double m_maximum;
};
