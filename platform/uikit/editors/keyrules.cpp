/*
 * Decides what Enter and Tab mean for the editors and makes Enter in an open completer list act on
 * the box as well. takeSuggestionOnEnter() attaches one SuggestionEnter to a completer; its filter
 * picks an entry, puts the text in the box and sends the key on to it. The remaining functions are
 * stateless tests, apart from the keeps-Enter mark, which is stored as a property on the box
 * itself.
 */
#include "platform/uikit/editors/keyrules.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QToolButton>
#include <QWidget>

#include "platform/text/turkishcase.h"

namespace orv::ui {

namespace {

// Watches a completer's list ahead of the completer itself, which hands
// Enter to its box past the box's event filters, where the window's Enter
// handling never sees it.
class SuggestionEnter : public QObject {
public:
    SuggestionEnter(QCompleter* completer, bool firstWhenNone)
        : QObject(completer), m_completer(completer), m_first(firstWhenNone)
    {
        setObjectName(kName);
        // Qt calls the filter installed last first, which puts this one ahead of the completer's
        // own.
        completer->popup()->installEventFilter(this);
    }

    static inline const QString kName = QStringLiteral("suggestionEnter");

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        QAbstractItemView* list = m_completer->popup();
        QPointer<QWidget> box = m_completer->widget();
        if (!isEnter(key) || !list->isVisible() || !box)
            return false;
        const QModelIndex chosen = choice();
        list->hide();
        // Without a valid choice the typed text stays, but the key is still passed on below.
        if (chosen.isValid())
            setText(chosen.data(m_completer->completionRole()).toString());
        // A fresh event sent to the box goes through its event filters; returning true then keeps
        // the completer from handling the original key too.
        QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(box, &again);
        return true;
    }

private:
    QModelIndex choice() const
    {
        const QModelIndex highlighted = m_completer->popup()->currentIndex();
        if (highlighted.isValid() || !m_first)
            return highlighted;
        QAbstractItemModel* shown = m_completer->completionModel();
        // With "an" typed and "Ankara", "Antalya" listed, neither equals the text, so row 0 is
        // taken; a row that equals it wins wherever it stands.
        const QString typed = text::searchKey(m_completer->completionPrefix());
        for (int row = 0; row < shown->rowCount(); ++row) {
            const QModelIndex i = shown->index(row, m_completer->completionColumn());
            if (text::searchKey(i.data(m_completer->completionRole()).toString()) == typed)
                return i;
        }
        // An empty list gives an invalid index here, which leaves the text alone.
        return shown->index(0, m_completer->completionColumn());
    }

    // A combo box's completer works for the box itself: the entry is
    // chosen there, so the box holds its key and not only its text.
    void setText(const QString& text)
    {
        if (auto* combo = qobject_cast<QComboBox*>(m_completer->widget())) {
            const int index = combo->findText(text, Qt::MatchFixedString);
            if (index >= 0)
                combo->setCurrentIndex(index);
            // Comes after setCurrentIndex(), which writes the entry's own text into the edit; the
            // match ignores case, so the two may differ.
            combo->setEditText(text);
        } else if (auto* line = qobject_cast<QLineEdit*>(m_completer->widget())) {
            line->setText(text);
        }
    }

    QCompleter* m_completer;
    bool m_first;
};

}  // namespace

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

int tabDirection(const QKeyEvent* key)
{
    // Ctrl is dropped because it doesn't change the direction: Ctrl+Shift+Backtab gives -1, while
    // Alt with either key gives 0.
    const Qt::KeyboardModifiers rest = key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier);
    if (key->key() == Qt::Key_Backtab)
        return (rest & ~Qt::ShiftModifier) == Qt::NoModifier ? -1 : 0;
    if (key->key() != Qt::Key_Tab)
        return 0;
    return rest == Qt::NoModifier ? 1 : rest == Qt::ShiftModifier ? -1 : 0;
}

bool isCommandButton(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QCheckBox*>(w)
           && !qobject_cast<const QRadioButton*>(w);
}

void pressButton(QAbstractButton* button)
{
    auto* tool = qobject_cast<QToolButton*>(button);
    if (tool && tool->menu() && tool->popupMode() != QToolButton::DelayedPopup)
        tool->showMenu();
    else
        button->click();
}

void setKeepsEnter(QWidget* box, bool keeps) { box->setProperty(kKeepsEnterProperty, keeps); }

bool keepsEnter(const QWidget* box) { return box && box->property(kKeepsEnterProperty).toBool(); }

void takeSuggestionOnEnter(QCompleter* completer, bool firstWhenNone)
{
    // The filter is found by its object name, so a second call for the same completer adds nothing
    // and the first call's firstWhenNone stays in force.
    if (!completer || completer->findChild<QObject*>(SuggestionEnter::kName, Qt::FindDirectChildrenOnly))
        return;
    new SuggestionEnter(completer, firstWhenNone);
}

}  // namespace orv::ui
