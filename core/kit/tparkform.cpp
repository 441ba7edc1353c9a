#include "core/kit/tparkform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableWidget>
#include <QTreeView>

#include "core/kit/tinserteditform.h"
#include "platform/uikit/editors/keyrules.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/datagrid.h"

namespace {

// A list grid shows its rows in its table or, grouped, in its tree.
QWidget* rowsOf(QWidget* grid)
{
    if (auto* data = qobject_cast<orv::ui::DataGrid*>(grid))
        return data->isGrouped() ? static_cast<QWidget*>(data->groupView()) : data->view();
    if (auto* rows = qobject_cast<orv::ui::ChildRowGrid*>(grid))
        return rows->table();
    return grid;
}

}  // namespace

// Dialogs are made with their list window as parent; each is watched from
// its first showing (its type is complete only then) to its closing. The
// focus goes back to the grid, or, after a picker, to the box that opened it
// (a place box's Enter), where the clerk was working.
class TParkForm::DialogWatch : public QObject {
public:
    explicit DialogWatch(TParkForm* list) : QObject(list), m_list(list) { list->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_list && event->type() == QEvent::ChildPolished) {
            auto* dialog = qobject_cast<QDialog*>(static_cast<QChildEvent*>(event)->child());
            // A message answers something the window is doing; the window
            // itself says where the focus goes after it.
            if (dialog && !qobject_cast<QMessageBox*>(dialog) && dialog->property(kWatched).isNull()) {
                dialog->setProperty(kWatched, true);
                dialog->installEventFilter(this);
                // An edit dialog always gives the focus to the grid, on the row it saved.
                if (!qobject_cast<TInsertEditForm*>(dialog))
                    m_before.insert(dialog, QApplication::focusWidget());
            }
        } else if (event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched)
                   && static_cast<QWidget*>(watched)->isWindow()) {
            QPointer<QWidget> before = m_before.take(watched);
            // After what the opener does once the dialog returns.
            QMetaObject::invokeMethod(
                m_list,
                [list = QPointer<TParkForm>(m_list), before] {
                    if (!list)
                        return;
                    QWidget* rows = list->listGrid() ? rowsOf(list->listGrid()) : nullptr;
                    QWidget* target = opener(list, before) ? before.data() : rows;
                    if (target && target->isVisible() && target->isEnabled())
                        target->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // A box of the list's own that had the focus when the dialog came: a
    // command's button or the grid give the focus to the grid.
    static bool opener(const TParkForm* list, const QWidget* before)
    {
        if (!before || !list->isAncestorOf(before) || qobject_cast<const QAbstractButton*>(before))
            return false;
        const QWidget* grid = list->listGrid();
        return !grid || (before != grid && !grid->isAncestorOf(before));
    }

    static constexpr const char* kWatched = "orvFocusBackWatched";
    TParkForm* m_list;
    QHash<const QObject*, QPointer<QWidget>> m_before;
};

TParkForm::TParkForm(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    new DialogWatch(this);
}

void TParkForm::keyPressEvent(QKeyEvent* event)
{
    QWidget* focus = focusWidget();
    if (orv::ui::isEnter(event) && focus && orv::ui::isCommandButton(focus)) {
        orv::ui::pressButton(static_cast<QAbstractButton*>(focus));
        return;
    }
    QWidget::keyPressEvent(event);
}
