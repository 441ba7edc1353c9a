#include "platform/uikit/editors/numberedit.h"

#include <algorithm>

#include <QKeyEvent>
#include <QRegularExpression>
#include <QValidator>
#include <QWheelEvent>

#include "platform/text/formats.h"

namespace orv::ui {

namespace {

// Judges each keystroke against the edit's form and range.
class RangeValidator : public QValidator {
public:
    explicit RangeValidator(NumberEdit& edit) : QValidator(&edit), m_edit(edit) {}

    State validate(QString& input, int&) const override
    {
        static const QRegularExpression form(QStringLiteral("^-?[0-9.]*(,[0-9]*)?$"));
        if (!form.match(input).hasMatch() || (m_edit.wholeNumber() && input.contains(u',')))
            return Invalid;
        const qsizetype comma = input.indexOf(u',');
        if (comma >= 0 && m_edit.decimals() >= 0 && input.size() - comma - 1 > m_edit.decimals())
            return Invalid;
        const bool negative = input.startsWith(u'-');
        if (negative && m_edit.minimum() && *m_edit.minimum() >= 0)
            return Invalid;
        bool ok = false;
        const double number = text::parseTypedNumber(input.trimmed(), &ok);
        if (!ok)
            return input.isEmpty() ? Acceptable : Intermediate;
        if (m_edit.inRange(number))
            return Acceptable;
        // More digits only take the number further from zero: past the bound
        // on that side it cannot come back, short of the other it still may.
        const bool beyond = negative ? (m_edit.minimum() && number < *m_edit.minimum())
                                     : (m_edit.maximum() && number > *m_edit.maximum());
        return beyond ? Invalid : Intermediate;
    }

private:
    NumberEdit& m_edit;
};

}  // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setValidator(new RangeValidator(*this));
}

void NumberEdit::setRange(std::optional<double> minimum, std::optional<double> maximum)
{
    m_min = minimum;
    m_max = maximum;
}

bool NumberEdit::inRange(double number) const { return (!m_min || number >= *m_min) && (!m_max || number <= *m_max); }

void NumberEdit::stepBy(int steps)
{
    if (isReadOnly() || !isEnabled())
        return;
    const QVariant current = value();
    double number = current.isNull() ? (m_min ? std::max(0.0, *m_min) : 0.0) : current.toDouble() + steps * m_step;
    if (m_min)
        number = std::max(number, *m_min);
    if (m_max)
        number = std::min(number, *m_max);
    showValue(number, hasFocus());
    selectAll();
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    int steps = 0;
    switch (event->key()) {
        case Qt::Key_Up:
            steps = 1;
            break;
        case Qt::Key_Down:
            steps = -1;
            break;
        case Qt::Key_PageUp:
            steps = 10;
            break;
        case Qt::Key_PageDown:
            steps = -10;
            break;
        default:
            QLineEdit::keyPressEvent(event);
            return;
    }
    stepBy(steps);
    event->accept();
}

void NumberEdit::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0 || isReadOnly()) {
        QLineEdit::wheelEvent(event);
        return;
    }
    stepBy(steps);
    event->accept();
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

bool NumberEdit::inputValid() const
{
    if (text().trimmed().isEmpty())
        return true;
    const QVariant number = value();
    return !number.isNull() && inRange(number.toDouble());
}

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

// A text that is no number (a refused cell opened again) is kept as it is,
// for the user to correct. A text selected whole stays selected, so the
// first key typed replaces it (a window that selects its box before it is
// active gets the focus only afterwards).
void NumberEdit::focusInEvent(QFocusEvent* event)
{
    const bool whole = hasSelectedText() && selectedText() == text();
    if (!value().isNull())
        showValue(value(), true);
    QLineEdit::focusInEvent(event);
    if (whole)
        selectAll();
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
