#include "stock/general/stockwindows.h"

#include "core/app/windowregistry.h"
#include "stock/general/tfrmstokkart.h"
#include "stock/general/tfrmstokurungrup.h"

void registerStockWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("TfrmStokKart"), [](QWidget* parent) { return new TfrmStokKart(parent); });
    registry.add(QStringLiteral("TfrmStokUrunGrup"), [](QWidget* parent) { return new TfrmStokUrunGrup(parent); });
}
