#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "platform/uikit/messagebox.h"

using namespace orv::ui;

class TstMessageBox : public QObject {
    Q_OBJECT
private slots:
    void buttonsAreTurkish_data();
    void buttonsAreTurkish();
    void lineBreaks();
};

void TstMessageBox::buttonsAreTurkish_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("click");
    QTest::addColumn<int>("answer");
    QTest::newRow("ok") << int(Buttons::Ok) << QStringList{"Tamam"} << "Tamam" << int(Answer::Ok);
    QTest::newRow("yes/no") << int(Buttons::YesNo) << QStringList{"Evet", "Hayır"} << "Hayır" << int(Answer::No);
    QTest::newRow("yes/no/cancel") << int(Buttons::YesNoCancel) << QStringList{"Evet", "Hayır", "İptal"} << "İptal"
                                   << int(Answer::Cancel);
    QTest::newRow("yes") << int(Buttons::YesNoCancel) << QStringList{"Evet", "Hayır", "İptal"} << "Evet"
                         << int(Answer::Yes);
}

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
    std::sort(seen.begin(), seen.end());
    std::sort(labels.begin(), labels.end());
    QCOMPARE(seen, labels);
    QCOMPARE(int(got), answer);
}

void TstMessageBox::lineBreaks()
{
    QCOMPARE(displayText("Birinci\n\rİkinci\r\nÜçüncü"), QStringLiteral("Birinci\nİkinci\nÜçüncü"));
}

QTEST_MAIN(TstMessageBox)
#include "tst_messagebox.moc"
