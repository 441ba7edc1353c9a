#include "stock/general/stockwindows.h"

#include "core/app/windowregistry.h"

void registerStockWindows(WindowRegistry& registry)
{
    (void)registry;
}
