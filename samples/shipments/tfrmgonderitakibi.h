#pragma once

#include "samples/shipments/shipmentlistform.h"

// "Ürün Gönderi Takibi" of the knitted menu.
class TfrmGonderiTakibi : public ShipmentListForm {
    Q_OBJECT
public:
    explicit TfrmGonderiTakibi(QWidget* parent = nullptr);
};
