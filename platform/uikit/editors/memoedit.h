#pragma once

#include <QPlainTextEdit>
#include <QVariant>

namespace orv::ui {

// A plain multi-line text editor. Enter makes a new line; Tab, Shift+Tab and
// their Ctrl forms leave it. With a maximum length it stops taking
// characters at the limit while typing and pasting, as a one-line box does,
// instead of the save refusing the text afterwards.
class MemoEdit : public QPlainTextEdit {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue)
public:
    explicit MemoEdit(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // The text without the line breaks after its last line, which nobody
    // means to store; null when nothing else is left.
    QVariant value() const;
    void setValue(const QVariant& value);

    void setMaxLength(int length);  // 0: no limit
    int maxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;  // characters that may still be typed in place of the selection

    int m_maxLength = 0;
};

// The text of a memo as it is stored: without trailing line breaks.
QString storedMemoText(const QString& text);

}  // namespace orv::ui
