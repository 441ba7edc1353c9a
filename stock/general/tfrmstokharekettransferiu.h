#pragma once

#include "stock/general/tfrmstokhareketcikisiu.h"

// The depot-transfer dialog: a line takes goods from the depot of the
// chosen balance row to a target depot; the document's type is always 301.
class TfrmStokHareketTransferIU : public TfrmStokHareketCikisIU {
    Q_OBJECT
public:
    explicit TfrmStokHareketTransferIU(QWidget* parent = nullptr);

protected:
    bool chooseQuantity(const BalanceRow& row) override;
    StockDocLines::OutLine outLine(const BalanceRow& row) const override;
};
