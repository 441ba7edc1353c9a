#pragma once

#include <functional>

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace orv::test {

// Answers the modal windows that the code under test opens, in order: each
// step names the window class it expects and what to do with it. A window
// of any other class, or one after the script ran out, is closed and
// recorded as unexpected, so a test never hangs on a dialog.
class ModalDriver : public QObject {
public:
    using Action = std::function<void(QWidget*)>;

    ModalDriver()
    {
        m_timer.setInterval(20);
        connect(&m_timer, &QTimer::timeout, this, &ModalDriver::poll);
        m_timer.start();
    }

    void expect(const QString& className, Action action) { m_steps << Step{className, std::move(action)}; }
    // A modal window the test runs itself: the driver never answers it, also
    // when it becomes the active one again after a window it opened closes.
    void leaveAlone(QWidget* w) { m_leftAlone << w; }

    const QStringList& seen() const { return m_seen; }
    const QStringList& unexpected() const { return m_unexpected; }
    bool done() const { return m_steps.isEmpty(); }

private:
    struct Step {
        QString className;
        Action action;
    };

    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == m_last || m_leftAlone.contains(w))
            return;
        m_last = w;
        const QString cls = QString::fromLatin1(w->metaObject()->className());
        m_seen << cls;
        if (!m_steps.isEmpty() && m_steps.first().className == cls) {
            Step step = m_steps.takeFirst();
            QTimer::singleShot(0, w, [w, step] { step.action(w); });
            return;
        }
        m_unexpected << cls;
        QTimer::singleShot(0, w, [w] { w->close(); });
    }

    QTimer m_timer;
    QList<Step> m_steps;
    QStringList m_seen;
    QStringList m_unexpected;
    QPointer<QWidget> m_last;
    QList<QWidget*> m_leftAlone;
};

// A dialog a test made with new and closed (edit dialogs do not free
// themselves): true once it is hidden, and then it is freed.
template <class Window>
bool closedAndFreed(QPointer<Window>& window)
{
    if (window && window->isVisible())
        return false;
    delete window.data();
    return true;
}

}  // namespace orv::test
