#include "platform/uikit/editors/numberedit.h"

#include <QRegularExpressionValidator>

#include "platform/text/formats.h"

namespace orv::ui {

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]*)?")), this));
}

void NumberEdit::setDisplayFormat(const QString& pattern)
{
    const QVariant current = value();
    m_pattern = pattern;
    showValue(current, hasFocus());
}

QVariant NumberEdit::value() const
{
    if (text() == m_shown)
        return m_value;
    bool ok = false;
    const double number = text::parseTypedNumber(text().trimmed(), &ok);
    return ok ? QVariant(number) : QVariant();
}

bool NumberEdit::inputValid() const { return text().trimmed().isEmpty() || !value().isNull(); }

void NumberEdit::setValue(const QVariant& value) { showValue(value, hasFocus()); }

void NumberEdit::showValue(const QVariant& value, bool editing)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    m_value = value.isNull() || !ok ? QVariant() : QVariant(number);
    m_shown =
        m_value.isNull() ? QString() : text::formatFloat(number, editing ? QStringView() : QStringView(m_pattern));
    setText(m_shown);
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    showValue(value(), true);
    QLineEdit::focusInEvent(event);
}

// A text that is no number stays as typed for the user to correct; value()
// is null and inputValid() false meanwhile.
void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    if (!value().isNull())
        showValue(value(), false);
    QLineEdit::focusOutEvent(event);
}

}  // namespace orv::ui
