#pragma once

class WindowRegistry;

// Registers the knitted and woven label windows under their class names.
void registerLabelWindows(WindowRegistry& registry);
