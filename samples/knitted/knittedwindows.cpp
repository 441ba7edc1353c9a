#include "samples/knitted/knittedwindows.h"

#include "core/app/windowregistry.h"

void registerKnittedWindows(WindowRegistry& registry)
{
}
