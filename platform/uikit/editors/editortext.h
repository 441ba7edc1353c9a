#pragma once

#include <QString>
#include <QVariant>

namespace orv::ui {

// A data-layer value as an editor or a drop-down shows it: dates and numbers
// in the fixed Turkish forms, null as an empty text.
QString editorText(const QVariant& value);

// The editors' common value rule: an empty text is a null value.
inline QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace orv::ui
