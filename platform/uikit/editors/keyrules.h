#pragma once

class QAbstractButton;
class QCompleter;
class QKeyEvent;
class QWidget;

namespace orv::ui {

// Enter or the keypad's Enter with no other modifier.
bool isEnter(const QKeyEvent* key);

// Tab and Ctrl+Tab go forward (1), Shift+Tab and Ctrl+Shift+Tab back (-1);
// 0 for any other key. Ctrl+Tab is how one leaves a control that takes Tab
// itself, so every control leaves by it.
int tabDirection(const QKeyEvent* key);

// A push or tool button (a check box or radio button is a choice, not a
// command).
bool isCommandButton(const QWidget* w);

// What Enter or Space on a focused command button does: opens its menu
// where the button is one, else clicks it.
void pressButton(QAbstractButton* button);

// A box that keeps Enter for its own work, as a capture box runs its lookup
// on it and stays for the next scan: a dialog's Enter does not move on from it.
void setKeepsEnter(QWidget* box, bool keeps = true);
bool keepsEnter(const QWidget* box);
inline constexpr const char* kKeepsEnterProperty = "enterStays";

// While the completer's list is open, Enter takes the highlighted entry and
// is then handed to the box as a key of its own, so the window's Enter moves
// on with that same keystroke: the typed text is never left in the box for
// the next keys to run on into. firstWhenNone: with nothing highlighted and
// no entry equal to the text, the first entry is taken (a closed list,
// where a text of its own would be refused anyway); otherwise the text
// stays as typed.
void takeSuggestionOnEnter(QCompleter* completer, bool firstWhenNone);

}  // namespace orv::ui
