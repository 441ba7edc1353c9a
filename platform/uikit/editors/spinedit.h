#pragma once

#include <QAbstractSpinBox>
#include <QVariant>

namespace orv::ui {

// A whole number with up and down steps that may stay empty (null), so a
// filter range can have only one bound. An optional display pattern of the
// fixed formats (for example "#,##0") groups the digits.
class SpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    void setRange(qint64 minimum, qint64 maximum);
    qint64 minimum() const { return m_min; }
    qint64 maximum() const { return m_max; }
    void setDisplayFormat(const QString& pattern);

    QVariant value() const;  // a qint64; null when empty
    void setValue(const QVariant& value);

    void stepBy(int steps) override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

signals:
    void valueChanged();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void reformat();
    QString shown(qint64 number) const;

    qint64 m_min = 0;
    qint64 m_max = 2147483647;
    QString m_pattern;
};

}  // namespace orv::ui
