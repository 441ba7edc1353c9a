#include "platform/uikit/editors/memoedit.h"

#include "platform/uikit/editors/editortext.h"

namespace orv::ui {

MemoEdit::MemoEdit(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

QVariant MemoEdit::value() const { return textOrNull(toPlainText()); }

void MemoEdit::setValue(const QVariant& value) { setPlainText(editorText(value)); }

}  // namespace orv::ui
