#include "samples/requests/requestwindows.h"

#include "core/app/windowregistry.h"
#include "samples/requests/tfrmfuartakip.h"

void registerRequestWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("TfrmFuarTakip"), [](QWidget* parent) { return new TfrmFuarTakip(parent); });
}
