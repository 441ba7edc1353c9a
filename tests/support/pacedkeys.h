#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include "core/kit/scanburst.h"

namespace orv::test {

// A keyboard that types at a fixed pace: a barcode reader (a key every
// 2 ms) or a person (every 120 ms). Each key carries its own time, as the
// window system stamps a real key, so the pace is the same however busy the
// machine running the test is; no test waits on the wall clock for it. Keys
// go to whatever has the focus, re-read before each key, with the events
// they leave queued run between keys.
class PacedKeys {
public:
    explicit PacedKeys(int msPerKey) : m_ms(msPerKey) {}

    quint64 now() const { return m_time; }
    void setPace(int msPerKey) { m_ms = msPerKey; }
    // The scan detectors of window measure their pauses on this keyboard's clock.
    void drive(QWidget* window)
    {
        for (ScanBurstDetector* d : window->findChildren<ScanBurstDetector*>())
            d->setClock([this] { return m_time; });
    }
    void type(const QString& text)
    {
        for (QChar c : text) {
            const int key = c.unicode() < 128 ? int(QTest::asciiToKey(char(c.unicode()))) : int(Qt::Key_unknown);
            this->key(key, QString(c));
        }
    }
    void enter() { key(Qt::Key_Return, QStringLiteral("\r")); }
    void typeEnter(const QString& text)
    {
        type(text);
        enter();
    }
    // Shift pressed and released around a capital, as a reader types it.
    void shifted(QChar c)
    {
        send(QEvent::KeyPress, Qt::Key_Shift, {}, Qt::ShiftModifier);
        key(int(QTest::asciiToKey(char(c.unicode()))), QString(c), Qt::ShiftModifier);
        send(QEvent::KeyRelease, Qt::Key_Shift, {}, Qt::NoModifier);
    }
    void key(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        m_time += m_ms;
        send(QEvent::KeyPress, key, text, modifiers);
        send(QEvent::KeyRelease, key, text, modifiers);
        QCoreApplication::processEvents();
    }
    // Time passes with no key.
    void pause(int ms) { m_time += ms; }

private:
    void send(QEvent::Type type, int key, const QString& text, Qt::KeyboardModifiers modifiers)
    {
        QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!to)
            return;
        QKeyEvent event(type, key, modifiers, text);
        event.setTimestamp(m_time);
        QSpontaneKeyEvent::setSpontaneous(&event);
        if (type == QEvent::KeyPress && qt_sendShortcutOverrideEvent(to, m_time, key, modifiers, text))
            return;
        QApplication::instance()->notify(to, &event);
    }

    int m_ms;
    quint64 m_time = 1'000'000;
};

}  // namespace orv::test
