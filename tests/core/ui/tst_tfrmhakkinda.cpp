/*
 * Checks the about dialog in two ways: the texts, picture and button it shows, and the three ways
 * of closing it. The schema fixture is connected once in initTestCase, where a known DBVERSION is
 * stored for the dialog to display.
 */
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "core/data/settings.h"
#include "core/ui/tfrmhakkinda.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;

class TstTfrmHakkinda : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void showsVersions();
    void closesWithOk_data();
    void closesWithOk();

private:
    SchemaFixture m_fx{QStringLiteral("hakkinda")};
};

void TstTfrmHakkinda::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    // Stored before any dialog is built, so the expected label text is known.
    SetSetting("DBVERSION", "2.10.213");
}

void TstTfrmHakkinda::showsVersions()
{
    TfrmHakkinda dlg;
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Orvela Hakkında"));
    QCOMPARE(dlg.findChild<QLabel*>("lbBaslik")->text(), QStringLiteral("Orvela Numune Takip Programı"));
    QString version = QStringLiteral(ORVELA_VERSION);
    while (version.count(u'.') < 3)
        version += QStringLiteral(".0");
    QCOMPARE(dlg.findChild<QLabel*>("lbVersiyon")->text(), QStringLiteral("Versiyon: ") + version);
    auto* db = dlg.findChild<QLabel*>("lbDBVersiyon");
    QCOMPARE(db->text(), QStringLiteral("DB Versiyon: 2.10.213"));
    QVERIFY(db->alignment() & Qt::AlignRight);
    QVERIFY(!dlg.findChild<QLabel*>("imgUrun")->pixmap().isNull());
    auto* tamam = dlg.findChild<QPushButton*>("btnTamam");
    QCOMPARE(tamam->text(), QStringLiteral("Tamam"));
    QVERIFY(tamam->isDefault());
    QCOMPARE(dlg.findChildren<QPushButton*>().size(), 1);
}

void TstTfrmHakkinda::closesWithOk_data()
{
    QTest::addColumn<int>("key");
    // 0 stands for a click on the button, the other rows for a key.
    QTest::newRow("Tamam") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void TstTfrmHakkinda::closesWithOk()
{
    QFETCH(int, key);
    TfrmHakkinda dlg;
    // exec() blocks in its own event loop, so the closing action is queued first and runs once
    // that loop starts.
    QTimer::singleShot(0, &dlg, [&dlg, key] {
        if (key == 0)
            QTest::mouseClick(dlg.findChild<QPushButton*>("btnTamam"), Qt::LeftButton);
        else
            QTest::keyClick(&dlg, Qt::Key(key));
    });
    // Esc has to give Accepted too, where a plain QDialog would give Rejected.
    QCOMPARE(dlg.exec(), int(QDialog::Accepted));
}

QTEST_MAIN(TstTfrmHakkinda)
#include "tst_tfrmhakkinda.moc"
