#pragma once

class WindowRegistry;

// The windows of the roll-stock add-on, under the class names the main
// menu opens.
void registerRollStockWindows(WindowRegistry& registry);
