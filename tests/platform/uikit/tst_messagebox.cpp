/*
 * Checks what the user reads and sees in message boxes and in the widget style. The button test is
 * driven by data rows: each row names a button set, the labels it must carry, the label to click
 * and the answer that click must give. The look test draws style primitives into images and
 * compares their pixels, so no window has to be shown for it. It installs the style on the whole
 * application, and tests run in the order their slots are declared, so the earlier ones run before
 * that.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTimer>
#include <QtTest>

#include "platform/uikit/look.h"
#include "platform/uikit/messagebox.h"

using namespace orv::ui;

class TstMessageBox : public QObject {
    Q_OBJECT
private slots:
    void buttonsAreTurkish_data();
    void buttonsAreTurkish();
    void lineBreaks();
    void lookMarksTheFocusNotTheDefault();
};

void TstMessageBox::buttonsAreTurkish_data()
{
    // The enums travel through the table as ints and are cast back in the test.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(Buttons::Ok) << QStringList{"Tamam"} << "Tamam" << int(Answer::Ok);
    QTest::newRow("yes/no") << int(Buttons::YesNo) << QStringList{"Evet", "Hayır"} << "Hayır" << int(Answer::No);
    QTest::newRow("yes/no/cancel") << int(Buttons::YesNoCancel) << QStringList{"Evet", "Hayır", "İptal"} << "İptal"
                                   << int(Answer::Cancel);
    // The same three buttons as the row above with another one clicked, so the answer is shown to
    // follow the click and not the button set.
    QTest::newRow("yes") << int(Buttons::YesNoCancel) << QStringList{"Evet", "Hayır", "İptal"} << "Evet"
                         << int(Answer::Yes);
}

// show() returns only once the box is answered, so the click has to be scheduled before the call.
// The timer fires inside the box's own event loop, finds the box as the active modal widget, notes
// its labels and clicks the wanted one. The lambda writes to this function's locals by reference,
// which works because they outlive the call to show().
void TstMessageBox::buttonsAreTurkish()
{
    QFETCH(int, buttons);
    QFETCH(QStringList, labels);
    QFETCH(QString, click);
    QFETCH(int, answer);
    QStringList seen;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            seen << b->text();
            if (b->text() == click)
                target = b;
        }
        QVERIFY(target);
        target->click();
    });
    MessageBoxSink sink;
    const Answer got = sink.show(MessageKind::Question, "Soru?", Buttons(buttons), {});
    // Sorting both lists leaves the order of the buttons out of the comparison; a missing, extra
    // or doubled label still fails.
    std::sort(seen.begin(), seen.end());
    std::sort(labels.begin(), labels.end());
    QCOMPARE(seen, labels);
    QCOMPARE(int(got), answer);
}

void TstMessageBox::lineBreaks()
{
    // Either order of the two characters counts as one break: the text has two pairs and must come
    // out as three lines, with no empty line between them.
    QCOMPARE(displayText("Birinci\n\rİkinci\r\nÜçüncü"), QStringLiteral("Birinci\nİkinci\nÜçüncü"));
}

// The program's look: the default button's frame is a plain button's, the
// focused button's and a focused check box's are not.
void TstMessageBox::lookMarksTheFocusNotTheDefault()
{
    installLook();
    installLook();  // once is enough; a second call changes nothing
    QStyle* style = QApplication::style();
    QCOMPARE(style->objectName(), QStringLiteral("orvela"));
    // Size, palette and background are the same on each call, so a differing pixel can only come
    // from the features or the state passed in.
    const auto panel = [style](QStyleOptionButton::ButtonFeatures features, QStyle::State state) {
        QImage image(80, 26, QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory; without the fill, two equal drawings could
        // compare as different.
        image.fill(Qt::white);
        QStyleOptionButton option;
        option.rect = image.rect();
        option.palette = QApplication::palette();
        option.features = features;
        option.state = QStyle::State_Enabled | QStyle::State_Raised | state;
        QPainter painter(&image);
        style->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter);
        return image;
    };
    const QStyle::State focus = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    const QImage plain = panel(QStyleOptionButton::None, {});
    QCOMPARE(panel(QStyleOptionButton::DefaultButton, {}), plain);
    QVERIFY(panel(QStyleOptionButton::None, focus) != plain);
    QVERIFY(panel(QStyleOptionButton::DefaultButton, focus) != plain);

    QImage frame(60, 20, QImage::Format_ARGB32);
    frame.fill(Qt::white);
    QStyleOptionFocusRect option;
    option.rect = frame.rect();
    option.palette = QApplication::palette();
    option.state = QStyle::State_Enabled | focus;
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&frame);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter);
    }
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    int marked = 0;
    // Counts along the second pixel row. Of 60 pixels more than 30 must match, so a dotted line
    // with every other pixel set, 30 at most, does not pass.
    for (int x = 0; x < frame.width(); ++x)
        marked += frame.pixelColor(x, 1) == highlight ? 1 : 0;
    QVERIFY2(marked > frame.width() / 2, "a focused check box's frame is a solid line in the highlight colour");
}

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
