#include "samples/prices/pricewindows.h"

#include "core/app/windowregistry.h"
#include "samples/prices/tfrmfuarfiyat.h"

void registerPriceWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("TfrmFuarFiyat"), [](QWidget* parent) { return new TfrmFuarFiyat(parent); });
}
