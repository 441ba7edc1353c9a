/*
 * Sets up the Qt application with its translations, look and message boxes, then passes the
 * checked command line to RunPelvane(), whose result becomes the exit code.
 */
#include <QApplication>

#include "platform/uikit/look.h"
#include "platform/uikit/messagebox.h"
#include "platform/uikit/messages.h"
#include "updater/pelvanearguments.h"
#include "updater/pelvanerun.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Guncelle"));
    orv::ui::installTurkishTranslations();
    orv::ui::installLook();
    orv::ui::setMessageSink(std::make_shared<orv::ui::MessageBoxSink>());

    // Nothing happens before the command line is known to be Orvela's.
    return RunPelvane(PelvaneArguments::check(app.arguments().mid(1), QCoreApplication::applicationDirPath()));
}
