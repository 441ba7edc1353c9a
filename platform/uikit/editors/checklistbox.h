#pragma once

#include <QListWidget>
#include <QVariant>
#include <QVariantList>

namespace orv::ui {

// A list of items with check boxes, each item carrying a key.
class CheckListBox : public QListWidget {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue)
public:
    explicit CheckListBox(QWidget* parent = nullptr);

    void addItem(const QString& text, const QVariant& key, bool checked = false);
    bool isChecked(int row) const;
    void setChecked(int row, bool checked);
    QVariant key(int row) const;

    QVariantList checkedKeys() const;  // in list order
    QString text() const;              // the checked items' texts, joined by ", "
    QVariant value() const;            // checkedKeys(); null when none is checked
    // Checks exactly the items whose keys are in the list.
    void setValue(const QVariant& keys);

signals:
    void checksChanged();
};

}  // namespace orv::ui
