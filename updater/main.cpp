#include <QApplication>
#include <QScreen>
#include <QThread>

#include "platform/uikit/messagebox.h"
#include "platform/uikit/messages.h"
#include "updater/pelvanearguments.h"
#include "updater/runningcopies.h"
#include "updater/tfrmupdate.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Guncelle"));
    orv::ui::installTurkishTranslations();
    orv::ui::setMessageSink(std::make_shared<orv::ui::MessageBoxSink>());

    // Nothing happens before the command line is known to be Orvela's: a
    // wrong one ends here, silently, and changes nothing.
    const PelvaneArguments arguments =
        PelvaneArguments::check(app.arguments().mid(1), QCoreApplication::applicationDirPath());
    if (!arguments.ok())
        return 0;

    endRunningCopies(arguments.app_file);
    QThread::msleep(1000);

    TfrmUpdate frmUpdate(arguments);
    QObject::connect(&frmUpdate, &TfrmUpdate::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    frmUpdate.show();
    frmUpdate.move(frmUpdate.screen()->availableGeometry().center() - frmUpdate.rect().center());
    QCoreApplication::processEvents();
    frmUpdate.Timer1.start();
    QApplication::exec();
    return 0;
}
