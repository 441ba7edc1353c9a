#pragma once

class WindowRegistry;

// The windows of the application core that the main menu opens by name.
void registerCoreWindows(WindowRegistry& registry);
