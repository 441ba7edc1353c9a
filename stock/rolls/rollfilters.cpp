#include "stock/rolls/rollfilters.h"

#include <QKeyEvent>
#include <QLineEdit>

RollPickFilter::RollPickFilter(QWidget* parent) : orv::ui::DistinctCombo(parent)
{
    setMinimumWidth(90);
    lineEdit()->installEventFilter(this);
}

bool RollPickFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        setCurrentText(QString());
        return true;
    }
    return orv::ui::DistinctCombo::eventFilter(watched, event);
}
