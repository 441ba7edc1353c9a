#include "core/kit/dialogbuttons.h"

#include <QAction>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace {

const QKeySequence kSaveSequence(Qt::CTRL | Qt::Key_S);

// Keeps the tooltip of a save button true to its caption: a dialog that
// renames the button to another command has no save key.
class SaveTip : public QObject {
public:
    explicit SaveTip(QPushButton* button) : QObject(button), m_button(button) { refresh(); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ToolTip || event->type() == QEvent::Show)
            refresh();
        return false;
    }

private:
    void refresh() { m_button->setToolTip(m_button->text() == DialogKeys::kSave ? DialogKeys::kSaveTip : QString()); }
    QPushButton* m_button;
};

}  // namespace

QList<QPushButton*> addDialogButtons(QWidget* dialog, QBoxLayout* layout, const QList<DialogButton>& buttons)
{
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 4, 8, 8);
    row->addStretch(1);
    QList<QPushButton*> made;
    for (const DialogButton& b : buttons) {
        auto* button = new QPushButton(b.text, dialog);
        button->setObjectName(b.objectName);
        // Enter on a focused button presses it, as on any desktop.
        button->setAutoDefault(true);
        row->addWidget(button);
        made << button;
    }
    layout->addLayout(row);
    return made;
}

void giveSaveKey(QPushButton* save, QWidget* scope)
{
    auto* key = new QShortcut(kSaveSequence, scope);
    // A dialog answers it while it is the active window; a list window in
    // the main window's document area only while the focus is in it.
    key->setContext(qobject_cast<QDialog*>(scope) ? Qt::WindowShortcut : Qt::WidgetWithChildrenShortcut);
    // Pressed at once: a shortcut's own click on a button comes a moment
    // later, after the next keys.
    QObject::connect(key, &QShortcut::activated, save, [save] {
        if (save->isVisible() && save->isEnabled() && save->text() == DialogKeys::kSave)
            save->click();
    });
    save->installEventFilter(new SaveTip(save));
}

void giveSaveKey(QAction* save)
{
    save->setShortcut(kSaveSequence);
    save->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    save->setToolTip(DialogKeys::kSaveTip);
}
