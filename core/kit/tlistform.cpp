/*
 * Runs a toolbar-driven list window over one dataset and one grid, with add, edit and delete
 * handed to hooks a derived window overrides. setupList must come before any command is used,
 * because rights, search, key lookup and delete all read the Setup it stores. A command opens the
 * dialog or deletes, then reloads the dataset, redraws the grid, refills the search choices and
 * puts the cursor back on a row by key. afterRefresh runs last, so panels that depend on the list
 * see the final row. execListModal wraps such a window in an event loop of its own, so a caller
 * can wait for it like a dialog.
 */
#include "core/kit/tlistform.h"

#include <QAction>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/querybuilder.h"
#include "core/kit/appexception.h"
#include "core/kit/exportgridtoxls.h"
#include "core/kit/listframe.h"
#include "core/kit/recordmessages.h"
#include "core/kit/rowdelete.h"
#include "core/kit/sharedui.h"
#include "core/kit/tinserteditform.h"
#include "platform/uikit/editors/searchcombo.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/grid/gridfilterproxy.h"
#include "platform/uikit/messages.h"

namespace {
// The order of the values matters: buildToolBar numbers the navigation actions from First upwards
// in the order SharedUi::navigationActionNames() returns them, and moveTo reads that number back.
enum Move { First, Prior, Next, Last };
}

TListForm::TListForm(QWidget* parent) : TParkForm(parent), m_dataSet(DataModul->cnn)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolBar->setIconSize(QSize(SharedUi::kToolbarIconSize, SharedUi::kToolbarIconSize));
    layout->addWidget(m_toolBar);
    m_grid = new orv::ui::DataGrid(this);
    m_grid->setObjectName(QStringLiteral("Grid"));
    setListGrid(m_grid);
    layout->addWidget(m_grid, 1);
    buildToolBar();
    // Key presses go to the view inside the grid, which holds the focus, so the filter sits there
    // and not on this window.
    m_grid->view()->installEventFilter(this);
    connect(m_grid, &orv::ui::DataGrid::rowDoubleClicked, this, [this] {
        if (actDuzelt->isEnabled())
            actDuzelt->trigger();
    });
}

TListForm::~TListForm() = default;

void TListForm::buildToolBar()
{
    const SharedUi& ui = SharedUi::instance();
    auto make = [&](const QString& name, auto slot) {
        auto* a = new QAction(ui.toolbarIcon(name), name, this);
        connect(a, &QAction::triggered, this, slot);
        // Adding the action to the window itself, besides the toolbar, is what lets its shortcut
        // work while the focus is in the grid, since the grid is no child of the toolbar.
        addAction(a);
        return a;
    };
    actEkle = make(QStringLiteral("Ekle"), &TListForm::ekle);
    actSil = make(QStringLiteral("Sil"), &TListForm::sil);
    actDuzelt = make(QStringLiteral("Düzelt"), &TListForm::duzelt);
    m_toolBar->addActions({actEkle, actSil, actDuzelt});
    m_toolBar->addSeparator();
    int which = First;
    for (const QString& name : SharedUi::navigationActionNames()) {
        QAction* a = ui.createAction(name, this);
        // A copy is taken for each action; the lambda must not see the counter, which keeps
        // rising.
        const int move = which++;
        connect(a, &QAction::triggered, this, [this, move] { moveTo(move); });
        navigation << a;
        m_toolBar->addAction(a);
    }
    m_toolBar->addSeparator();
    actSuz = make(QStringLiteral("Süz"), [this] { m_grid->showFilterDialog(); });
    actTazele = make(QStringLiteral("Tazele"), [this] { tazeleVeBul(false); });
    m_toolBar->addActions({actSuz, actTazele});
    m_toolBar->addSeparator();
    actAktar = make(QStringLiteral("Aktar"),
                    [this] { guarded([&] { ExportGridToXls(*m_grid->proxy(), m_grid->visibleColumns()); }); });
    m_toolBar->addAction(actAktar);
    // Every list is worked from the keyboard the same way; a window that
    // hides a command hides its key with it.
    actEkle->setShortcut(Qt::Key_F3);
    actSil->setShortcut(Qt::Key_F4);
    actTazele->setShortcut(Qt::Key_F5);
    actDuzelt->setShortcut(Qt::Key_F6);
    // With Qt's default context the keys would act across the whole top-level window; here they
    // act only while the focus is in this list or one of its children.
    for (QAction* a : {actEkle, actSil, actDuzelt, actTazele})
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
}

// Enter on a row is "Düzelt", like a double click.
bool TListForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid->view() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out before the
        // test: keypad Enter counts as plain, while Ctrl+Enter is passed on. Without a current
        // row, or with "Düzelt" hidden or disabled, the key also keeps its normal meaning.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && m_grid->view()->currentIndex().isValid()
            && actDuzelt->isVisible() && actDuzelt->isEnabled()) {
            actDuzelt->trigger();
            return true;
        }
    }
    return TParkForm::eventFilter(watched, event);
}

// The window's grids are all built by the time it is first shown.
void TListForm::showEvent(QShowEvent* event)
{
    TParkForm::showEvent(event);
    // A show event comes again whenever the window is hidden and reopened; grouping and the
    // initial focus are set up the first time only.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    offerUserGrouping();
    // Once the toolbar is laid out: a box it has not placed yet takes no focus.
    if (m_search && m_setup.searchFirst)
        QMetaObject::invokeMethod(
            m_search, [this] { m_search->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// A grid already grouped keeps the grouping its window fixed, and one that
// offers grouping itself keeps its own summaries; the main grid's group
// lines show the window's declared summaries, other grids' none.
void TListForm::offerUserGrouping()
{
    // The search goes through all descendants, including dialogs that have this window as parent.
    // Comparing window() leaves out grids that live in such a separate window.
    for (orv::ui::DataGrid* grid : findChildren<orv::ui::DataGrid*>()) {
        if (grid->window() != window() || grid->isGrouped() || grid->hasUserGrouping())
            continue;
        grid->setUserGrouping(grid == m_grid ? m_setup.groupSummaries : QList<orv::ui::GridSummary>{});
    }
}

void TListForm::setupList(const QString& sql, QList<orv::ui::GridColumn> columns, const Setup& setup)
{
    // Stored first because applyRights and fillSearchChoices below read m_setup and not the
    // parameter.
    m_setup = setup;
    if (!setup.codeColumn.isEmpty()) {
        m_toolBar->addSeparator();
        m_toolBar->addWidget(new QLabel(QStringLiteral(" Ara: "), m_toolBar));
        m_search = new orv::ui::SearchCombo(m_toolBar);
        m_search->setObjectName(QStringLiteral("edAra"));
        m_toolBar->addWidget(m_search);
        connect(m_search, &orv::ui::SearchCombo::searched, this, &TListForm::searchChanged);
    }
    applyRights();
    m_dataSet.setSql(sql);
    m_dataSet.execute();
    m_grid->setQuery(m_dataSet, std::move(columns));
    fillSearchChoices();
}

// The search box offers the list's own codes, as the list holds them now.
void TListForm::fillSearchChoices()
{
    const int column = m_dataSet.fieldIndex(m_setup.codeColumn);
    if (m_search && column >= 0)
        m_search->fill(m_dataSet, column);
}

void TListForm::applyRights()
{
    // An empty rightCode leaves editing open to everyone. The result is kept as well as applied to
    // the actions, because newRecordDialog and sil refuse without it and duzelt opens its dialog
    // read-only.
    m_canEdit = m_setup.rightCode.isEmpty() || DataModul->privilege_delete(m_setup.rightCode);
    for (QAction* a : {actEkle, actSil, actDuzelt})
        a->setEnabled(m_canEdit);
}

QVariant TListForm::currentKey() const { return currentField(m_setup.keyColumn); }

QVariant TListForm::currentField(QStringView field) const
{
    const int row = m_grid->currentRow();
    const int column = m_dataSet.fieldIndex(field);
    if (row < 0 || column < 0)
        return QVariant();
    return m_dataSet.value(row, column);
}

void TListForm::tazeleVeBul(bool afterInsert)
{
    // The key is worked out before the other overload reloads anything, so currentKey() still
    // refers to the row the user was on.
    tazeleVeBul(afterInsert ? QVariant(MaxId(m_setup.table, m_setup.keyColumn)) : currentKey());
}

ListFrame* TListForm::listFrame()
{
    if (!m_frame) {
        m_frame = new ListFrame(this);
        // Placed right after the toolbar: with the toolbar at index 0 the frame goes in at 1 and
        // the grid moves down to 2.
        static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(m_toolBar) + 1, m_frame);
        m_grid->setContextMenu(m_frame->menu());
    }
    return m_frame;
}

void TListForm::openList(const Tmyunits_ib_query& query)
{
    query.query(m_dataSet, [this] { m_grid->refresh(); });
    fillSearchChoices();
    afterRefresh();
}

void TListForm::tazeleVeBul(const QVariant& key)
{
    // The order is fixed: the grid can only locate a key in rows already reloaded, and
    // afterRefresh must find the cursor settled. A null key skips the search.
    RefreshDataSet(m_dataSet);
    m_grid->refresh();
    fillSearchChoices();
    if (!key.isNull() && !m_setup.keyColumn.isEmpty())
        m_grid->locate(m_setup.keyColumn, key);
    afterRefresh();
}

void TListForm::tazeleAfterInsert(const QVariant& newKey, const QVariant& focusedBefore)
{
    switch (m_setup.afterInsert) {
        case AfterInsert::NewRow:
            tazeleVeBul(newKey);
            return;
        case AfterInsert::SameRow:
            tazeleVeBul(focusedBefore);
            return;
        case AfterInsert::FirstRow:
            // The reload steps are repeated here because tazeleVeBul would call afterRefresh
            // before moveTo had reached the first row.
            RefreshDataSet(m_dataSet);
            m_grid->refresh();
            fillSearchChoices();
            moveTo(First);
            afterRefresh();
            return;
    }
}

std::unique_ptr<TInsertEditForm> TListForm::newRecordDialog()
{
    if (!m_canEdit)
        return nullptr;
    std::unique_ptr<TInsertEditForm> dialog = createEditDialog();
    if (!dialog)
        return nullptr;
    // Hazirla comes before the hook, so prepareEditDialog can rely on the mode and captions being
    // set and may still change them.
    dialog->Hazirla(QStringLiteral("Kayıt Ekle"), QStringLiteral("i"), QString(), -1, m_setup.insertGuide);
    prepareEditDialog(*dialog);
    return dialog;
}

void TListForm::ekle()
{
    const std::unique_ptr<TInsertEditForm> dialog = newRecordDialog();
    if (!dialog)
        return;
    clearSearch();
    // Read before the dialog runs, since SameRow needs the row that was current when the insert
    // began.
    const QVariant focusedBefore = currentKey();
    // The dialog's own new key: the highest key may be another
    // workstation's row saved in between.
    const TInsertEditForm::Result result = dialog->run();
    if (!result.accepted)
        return;
    // A positive key from the dialog is used as it is, so 57 locates row 57; with the default of
    // -1 the highest key in the table is looked up instead.
    tazeleAfterInsert(result.key > 0 ? QVariant(result.key) : QVariant(MaxId(m_setup.table, m_setup.keyColumn)),
                      focusedBefore);
    afterSave(true);
}

void TListForm::duzelt()
{
    if (m_dataSet.isEmpty() || m_grid->currentRow() < 0)
        return;
    const std::unique_ptr<TInsertEditForm> dialog = createEditDialog();
    if (!dialog)
        return;
    clearSearch();
    dialog->Hazirla(m_setup.editCaption, QStringLiteral("u"), QString(), currentKey().toInt(), m_setup.editGuide);
    // Missing rights do not stop this method: the record still opens, but only for viewing.
    dialog->setReadOnly(!m_canEdit);
    prepareEditDialog(*dialog);
    if (!dialog->run().accepted)
        return;
    tazeleVeBul(false);
    afterSave(false);
}

void TListForm::sil()
{
    // The confirmation is the last condition, so the user is asked only when there is a row and
    // the right to delete it.
    if (!m_canEdit || m_dataSet.isEmpty() || m_grid->currentRow() < 0 || !ConfirmDelete())
        return;
    clearSearch();
    try {
        deleteCurrent();
    } catch (const RecordConflict&) {
        // The rollback precedes the message, so no half-done work stays open while the box waits.
        // Unlike the general handler below, this one falls through to the reload, which makes the
        // vanished row leave the list.
        SharedTransaction().rollbackRetaining();
        orv::ui::showError(RecordMessages::kDeleted);
    } catch (const std::exception& e) {
        SharedTransaction().rollbackRetaining();
        AppException(e);
        return;
    }
    tazeleVeBul(false);
}

// A window without a dialog keeps this default, and "Ekle" and "Düzelt" then return without doing
// anything.
std::unique_ptr<TInsertEditForm> TListForm::createEditDialog() { return nullptr; }

void TListForm::deleteCurrent()
{
    // The commit belongs to this method, as sil only rolls back on an exception. An override has
    // to commit its own delete, and to throw RecordConflict when the row is gone so that sil
    // reports it as deleted.
    deleteByKey(m_setup.table, m_setup.keyColumn, currentKey());
    CommitDataSet(m_dataSet);
}

void TListForm::searchChanged(const QString& text)
{
    // Emptying the box, as clearSearch does before a command, must not move the cursor off the row
    // the command is about to use.
    if (text.isEmpty())
        return;
    m_grid->locate(m_setup.codeColumn, text);
}

void TListForm::clearSearch()
{
    if (m_search)
        m_search->clearText();
}

void TListForm::moveTo(int which)
{
    const int count = m_grid->rowCount();
    if (count == 0)
        return;
    // Navigation follows the grid's order (sorting and filter included).
    auto* view = m_grid->view();
    const QModelIndex current = view->currentIndex();
    // Rows here are the view's, not the dataset's. Moves stop at the ends: with 5 rows, Next on
    // row 4 gives min(4, 5) = 4. Without a current row the count starts at 0, so Next lands on row
    // 1.
    int row = current.isValid() ? current.row() : 0;
    switch (which) {
        case First:
            row = 0;
            break;
        case Prior:
            row = qMax(0, row - 1);
            break;
        case Next:
            row = qMin(count - 1, row + 1);
            break;
        case Last:
            row = count - 1;
            break;
    }
    // An invalid index has column -1, which is raised to 0; otherwise the cursor keeps its column
    // while moving.
    view->setCurrentIndex(view->model()->index(row, qMax(0, current.column())));
}

namespace {

// Ends the modal loop when the list is closed (it is hidden, not freed).
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QEventLoop& loop) : m_loop(loop) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Hide is watched and not Close, because a window may refuse a close and stay open. The
        // event is never consumed, so the list handles it as usual.
        if (event->type() == QEvent::Hide)
            m_loop.quit();
        return false;
    }

private:
    QEventLoop& m_loop;
};

}  // namespace

void execListModal(TListForm& list, const QString& title)
{
    // The caller owns the list, often on the stack, so Qt must not delete it on close.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    // Turns a list that has a parent into a top-level window. Changing the flags hides a widget,
    // so this has to come before show().
    list.setWindowFlags(Qt::Dialog);
    list.setWindowTitle(title);
    list.setWindowModality(Qt::ApplicationModal);
    // Sized and placed before it shows: its boxes polished and its layout
    // done, the size is the one it keeps.
    list.ensurePolished();
    list.layout()->activate();
    // Each dimension is raised separately to the minimum: a hint of 500 x 600 becomes 640 x 600.
    list.resize(list.sizeHint().expandedTo(QSize(640, 420)));
    QWidget* parent = list.parentWidget();
    // A definition list opened from a card stands in the middle of the
    // screen the card is on, not over the card.
    if (QScreen* screen = parent ? parent->window()->screen() : QGuiApplication::primaryScreen())
        list.move(screen->availableGeometry().center() - list.rect().center());
    QEventLoop loop;
    // Declared after the loop it refers to, so it is destroyed first, and installed before show()
    // so that no hide is missed.
    CloseWatcher watcher(loop);
    list.installEventFilter(&watcher);
    // Esc is the window's "Kapat", as in every modal window.
    QShortcut close(QKeySequence(Qt::Key_Escape), &list, &list, &QWidget::close, Qt::WidgetWithChildrenShortcut);
    list.show();
    loop.exec();
    list.removeEventFilter(&watcher);
}
