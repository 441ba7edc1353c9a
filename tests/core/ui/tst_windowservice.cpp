/*
 * Checks that windows and reports can be opened through shared services only while something is
 * registered to open them. Creating TMainForm makes it the opener and destroying it clears that,
 * so the lifetime of the main window decides which state a test sees. A refused request shows one
 * message, which a scripted sink records for comparison.
 */
#include <memory>

#include <QMdiArea>
#include <QtTest>

#include "core/app/tmainform.h"
#include "core/app/windowregistry.h"
#include "core/ui/reportservice.h"
#include "core/ui/windowservice.h"
#include "platform/uikit/messages.h"

using orv::ui::ScriptedMessages;

// How a window opens another window or a report without the main window:
// the services of core/ui, with the main window as the opener while it lives.
class TstWindowService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { m_messages->clear(); }
    void withoutOpenerTheUserIsTold();
    void mainWindowOpensWhileItLives();
    void reportWithoutViewerIsRefused();

private:
    // Shared with the sink installed in initTestCase, so the tests can read back what was shown.
    std::shared_ptr<ScriptedMessages> m_messages = std::make_shared<ScriptedMessages>();
};

void TstWindowService::initTestCase()
{
    orv::ui::setMessageSink(m_messages);
    WindowRegistry::instance().add(QStringLiteral("TfrmServisDeneme"), [](QWidget* p) { return new QWidget(p); });
}

void TstWindowService::withoutOpenerTheUserIsTold()
{
    QVERIFY(!WindowService::opener());
    QVERIFY(!WindowService::ShowChildForm(QStringLiteral("TfrmServisDeneme")));
    QVERIFY(!WindowService::showModalForm(QStringLiteral("TfrmServisDeneme")));
    QCOMPARE(m_messages->shown().size(), 2);
    for (const auto& shown : m_messages->shown())
        QCOMPARE(shown.text, WindowService::kNotReady);
}

// A window that outlives the main window (or asks after it is gone) must
// not reach a freed opener.
void TstWindowService::mainWindowOpensWhileItLives()
{
    {
        TMainForm main;
        QCOMPARE(WindowService::opener(), &main);
        QWidget* child = WindowService::ShowChildForm(QStringLiteral("TfrmServisDeneme"), QStringLiteral("Deneme"));
        QVERIFY(child);
        QCOMPARE(child->windowTitle(), QStringLiteral("Deneme"));
        QCOMPARE(main.mdiArea()->subWindowList().size(), 1);
        // A second request for the same form returns the window already open.
        QCOMPARE(WindowService::ShowChildForm(QStringLiteral("TfrmServisDeneme")), child);
        QVERIFY(m_messages->shown().isEmpty());

        // Removing something other than the current opener, null here, must leave the main window
        // registered.
        WindowService::removeOpener(nullptr);
        QCOMPARE(WindowService::opener(), &main);
    }
    // The block above has destroyed main, so its pointer must be gone too.
    QVERIFY(!WindowService::opener());
    QVERIFY(!WindowService::ShowChildForm(QStringLiteral("TfrmServisDeneme")));
    QCOMPARE(m_messages->shown().size(), 1);
}

void TstWindowService::reportWithoutViewerIsRefused()
{
    // An empty viewer means none is set; the replaced one is returned and put back at the end.
    const ReportService::Viewer previous = ReportService::setViewer({});
    ReportService::PrintReport(QStringLiteral("RP1005"), true, QStringLiteral("Ürün Parametreleri"), QString(), 1, {1});
    QCOMPARE(m_messages->shown().size(), 1);
    QCOMPARE(m_messages->shown().first().text, WindowService::kNotReady);
    ReportService::setViewer(previous);
}

QTEST_MAIN(TstWindowService)
#include "tst_windowservice.moc"
