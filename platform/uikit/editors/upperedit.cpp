#include "platform/uikit/editors/upperedit.h"

#include "platform/text/turkishcase.h"
#include "platform/uikit/editors/editortext.h"

namespace orv::ui {

UpperEdit::UpperEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, &UpperEdit::raise);
}

void UpperEdit::raise(const QString& typed)
{
    const QString upper = text::codeUpper(typed);
    if (upper == typed)
        return;
    // Upper-casing may lengthen the text (ß -> SS); the cursor keeps its
    // distance from the end.
    const int fromEnd = int(typed.size()) - cursorPosition();
    setText(upper);
    setCursorPosition(qMax(0, int(upper.size()) - fromEnd));
}

QVariant UpperEdit::value() const { return textOrNull(text()); }

void UpperEdit::setValue(const QVariant& value) { setText(text::codeUpper(editorText(value))); }

}  // namespace orv::ui
