#include "core/kit/scanburst.h"

#include <algorithm>
#include <utility>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "core/data/locations.h"
#include "platform/text/inifile.h"

namespace {

constexpr QStringView kSection = u"Ayarlar";

bool isModifierKey(int key)
{
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_Mode_switch:
            return true;
        default:
            return false;
    }
}

constexpr Qt::KeyboardModifiers kCommandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// What a reader can type as part of a code: a character of text, with no
// command modifier held.
bool isCodeCharacter(const QKeyEvent* key)
{
    return !key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & kCommandModifiers)
           && !key->isAutoRepeat();
}

bool isEnter(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & kCommandModifiers);
}

}  // namespace

ScanBurstTiming ScanBurstTiming::fromIni()
{
    const orv::text::IniFile ini(ProgramIniPath());
    ScanBurstTiming timing;
    timing.gapMs = ini.readInteger(kSection, kGapKey, timing.gapMs);
    timing.minChars = ini.readInteger(kSection, kMinCharsKey, timing.minChars);
    // A gap of 0 or less turns the detection off; a scan shorter than two
    // characters cannot be told from a person's key and Enter.
    timing.minChars = std::max(timing.minChars, 2);
    return timing;
}

ScanBurstDetector::ScanBurstDetector(QWidget* window, QLineEdit* captureBox, ScanBurstTiming timing)
    : QObject(window), m_window(window), m_box(captureBox), m_timing(timing)
{
    setObjectName(QStringLiteral("scanBurstDetector"));
    m_idle.setSingleShot(true);
    connect(&m_idle, &QTimer::timeout, this, &ScanBurstDetector::idleCheck);
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!m_held.isEmpty() && !m_replaying)
            flush();
    });
    qApp->installEventFilter(this);
}

ScanBurstDetector::~ScanBurstDetector() { qApp->removeEventFilter(this); }

ScanBurstDetector* ScanBurstDetector::attach(QWidget* window, QLineEdit* captureBox)
{
    return new ScanBurstDetector(window, captureBox, ScanBurstTiming::fromIni());
}

bool ScanBurstDetector::eventFilter(QObject* watched, QEvent* event)
{
    if (m_replaying || m_timing.gapMs <= 0)
        return false;
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A key goes to the focus widget first and then, unaccepted, up
            // to its parents; only its first stop is looked at.
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || w != QApplication::focusWidget())
                return false;
            return keyEvent(w, static_cast<QKeyEvent*>(event));
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::WindowDeactivate:
            if (!m_held.isEmpty())
                flush();
            return false;
        default:
            return false;
    }
}

// Controls of the window other than the capture box, while the box can take a scan.
bool ScanBurstDetector::watches(const QWidget* w) const
{
    if (!m_window || !m_box || !m_box->isEnabled() || !m_box->isVisible() || m_box->isReadOnly())
        return false;
    if (w == m_box || m_box->isAncestorOf(w))
        return false;
    if (QApplication::activePopupWidget())
        return false;  // a list open over a box gets its keys as it is
    return w == m_window || m_window->isAncestorOf(w);
}

bool ScanBurstDetector::keyEvent(QWidget* target, QKeyEvent* key)
{
    if (isModifierKey(key->key()))
        return false;  // a reader holds Shift for capitals between its keys
    if (key->type() == QEvent::KeyRelease) {
        // The release of a held key follows it, so a button held back is
        // never left pressed.
        if (m_held.isEmpty() || key->isAutoRepeat())
            return false;
        hold(target, key);
        return true;
    }
    const quint64 time = key->timestamp();
    if (time == 0 || !watches(target)) {
        if (!m_held.isEmpty())
            flush();
        return false;
    }
    if (isEnter(key)) {
        if (burstComplete(time)) {
            divert(key);
            return true;
        }
        flush();
        return false;
    }
    if (!isCodeCharacter(key)) {
        flush();
        return false;
    }
    if (!m_held.isEmpty() && (time < m_lastTime || time - m_lastTime >= quint64(m_timing.gapMs)))
        flush();
    hold(target, key);
    m_lastTime = time;
    m_sinceLast.start();
    m_idle.start(holdMs());
    return true;
}

bool ScanBurstDetector::burstComplete(quint64 time) const
{
    return m_heldPresses >= m_timing.minChars && time >= m_lastTime
           && time - m_lastTime < quint64(m_timing.gapMs);
}

void ScanBurstDetector::hold(QWidget* target, const QKeyEvent* key)
{
    const bool press = key->type() == QEvent::KeyPress;
    m_held << HeldKey{target,
                      press,
                      key->key(),
                      key->modifiers(),
                      key->text(),
                      key->nativeScanCode(),
                      key->nativeVirtualKey(),
                      key->nativeModifiers(),
                      key->timestamp()};
    if (press)
        ++m_heldPresses;
}

quint64 ScanBurstDetector::now() const
{
    if (m_clock)
        return m_clock();
    return m_lastTime + quint64(m_sinceLast.isValid() ? m_sinceLast.elapsed() : 0);
}

// The pause is measured on the keys' clock, so a machine too busy to run
// the timer in time lets no scan's first keys through on their own.
void ScanBurstDetector::idleCheck()
{
    if (m_held.isEmpty())
        return;
    const quint64 at = now();
    const quint64 due = m_lastTime + quint64(holdMs());
    if (at >= m_lastTime && at < due) {
        m_idle.start(int(due - at));
        return;
    }
    flush();
}

// Held keys go where they were typed; a key that opened an editor inside
// its control (a grid's cell) sends the following ones to that editor, as
// the keyboard itself would.
void ScanBurstDetector::flush()
{
    m_idle.stop();
    const QList<HeldKey> keys = std::exchange(m_held, {});
    m_heldPresses = 0;
    const QPointer<ScanBurstDetector> self(this);
    for (const HeldKey& k : keys) {
        if (!self)
            return;  // a key closed the window
        if (!k.target)
            continue;
        QWidget* focus = QApplication::focusWidget();
        const bool inside = focus && (focus == k.target || k.target->isAncestorOf(focus));
        replay(k, inside ? focus : k.target.data());
    }
}

void ScanBurstDetector::divert(const QKeyEvent* enter)
{
    m_idle.stop();
    const QList<HeldKey> keys = std::exchange(m_held, {});
    m_heldPresses = 0;
    const QPointer<ScanBurstDetector> self(this);
    const QPointer<QLineEdit> box = m_box;
    box->setFocus(Qt::OtherFocusReason);
    for (const HeldKey& k : keys)
        if (self && box)
            replay(k, box);
    if (!self || !box)
        return;
    replay(HeldKey{box.data(), true, enter->key(), enter->modifiers(), enter->text(), enter->nativeScanCode(),
                   enter->nativeVirtualKey(), enter->nativeModifiers(), enter->timestamp()},
           box);
}

void ScanBurstDetector::replay(const HeldKey& k, QWidget* to)
{
    QKeyEvent event(k.press ? QEvent::KeyPress : QEvent::KeyRelease, k.key, k.modifiers, k.scanCode, k.virtualKey,
                    k.nativeModifiers, k.text);
    event.setTimestamp(k.time);
    const QPointer<ScanBurstDetector> self(this);
    const bool wasReplaying = std::exchange(m_replaying, true);
    QCoreApplication::sendEvent(to, &event);
    if (self)
        m_replaying = wasReplaying;
}
