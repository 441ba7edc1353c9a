#include "platform/uikit/editors/dateedit.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "platform/text/formats.h"

namespace orv::ui {

namespace {

const QString kMask = QStringLiteral("99.99.9999; ");

bool hasDigits(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this)), m_button(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    m_edit->setMinimumWidth(m_edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setFocusPolicy(Qt::NoFocus);
    // A masked line edit reports editingFinished only for complete input,
    // so the end of editing is taken from the focus and the Enter key.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::returnPressed, this, &DateEdit::finishEditing);
    connect(m_edit, &QLineEdit::textEdited, this, &DateEdit::valueChanged);
    connect(m_button, &QToolButton::clicked, this, &DateEdit::showCalendar);
}

QString DateEdit::text() const { return hasDigits(m_edit->text()) ? m_edit->text() : QString(); }

QVariant DateEdit::value() const
{
    const QDate date = QDate::fromString(m_edit->text(), QStringLiteral("dd.MM.yyyy"));
    return date.isValid() ? QVariant(date) : QVariant();
}

void DateEdit::setValue(const QVariant& value)
{
    const QDate date = value.typeId() == QMetaType::QDateTime ? value.toDateTime().date() : value.toDate();
    const QString shown = date.isValid() ? text::formatDate(date) : QString();
    if (shown == text())
        return;
    showMask(!shown.isEmpty() || m_edit->hasFocus());
    m_edit->setText(shown);
    emit valueChanged();
}

void DateEdit::finishEditing()
{
    if (!text().isEmpty() && value().isNull())
        clear();
}

// The mask's dots are shown only while there is a date or the user is in the
// field, so an empty date looks empty.
void DateEdit::showMask(bool on)
{
    if (on != !m_edit->inputMask().isEmpty())
        m_edit->setInputMask(on ? kMask : QString());
}

// An empty box's mask is all blanks; a cursor placed after them (a click to
// the right of the mask, or wherever the box last had it) takes no digit, so
// typing would be lost until Home. The date is always typed from its start.
bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        showMask(true);
        if (text().isEmpty())
            m_edit->setCursorPosition(0);
    }
    if (watched == m_edit && text().isEmpty()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_edit->setFocus(Qt::MouseFocusReason);
        m_edit->setCursorPosition(0);
        return true;
    }
    if (watched == m_edit && event->type() == QEvent::FocusOut) {
        finishEditing();
        showMask(!text().isEmpty());
    }
    return QWidget::eventFilter(watched, event);
}

void DateEdit::showCalendar()
{
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setFirstDayOfWeek(Qt::Monday);
        connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate date) {
            setValue(date);
            m_calendar->hide();
            m_edit->setFocus();
        });
    }
    const QDate current = date();
    m_calendar->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
}

}  // namespace orv::ui
