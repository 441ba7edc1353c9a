#pragma once

#include "stock/rolls/tbksfisform.h"

class QPushButton;

// Issue documents of the roll store: the header with its dispatch date and
// customer, and the issue lines that the quick issue creates.
class TfrmTBKSStokFisiCikis : public TBKSFisForm {
    Q_OBJECT
public:
    explicit TfrmTBKSStokFisiCikis(QWidget* parent = nullptr);

    QPushButton* btnLineSil = nullptr;
    QPushButton* btnLineEkle = nullptr;

    void lineEkle();
    void lineSil();

protected:
    void applyTypeRules(int type) override;
    bool checkMoreFields() override;
};
