#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QChar>
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include "platform/db/query.h"

class QKeyEvent;
class QLabel;
class QPushButton;

namespace orv::ui {
class ChildRowGrid;
}

// Enter in the grid commits the cell and moves to the next cell of the row,
// then to the first cell of the next row, past the last row to the new-row
// line where rows may be added; the focus stays in the grid. Tab and
// Ctrl+Tab leave the grid for the next control, Shift+Tab and Ctrl+Shift+Tab
// for the previous one. Every edit dialog does this for its grids; other
// windows with a grid call it.
void enterMovesThroughCells(orv::ui::ChildRowGrid* grid);

// The base of every edit dialog: a white header band (LabelCaption,
// LabelKlavuz), the body for the dialog's own controls, and "Kaydet" /
// "Vazgeç". A dialog declares its table, its key and each editor with its
// column; the insert, update and refresh statements follow from that, every
// value bound as a parameter. The row, its child rows and the removed child
// rows are saved as one unit of work that first makes sure the row is still
// as it was loaded. Modal: the opener keeps the dialog on the stack or in a
// std::unique_ptr and gives it a parent.
class TInsertEditForm : public QDialog {
    Q_OBJECT
public:
    enum class KeySource {
        NextId,    // the dialog draws NextId(table, key, start) on insert
        Database,  // a trigger assigns it; the insert returns it
        Dialog,    // the dialog's KeyDraw chooses it
    };
    // Runs insert with a key the dialog chooses and returns the key stored.
    using KeyDraw = std::function<qint64(const std::function<void(qint64 key)>& insert)>;
    // Which statements write a bound column.
    enum class Write { Always, InsertOnly, UpdateOnly, Never };

    // Hand-written statements, only where a dialog's statement differs from
    // the derived one. Parameters named after bound columns take their
    // editors' values; the key parameter (keyParam) takes RecordKey.
    struct UpdateSql {
        QString modify;
        QString insert;
        QString refresh;
    };

    struct Result {
        bool accepted = false;
        int key = -1;
    };

    explicit TInsertEditForm(QWidget* parent = nullptr);
    ~TInsertEditForm() override;

    void Hazirla(const QString& FormBasligi, const QString& Mode, const QString& From, int Key,
                 const QString& KlavuzYazisi);

    // Shows the dialog modally and returns what it saved.
    Result run();

    // Without the edit right: "Kaydet" hidden, "Vazgeç" reads "Tamam".
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QChar RecordMode = u'i';
    int RecordKey = -1;
    QString RecordFrom;

    UpdateSql SQLStr;
    QString keyParam;  // parameter of the key in hand-written modify and refresh statements
    orv::db::Query qrSelect;
    orv::db::Query qrCommand;

    QLabel* LabelCaption = nullptr;
    QLabel* LabelKlavuz = nullptr;
    QPushButton* btnKaydet = nullptr;
    QPushButton* btnVazgec = nullptr;

    // The area for the dialog's own controls (a .ui form can setupUi into it).
    QWidget* body() const { return m_body; }

    // The table the dialog edits and its key column.
    void setTable(const QString& table);
    void setKey(const QString& column, KeySource source, int start = 0);
    void setKey(const QString& column, KeyDraw draw);  // KeySource::Dialog
    const QString& table() const { return m_table; }

    // Binds an editor to a column: loaded in mode 'u', written by the
    // derived statements, its text limited to the column's length, checked
    // on save (unreadable input, characters the database cannot store). The
    // caption names the field in messages; empty: its form label. Editors
    // with a "value" property use it; Qt's own editors their user property;
    // check boxes store "1"/"0".
    void bindColumn(const QString& column, QWidget* editor, const QString& caption = {}, Write write = Write::Always);
    template <class Editor>
    Editor* bind(const QString& column, Editor* editor, const QString& caption = {}, Write write = Write::Always)
    {
        bindColumn(column, editor, caption, write);
        return editor;
    }
    // A column whose value the dialog computes or shows in its own way.
    void bindValue(const QString& column, std::function<QVariant()> get, std::function<void(const QVariant&)> set = {},
                   Write write = Write::Always);
    // Required field: when empty on save, shows message and focuses the editor.
    void requireField(QWidget* editor, const QString& message);
    // The same with "'%s' alanı boş geçilemez!" and the field's caption.
    void requireField(QWidget* editor);
    // Same as setTable(table) and setKey(keyColumn, NextId, start).
    void setClientKey(const QString& table, const QString& keyColumn, int start);

    // A grid of child rows: rows of table whose parentColumn holds this
    // dialog's key, keyed by keyColumn. The kit loads them in mode 'u' and
    // saves new, changed and removed rows with the row: a changed row writes
    // its changed cells, and an update or delete that finds the row gone or
    // changed by another workstation undoes the whole save.
    struct ChildColumn {
        ChildColumn(QString field, Write write = Write::Always, QString column = {},
                    std::function<QVariant(const QVariant&)> convert = {})
            : field(std::move(field)), write(write), column(std::move(column)), convert(std::move(convert))
        {}
        QString field;  // the grid's
        Write write = Write::Always;
        QString column;  // the table's; empty: the field's name
        // The cell's value as written; empty: as it is.
        std::function<QVariant(const QVariant&)> convert;
    };
    struct ChildTable {
        ChildTable(QString table, QString keyColumn, QString parentColumn, KeySource keySource = KeySource::Database,
                   int keyStart = 0, QString orderBy = {})
            : table(std::move(table)),
              keyColumn(std::move(keyColumn)),
              parentColumn(std::move(parentColumn)),
              keySource(keySource),
              keyStart(keyStart),
              orderBy(std::move(orderBy))
        {}
        QString table;
        QString keyColumn;
        QString parentColumn;
        KeySource keySource = KeySource::Database;
        int keyStart = 0;
        // The rows' order: an expression over the table's columns (alias t),
        // declared in code, never taken from input; empty: the key.
        QString orderBy;
        // The grid fields the table stores; empty: every field, always. A
        // field not named here is only shown (filled by `loaded`).
        QList<ChildColumn> stored;
        // A saved row writes all its stored cells, changed or not.
        bool wholeRows = false;
        KeyDraw drawKey;  // KeySource::Dialog
        // Columns an insert writes beside the grid's cells.
        QList<std::pair<QString, std::function<QVariant()>>> insertValues;
        // A load statement of the dialog's own for rows that show columns of
        // other tables: the key, the grid's fields by name and the record
        // version as ORV$VERSION; its one parameter is the dialog's key.
        QString select;
        // After the rows were loaded, before they are taken as loaded.
        std::function<void()> loaded;
    };
    void bindChildGrid(orv::ui::ChildRowGrid* grid, const ChildTable& table);

    // The statements the kit derives (for tests and for a dialog's log).
    QString derivedRefresh() const;
    QString derivedInsert() const;
    QString derivedUpdate() const;  // with the columns changed since the load
    // A bound grid's row as it would be written; empty for a new or unchanged row.
    QString derivedChildUpdate(const orv::ui::ChildRowGrid* grid, int row) const;

    // True while Enter anywhere in the dialog, a grid's cells included, is
    // the dialog's own (a scanned code waiting in its capture box).
    virtual bool claimsEnter() const { return false; }

    static QVariant editorValue(const QWidget* editor);
    static void setEditorValue(QWidget* editor, const QVariant& value);
    static QString captionOf(const QWidget* editor);

signals:
    void saved(int key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Mode 'u': fills the bound editors from the refresh statement.
    virtual void loadRecord();
    // Required fields in form order, then unreadable input and characters
    // the database cannot store; false after telling the user.
    virtual bool validate();
    // Runs inside the unit of work after the row, before the bound child
    // grids are written: a dialog takes the locks its rows' writes need.
    virtual void beforeChildRows() {}
    // Runs inside the unit of work after the row and the bound child grids.
    virtual void saveDetails() {}
    // A save that failed and was rolled back: true when the dialog told the
    // user itself; otherwise the error is reported as every error is.
    virtual bool saveFailed(const std::exception& error) { return false; }
    // Values for parameters of hand-written statements that are no bound column.
    virtual QVariant extraParam(const QString& name) const;

    void save();  // "Kaydet"

private:
    struct Binding {
        QString column;
        QWidget* editor = nullptr;  // null for a computed value
        QString caption;
        Write write = Write::Always;
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
        QVariant loaded;  // the value as loaded (mode 'u'), to find what changed
    };
    struct Required {
        QWidget* editor;
        QString message;
    };
    struct ChildBinding {
        orv::ui::ChildRowGrid* grid;
        ChildTable table;
        QHash<QString, QVariantList> loaded;  // row key as text -> values as loaded
        QHash<QString, QVariant> versions;    // row key as text -> record version
    };

    // Where a value the data layer refused came from: the field's caption,
    // and how to put the focus on it.
    struct RefusedField {
        QString caption;
        std::function<void()> focus;
    };

    void prepareEditors();
    void load();
    void loadChildren();
    void takeSnapshot();
    void checkRowAsLoaded();
    void writeRow();
    void insertRow();
    void updateRow();
    void saveChildren(ChildBinding& child);
    void conflict(const std::exception& error);
    bool checkEditors();
    int columnLength(const QString& column) const;  // characters of a text column, 0: none known
    bool checkChildText();
    void bindParams(orv::db::Query& q) const;
    void takeReturnedKey();
    QList<const Binding*> written(bool insert) const;
    static RefusedField fieldOf(const Binding& b);
    std::optional<RefusedField> fieldOfParam(const QString& name) const;
    bool changed(const Binding& b) const;

    QWidget* m_body = nullptr;
    QList<Binding> m_bindings;
    QList<Required> m_required;
    QList<ChildBinding> m_children;
    QString m_table;
    QString m_keyColumn;
    KeySource m_keySource = KeySource::Database;
    int m_keyStart = 0;
    KeyDraw m_drawKey;
    QVariant m_loadedVersion;
    bool m_readOnly = false;
    bool m_prepared = false;
};

// A factory for WindowRegistry::addDialog: the dialog over its parent,
// prepared as its opener prepares it (a new record unless told otherwise).
template <class Dialog>
std::function<QDialog*(QWidget*)> preparedDialog(QString caption, QString guide = {},
                                                 QString mode = QStringLiteral("i"), int key = -1)
{
    return [=](QWidget* parent) -> QDialog* {
        auto* dialog = new Dialog(parent);
        dialog->Hazirla(caption, mode, QString(), key, guide);
        return dialog;
    };
}
