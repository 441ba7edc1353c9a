#pragma once

#include <QList>
#include <QString>

class QAction;
class QBoxLayout;
class QPushButton;
class QWidget;

struct DialogButton {
    QString objectName;
    QString text;
};

// The foot row of a dialog, added to layout: the buttons right-aligned in the
// order given; Enter presses the focused one. The dialog names its default
// button itself. Returns the buttons in that order.
QList<QPushButton*> addDialogButtons(QWidget* dialog, QBoxLayout* layout, const QList<DialogButton>& buttons);

// "Kaydet" answers Ctrl+S anywhere in scope (its dialog or list window), as
// well as Enter in the last field; its tooltip names the key. The key presses
// the button while it is shown, enabled and still reads "Kaydet" (dialogs
// that rename it to "Seç" or "Kapat" do not save by it).
void giveSaveKey(QPushButton* save, QWidget* scope);
// The same for a window's "Kaydet" action.
void giveSaveKey(QAction* save);

namespace DialogKeys {
inline const QString kSave = QStringLiteral("Kaydet");
inline const QString kSaveTip = QStringLiteral("Kaydet (Ctrl+S)");
}  // namespace DialogKeys
