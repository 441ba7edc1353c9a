#pragma once

#include "samples/shipments/shipmentlistform.h"

// "Ürün Gönderi Takibi" of the woven menu: also the shipment label, the
// product label and the request details of a line's product.
class TfrmDKIGonderiTakibi : public ShipmentListForm {
    Q_OBJECT
public:
    explicit TfrmDKIGonderiTakibi(QWidget* parent = nullptr);

    void gonderiEtiketi();
    void urunEtiketi();
    void istekDetaylari();

private:
    QVariant currentProduct() const;
};
