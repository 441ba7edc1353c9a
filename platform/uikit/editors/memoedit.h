#pragma once

#include <QPlainTextEdit>
#include <QVariant>

namespace orv::ui {

// A plain multi-line text editor.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue)
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    QVariant value() const;  // the text; null when empty
    void setValue(const QVariant& value);
};

}  // namespace orv::ui
