#pragma once

#include <QComboBox>
#include <QVariant>

namespace orv::db {
class Query;
}

namespace orv::ui {

// An editable combo whose list holds the distinct non-empty values of one
// column of a query, in the query's order; any other text may be typed.
// Delete clears the box when it holds one of the list's texts with the
// cursor at its end, or when the whole text is selected (or there is none);
// elsewhere it deletes as in any edit.
class DistinctCombo : public QComboBox {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write their value through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue)
public:
    explicit DistinctCombo(QWidget* parent = nullptr);

    // Opens the query when it is not open; keeps the typed text.
    void fill(orv::db::Query& query, int column = 0);

    QString text() const { return currentText(); }
    QVariant value() const;  // the text; null when empty
    void setValue(const QVariant& value);

signals:
    // The Delete key emptied the box.
    void cleared();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orv::ui
