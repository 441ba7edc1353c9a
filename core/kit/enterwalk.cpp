#include "core/kit/enterwalk.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTableWidget>

#include "core/kit/tinserteditform.h"
#include "platform/uikit/editors/keyrules.h"
#include "platform/uikit/grid/childrowgrid.h"

namespace {

using orv::ui::isEnter;
using orv::ui::tabDirection;

// A cell Enter can stop on: shown, and not one the grid keeps read-only.
bool enterable(const orv::ui::ChildRowGrid& grid, int line, int column)
{
    const QTableWidget* t = grid.table();
    if (column <= 0 || t->isColumnHidden(column) || column > grid.columns().size())
        return false;
    if (grid.columns().at(column - 1).readOnly)
        return false;
    const QTableWidgetItem* item = t->item(line, column);
    return !item || (item->flags() & Qt::ItemIsEnabled);
}

int firstEnterable(const orv::ui::ChildRowGrid& grid, int line, int from)
{
    for (int c = from; c < grid.table()->columnCount(); ++c)
        if (enterable(grid, line, c))
            return c;
    return -1;
}

// Enter in a grid: the next cell of the row, then the first cell of the next
// row; past the last row the new-row line where rows may be added. The focus
// never leaves the grid, nor a cell whose value the grid refuses.
void advanceInGrid(orv::ui::ChildRowGrid& grid)
{
    QTableWidget* t = grid.table();
    const int line = t->currentRow();
    if (line < 0 || !grid.acceptCurrentCell())
        return;
    if (const int next = firstEnterable(grid, line, t->currentColumn() + 1); next >= 0) {
        t->setCurrentCell(line, next);
        return;
    }
    const bool topEntry = grid.newRowPlace() == orv::ui::ChildRowGrid::NewRowPlace::Top && line == 0;
    if (topEntry || line + 1 >= t->rowCount()) {
        if (!grid.rowsFixed() && grid.postEdit())
            grid.goToNewRow();
        t->setFocus();
        return;
    }
    if (const int first = firstEnterable(grid, line + 1, 0); first >= 0)
        t->setCurrentCell(line + 1, first);
    t->setFocus();
}

bool takesTabFocus(const QWidget* w, const QWidget* window)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy();
}

// Tab leaves the grid: the cell being typed is posted like Enter posts it
// (a row that has to stay in edit keeps the focus after its message), then
// the control after (or before) the table in the dialog's tab order takes
// it, a button the window put beside the grid's navigator included.
void leaveGrid(orv::ui::ChildRowGrid& grid, int direction)
{
    if (!grid.postEdit())
        return;
    QWidget* table = grid.table();
    QWidget* window = grid.window();
    for (QWidget* w = direction > 0 ? table->nextInFocusChain() : table->previousInFocusChain(); w && w != table;
         w = direction > 0 ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!table->isAncestorOf(w) && w->window() == window && takesTabFocus(w, window)) {
            w->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Watches a grid's table for Enter on a cell that is not being edited, and
// the table and its cell editors for Tab. The item view would take Tab for
// the next cell, and an open editor's delegate as well, so every editor is
// watched once it is shown, after the delegate's own filter.
class GridEnterFilter : public QObject {
public:
    explicit GridEnterFilter(orv::ui::ChildRowGrid* grid) : QObject(grid), m_grid(grid)
    {
        grid->table()->installEventFilter(this);
        grid->table()->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QTableWidget* table = m_grid->table();
        if (watched == table->viewport()) {
            if (event->type() == QEvent::ChildPolished)
                watchEditor(static_cast<QChildEvent*>(event)->child());
            return false;
        }
        // An editor may be polished before the view puts the delegate's
        // filter on it: coming first again once it has the focus, this
        // filter sees Esc and Tab before the delegate does.
        if (event->type() == QEvent::FocusIn && watched != table)
            watched->installEventFilter(this);
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int direction = tabDirection(key); direction != 0) {
            leaveGrid(*m_grid, direction);
            return true;
        }
        // Esc first gives up what is being typed in the grid: the open cell
        // and the row's changes not yet posted (a new row goes), whether
        // the cell the last Enter arrived in is open or not. Only an Esc
        // with nothing in edit reaches the dialog's "Vazgeç".
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_grid->isEditing()) {
            m_grid->cancelEdit();
            return true;
        }
        if (!isEnter(key))
            return false;  // Ctrl+Enter among them: a cell's own ("..." button)
        if (const auto* form = qobject_cast<const TInsertEditForm*>(table->window()); form && form->claimsEnter())
            return false;  // the dialog's own filter takes it (a code waiting to be captured)
        if (watched != table) {
            // Enter in an open cell editor, before the delegate sees it:
            // moving at once commits the editor before the next keystroke
            // can land in it. A lookup's completion list hands the key to
            // its box and may still queue the delegate's commit and close of
            // that box, which must not move a second time.
            m_movedFrom = editorOf(watched);
            advanceInGrid(*m_grid);
            return true;
        }
        // Enter on a cell, or from an editor not watched here: that
        // editor's delegate has queued its own commit and close, which must
        // then not move a second time.
        m_movedFrom = openEditor();
        advanceInGrid(*m_grid);
        return true;
    }

    // The delegate closed an editor after Enter: move on, unless the move
    // was made already when the key reached the table.
    void editorClosed(QWidget* editor)
    {
        if (editor && editor == m_movedFrom) {
            m_movedFrom.clear();
            return;
        }
        advanceInGrid(*m_grid);
    }

private:
    // The cell editor (a child of the viewport) w belongs to, if any.
    QWidget* editorOf(QObject* o) const
    {
        QWidget* viewport = m_grid->table()->viewport();
        auto* w = qobject_cast<QWidget*>(o);
        while (w && w->parentWidget() != viewport)
            w = w->parentWidget();
        return w;
    }
    // The cell editor holding the focus, if any.
    QWidget* openEditor() const { return editorOf(QApplication::focusWidget()); }

    void watchEditor(QObject* child)
    {
        auto* editor = qobject_cast<QWidget*>(child);
        if (!editor)
            return;
        editor->installEventFilter(this);  // after the delegate's filter, so Tab comes here first
        for (QWidget* inner : editor->findChildren<QWidget*>())
            inner->installEventFilter(this);
    }

    orv::ui::ChildRowGrid* m_grid;
    QPointer<QWidget> m_movedFrom;
};

}  // namespace

void enterMovesThroughCells(orv::ui::ChildRowGrid* grid)
{
    if (grid->table()->property("enterMovesThroughCells").toBool())
        return;
    grid->table()->setProperty("enterMovesThroughCells", true);
    auto* filter = new GridEnterFilter(grid);
    // Enter in an open cell editor commits it (the delegate's own handling)
    // and then moves on like Enter on the cell.
    QObject::connect(grid->table()->itemDelegate(), &QAbstractItemDelegate::closeEditor, filter,
                     [filter](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint == QAbstractItemDelegate::SubmitModelCache)
                             filter->editorClosed(editor);
                     });
}
