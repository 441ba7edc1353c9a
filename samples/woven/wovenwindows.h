#pragma once

class WindowRegistry;

// Registers the woven product windows under their class names.
void registerWovenWindows(WindowRegistry& registry);
