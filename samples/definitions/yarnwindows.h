#pragma once

class WindowRegistry;

// The yarn and fabric definition windows, by class name.
void registerYarnWindows(WindowRegistry& registry);
