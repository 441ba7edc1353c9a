#include "app/composition.h"
#include "core/app/orvelaapplication.h"
#include "core/app/startup.h"
#include "core/app/terminationsignals.h"
#include "core/kit/qtfilequestions.h"
#include "core/kit/windowregistry.h"
#include "platform/uikit/look.h"
#include "platform/uikit/messagebox.h"
#include "platform/uikit/messages.h"

int main(int argc, char* argv[])
{
    // Floating-point exceptions are masked by default on this platform:
    // faults give infinities and NaNs, never a signal.
    OrvelaApplication app(argc, argv);
    TerminationSignals terminationSignals;
    orv::ui::installTurkishTranslations();
    orv::ui::installLook();
    orv::ui::setMessageSink(std::make_shared<orv::ui::MessageBoxSink>());
    setFileQuestions(std::make_shared<QtFileQuestions>());
    composeOrvela(WindowRegistry::instance());
    return RunOrvela(app.arguments());
}
