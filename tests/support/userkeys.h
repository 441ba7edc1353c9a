#pragma once

#include <QApplication>
#include <QString>
#include <QTest>

namespace orv::test {

// A barcode reader types into the focused field and presses Enter; so does
// a clerk at the keyboard. Cell editors commit and close on the next turn
// of the event loop, as a user's event loop runs between keys.
inline void type(const QString& text)
{
    QTest::keyClicks(QApplication::focusWidget(), text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// QTest::keyClicks takes Latin-1 only; Turkish letters go in as key events
// that carry their text, as a keyboard layout delivers them.
inline void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    QCoreApplication::processEvents();
}

// The focus is in w or in one of its parts (a combo's box, a cell editor).
inline bool focusIn(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

// Where a key pressed now goes: an open popup (a suggestion list, a menu)
// takes the keyboard before the focused control, as the window system
// routes a real key.
inline QWidget* keyTarget()
{
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup : QApplication::focusWidget();
}

// A clerk typing blind: the text and then `then`, each key to keyTarget()
// as it is then, events processed between keys.
inline void typeBlind(const QString& text, Qt::Key then = Qt::Key_Return)
{
    for (QChar c : text) {
        typeText(keyTarget(), QString(c));
        QCoreApplication::processEvents();
    }
    if (then != Qt::Key_unknown)
        QTest::keyClick(keyTarget(), then);
    QCoreApplication::processEvents();
}

inline void keyBlind(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyTarget(), k, modifiers);
    QCoreApplication::processEvents();
}

// After a modal window closed, the window system activates the window under
// it again (the tests' offscreen platform leaves that to the test); the
// focus then goes where that window has put it.
inline bool windowActiveAgain(QWidget* window)
{
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Tab until the focus is in w, as a clerk presses it past the controls in
// between; false when it never gets there.
inline bool tabTo(const QWidget* w, int most = 40)
{
    for (int i = 0; i < most; ++i) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == w || w->isAncestorOf(focus)))
            return true;
        key(Qt::Key_Tab);
    }
    return false;
}

}  // namespace orv::test
