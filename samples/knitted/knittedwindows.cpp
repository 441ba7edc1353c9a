#include "samples/knitted/knittedwindows.h"

#include "core/app/windowregistry.h"
#include "samples/knitted/tfrmnumune.h"

void registerKnittedWindows(WindowRegistry& registry)
{
    registry.add(QStringLiteral("TfrmNumune"), [](QWidget* parent) { return new TfrmNumune(parent); });
}
