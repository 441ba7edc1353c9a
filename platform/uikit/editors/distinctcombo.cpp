#include "platform/uikit/editors/distinctcombo.h"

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
