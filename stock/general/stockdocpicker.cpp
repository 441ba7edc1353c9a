#include "stock/general/stockdocpicker.h"

#include "stock/general/tfrmstokhareketkartsec.h"

namespace StockDocPicker {

std::optional<Card> pickCard(QWidget* parent, int mode)
{
    TfrmStokHareketKartSec picker(parent);
    picker.setMode(mode);
    if (!picker.run().accepted || !picker.picked())
        return std::nullopt;
    const StockCardPick& p = *picker.picked();
    return Card{p.id, p.stockUnitId, p.stockCode, p.itemName, p.barcode};
}

}  // namespace StockDocPicker
