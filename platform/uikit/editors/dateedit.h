#pragma once

#include <QDate>
#include <QVariant>
#include <QWidget>

class QCalendarWidget;
class QLineEdit;
class QToolButton;

namespace orv::ui {

// A date in the fixed dd.MM.yyyy form that may stay empty (null). Typing
// fills the digits; a button opens a calendar. An incomplete or impossible
// date is cleared when editing ends.
class DateEdit : public QWidget {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit DateEdit(QWidget* parent = nullptr);

    QVariant value() const;  // a QDate; null when empty
    void setValue(const QVariant& value);
    QDate date() const { return value().toDate(); }
    QString text() const;  // the date as shown; empty when empty
    void clear() { setValue({}); }

    QLineEdit* lineEdit() const { return m_edit; }
    QToolButton* calendarButton() const { return m_button; }

signals:
    void valueChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void finishEditing();
    void showMask(bool on);
    void showCalendar();

    QLineEdit* m_edit;
    QToolButton* m_button;
    QCalendarWidget* m_calendar = nullptr;
};

}  // namespace orv::ui
