/*
 * Supplies the default file questions as lambdas over Qt's static file dialogs, which return an
 * empty string on cancel; only the one for saving passes on a suggested name.
 */
#include "platform/report/preview/savefilequestion.h"

#include <QFileDialog>

namespace orv::report {

SaveFileQuestion fileDialogQuestion()
{
    return [](QWidget* parent, const QString& caption, const QString& filter, const QString& suggestedName) {
        return QFileDialog::getSaveFileName(parent, caption, suggestedName, filter);
    };
}

OpenFileQuestion openFileDialogQuestion()
{
    return [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, QString(), filter);
    };
}

}  // namespace orv::report
