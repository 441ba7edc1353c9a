#pragma once

class WindowRegistry;

// Registers the dye-process and machine lists under their class names.
void registerMachineWindows(WindowRegistry& registry);
