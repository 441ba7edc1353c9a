#include "platform/uikit/editors/distinctcombo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>

#include "platform/db/query.h"
#include "platform/uikit/editors/editortext.h"

namespace orv::ui {

DistinctCombo::DistinctCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
}

// A choice taken from the list leaves the cursor at the end of its text,
// where Delete would do nothing: there Delete clears the choice, so a filter
// is emptied with one key as in the other drop-downs. A text of the user's
// own is cleared only when it is selected as a whole, so a Delete after
// typing never takes the typed text away. (The combo holds the focus for
// its edit and hands the keys on itself.)
void DistinctCombo::keyPressEvent(QKeyEvent* event)
{
    QLineEdit* edit = lineEdit();
    if (edit && event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        const QString text = edit->text();
        const bool wholeText = edit->selectedText() == text;
        const bool choiceAtEnd =
            !edit->hasSelectedText() && edit->cursorPosition() == text.size() && findText(text) >= 0;
        if (wholeText || choiceAtEnd) {
            setCurrentIndex(-1);
            clearEditText();
            event->accept();
            emit cleared();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

void DistinctCombo::fill(orv::db::Query& query, int column)
{
    const QString typed = currentText();
    if (!query.isOpen())
        query.open();
    QStringList texts;
    QSet<QString> seen;
    for (int row = 0; row < query.recordCount(); ++row) {
        const QString t = editorText(query.value(row, column));
        if (!t.isEmpty() && !seen.contains(t)) {
            seen.insert(t);
            texts << t;
        }
    }
    const QSignalBlocker block(this);
    clear();
    addItems(texts);
    setCurrentIndex(-1);
    setEditText(typed);
}

QVariant DistinctCombo::value() const { return textOrNull(currentText()); }

void DistinctCombo::setValue(const QVariant& value)
{
    const QString t = editorText(value);
    const int index = findText(t);
    setCurrentIndex(index);
    setEditText(t);
}

}  // namespace orv::ui
