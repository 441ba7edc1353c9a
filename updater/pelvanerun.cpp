#include "updater/pelvanerun.h"

#include <QApplication>
#include <QScreen>
#include <QThread>

#include "platform/uikit/messages.h"
#include "updater/runningcopies.h"

int RunPelvane(const PelvaneArguments& arguments, const TfrmUpdate::Pauses& pauses,
               const VerifiedDownload::Limits& limits)
{
    using Outcome = PelvaneArguments::Outcome;
    if (arguments.outcome == Outcome::WrongCount)
        return 0;
    if (arguments.outcome == Outcome::BadProgram) {
        // Nothing of this folder to start again: the user is told why.
        orv::ui::showError(arguments.refusal);
        return 0;
    }
    // Running copies are ended only for a download that will be made; a
    // refused address changes nothing but the restart.
    if (arguments.ok()) {
        endRunningCopies(arguments.app_file);
        QThread::msleep(1000);
    }

    TfrmUpdate frmUpdate(arguments);
    frmUpdate.pauses = pauses;
    frmUpdate.limits = limits;
    QObject::connect(&frmUpdate, &TfrmUpdate::finished, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    frmUpdate.show();
    frmUpdate.move(frmUpdate.screen()->availableGeometry().center() - frmUpdate.rect().center());
    QCoreApplication::processEvents();
    frmUpdate.Timer1.start();
    QApplication::exec();
    return 0;
}
