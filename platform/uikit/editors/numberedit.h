#pragma once

#include <optional>

#include <QLineEdit>
#include <QVariant>

namespace orv::ui {

// A decimal number in the fixed Turkish form: shown with the display pattern
// (default "#,##0.##", so 1234.5 reads "1.234,5") and edited in the plain
// form ("1234,5"); typing may use the grouping dots. Empty is null. The
// pattern rounds only what is shown: value() keeps the number as typed.
// A text that is no number stays as typed and makes inputValid false, so a
// save can refuse it instead of storing null.
// With a range, a keystroke that takes the number past a bound is refused
// as a spin edit refuses it; a number still short of a positive minimum may
// be typed on (its next digit can reach the range) and keeps inputValid
// false until it does. The arrow keys, page keys and the wheel step the
// number within the range.
class NumberEdit : public QLineEdit {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue)
    // False while the text is neither empty nor a number.
    Q_PROPERTY(bool inputValid READ inputValid)
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    void setDisplayFormat(const QString& pattern);
    const QString& displayFormat() const { return m_pattern; }

    QVariant value() const;  // a double; null when empty or not a number
    void setValue(const QVariant& value);
    bool inputValid() const;

    void setRange(std::optional<double> minimum, std::optional<double> maximum);
    std::optional<double> minimum() const { return m_min; }
    std::optional<double> maximum() const { return m_max; }
    void setSingleStep(double step) { m_step = step; }
    double singleStep() const { return m_step; }
    // No decimal comma can be typed.
    void setWholeNumber(bool whole) { m_whole = whole; }
    bool wholeNumber() const { return m_whole; }
    // At most this many digits after the comma can be typed (-1: any), for a
    // column that would round the rest away unseen.
    void setDecimals(int digits) { m_decimals = digits; }
    int decimals() const { return m_decimals; }
    bool inRange(double number) const;
    void stepBy(int steps);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showValue(const QVariant& value, bool editing);

    QString m_pattern = QStringLiteral("#,##0.##");
    QVariant m_value;
    QString m_shown;
    std::optional<double> m_min;
    std::optional<double> m_max;
    double m_step = 1;
    bool m_whole = false;
    int m_decimals = -1;
};

}  // namespace orv::ui
