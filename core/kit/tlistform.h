#pragma once

#include <memory>

#include <QList>
#include <QString>

#include "core/kit/tparkform.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/gridcolumn.h"
#include "platform/uikit/grid/gridsummary.h"

class QAction;
class ListFrame;
class QToolBar;
class TInsertEditForm;
class Tmyunits_ib_query;

namespace orv::ui {
class DataGrid;
class SearchCombo;
}  // namespace orv::ui

// A list window with the shared conventions: toolbar "Ekle", "Sil",
// "Düzelt", the navigation actions, "Süz", "Tazele", "Aktar"; F3/F4/F5/F6;
// Enter or a double click on a row for "Düzelt"; the code search box; the edit right of the window's code on
// the actions themselves (so buttons, shortcuts, double-click and menus all
// follow it); grouping by the user in every grid of the window, except a
// grid the window groups itself. A window gives its statement, columns and
// dialog; the rest is here.
class TListForm : public TParkForm {
    Q_OBJECT
public:
    // Where the list stands once a dialog of "Ekle" saved a new row.
    enum class AfterInsert {
        NewRow,    // on the new row
        SameRow,   // on the row focused before "Ekle"
        FirstRow,  // on the first row, as the reopened statement gives it
    };

    struct Setup {
        QString rightCode;    // its edit right enables "Ekle", "Sil", "Düzelt"
        QString table;        // for the highest key after an insert and the delete
        QString keyColumn;    // key of a row (a field of the list and of the table)
        QString codeColumn;   // what the search box offers and looks for; empty: no search box
        bool searchFirst = false;  // the search box has the keyboard when the window opens
        QString insertGuide;  // guide texts of the dialog
        QString editGuide;
        QString editCaption = QStringLiteral("Kaydı Düzenle");  // of the dialog of "Düzelt"
        // What each group line shows when the user groups the list.
        QList<orv::ui::GridSummary> groupSummaries = {};
        AfterInsert afterInsert = AfterInsert::NewRow;
    };

    explicit TListForm(QWidget* parent = nullptr);
    ~TListForm() override;

    // Opens the list: statement, columns, conventions.
    void setupList(const QString& sql, QList<orv::ui::GridColumn> columns, const Setup& setup);

    orv::db::Query& dataSet() { return m_dataSet; }
    orv::ui::DataGrid* grid() const { return m_grid; }
    // The filter bar with "Menü" over the grid, made on first use; its menu
    // is the grid's right-click menu too.
    ListFrame* listFrame();
    QToolBar* toolBar() const { return m_toolBar; }
    orv::ui::SearchCombo* searchBox() const { return m_search; }
    bool canEdit() const { return m_canEdit; }
    QVariant currentKey() const;
    // The field of the current row; null without one or without the field.
    QVariant currentField(QStringView field) const;

    // Reopens the list and stands on the edited row, or on the highest key
    // after an insert.
    void tazeleVeBul(bool afterInsert);
    // Reopens the list and stands on the row with this key.
    void tazeleVeBul(const QVariant& key);
    // Reopens the list after an insert and stands where the window's
    // AfterInsert says: newKey is the saved row, focusedBefore the row that
    // was focused when the insert began.
    void tazeleAfterInsert(const QVariant& newKey, const QVariant& focusedBefore);
    // Opens the list over the built statement (the filter bar's query).
    void openList(const Tmyunits_ib_query& query);

    // The dialog of "Ekle", prepared for a new record as "Ekle" prepares
    // it; none without the edit right or where the window has no dialog.
    std::unique_ptr<TInsertEditForm> newRecordDialog();

    QAction* actEkle = nullptr;
    QAction* actSil = nullptr;
    QAction* actDuzelt = nullptr;
    QAction* actSuz = nullptr;
    QAction* actTazele = nullptr;
    QAction* actAktar = nullptr;
    QList<QAction*> navigation;

protected:
    // The window's edit dialog (with this window as its parent), or none.
    virtual std::unique_ptr<TInsertEditForm> createEditDialog();
    // Deletes the current row; the default deletes the row of the declared
    // table by its key. A delete that finds no row throws RecordConflict.
    virtual void deleteCurrent();
    // After every reopen of the list (panels that follow the list), once
    // the grid stands on its row again.
    virtual void afterRefresh() {}
    // The edit dialog has its captions and is about to run.
    virtual void prepareEditDialog(TInsertEditForm& dialog) { Q_UNUSED(dialog) }
    // A dialog of "Ekle" or "Düzelt" saved, and the list stands on the row.
    virtual void afterSave(bool inserted) { Q_UNUSED(inserted) }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void ekle();
    void duzelt();
    void sil();

private:
    void buildToolBar();
    void applyRights();
    void searchChanged(const QString& text);
    void clearSearch();
    void fillSearchChoices();
    void moveTo(int which);
    void offerUserGrouping();

    orv::db::Query m_dataSet;
    orv::ui::DataGrid* m_grid = nullptr;
    QToolBar* m_toolBar = nullptr;
    orv::ui::SearchCombo* m_search = nullptr;
    ListFrame* m_frame = nullptr;
    Setup m_setup;
    bool m_canEdit = false;
    bool m_shownOnce = false;
};

// Shows a list window as a modal window of its own, centred on the screen
// of its parent's window, and returns once the user has closed it. The caller owns the list
// (on the stack): it is not freed on close.
void execListModal(TListForm& list, const QString& title);
