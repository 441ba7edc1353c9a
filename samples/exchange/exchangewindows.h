#pragma once

class WindowRegistry;

// Registers the exchange windows under the class names the main menu names.
void registerExchangeWindows(WindowRegistry& registry);
