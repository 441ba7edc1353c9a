/*
 * Keeps an optional whole number whose only storage is the text of the line edit: value() parses
 * that text each time, and setValue writes it back clamped and formatted. Typing is judged loosely
 * by validate, then fixup and reformat bring the text into range and form when editing ends.
 * Steps, range changes and pattern changes all pass through setValue, so clamping and change
 * signals happen in one place.
 */
#include "platform/uikit/editors/spinedit.h"

#include <cmath>

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/text/formats.h"

namespace orv::ui {

namespace {

bool parseWhole(const QString& text, qint64* number)
{
    bool ok = false;
    const double value = text::parseTypedNumber(text.trimmed(), &ok);
    // Fractions fail the floor test. The bound stays below 2^53 (about 9.007e15), where a double
    // still holds each whole number exactly and the cast to qint64 cannot overflow.
    if (!ok || value != std::floor(value) || std::fabs(value) > 9.0e15)
        return false;
    *number = qint64(value);
    return true;
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // textEdited comes only from the user's edits, not from setText, so setValue has to emit
    // valueChanged itself.
    connect(lineEdit(), &QLineEdit::textEdited, this, &SpinEdit::valueChanged);
    connect(this, &QAbstractSpinBox::editingFinished, this, &SpinEdit::reformat);
}

void SpinEdit::setRange(qint64 minimum, qint64 maximum)
{
    m_min = minimum;
    // A maximum below the minimum is raised to it, because qBound needs ordered bounds. Setting
    // the value again then clamps the present number; an empty box stays empty.
    m_max = qMax(minimum, maximum);
    setValue(value());
}

void SpinEdit::setDisplayFormat(const QString& pattern)
{
    m_pattern = pattern;
    reformat();
}

QString SpinEdit::shown(qint64 number) const
{
    return m_pattern.isEmpty() ? QString::number(number) : text::formatFloat(double(number), m_pattern);
}

QVariant SpinEdit::value() const
{
    qint64 number = 0;
    return parseWhole(lineEdit()->text(), &number) ? QVariant(number) : QVariant();
}

void SpinEdit::setValue(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    const QString text = value.isNull() || !ok ? QString() : shown(qBound(m_min, number, m_max));
    // Without this check, reformat would signal a change whenever the box is left, even with
    // nothing altered.
    if (text == lineEdit()->text())
        return;
    lineEdit()->setText(text);
    emit valueChanged();
}

void SpinEdit::reformat() { setValue(value()); }

void SpinEdit::stepBy(int steps)
{
    const QVariant current = value();
    // From an empty box the first step lands on the allowed number nearest zero, whatever its
    // direction: with a range of 5 to 10 and one step up, the base is 4 and the result 5.
    const qint64 base = current.isNull() ? qBound(m_min, qint64(0), m_max) - steps : current.toLongLong();
    setValue(qBound(m_min, base + steps, m_max));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled SpinEdit::stepEnabled() const
{
    const QVariant current = value();
    if (current.isNull())
        return StepUpEnabled | StepDownEnabled;
    StepEnabled enabled = StepNone;
    if (current.toLongLong() < m_max)
        enabled |= StepUpEnabled;
    if (current.toLongLong() > m_min)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State SpinEdit::validate(QString& input, int&) const
{
    const QString t = input.trimmed();
    if (t.isEmpty())
        return QValidator::Acceptable;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (!(t[i].isDigit() || t[i] == text::kThousandsSeparator || (i == 0 && t[i] == u'-' && m_min < 0)))
            return QValidator::Invalid;
    qint64 number = 0;
    if (!parseWhole(t, &number))
        return QValidator::Intermediate;
    // An out-of-range number is only Intermediate, since with a minimum of 10 the user must pass
    // through "1" to type "15".
    return number >= m_min && number <= m_max ? QValidator::Acceptable : QValidator::Intermediate;
}

void SpinEdit::fixup(QString& input) const
{
    qint64 number = 0;
    // With a range of 10 to 99 and no pattern, "5" becomes "10"; text that does not parse, such as
    // a lone minus, becomes empty and so null.
    input = parseWhole(input, &number) ? shown(qBound(m_min, number, m_max)) : QString();
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && lineEdit()->selectedText() == lineEdit()->text()) {
        setValue({});
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

}  // namespace orv::ui
