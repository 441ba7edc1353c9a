#pragma once

namespace orv::ui {

// The program's look over the platform's Fusion style, for a clerk who
// works by the keyboard: the focused control is marked plainly (a button,
// a check box and a radio button as well as a box), and the default button
// is told by its bold caption, not by a frame like the focus's. Safe to call
// more than once; needs a QApplication.
void installLook();

}  // namespace orv::ui
