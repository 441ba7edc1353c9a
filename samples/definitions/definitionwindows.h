#pragma once

class WindowRegistry;

// Registers every definition window of the sample side under its class name.
void registerDefinitionWindows(WindowRegistry& registry);
