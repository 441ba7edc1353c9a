#include "core/kit/tparkform.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTableWidget>
#include <QTreeView>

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
// its first showing (its type is complete only then) to its closing.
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
            }
        } else if (event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched)
                   && static_cast<QWidget*>(watched)->isWindow()) {
            // After what the opener does once the dialog returns.
            QMetaObject::invokeMethod(
                m_list,
                [list = QPointer<TParkForm>(m_list)] {
                    QWidget* rows = list && list->listGrid() ? rowsOf(list->listGrid()) : nullptr;
                    if (rows && rows->isVisible() && rows->isEnabled())
                        rows->setFocus(Qt::OtherFocusReason);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    static constexpr const char* kWatched = "orvFocusBackWatched";
    TParkForm* m_list;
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
