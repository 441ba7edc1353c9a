#pragma once

#include <functional>
#include <utility>

#include <QStringList>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QStandardItemModel;
class QToolButton;

namespace orv::db {
class Query;
}

namespace orv::ui {

// A choice of one row of a query: the box shows the row's first list field,
// value() is its key field, the drop-down shows all list fields. Delete
// clears the choice. With a definition handler a "..." button runs it (the
// window opens its definition window there) and then reloads the list,
// keeping the choice.
class LookupCombo : public QWidget {
    Q_OBJECT
    // Bound editors of the edit dialogs read and write the key through it.
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // The query stays the caller's; it is opened here when it is not open.
    void setQuery(orv::db::Query* query, const QString& keyField, const QStringList& listFields);
    // A fixed list of keys and texts in place of a query, for boxes whose
    // choices the window itself knows (yes/no, a kind, a direction).
    void setItems(const QList<std::pair<QVariant, QString>>& items);
    // Runs the query again and refills the list; the chosen key stays chosen
    // while a row still has it.
    void reload();
    void setDefinitionHandler(std::function<void()> handler);
    // Captions over the drop-down's columns, one per list field; without
    // them the drop-down shows no header.
    void setListCaptions(const QStringList& captions);

    QVariant value() const;  // the chosen key; null when nothing is chosen
    void setValue(const QVariant& key);
    QString text() const;  // what the box shows; empty when nothing is chosen
    void clear() { setValue({}); }

    int count() const;
    QComboBox* comboBox() const { return m_combo; }
    QToolButton* definitionButton() const { return m_button; }

signals:
    void valueChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void runDefinition();

    QComboBox* m_combo;
    QToolButton* m_button;
    QStandardItemModel* m_model;
    orv::db::Query* m_query = nullptr;
    QString m_keyField;
    QStringList m_listFields;
    QStringList m_captions;
    std::function<void()> m_definition;
};

}  // namespace orv::ui
