#pragma once

class WindowRegistry;

// The shipment lists of the knitted and the woven menu.
void registerShipmentWindows(WindowRegistry& registry);
