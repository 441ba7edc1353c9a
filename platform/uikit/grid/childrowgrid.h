#pragma once

#include "platform/uikit/grid/gridcolumn.h"

#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QTableWidget;

namespace orv::db {
class Query;
}

namespace orv::ui {

class ChildCellDelegate;

// An editable grid of a dialog's child rows, not bound to a data set. Each
// row carries its key (null for a row not yet saved) in a hidden column; the
// last line is always an empty new row; removing a saved row remembers its
// key so that the save can delete it.
class ChildRowGrid : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QVariant key;  // null for a new row
        QVariantList values;  // one per column
    };
    // Returns the message that keeps the row in edit, or an empty text.
    using RowCheck = std::function<QString(const ChildRowGrid& grid, int row)>;

    explicit ChildRowGrid(QWidget* parent = nullptr);
    ~ChildRowGrid() override;

    void setColumns(const QString& keyField, QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOf(QStringView field) const;
    // New choices for a lookup column (its definitions changed); rows keep
    // their keys and show the new texts.
    void setChoices(QStringView field, LookupChoices choices, QList<QStringList> details = {});
    // The most characters a text column takes (its database column's length).
    void setMaxLength(QStringView field, int length);
    void setRowCheck(RowCheck check) { m_check = std::move(check); }

    // Replaces the rows by the query's (fields by name) and forgets removed keys.
    void load(const db::Query& query);
    void clear();

    int rowCount() const;  // without the new-row line
    QVariant key(int row) const;
    QVariant value(int row, int column) const;
    QVariant value(int row, QStringView field) const;
    void setValue(int row, int column, const QVariant& value);
    int appendRow(const QVariantList& values = {});
    bool removeRow(int row);
    bool removeCurrentRow();
    int currentRow() const;
    void setCurrentRow(int row, int column = 0);

    QList<Row> rows() const;
    const QStringList& removedKeys() const { return m_removedKeys; }

    // Writes a pending cell edit back and checks the current row; false
    // (after the check's message) when the row has to stay in edit.
    bool postEdit();
    // The navigator's cancel: a pending cell edit is dropped and the current
    // row goes back to what was last posted; a row never posted disappears.
    void cancelEdit();

    QTableWidget* table() const { return m_table; }

signals:
    void rowsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addLine(const QVariant& key, const QVariantList& values, bool dirty);
    void ensureNewLine();
    void updateRowLabels();
    bool isDirty(int row) const;
    void setDirty(int row, bool dirty);
    void keepPosted(int row);
    bool checkRow(int row);
    void onItemChanged(int row);
    void onCurrentCellChanged(int row, int column, int previousRow, int previousColumn);

    QTableWidget* m_table = nullptr;
    ChildCellDelegate* m_delegate = nullptr;
    QString m_keyField;
    QList<GridColumn> m_columns;
    QStringList m_removedKeys;
    RowCheck m_check;
    bool m_updating = false;
};

}  // namespace orv::ui
