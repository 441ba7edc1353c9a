#pragma once

class WindowRegistry;

// Registers the firm and place definition windows under their class names.
void registerFirmaWindows(WindowRegistry& registry);
