#pragma once

#include "platform/db/query.h"

#include <QChar>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;

namespace orv::ui {
class ChildRowGrid;
}

// The base of every edit dialog: a white header band (LabelCaption,
// LabelKlavuz), the body for the dialog's own controls, and "Kaydet" /
// "Vazgeç". Editors bound to columns are loaded from the refresh statement
// in mode 'u' and saved through the modify or insert statement; the row, its
// child rows and the removed child rows are saved as one unit of work that
// commits once. The dialog frees itself when closed; run() hands its result
// back before that.
class TInsertEditForm : public QDialog {
    Q_OBJECT
public:
    // The statements of the row. Parameters named after bound columns take
    // their editors' values; the key parameter (keyParam) takes RecordKey.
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

    // Shows the dialog modally and returns what it saved; the dialog is
    // gone (deleted later) once the caller reads the result.
    Result run();

    // Without the edit right: "Kaydet" hidden, "Vazgeç" reads "Tamam".
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    QChar RecordMode = u'i';
    int RecordKey = -1;
    QString RecordFrom;

    UpdateSql SQLStr;
    QString keyParam;  // parameter of the key in the modify and refresh statements
    orv::db::Query qrSelect;
    orv::db::Query qrCommand;

    QLabel* LabelCaption = nullptr;
    QLabel* LabelKlavuz = nullptr;
    QPushButton* btnKaydet = nullptr;
    QPushButton* btnVazgec = nullptr;

    // The area for the dialog's own controls (a .ui form can setupUi into it).
    QWidget* body() const { return m_body; }

    // Binds an editor to a column: loaded in mode 'u', saved to the parameter
    // of the same name. Editors with a "value" property use it; Qt's own
    // editors use their user property (text, checked, value, date…); check
    // boxes store "1"/"0".
    void bindColumn(const QString& column, QWidget* editor);
    // Required field: when empty on save, shows message and focuses the editor.
    void requireField(QWidget* editor, const QString& message);
    // Client keys: mode 'i' takes NextId(table, keyColumn, start) into
    // RecordKey and binds it to the key parameter of the insert statement.
    void setClientKey(const QString& table, const QString& keyColumn, int start);

    // The statements of a child-row grid: rowKeyParam takes the row's own
    // key, parentKeyParam the dialog's RecordKey, parameters named after the
    // grid's columns the row's values, any other extraParam().
    struct ChildRowSql {
        QString update;     // a row that has a key
        QString insert;     // a new row
        QString deleteOne;  // one removed row; its one parameter is the key
        QString rowKeyParam;
        QString parentKeyParam;
    };
    // Saves the grid's rows and deletes its removed rows; called from
    // saveDetails(), so it is part of the dialog's one unit of work.
    void saveChildRows(orv::ui::ChildRowGrid& grid, const ChildRowSql& sql);

    static QVariant editorValue(const QWidget* editor);
    static void setEditorValue(QWidget* editor, const QVariant& value);

signals:
    void saved(int key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Mode 'u': fills the bound editors from the refresh statement.
    virtual void loadRecord();
    // Required fields in form order; false after telling the user.
    virtual bool validate();
    // Runs inside the unit of work after the row: child rows, removed rows.
    virtual void saveDetails() {}
    // A save that failed and was rolled back: true when the dialog told the
    // user itself; otherwise the error is reported as every error is.
    virtual bool saveFailed(const std::exception& error) { return false; }
    // Values for parameters that are no bound column; default: none.
    virtual QVariant extraParam(const QString& name) const;

    void save();  // "Kaydet"

private:
    struct Binding {
        QString column;
        QWidget* editor;
    };
    struct Required {
        QWidget* editor;
        QString message;
    };
    void bindParams(orv::db::Query& q) const;
    void takeReturnedKey();

    QWidget* m_body = nullptr;
    QList<Binding> m_bindings;
    QList<Required> m_required;
    QString m_keyTable;
    QString m_keyColumn;
    int m_keyStart = 0;
    bool m_readOnly = false;
    bool m_loaded = false;
};
