#pragma once

#include <QLineEdit>
#include <QVariant>

namespace orv::ui {

// A line edit whose text is always a code in capitals (codeUpper: ASCII
// letters as ASCII capitals, i -> I; Turkish letters by the Turkish rules,
// ı -> I, ş -> Ş), whether typed, pasted or set.
class UpperEdit : public QLineEdit {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue)
public:
    explicit UpperEdit(QWidget* parent = nullptr);

    QVariant value() const;  // the text; null when empty
    void setValue(const QVariant& value);

private:
    void raise(const QString& typed);
};

}  // namespace orv::ui
