#include "samples/requests/scancapture.h"

#include <QKeyEvent>
#include <QLineEdit>

bool isCaptureEnter(const QEvent* event, const QLineEdit* captureBox)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && !captureBox->text().trimmed().isEmpty();
}

void returnToCaptureBox(QLineEdit* captureBox)
{
    captureBox->setFocus(Qt::OtherFocusReason);
    captureBox->selectAll();
}
