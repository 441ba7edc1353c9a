/*
 * Limits how much text a multi-line editor takes and turns its content into a storable value.
 * Typing and pasting both ask room() first, so excess input is refused or shortened before it
 * lands. Text that arrives another way is cut afterwards by the textChanged handler. Reading goes
 * through storedMemoText, which drops trailing line breaks from the result while the editor itself
 * keeps them.
 */
#include "platform/uikit/editors/memoedit.h"

#include <algorithm>
#include <limits>

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "platform/uikit/editors/editortext.h"
#include "platform/uikit/editors/keyrules.h"

namespace orv::ui {

QString storedMemoText(const QString& text)
{
    qsizetype end = text.size();
    // Only the end is trimmed, so breaks between lines survive: "a\n\nb\n\n" becomes "a\n\nb", and
    // a text of breaks alone becomes empty.
    while (end > 0 && (text[end - 1] == u'\n' || text[end - 1] == u'\r' || text[end - 1] == QChar::ParagraphSeparator))
        --end;
    return text.left(end);
}

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    // Text that comes past the keys (a composed character, a drop) is cut
    // at the limit as well.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The removal below emits textChanged again, so this return is also what ends the
        // recursion.
        if (m_maxLength <= 0 || toPlainText().size() <= m_maxLength)
            return;
        QTextCursor cursor = textCursor();
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, m_maxLength);
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
    });
}

QVariant MemoEdit::value() const { return textOrNull(storedMemoText(toPlainText())); }

void MemoEdit::setValue(const QVariant& value) { setPlainText(editorText(value)); }

void MemoEdit::setMaxLength(int length)
{
    m_maxLength = std::max(0, length);
    // Lowering the limit shortens text already present; setPlainText also drops the undo history.
    if (m_maxLength > 0 && toPlainText().size() > m_maxLength)
        setPlainText(toPlainText().left(m_maxLength));
}

int MemoEdit::room() const
{
    if (m_maxLength <= 0)
        return std::numeric_limits<int>::max();
    // Selected characters count as free because the new text replaces them: with a limit of 10, 10
    // characters present and 3 selected, 3 may still come in.
    return m_maxLength - int(toPlainText().size()) + int(textCursor().selectedText().size());
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Tab is the way out of controls that take Tab; here Tab leaves
    // already, and so must Ctrl+Tab rather than reach the window's pages.
    if (const int direction = tabDirection(event); direction != 0) {
        focusNextPrevChild(direction > 0);
        return;
    }
    // Backspace, Delete and the arrows yield no printable text, so they keep working when the
    // editor is full.
    const bool adds = isEnter(event) || (!event->text().isEmpty() && event->text().at(0).isPrint());
    if (adds && room() < (isEnter(event) ? 1 : int(event->text().size()))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    const int space = room();
    if (!source->hasText() || space >= int(source->text().size())) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    if (space > 0)
        textCursor().insertText(source->text().left(space));
}

}  // namespace orv::ui
