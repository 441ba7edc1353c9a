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

inline void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    QCoreApplication::processEvents();
}

}  // namespace orv::test
