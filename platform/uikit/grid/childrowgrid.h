#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "platform/uikit/grid/gridcolumn.h"
#include "platform/uikit/grid/gridsummary.h"

class QBoxLayout;
class QGridLayout;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

namespace orv::db {
class Query;
}

namespace orv::ui {

class ChildCellDelegate;
class GridFooter;

// An editable grid of a dialog's child rows, not bound to a data set. Each
// row carries its key (null for a row not yet saved) in a hidden column; an
// empty new-row line (last, or first) takes the next row; removing a saved
// row remembers its key so that the save can delete it. A cell keeps what
// was typed into it: a number cell's text that is no number, a number out of
// its column's range or a lookup text that is none of its choices keeps the
// row in edit with a message naming the column. A tick column holds 1 or 0
// and toggles with a click or the space bar. Delete empties the focused cell
// of a column that declares it (withDeleteClearing).
class ChildRowGrid : public QWidget {
    Q_OBJECT
public:
    enum class NewRowPlace { Bottom, Top };
    enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    // Where the navigator's buttons stand: in a row above or under the grid,
    // or in a column at its right.
    enum class NavigatorPlace { Above, Below, Beside };

    static inline const QString kNotANumber = QStringLiteral("\"%1\" alanına girilen \"%2\" geçerli bir sayı değil!");
    static inline const QString kNotWhole = QStringLiteral("\"%1\" alanına tam sayı girilmelidir!");
    static inline const QString kOutOfRange = QStringLiteral("\"%1\" değeri [%2..%3] arasında olmalıdır!");
    static inline const QString kNotInList = QStringLiteral("\"%1\" alanına girilen \"%2\" listede yok!");

    struct Row {
        QVariant key;         // null for a new row
        QVariantList values;  // one per column
    };
    // Returns the message that keeps the row in edit, or an empty text.
    using RowCheck = std::function<QString(const ChildRowGrid& grid, int row)>;

    explicit ChildRowGrid(QWidget* parent = nullptr);
    ~ChildRowGrid() override;

    void setColumns(const QString& keyField, QList<GridColumn> columns);
    // Where the new-row line stands; a row typed into a top line moves to
    // the end once posted, so rows keep the order they were entered in.
    void setNewRowPlace(NewRowPlace place);
    NewRowPlace newRowPlace() const { return m_place; }
    // Shown in the new-row line while it is empty.
    void setNewRowHint(const QString& hint);
    const QString& newRowHint() const { return m_hint; }
    // No new-row line, no adding or removing rows; cells stay editable.
    void setRowsFixed(bool fixed);
    bool rowsFixed() const { return m_fixed; }
    // Off: the user cannot remove a row inside the grid (Ctrl+Delete and the
    // navigator's delete do nothing); rows go only through the window's own
    // buttons, which call removeRow, in a grid with fixed rows as well.
    void setRemovingInGrid(bool allowed);
    bool removingInGrid() const { return m_removingInGrid; }
    void setColumnReadOnly(QStringView field, bool readOnly);

    // Buttons in the order given (above the grid unless placed otherwise);
    // none until this is called.
    void setNavigator(const QList<NavigatorButton>& buttons);
    void setNavigatorPlace(NavigatorPlace place);
    NavigatorPlace navigatorPlace() const { return m_navigatorPlace; }
    void setNavigatorHint(NavigatorButton button, const QString& hint);
    QToolButton* navigatorButton(NavigatorButton button) const { return m_buttons.value(button); }
    // A window's own button at the navigator's end (such as a "..." menu).
    void addNavigatorWidget(QWidget* widget);
    void goToNewRow();
    const QList<GridColumn>& columns() const { return m_columns; }
    int columnOf(QStringView field) const;
    // New choices for a lookup column (its definitions changed); rows keep
    // their keys and show the new texts.
    void setChoices(QStringView field, LookupChoices choices, QList<QStringList> details = {});
    // The most characters a text column takes (its database column's length).
    void setMaxLength(QStringView field, int length);
    // The summary line under the rows, as a list grid's: each summary under
    // its column, following every edit and every added or removed row.
    void setSummaries(QList<GridSummary> summaries);
    const QList<GridSummary>& summaries() const { return m_summaries; }
    QString summaryText(int index) const;  // the rows as they stand now
    GridFooter* footer() const { return m_footer; }
    void setRowCheck(RowCheck check) { m_check = std::move(check); }
    // Asked before a row is removed (navigator, Ctrl+Delete, removeRow);
    // false keeps the row. The check tells the user why itself.
    using RemoveCheck = std::function<bool(const ChildRowGrid& grid, int row)>;
    void setRemoveCheck(RemoveCheck check) { m_removeCheck = std::move(check); }

    // Replaces the rows by the query's (fields by name) and forgets removed keys.
    void load(const db::Query& query);
    void clear();

    int rowCount() const;  // without the new-row line; with a row typed into it
    QVariant key(int row) const;
    // A row saved at once by its window (from the row check) gets its key.
    void setKey(int row, const QVariant& key);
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
    // (after the check's message) when the row has to stay in edit. The
    // refused cell is then open again with its text selected, so that what
    // is typed next replaces it.
    bool postEdit();
    // Writes a pending cell edit back and checks that one cell (a lookup
    // text that is none of its choices, a number it cannot read or hold);
    // false after the message, with the cell open again as above.
    bool acceptCurrentCell();
    // A cell is open or the current row has changes not yet posted.
    bool isEditing() const;
    // The navigator's cancel: a pending cell edit is dropped and the current
    // row goes back to what was last posted; a row never posted disappears.
    void cancelEdit();

    QTableWidget* table() const { return m_table; }
    // The table line of a row (rowCount() gives the new-row line), and back.
    int lineOf(int row) const;
    int rowOfLine(int line) const;

signals:
    void rowsChanged();
    // The new-row line became a row; a window fills its defaults here.
    void rowStarted(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Everything below works on table lines, not on rows.
    void addLine(int line, const QVariant& key, const QVariantList& values, bool dirty);
    int editLine() const;  // the top line in edit, or -1
    bool isNewLine(int line) const;
    void ensureNewLine(int changedFrom = 0);
    void removeNewLine();
    void updateLines(int from = 0);
    void resetLine(int line);
    void moveTopLineToEnd();
    bool isDirty(int line) const;
    void setDirty(int line, bool dirty);
    void keepPosted(int line);
    bool checkLine(int line);
    void reopenRefused(int line);
    QString cellProblem(int line, int column) const;
    bool clearCurrentCell();
    void onItemChanged(QTableWidgetItem* item);
    void onCurrentCellChanged(int line, int column, int previousLine, int previousColumn);
    void scheduleSummaries();
    void updateSummaries();
    void runNavigator(NavigatorButton button);
    void updateNavigator();

    QTableWidget* m_table = nullptr;
    ChildCellDelegate* m_delegate = nullptr;
    GridFooter* m_footer = nullptr;
    QList<GridSummary> m_summaries;
    bool m_summariesPending = false;
    QGridLayout* m_layout = nullptr;
    QBoxLayout* m_navigator = nullptr;
    QWidget* m_navigatorBar = nullptr;
    NavigatorPlace m_navigatorPlace = NavigatorPlace::Above;
    QHash<NavigatorButton, QToolButton*> m_buttons;
    QString m_keyField;
    QList<GridColumn> m_columns;
    QStringList m_removedKeys;
    RowCheck m_check;
    RemoveCheck m_removeCheck;
    NewRowPlace m_place = NewRowPlace::Bottom;
    QString m_hint;
    bool m_fixed = false;
    bool m_removingInGrid = true;
    int m_problemColumn = -1;
    bool m_updating = false;
};

}  // namespace orv::ui
