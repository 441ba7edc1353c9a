#pragma once

class WindowRegistry;

// Joins the subsystems: registers the windows of every module under their
// class names and puts the report manager behind the report service. Runs
// before the program body, as every window class must be known by then.
void composeOrvela(WindowRegistry& registry);
