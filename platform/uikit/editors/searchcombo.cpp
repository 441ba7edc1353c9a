#include "platform/uikit/editors/searchcombo.h"

#include <QCompleter>

namespace orv::ui {

SearchCombo::SearchCombo(QWidget* parent) : DistinctCombo(parent)
{
    // The combo's own completer writes the rest of the first matching name
    // into the box; the list would then move on half a name.
    completer()->setCompletionMode(QCompleter::PopupCompletion);
    completer()->setCaseSensitivity(Qt::CaseInsensitive);
    setMaxVisibleItems(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(4);
    connect(this, &QComboBox::editTextChanged, this, &SearchCombo::searched);
}

QSize SearchCombo::sizeHint() const
{
    QSize hint = DistinctCombo::sizeHint();
    hint.setWidth(hint.width() + 14 * fontMetrics().horizontalAdvance(QLatin1Char('x')));
    return hint;
}

void SearchCombo::clearText()
{
    const QSignalBlocker block(this);
    setCurrentIndex(-1);
    clearEditText();
}

}  // namespace orv::ui
