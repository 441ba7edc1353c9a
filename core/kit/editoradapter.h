#pragma once

#include <QString>
#include <QVariant>

class QLineEdit;
class QWidget;

namespace EditorAdapter {

// How the kit reads and shows a bound editor's value: editors with a
// "value" property use it; Qt's own editors their user property; check
// boxes store "1"/"0"; memos their text as stored.
QVariant value(const QWidget* editor);
void setValue(QWidget* editor, const QVariant& value);

// The field's caption as its form shows it: the label of its form row, the
// caption left of it in a grid of captions and editors, a button's text;
// without "&", a trailing "*" or ":".
QString captionOf(const QWidget* editor);
QString cleanCaption(QString text);

// The line an editor's text is typed into, if it has one.
QLineEdit* textEditorOf(QWidget* editor);

}  // namespace EditorAdapter
