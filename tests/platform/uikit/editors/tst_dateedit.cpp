/*
 * Drives a DateEdit with mouse clicks and key presses in a shown window and checks where the
 * cursor lands and which date results. Before each test, init builds a new window with a plain
 * line edit above the date box. Giving the focus back to that line edit ends the input, after
 * which the value is read. An empty box must send the cursor to the start, while a filled one
 * leaves it where the click put it.
 */
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include "platform/uikit/editors/dateedit.h"

using orv::ui::DateEdit;

// The cursor of an empty date box: wherever the user enters it, the digits
// typed next fill the date from its first place.
class TstDateEdit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyBoxTakesDigitsFromItsStart_data();
    void emptyBoxTakesDigitsFromItsStart();
    void filledBoxKeepsTheClickedPlace();

private:
    // Owns the window and, as their Qt parent, both edits. The two plain pointers below are valid
    // only from init to cleanup.
    std::unique_ptr<QWidget> m_form;
    QLineEdit* m_before = nullptr;
    DateEdit* m_date = nullptr;
};

void TstDateEdit::init()
{
    m_form = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_form.get());
    m_before = new QLineEdit(m_form.get());
    m_date = new DateEdit(m_form.get());
    layout->addWidget(m_before);
    layout->addWidget(m_date);
    m_form->resize(320, 80);
    m_form->show();
    m_form->activateWindow();
    // Only an active window gives its widgets the keyboard focus, so the focus checks need this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_before->setFocus();
}

void TstDateEdit::cleanup() { m_form.reset(); }

// A point four pixels inside the right edge at half height, past the text, where a click would
// normally put the cursor at the end.
static QPoint rightOfMask(QLineEdit* edit) { return QPoint(edit->width() - 4, edit->height() / 2); }

void TstDateEdit::emptyBoxTakesDigitsFromItsStart_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("click to the right") << "click";
    QTest::newRow("double click to the right") << "double";
    // The second click arrives with the focus already in the box, so moving the cursor only on
    // focus-in would not be enough.
    QTest::newRow("click again when in the box") << "again";
    QTest::newRow("tab in, click to the right") << "tab";
    QTest::newRow("back after End") << "end";
}

void TstDateEdit::emptyBoxTakesDigitsFromItsStart()
{
    QFETCH(QString, how);
    QLineEdit* edit = m_date->lineEdit();
    if (how == u"click") {
        QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
    } else if (how == u"double") {
        QTest::mouseDClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
    } else if (how == u"again") {
        QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
        QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
    } else if (how == u"tab") {
        QTest::keyClick(m_before, Qt::Key_Tab);
        QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
    } else if (how == u"end") {
        QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
        // End moves the cursor away from the start before the box is left, so a remembered
        // position would show up after the next click.
        QTest::keyClick(edit, Qt::Key_End);
        m_before->setFocus();
        QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
    }
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->cursorPosition(), 0);
    // Only digits are typed; the cursor passes the separators by itself, and 17, 12 and 2026
    // become day, month and year.
    QTest::keyClicks(edit, "17122026");
    m_before->setFocus();
    QCOMPARE(m_date->value(), QVariant(QDate(2026, 12, 17)));
}

// A date already there is corrected where the user clicks.
void TstDateEdit::filledBoxKeepsTheClickedPlace()
{
    m_date->setValue(QDate(2025, 3, 15));
    QLineEdit* edit = m_date->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton, {}, rightOfMask(edit));
    QCOMPARE(edit->cursorPosition(), edit->text().size());
    // Takes away the last 5 of 2025, so the 6 typed next makes the year 2026 and leaves day and
    // month alone.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, '6');
    m_before->setFocus();
    QCOMPARE(m_date->value(), QVariant(QDate(2026, 3, 15)));
}

QTEST_MAIN(TstDateEdit)
#include "tst_dateedit.moc"
