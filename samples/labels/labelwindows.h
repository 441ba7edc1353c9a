#pragma once

class WindowRegistry;

// Registers the knitted label windows under their class names.
void registerLabelWindows(WindowRegistry& registry);
