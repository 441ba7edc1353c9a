#pragma once

class WindowRegistry;

// Registers the knitted sample windows under their class names.
void registerKnittedWindows(WindowRegistry& registry);
