#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QChar>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/data/recordunit.h"
#include "core/kit/enterwalk.h"
#include "platform/db/query.h"

class QLabel;
class QPushButton;

namespace orv::ui {
class ChildRowGrid;
}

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
    using KeySource = RecordUnit::KeySource;
    using KeyDraw = RecordUnit::KeyDraw;
    using Write = RecordUnit::Write;
    // Hand-written statements, only where a dialog's statement differs from
    // the derived one. Parameters named after bound columns take their
    // editors' values; the key parameter (keyParam) takes RecordKey.
    using UpdateSql = RecordUnit::Statements;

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

    QLabel* LabelCaption = nullptr;
    QLabel* LabelKlavuz = nullptr;
    QPushButton* btnKaydet = nullptr;
    QPushButton* btnVazgec = nullptr;

    // The area for the dialog's own controls (a .ui form can setupUi into it).
    QWidget* body() const { return m_body; }

    // The table the dialog edits and its key column.
    void setTable(const QString& table) { m_unit.setTable(table); }
    void setKey(const QString& column, KeySource source, int start = 0);
    void setKey(const QString& column, KeyDraw draw);  // KeySource::Dialog
    const QString& table() const { return m_unit.table(); }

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
    using ChildColumn = RecordUnit::ChildColumn;
    using ChildTable = RecordUnit::ChildTable;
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
    struct Required {
        QWidget* editor;
        QString message;
    };

    void prepareEditors();
    void limitChildText(int child);
    void load();
    void tell(const RecordUnit::Failure& failure);
    void conflict(bool deleted);
    bool checkEditors();
    QString captionOfColumn(int column) const;
    int childOf(const orv::ui::ChildRowGrid* grid) const;
    void syncStatements();

    QWidget* m_body = nullptr;
    RecordUnit m_unit;
    QList<QWidget*> m_editors;  // of each unit column; null for a computed value
    QList<Required> m_required;
    QList<orv::ui::ChildRowGrid*> m_grids;  // of each child table
    std::vector<std::unique_ptr<RecordUnit::ChildRows>> m_gridRows;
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
