#include "stock/general/stockwindows.h"

#include "core/app/windowregistry.h"
#include "stock/general/tfrmstokhareket.h"

void registerStockWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("TfrmStokHareket"), [](QWidget* parent) { return new TfrmStokHareket(parent); });
}
