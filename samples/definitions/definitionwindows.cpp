#include "samples/definitions/definitionwindows.h"

#include "core/app/windowregistry.h"

void registerDefinitionWindows(WindowRegistry& registry)
{
    Q_UNUSED(registry);
}
