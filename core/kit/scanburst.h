#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QKeyEvent;
class QLineEdit;
class QWidget;

// How fast a barcode reader types: keys less than gapMs apart, at least
// minChars of them, then Enter. A person types a key every 100 ms or more.
// Workstation keys of the program's .ini, section "Ayarlar".
struct ScanBurstTiming {
    static inline const QString kGapKey = QStringLiteral("BarkodTusAraligi");
    static inline const QString kMinCharsKey = QStringLiteral("BarkodEnAzKarakter");
    int gapMs = 25;
    int minChars = 4;

    static ScanBurstTiming fromIni();
};

// A barcode reader types into whatever has the focus. In a window with a
// capture box, a scan that arrives while the focus is in another control
// must not land there: keys typed faster than a person types are held back
// from that control; when they end in Enter they are a scan, typed into the
// capture box instead (the window's own capture then takes it, and the
// focus is in the capture box), and the control keeps its text. Otherwise
// they reach their control in order, as soon as the next slower key, any
// other key, a click or a focus change comes, or after a short pause.
//
// Key times are the key events' own (the window system stamps each key as
// it is typed), so a busy machine does not change what counts as fast; keys
// without a time (made by a program) are never taken for a scan.
class ScanBurstDetector : public QObject {
    Q_OBJECT
public:
    // The time "now" on the key events' clock.
    using Clock = std::function<quint64()>;

    ScanBurstDetector(QWidget* window, QLineEdit* captureBox, ScanBurstTiming timing);
    ~ScanBurstDetector() override;

    // Attaches a detector with the workstation's timing to window.
    static ScanBurstDetector* attach(QWidget* window, QLineEdit* captureBox);

    const ScanBurstTiming& timing() const { return m_timing; }
    // Held keys wait this long (on the key clock) for the next key.
    int holdMs() const { return m_timing.gapMs * 3; }
    // Replaces the key clock; by default the last key's time plus the wall
    // time since it came. A test that stamps its keys itself gives its own.
    void setClock(Clock clock) { m_clock = std::move(clock); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeldKey {
        QPointer<QWidget> target;
        bool press;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        quint32 scanCode;
        quint32 virtualKey;
        quint32 nativeModifiers;
        quint64 time;
    };

    bool keyEvent(QWidget* target, QKeyEvent* key);
    bool watches(const QWidget* w) const;
    bool burstComplete(quint64 time) const;
    void hold(QWidget* target, const QKeyEvent* key);
    void flush();
    void divert(const QKeyEvent* enter);
    void idleCheck();
    quint64 now() const;
    void replay(const HeldKey& key, QWidget* to);

    QPointer<QWidget> m_window;
    QPointer<QLineEdit> m_box;
    ScanBurstTiming m_timing;
    QList<HeldKey> m_held;
    int m_heldPresses = 0;
    quint64 m_lastTime = 0;
    QElapsedTimer m_sinceLast;
    bool m_replaying = false;
    QTimer m_idle;
    Clock m_clock;
};
