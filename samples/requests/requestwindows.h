#pragma once

class WindowRegistry;

// Registers the knitted visitor request windows under their class names.
void registerRequestWindows(WindowRegistry& registry);
