#pragma once

#include <QLineEdit>
#include <QVariant>

// A line edit for a code the database keeps unique: an empty box is a null
// value, so any number of cards may leave the code out.
class StockCardCodeEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue)
public:
    explicit StockCardCodeEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

    QVariant value() const;
    void setValue(const QVariant& value);
};
