/*
 * Runs the place selection dialog against a real table and checks which setting a choice ends up
 * in. The database connection is opened once and shared, while init() refills the table and resets
 * both settings before each data row, so no row sees an earlier choice. Tests that close the
 * dialog go through run(), which starts it modally and performs the user's gesture from inside its
 * event loop; the settings are read after it returns.
 */
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "core/ui/tfrmyersec.h"
#include "platform/uikit/messages.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;

namespace {

QTableWidget* grid(QWidget* w) { return w->findChild<QTableWidget*>(QStringLiteral("grdYer")); }
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QLatin1String(name)); }

}  // namespace

class TstTfrmYerSec : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void showsPlacesWithTheirTexts();
    void choice_data();
    void choice();
    void emptyListStaysOpen();

private:
    void fillPlaces(bool any);
    // Runs the dialog modally; while it runs, act is called on it. Returns
    // the result, or -1 when the dialog is still shown afterwards.
    int run(int fuarid, int type, const std::function<void(TfrmYerSec*)>& act);

    SchemaFixture m_fx{QStringLiteral("yersec")};
};

void TstTfrmYerSec::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    // If this fails, Qt Test skips all the test functions, so they can count on an open
    // connection.
    QVERIFY(m_fx.connect());
}

void TstTfrmYerSec::init()
{
    fillPlaces(true);
    // "none" is no place's id, so a setting that was left alone can be told from one that was
    // written.
    SetSetting(TfrmYerSec::kFuarAyar, "none");
    SetSetting(TfrmYerSec::kShowroomAyar, "none");
}

// Empties the table and, if asked, inserts three places. Their ids follow neither the alphabet nor
// the row numbers: sorted by name the order is 12, 11, 13. A test can thus tell a row picked by id
// from one picked by position.
void TstTfrmYerSec::fillPlaces(bool any)
{
    QCOMPARE(ExecuteSQL("delete from \"fuar_tanimlari\""), QStringLiteral("0"));
    if (!any)
        return;
    const QList<QPair<int, QString>> places = {{11, "İstanbul Fuarı"}, {12, "Ankara Showroom"}, {13, "Zürich Messe"}};
    for (const auto& [id, name] : places)
        QCOMPARE(ExecuteSQL("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (?, ?)", {id, name}),
                 QStringLiteral("0"));
}

// act has to close the dialog, because exec() blocks until it is hidden.
int TstTfrmYerSec::run(int fuarid, int type, const std::function<void(TfrmYerSec*)>& act)
{
    TfrmYerSec dlg;
    dlg.hazirla(fuarid, type);
    // The zero timer can't fire before exec() starts processing events, so act finds the dialog
    // already running. With the dialog as context object, the call is dropped if the dialog is
    // gone.
    QTimer::singleShot(0, &dlg, [&dlg, act] { act(&dlg); });
    const int result = dlg.exec();
    return dlg.isVisible() ? -1 : result;
}

void TstTfrmYerSec::showsPlacesWithTheirTexts()
{
    TfrmYerSec dlg;
    dlg.hazirla(12, 1);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Seç"));
    QCOMPARE(dlg.findChild<QLabel*>("LabelCaption")->text(), QStringLiteral("Yer Seçiniz"));
    QCOMPARE(dlg.findChild<QLabel*>("LabelKlavuz")->text(),
             QStringLiteral("Aktifleştirmek istediğiniz yer bilgisini seçiniz"));
    QTableWidget* g = grid(&dlg);
    QVERIFY(g->isColumnHidden(0));
    QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Yer"));
    // Ordered by name, Turkish letters included.
    QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Ankara Showroom"));
    // By plain code points "İ" would sort after "Z" and this row would hold Zürich.
    QCOMPARE(g->item(1, 1)->text(), QStringLiteral("İstanbul Fuarı"));
    QCOMPARE(g->currentRow(), 0);
    QCOMPARE(dlg.findChild<QLabel*>("lbCount")->text(), QStringLiteral("3"));
    QVERIFY(button(&dlg, "btnSec")->isDefault());
    QCOMPARE(button(&dlg, "btnVazgec")->text(), QStringLiteral("Vazgeç"));
}

void TstTfrmYerSec::choice_data()
{
    QTest::addColumn<int>("fuarid");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("fair");
    QTest::addColumn<QString>("showroom");
    // The type picks the setting: 1 writes the fair, 2 the showroom, and the other one keeps
    // "none". Id 13 sits in the last row, so accepting it proves that the key was selected rather
    // than the first row.
    QTest::newRow("fair on its key") << 13 << 1 << "sec" << int(QDialog::Accepted) << "13"
                                     << "none";
    QTest::newRow("showroom") << 11 << 2 << "sec" << int(QDialog::Accepted) << "none"
                              << "11";
    // No place has id 99, so the selection falls to row 0, which is Ankara with id 12.
    QTest::newRow("key gone: first place") << 99 << 1 << "sec" << int(QDialog::Accepted) << "12"
                                           << "none";
    // Opens on id 12 in row 0; the double click lands on row 2, so the result must be 13.
    QTest::newRow("another row by double click") << 12 << 1 << "double" << int(QDialog::Accepted) << "13"
                                                 << "none";
    QTest::newRow("Enter is Seç") << 11 << 1 << "enter" << int(QDialog::Accepted) << "11"
                                  << "none";
    QTest::newRow("Vazgeç") << 11 << 1 << "vazgec" << int(QDialog::Rejected) << "none"
                            << "none";
    QTest::newRow("Esc") << 11 << 2 << "esc" << int(QDialog::Rejected) << "none"
                         << "none";
}

void TstTfrmYerSec::choice()
{
    QFETCH(int, fuarid);
    QFETCH(int, type);
    QFETCH(QString, how);
    QFETCH(int, result);
    QFETCH(QString, fair);
    QFETCH(QString, showroom);
    const int got = run(fuarid, type, [how](TfrmYerSec* dlg) {
        QTableWidget* g = grid(dlg);
        if (how == u"sec") {
            QTest::mouseClick(button(dlg, "btnSec"), Qt::LeftButton);
        } else if (how == u"double") {
            // visualItemRect() answers in viewport coordinates, which is why both mouse events go
            // to the viewport and not to the table.
            const QRect cell = g->visualItemRect(g->item(2, 1));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (how == u"enter") {
            // The key is sent to the dialog itself, which passes Enter on to its default button.
            QTest::keyClick(dlg, Qt::Key_Return);
        } else if (how == u"vazgec") {
            QTest::mouseClick(button(dlg, "btnVazgec"), Qt::LeftButton);
        } else {
            QTest::keyClick(dlg, Qt::Key_Escape);
        }
    });
    QCOMPARE(got, result);
    QCOMPARE(GetSetting(TfrmYerSec::kFuarAyar), fair);
    QCOMPARE(GetSetting(TfrmYerSec::kShowroomAyar), showroom);
}

void TstTfrmYerSec::emptyListStaysOpen()
{
    fillPlaces(false);
    auto messages = std::make_shared<orv::ui::ScriptedMessages>();
    // No check that could return early stands between this swap and the restore below, since it
    // would leave the scripted sink installed for later tests. The outcome is therefore kept in
    // variables and compared afterwards.
    const auto previous = orv::ui::setMessageSink(messages);
    bool stayedOpen = false;
    const int got = run(11, 1, [&stayedOpen](TfrmYerSec* dlg) {
        QTest::mouseClick(button(dlg, "btnSec"), Qt::LeftButton);
        // With no rows there is no cell to aim at, so a fixed point in the empty viewport is used.
        // This gesture adds no message, which leaves two for three attempts.
        QTest::mouseDClick(grid(dlg)->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
        QTest::keyClick(dlg, Qt::Key_Return);
        stayedOpen = dlg->isVisible();
        // Ends the modal loop, as none of the gestures above is expected to.
        dlg->reject();
    });
    orv::ui::setMessageSink(previous);
    QVERIFY(stayedOpen);
    QCOMPARE(got, int(QDialog::Rejected));
    QCOMPARE(GetSetting(TfrmYerSec::kFuarAyar), QStringLiteral("none"));
    // "Seç" and Enter both tell the user there is nothing to choose.
    QCOMPARE(messages->shown().size(), 2);
    for (const auto& shown : messages->shown())
        QCOMPARE(shown.text, TfrmYerSec::kBosListe);
}

// The class is declared in this source file, so the moc output has to be included here for its
// meta-object to be compiled.
QTEST_MAIN(TstTfrmYerSec)
#include "tst_tfrmyersec.moc"
