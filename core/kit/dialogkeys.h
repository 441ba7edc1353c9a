#pragma once

class QAbstractButton;
class QDialog;
class QKeyEvent;
class QObject;
class QWidget;

// The keyboard of every data-entry dialog, for a clerk who types without
// looking:
// - Enter moves to the next control one types or chooses in, in the Tab
//   order, past buttons, page tabs and read-only boxes; from the last one it
//   presses the save button; where there is none, it goes round to the
//   first again. A box that keeps Enter for its own work (keepsEnter), a
//   memo and a grid keep it; a grid's Enter walks its cells.
// - Enter presses a focused button (or opens its menu), as Space does.
// - Tab leaves every control: memos and time boxes included, Ctrl+Tab as
//   well from a memo.
// - The filter rows of grids stay out of the Tab chain: a click reaches them.
namespace DialogKeys {

// Makes area's memos leave by Tab and takes the filter rows out of the Tab
// chain; run when the dialog is first shown, its controls all made.
void prepare(QWidget* area);

// A key pressed in a control of area (watched), before the control sees it:
// true when the rules above took it. save: the button Enter in the last
// control presses; nullptr where it is hidden or disabled.
bool handle(QObject* watched, const QKeyEvent* key, QWidget* area, QAbstractButton* save);

// Where Enter goes from `from`; nullptr past area's last such control.
QWidget* nextEnterStop(QWidget* from, const QWidget* area);

// Enter on any of the dialog's command buttons presses that button, as
// Space does: a button that is not the default one would let Enter through
// to the default ("Kapat" running "Yedekle"). For the buttons it has now.
void pressFocusedButtons(QDialog* dialog);

// The rules for a dialog that is no edit dialog of the kit: area holds the
// controls it watches (the dialog itself where the buttons are its only
// other controls). They see a key before the controls' own event filters
// do: a box whose Enter is its own is marked keepsEnter.
void install(QDialog* dialog, QWidget* area, QAbstractButton* save);

}  // namespace DialogKeys
