#pragma once

class WindowRegistry;

// The windows of the general stock, under the class names the main menu
// opens.
void registerStockWindows(WindowRegistry& registry);
