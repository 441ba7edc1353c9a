/*
 * Drives the settings window, its pages and the label layout dialog, then reads settings, reports
 * and depots back from the database. One schema fixture is built in initTestCase and shared, so
 * several tests end by putting back the rows and settings that others count on. Messages, file
 * dialogs and the report viewer are replaced by recorders with queued answers, and an answer has
 * to be queued before the click that asks for it. Firm, label and add-on choices are written by
 * btnTamam, while depots and the advanced grid write as soon as a cell or row is posted.
 */
#include <limits>
#include <memory>
#include <vector>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/filequestions.h"
#include "core/data/installconfig.h"
#include "core/data/locations.h"
#include "core/data/pictures.h"
#include "core/data/reportstore.h"
#include "core/data/settings.h"
#include "core/kit/reportservice.h"
#include "core/kit/windowservice.h"
#include "core/schema/caresymbols.h"
#include "core/schema/restorefactoryreport.h"
#include "core/ui/designwithsampledata.h"
#include "core/ui/settingsaddonpage.h"
#include "core/ui/settingsadvancedpage.h"
#include "core/ui/settingsdepotpage.h"
#include "core/ui/settingsfirmpage.h"
#include "core/ui/settingslabelpage.h"
#include "core/ui/settingsreferencepage.h"
#include "core/ui/settingsreportpage.h"
#include "core/ui/tfrmsettings.h"
#include "core/ui/tfrmsettingsetiketfactory.h"
#include "platform/db/columninfo.h"
#include "platform/db/connection.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/userkeys.h"

using orv::test::ModalDriver;
using orv::test::SchemaFixture;
using orv::ui::Answer;

namespace {

void saveShot(QWidget* w, const QString& name)
{
    const QString shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(shots);
    QVERIFY(w->grab().save(shots + "/" + name + ".png"));
}

// Empty when nothing was shown, which lets a test compare with an empty string to prove that no
// message came.
QString lastMessage(SchemaFixture& fx)
{
    const auto& shown = fx.messages().shown();
    return shown.isEmpty() ? QString() : shown.last().text;
}

// The column name is pasted into the statement, so a mixed-case name must bring its own quotes, as
// in "\"Report\"", while SQL1 needs none. The id goes in as a parameter. A null column comes back
// as an empty array.
QByteArray reportColumn(const QString& id, const QString& column)
{
    return SelectValue("select " + column + " from \"reports\" where \"ReportID\" = ?", {id}).toByteArray();
}

// Splits at line feeds and drops one carriage return from each end, so "a\r\nb" and "a\nb" both
// give a and b. Stored designs can then be compared with the built-in texts whatever their line
// ends.
QStringList lines(const QByteArray& utf8)
{
    QStringList out = QString::fromUtf8(utf8).split(u'\n');
    for (QString& l : out)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return out;
}

// A window that keeps its own design, as the request lists do: it records
// how its registered design prepared and asked it.
class FakeDesignOwner : public QWidget {
    Q_OBJECT
public:
    // Static because the window is created by the code under test and the test never holds a
    // pointer to it. It outlives the windows, so a test clears it first.
    static inline QStringList calls;
    void hazirla(const QString& kind) { calls << "hazirla " + kind; }
    // Adds " shown" for a visible window; the expected text has no such ending, which proves the
    // owner is asked without being put on screen.
    void designReport(const QString& id) { calls << "design " + id + (isVisible() ? " shown" : ""); }
};

class TestOpener : public WindowOpener {
public:
    QStringList asked;
    QWidget* ShowChildForm(const QString&, const QString&) override { return nullptr; }
    bool showModalForm(const QString&) override { return false; }
    // Knows a single window class. The null for other names plays a window that does not exist
    // yet.
    QWidget* createWindow(const QString& className) override
    {
        asked << className;
        return className == u"TfrmFuarTakip" ? new FakeDesignOwner : nullptr;
    }
};

}  // namespace

// What the report service was asked to show.
struct ViewerCall {
    QString id;
    bool print;
    QString title;
    QVariantList values;
    // -1 means not counted: the call had no values or its report id does not start with RK.
    int batchRows = -1;
};

class TstTfrmSettings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest calls this before each test function and again before each data row, so recorded
    // messages and calls belong to the current row alone.
    void init();
    void reportListFollowsSettings_data();
    void reportListFollowsSettings();
    void tamamWritesVazgecDoesNot();
    void firmChangedElsewhereIsKept();
    void characterOutsideCodePageRefused();
    void depots();
    void depotsTypedBlind();
    void sampleTypeAsTheMenusShow_data();
    void sampleTypeAsTheMenusShow();
    void depotKeysHeldByOtherWorkstations();
    void labelLayoutChoices_data();
    void labelLayoutChoices();
    void copyFromOtherDesign();
    void labelLayoutNeedsChoice();
    void labelLayoutReachesLabelPage();
    void accessCodePanel();
    void designWithSampleData();
    void designerFailureLeavesNoBatch();
    void labelBatchKeyFitsItsColumn_data();
    void labelBatchKeyFitsItsColumn();
    void factorySettingsOfOtherReport();
    void careSymbolsRefilled();
    void labelStatementsRewritten();
    void advancedGridWritesAsStored();
    void logoOnlyJpeg();
    void screenshots();

private:
    // Built in initTestCase and not with the class, so init() tests it for null before using it.
    std::unique_ptr<SchemaFixture> m_fx;
    QList<ViewerCall> m_calls;
    ReportService::Viewer m_previousViewer;
};

void TstTfrmSettings::initTestCase()
{
    m_fx = std::make_unique<SchemaFixture>(QStringLiteral("settings"));
    // A skip in initTestCase skips the whole class, so the tests below can take the connection for
    // granted.
    if (!m_fx->available())
        QSKIP(qPrintable(m_fx->skipReason()));
    QVERIFY(m_fx->connect());
    // These two samples decide later numbers: a label batch has 2 rows, and 10002 is the sample
    // handed to the parameter-fed report.
    QCOMPARE(ExecuteSQL("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10001, 'ÖRME-1', 1)"),
             QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10002, 'ÖRME-2', 1)"),
             QStringLiteral("0"));
    m_previousViewer =
        ReportService::setViewer([this](const QString& id, bool print, const QString& title, const QString&, int,
                                        const QVariantList& values, const QString&) {
            ViewerCall call{id, print, title, values};
            // Counted during the call, because the batch rows are removed once the viewer returns.
            // The first value is the key of the batch.
            if (!values.isEmpty() && id.startsWith(u"RK"))
                call.batchRows =
                    SelectValue("select count(*) from ETIKET_BARKOD_LISTESI where TIME_STAMP = ?", {values.first()})
                        .toInt();
            m_calls << call;
            if (title == u"fail")
                throw std::runtime_error("designer failed");
        });
}

void TstTfrmSettings::init()
{
    if (m_fx)
        m_fx->messages().clear();
    m_calls.clear();
}

// Sample type OK brings report type 1, DK brings 3 and ODK both; the add-on adds 2. The lists are
// in ascending order because they are compared element by element with the result.
void TstTfrmSettings::reportListFollowsSettings_data()
{
    QTest::addColumn<QString>("sampleType");
    QTest::addColumn<QString>("addOn");
    QTest::addColumn<QList<int>>("types");
    QTest::newRow("OK") << "OK"
                        << "0" << QList<int>{1};
    QTest::newRow("OK + add-on") << "OK"
                                 << "1" << QList<int>{1, 2};
    QTest::newRow("ODK") << "ODK"
                         << "0" << QList<int>{1, 3};
    QTest::newRow("ODK + add-on") << "ODK"
                                  << "1" << QList<int>{1, 2, 3};
    QTest::newRow("DK") << "DK"
                        << "0" << QList<int>{3};
    QTest::newRow("DK + add-on") << "DK"
                                 << "1" << QList<int>{2, 3};
}

void TstTfrmSettings::reportListFollowsSettings()
{
    QFETCH(QString, sampleType);
    QFETCH(QString, addOn);
    QFETCH(QList<int>, types);
    // The rule is checked on its own first, so a failure here is told apart from one in the
    // window's list.
    QCOMPARE(SettingsReportPage::reportTypes(sampleType, addOn), types);
    // Both settings are stored before the window is built, as it fills its report list from them
    // when it opens.
    SetSetting("SAMPLE_TYPE", sampleType);
    SetSetting("EKLENTI_STAKIBI", addOn);
    TfrmSettings w;
    QSet<int> shown;
    QStringList names;
    const orv::db::Query& list = w.reportPage->reportList();
    for (int r = 0; r < list.recordCount(); ++r) {
        shown << list.value(r, list.fieldIndex(u"TYPE")).toInt();
        names << list.value(r, list.fieldIndex(u"NAME")).toString();
    }
    // Compared as sets: many reports may share a type, but each expected type needs at least one
    // report and no other type may appear.
    QCOMPARE(shown, QSet<int>(types.begin(), types.end()));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return QString::localeAwareCompare(a, b) < 0; });
    QCOMPARE(names.size(), sorted.size());
    QCOMPARE(w.addOnPage->cbStokTakibi->isChecked(), addOn == u"1");
}

void TstTfrmSettings::tamamWritesVazgecDoesNot()
{
    SetSetting("SAMPLE_TYPE", "OK");
    const QString before =
        SelectValue("select \"TicariAd\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toString();
    {
        TfrmSettings w;
        // One edit on the firm page and one on the label page, so cancelling is checked for a
        // table row as well as for a setting.
        w.firmPage->ETicariAd->setText("Vazgeçilen Ad");
        w.labelPage->seSatir->setValue(7);
        w.btnVazgec->click();
        QCOMPARE(w.result(), int(QDialog::Rejected));
    }
    QCOMPARE(SelectValue("select \"TicariAd\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toString(), before);
    QVERIFY(GetSetting("Etiket_Satir_Sayisi") != u"7");

    // The first window is gone by now, so this one starts from the stored values and not from the
    // abandoned edits.
    TfrmSettings w;
    w.firmPage->ETicariAd->setText("Şık Örme Tekstil");
    w.labelPage->seSatir->setValue(4);
    w.labelPage->seSutun->setValue(3);
    w.labelPage->cbPort->setCurrentText("COM3");
    // Button 0 is stored as "DK", as the check of SAMPLE_TYPE below shows.
    w.addOnPage->rgNumuneTipi->button(0)->setChecked(true);  // "Dokuma Kumaş"
    w.addOnPage->cbStokTakibi->setChecked(true);
    // The second entry in the list is stored as 101. It is read back with ReadIniSetting, unlike
    // its neighbours, which are read with GetSetting.
    w.labelPage->cbAktifEtiket->setCurrentIndex(1);
    w.btnTamam->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(SelectValue("select \"TicariAd\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toString(),
             QStringLiteral("Şık Örme Tekstil"));
    QCOMPARE(GetSetting("Etiket_Satir_Sayisi"), QStringLiteral("4"));
    QCOMPARE(GetSetting("Etiket_Sutun_Sayisi"), QStringLiteral("3"));
    QCOMPARE(GetSetting("TerminalPort"), QStringLiteral("COM3"));
    QCOMPARE(GetSetting("SAMPLE_TYPE"), QStringLiteral("DK"));
    QCOMPARE(GetSetting("EKLENTI_STAKIBI"), QStringLiteral("1"));
    QCOMPARE(ReadIniSetting("AktifEtiket").toInt(), 101);
    // The test edits none of the next three settings; they have to hold these values after
    // btnTamam.
    QCOMPARE(GetSetting("UPCokAzStokSiniri"), QStringLiteral("4"));
    QCOMPARE(GetSetting("UPAzStokSiniri"), QStringLiteral("20"));
    QCOMPARE(GetSetting("TBKSGenBarStyl"), QStringLiteral("1"));
    // Puts back the sample type and the add-on, since both decide which reports later windows
    // list.
    SetSetting("SAMPLE_TYPE", "OK");
    SetSetting("EKLENTI_STAKIBI", "0");
}

void TstTfrmSettings::firmChangedElsewhereIsKept()
{
    TfrmSettings w;
    w.firmPage->ETicariAd->setText("Benim değişikliğim");
    // Another workstation writes the row while the window is open.
    QCOMPARE(ExecuteSQL("update \"firma_bilgileri\" set \"Telefon\" = '0232 111' where \"SelfCompany\" = 1"),
             QStringLiteral("0"));
    w.btnTamam->click();
    QVERIFY(w.result() != int(QDialog::Accepted));
    QVERIFY(lastMessage(*m_fx).contains(SettingsFirmPage::kFirmaDegisti));
    // The other workstation's value is still there, so the refused save wrote nothing over it.
    QCOMPARE(SelectValue("select \"Telefon\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toString(),
             QStringLiteral("0232 111"));
}

void TstTfrmSettings::characterOutsideCodePageRefused()
{
    const QString before =
        SelectValue("select \"TicariAd\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toString();
    TfrmSettings w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The check mark is what gets refused; the Turkish letters beside it are stored without
    // trouble in tamamWritesVazgecDoesNot.
    w.firmPage->ETicariAd->setText(QStringLiteral("Örme ✓ Tekstil"));
    // Turns both tab levels away from the firm page, so that finding it in front afterwards can
    // only come from the refusal.
    w.pcMain->setCurrentWidget(w.labelPage);
    w.pcTanimlar->setCurrentWidget(w.depotPage);
    w.btnTamam->click();
    QVERIFY(w.result() != int(QDialog::Accepted));
    // The refusal brings the firm page forward with the editor to correct.
    QCOMPARE(w.pcMain->currentWidget(), w.pcTanimlar);
    QCOMPARE(w.pcTanimlar->currentWidget(), w.firmPage);
    QVERIFY(w.firmPage->ETicariAd->hasFocus());
    QVERIFY(lastMessage(*m_fx).contains(QStringLiteral("Firma Ticari Adı")));
    QVERIFY(lastMessage(*m_fx).contains(QStringLiteral("✓")));
    QCOMPARE(SelectValue("select \"TicariAd\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toString(), before);

    m_fx->messages().clear();
    // The row after the last stored one is the line for a new depot. Its index equals rowCount(),
    // so with one depot it is row 1.
    const int row = w.depotPage->grdDepo->rowCount();
    w.depotPage->grdDepo->setCurrentRow(row, 0);
    w.depotPage->grdDepo->setValue(row, 0, QStringLiteral("Depo ✓"));
    QVERIFY(!w.depotPage->grdDepo->postEdit());
    QVERIFY(lastMessage(*m_fx).contains(QStringLiteral("Depo Tanımı")));
    // Depot 100, which the schema brings along, is the only one: the refused line was not stored.
    QCOMPARE(CountRecords("STOCK_PLACE"), 1);
}

void TstTfrmSettings::depots()
{
    QCOMPARE(ExecuteSQL("insert into STOCK_PLACE (ID, TITLE) values (101, 'Kullanılan')"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into STOCK_PLACE (ID, TITLE) values (102, 'Boş Depo')"), QStringLiteral("0"));
    // A stock action whose detail names depot 101 makes that depot one in use. 102 has no such
    // row.
    QCOMPARE(ExecuteSQL("insert into STOCK_ACTIONS (ID, ACTION_TYPE_ID) values (1, 100)"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("insert into STOCK_ACTION_DETAILS (ID, STOCK_ACTION_ID, PLACE_ID) values (1, 1, 101)"),
             QStringLiteral("0"));
    TfrmSettings w;
    orv::ui::ChildRowGrid* grid = w.depotPage->grdDepo;
    // Looks a depot up by its key, since row numbers shift when a row is removed; -1 when it is
    // not in the grid.
    auto rowOf = [grid](int id) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->key(r).toInt() == id)
                return r;
        return -1;
    };
    // Depot 100 is refused with the same message as 101, although this test books no stock on it.
    // The count stays at 3: 100, 101 and 102.
    for (int id : {100, 101}) {
        m_fx->messages().clear();
        QVERIFY(!grid->removeRow(rowOf(id)));
        QCOMPARE(lastMessage(*m_fx), SettingsDepotPage::kDepoKullaniliyor);
        QCOMPARE(CountRecords("STOCK_PLACE"), 3);
    }
    QVERIFY(grid->removeRow(rowOf(102)));
    QCOMPARE(SelectValue("select count(*) from STOCK_PLACE where ID = 102").toInt(), 0);

    // The navigator's "edit" opens the current cell; its post saves the depot.
    using B = orv::ui::ChildRowGrid::NavigatorButton;
    w.pcMain->setCurrentIndex(0);
    // The page is found through the grid's parent, so the test does not rely on the order of the
    // tabs.
    w.pcTanimlar->setCurrentIndex(w.pcTanimlar->indexOf(grid->parentWidget()));
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    grid->setCurrentRow(rowOf(101), 1);
    QVERIFY(grid->postEdit());
    // A closed cell editor is deleted later by the event loop. Forcing that now makes sure
    // findChild() below meets the new editor and not the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    grid->navigatorButton(B::Edit)->click();
    // The table keeps its open editor as a child of the viewport, not of the table itself.
    auto* editor = grid->table()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor && editor->hasFocus());
    QTest::keyClicks(editor, "Ana depo");
    grid->navigatorButton(B::Post)->click();
    QCOMPARE(SelectValue("select NOTE from STOCK_PLACE where ID = 101").toString(), QStringLiteral("Ana depo"));

    // A depot typed into the new-row line is saved when posted, with the next key.
    const int row = grid->rowCount();
    grid->setCurrentRow(row, 0);
    grid->setValue(row, 0, "Yeni Depo");
    QVERIFY(grid->postEdit());
    w.btnVazgec->click();
    // The window was closed with btnVazgec and the depot is stored anyway: posting saves it, not
    // btnTamam. The key is 102 again, one above 101, because the old 102 was removed.
    QCOMPARE(SelectValue("select ID from STOCK_PLACE where TITLE = 'Yeni Depo'").toInt(), 102);
    // Rows that refer to others go first: details name an action and a depot. The last delete
    // keeps depot 100 for the other tests.
    QCOMPARE(ExecuteSQL("delete from STOCK_ACTION_DETAILS"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("delete from STOCK_ACTIONS"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("delete from STOCK_PLACE where ID > 100"), QStringLiteral("0"));
}

// The depot page worked blind: Enter goes from a firm field to the next,
// Ctrl+Tab turns to "Depo Tanımları", and in its grid Enter takes a typed
// depot name on to "Açıklama", so the note typed next lands there and the
// row is saved with both.
void TstTfrmSettings::depotsTypedBlind()
{
    using orv::test::keyBlind;
    using orv::test::typeBlind;
    TfrmSettings w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // Ten presses at most, so a field that cannot be reached fails the comparison below and does
    // not loop for ever.
    for (int i = 0; i < 10 && QApplication::focusWidget() != w.firmPage->EFirmaKodu; ++i)
        keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.firmPage->EFirmaKodu);
    keyBlind(Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), w.firmPage->ETicariAd);
    w.pcMain->setCurrentIndex(w.pcMain->indexOf(w.addOnPage));
    // One Tab moves into the page just turned to, and the loop goes on until a check box has the
    // focus.
    keyBlind(Qt::Key_Tab);
    for (int i = 0; i < 10 && !qobject_cast<QCheckBox*>(QApplication::focusWidget()); ++i)
        keyBlind(Qt::Key_Tab);
    const QString shots = orv::test::screenshotFolder();           // in the program's look
    QVERIFY(w.grab().save(shots + "/tfrmsettings-keyboard.png"));  // a focused check box
    w.pcMain->setCurrentIndex(0);
    keyBlind(Qt::Key_Tab, Qt::ControlModifier);
    orv::ui::ChildRowGrid* grid = w.depotPage->grdDepo;
    // Waits for the page to turn, since the grid must be visible before Tab can reach it.
    QTRY_VERIFY(grid->isVisible());
    for (int i = 0; i < 10 && QApplication::focusWidget() != grid->table(); ++i)
        keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), grid->table());
    const int rows = grid->rowCount();
    // From the first row, as many steps as there are depots end on the new-row line: with one
    // depot, row 0 and one Down give row 1.
    for (int i = 0; i < rows; ++i)
        keyBlind(Qt::Key_Down);  // down to the new-row line
    // Back to the first column, the depot name, wherever the cursor stood.
    keyBlind(Qt::Key_Home);
    typeBlind(QStringLiteral("Sevkiyat"));
    typeBlind(QStringLiteral("Dış depo"));
    QVERIFY(m_fx->messages().shown().isEmpty());
    // The new depot now counts as a stored row, with the new-row line again below it.
    QCOMPARE(grid->rowCount(), rows + 1);
    QCOMPARE(SelectValue("select NOTE from STOCK_PLACE where TITLE = 'Sevkiyat'").toString(),
             QStringLiteral("Dış depo"));
    w.btnVazgec->click();
    QCOMPARE(ExecuteSQL("delete from STOCK_PLACE where ID > 100"), QStringLiteral("0"));
}

// "Numune Tipi" shows what the main window's menus show: both sample menus
// for any sample type but "DK" and "OK", and a new installation is written
// as both.
void TstTfrmSettings::sampleTypeAsTheMenusShow_data()
{
    // choice is the id of the checked button: 0 woven, 1 knitted, 2 both. after is the setting
    // once the window has been opened, with nothing pressed.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("after");
    QTest::newRow("new installation") << "" << 2 << "ODK";
    QTest::newRow("knitted") << "OK" << 1 << "OK";
    QTest::newRow("woven") << "DK" << 0 << "DK";
    QTest::newRow("both") << "ODK" << 2 << "ODK";
    // An unknown value is shown as both but stays "X" in the settings; only the empty one is
    // replaced.
    QTest::newRow("unknown value") << "X" << 2 << "X";
}

void TstTfrmSettings::sampleTypeAsTheMenusShow()
{
    QFETCH(QString, stored);
    QFETCH(int, choice);
    QFETCH(QString, after);
    SetSetting("SAMPLE_TYPE", stored);
    {
        TfrmSettings w;
        QCOMPARE(w.addOnPage->rgNumuneTipi->checkedId(), choice);
        // Neither button was clicked, so it is the opening of the window that writes "ODK" for a
        // new installation.
        QCOMPARE(GetSetting("SAMPLE_TYPE"), after);
    }
    SetSetting("SAMPLE_TYPE", "OK");
}

// Rows times columns give the labels on a sheet: 3 x 2 is 6, 4 x 2 is 8, and the thermal printer
// takes 1 x 1. variant selects the built-in design text and is empty for the six-label sheet.
void TstTfrmSettings::labelLayoutChoices_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("columns");
    QTest::newRow("A4 6") << int(TfrmSettingsEtiketFactory::A4Six) << ""
                          << "3"
                          << "2";
    QTest::newRow("A4 8") << int(TfrmSettingsEtiketFactory::A4Eight) << "8"
                          << "4"
                          << "2";
    QTest::newRow("thermal") << int(TfrmSettingsEtiketFactory::Thermal) << "1_100x76"
                             << "1"
                             << "1";
}

// The layout goes into RK0005 (key 12) only; RK0001 stays as it was.
void TstTfrmSettings::labelLayoutChoices()
{
    QFETCH(int, choice);
    QFETCH(QString, variant);
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    // A design text no factory layout contains, so the comparison below proves that it was
    // replaced.
    QCOMPARE(ExecuteSQL("update \"reports\" set \"Report\" = 'kullanıcı tasarımı' where \"ReportID\" = 'RK0005'"),
             QStringLiteral("0"));
    const QByteArray other = reportColumn("RK0001", "\"Report\"");
    TfrmSettingsEtiketFactory dialog;
    // Hazirla comes before show(): the key passed here decides which design the dialog names as
    // its target and writes to.
    dialog.Hazirla(TfrmSettingsEtiketFactory::kCaption, "u", {}, TfrmSettingsEtiketFactory::kKeyDesign2,
                   TfrmSettingsEtiketFactory::kGuide);
    dialog.show();
    QCOMPARE(dialog.lblHedef->text(), TfrmSettingsEtiketFactory::kDesign2);
    dialog.choose(choice);
    m_fx->messages().queue(Answer::Yes);
    dialog.btnKaydet->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(m_fx->messages().shown().first().text.startsWith("'Örme - Etiket Tasarımı 2' seçtiğiniz fabrika"));
    // Compared line by line, so the line ends used in the stored design do not matter.
    QCOMPARE(lines(reportColumn("RK0005", "\"Report\"")),
             Tfrmupdatedb_modul::text(Tfrmupdatedb_modul::designName("RK0005", variant)));
    QCOMPARE(reportColumn("RK0001", "\"Report\""), other);
    // Applying a layout also stores its sheet size, so design and printing grid stay together.
    QCOMPARE(GetSetting("Etiket_Satir_Sayisi"), rows);
    QCOMPARE(GetSetting("Etiket_Sutun_Sayisi"), columns);
}

void TstTfrmSettings::copyFromOtherDesign()
{
    // Gives the source design a text and a statement of its own, so the copied values can be told
    // from what RK0001 held before.
    QCOMPARE(ExecuteSQL("update \"reports\" set \"Report\" = 'tasarim 2', SQL1 = 'select 2 from rdb$database' "
                        "where \"ReportID\" = 'RK0005'"),
             QStringLiteral("0"));
    const QString name = SelectValue("select NAME from \"reports\" where \"ReportID\" = 'RK0001'").toString();
    TfrmSettingsEtiketFactory dialog;
    dialog.Hazirla(TfrmSettingsEtiketFactory::kCaption, "u", {}, TfrmSettingsEtiketFactory::kKeyDesign1,
                   TfrmSettingsEtiketFactory::kGuide);
    dialog.show();
    dialog.choose(TfrmSettingsEtiketFactory::CopyDesign);
    m_fx->messages().queue(Answer::No);  // "No" keeps the dialog open, nothing written
    dialog.btnKaydet->click();
    QVERIFY(dialog.isVisible());
    // The two designs still differ, which shows the refused question copied nothing.
    QVERIFY(reportColumn("RK0001", "\"Report\"") != reportColumn("RK0005", "\"Report\""));
    m_fx->messages().queue(Answer::Yes);
    dialog.btnKaydet->click();
    // The text is compared exactly, including its breaks, which are a line feed followed by a
    // carriage return.
    QCOMPARE(m_fx->messages().shown().last().text,
             QStringLiteral("Tasarım kopyalanacak:\n\rÖrme - Etiket Tasarımı 2 --> Örme - Etiket Tasarımı 1\n\r\n\r"
                            "DİKKAT: Var olan tasarımınız tamamen kaybolacaktır\n\r\n\rOnaylıyor musunuz?"));
    QCOMPARE(reportColumn("RK0001", "\"Report\""), QByteArray("tasarim 2"));
    // The statement is copied along with the design, while the name stays that of the target. One
    // row for RK0001 means it was updated in place and not added a second time.
    QCOMPARE(reportColumn("RK0001", "SQL1"), reportColumn("RK0005", "SQL1"));
    QCOMPARE(SelectValue("select NAME from \"reports\" where \"ReportID\" = 'RK0001'").toString(), name);
    QCOMPARE(SelectValue("select count(*) from \"reports\" where \"ReportID\" = 'RK0001'").toInt(), 1);
}

void TstTfrmSettings::labelLayoutNeedsChoice()
{
    TfrmSettingsEtiketFactory dialog;
    dialog.Hazirla(TfrmSettingsEtiketFactory::kCaption, "u", {}, TfrmSettingsEtiketFactory::kKeyDesign1,
                   TfrmSettingsEtiketFactory::kGuide);
    dialog.show();
    dialog.btnKaydet->click();
    // Saving without a choice leaves the dialog open with a message, so the user can still pick a
    // layout.
    QVERIFY(dialog.isVisible());
    QCOMPARE(lastMessage(*m_fx), TfrmSettingsEtiketFactory::kSeciniz);
}

// A layout applied from the report list also sets the label page's sheet,
// so "&Tamam" keeps the layout's rows and columns.
void TstTfrmSettings::labelLayoutReachesLabelPage()
{
    // RK0005 is listed for this sample type. The sheet starts at 1 x 1, so the 4 x 2 found later
    // can only come from the layout.
    SetSetting("SAMPLE_TYPE", "OK");
    SetSetting("Etiket_Satir_Sayisi", "1");
    SetSetting("Etiket_Sutun_Sayisi", "1");
    TfrmSettings w;
    w.show();
    QVERIFY(w.reportPage->selectReport("RK0005"));
    ModalDriver driver;
    // The dialog runs modally inside the click below, so its steps are set up beforehand. The cast
    // relies on the class name given here.
    driver.expect("TfrmSettingsEtiketFactory", [](QWidget* d) {
        auto* dialog = static_cast<TfrmSettingsEtiketFactory*>(d);
        dialog->choose(TfrmSettingsEtiketFactory::A4Eight);
        dialog->btnKaydet->click();
    });
    m_fx->messages().queue(Answer::Yes);
    w.reportPage->btnFabrikaAyarlari->click();
    // The expected dialog came and was worked through, and no other one appeared.
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    // Checked before btnTamam, which writes what these boxes hold: had they stayed at 1 x 1, it
    // would undo the sheet size just applied.
    QCOMPARE(w.labelPage->seSatir->value(), 4);
    QCOMPARE(w.labelPage->seSutun->value(), 2);
    w.btnTamam->click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(GetSetting("Etiket_Satir_Sayisi"), QStringLiteral("4"));
    QCOMPARE(GetSetting("Etiket_Sutun_Sayisi"), QStringLiteral("2"));
}

void TstTfrmSettings::accessCodePanel()
{
    // Loads the stored configuration and changes just the code, so its other values are written
    // back as they were.
    InstallConfig config = InstallConfig::load();
    config.reportAccessCode = "20261216";
    // Saved before the window is built, so the window finds the code.
    QVERIFY(config.save(InstallConfigPath()));
    TfrmSettings w;
    w.show();
    w.pcMain->setCurrentIndex(w.pcMain->count() - 1);
    QVERIFY(!w.referencePage->advancedVisible());
    QTest::keyClicks(w.referencePage->EErisimKodu, "20261216");
    QVERIFY(!w.referencePage->advancedVisible());  // the last digit's own key saw seven digits
    // Enter adds no character, so this key sees the full eight digits and opens the panel.
    QTest::keyClick(w.referencePage->EErisimKodu, Qt::Key_Return);
    QVERIFY(w.referencePage->advancedVisible());
    QVERIFY(w.referencePage->btnRPEtiket->isVisible());
    saveShot(&w, "tfrmsettings_rapor_referans_acik");
    // The field holds nine characters after this key. The next Enter compares those with the code,
    // finds them different and closes the panel.
    QTest::keyClick(w.referencePage->EErisimKodu, Qt::Key_0);
    QVERIFY(w.referencePage->advancedVisible());  // the content before this key was still the code
    QTest::keyClick(w.referencePage->EErisimKodu, Qt::Key_Return);
    QVERIFY(!w.referencePage->advancedVisible());
    // The code is never shown in the window.
    for (QLabel* label : w.findChildren<QLabel*>())
        QVERIFY(!label->text().contains(config.reportAccessCode));
    // Leaves the configuration without a code, so a later test does not start with this one.
    config.reportAccessCode.clear();
    QVERIFY(config.save(InstallConfigPath()));
}

// Two workstations have drawn the next depot keys and not committed yet: a
// depot posted here goes past them, and every depot keeps its own key.
void TstTfrmSettings::depotKeysHeldByOtherWorkstations()
{
    // With depot 100 alone this is 101; the other connections then take 101 and 102, and the grid
    // has to arrive at 103.
    const int next = NextId("STOCK_PLACE", "ID", 100);
    // Keeps the connections open. Their inserts stay uncommitted and hold the keys, though this
    // connection cannot see the rows.
    std::vector<std::unique_ptr<orv::db::Connection>> others;
    for (int i = 0; i < 2; ++i) {
        auto c = std::make_unique<orv::db::Connection>();
        c->open(m_fx->database().params());
        orv::db::Query q(*c, "insert into STOCK_PLACE (ID, TITLE) values (?, ?)");
        // Drawn keys follow each other: next for the first connection and next + 1 for the second.
        q.setParams({next + i, QStringLiteral("Diğer %1").arg(i)});
        q.execute();
        others.push_back(std::move(c));
    }
    TfrmSettings w;
    orv::ui::ChildRowGrid* grid = w.depotPage->grdDepo;
    const int row = grid->rowCount();
    grid->setCurrentRow(row, 0);
    grid->setValue(row, 0, QStringLiteral("Sevkiyat"));
    QVERIFY(grid->postEdit());
    // Stepping past the taken keys happens without a message to the user.
    QCOMPARE(lastMessage(*m_fx), QString());
    // The grid has to show the key that was finally stored, not the first one tried, or later
    // edits of the row would go to another depot.
    QCOMPARE(grid->key(row).toInt(), next + 2);
    QCOMPARE(SelectValue("select ID from STOCK_PLACE where TITLE = 'Sevkiyat'").toInt(), next + 2);
    for (auto& c : others)
        c->close();
    // Closing the other connections keeps their rows, so there are four: depot 100, the two others
    // and the one posted here.
    QCOMPARE(CountRecords("STOCK_PLACE"), 4);
    QCOMPARE(ExecuteSQL("delete from STOCK_PLACE where ID > 100"), QStringLiteral("0"));
}

// One report of each kind: a batch-fed label, a list-owned form and a
// parameter-fed report; an owner not written yet says so.
void TstTfrmSettings::designWithSampleData()
{
    // Lives on the stack, so it is removed from the service at the end of the test before it is
    // destroyed.
    TestOpener opener;
    WindowService::setOpener(&opener);
    FakeDesignOwner::calls.clear();
    WindowRegistry& registry = WindowRegistry::instance();
    // Registers who designs a report: the report id, the window class to create and the steps to
    // run on that window.
    registry.ownDesign<FakeDesignOwner>("RZ0002", "TfrmFuarTakip", [](FakeDesignOwner& list, const QString& id) {
        list.hazirla(QStringLiteral("s"));
        list.designReport(id);
    });
    // TestOpener gives null for this class, so the steps never run and the not-ready message is
    // shown.
    registry.ownDesign<FakeDesignOwner>("RF0001", "TqrFuar",
                                        [](FakeDesignOwner& form, const QString& id) { form.designReport(id); });

    DesignWithSampleData("RK0001");
    QCOMPARE(m_calls.size(), 1);
    QCOMPARE(m_calls[0].print, false);
    QCOMPARE(m_calls[0].title, QStringLiteral("Etiket"));
    // Both samples made in initTestCase are in the batch while the viewer runs.
    QCOMPARE(m_calls[0].batchRows, 2);
    // The server's stamp to the millisecond, then the connection's number.
    const QString key = m_calls[0].values.value(0).toString();
    QVERIFY2(QRegularExpression("^\\d{15}-[0-9A-Z]+$").match(key).hasMatch(), qPrintable(key));
    // The batch lives as long as the viewer call; once it has returned, its rows are gone.
    QCOMPARE(CountRecords("ETIKET_BARKOD_LISTESI"), 0);

    DesignWithSampleData("RP1005");
    QCOMPARE(m_calls.size(), 2);
    QCOMPARE(m_calls[1].title, QStringLiteral("Ürün Parametreleri"));
    // 10002 is the higher of the two sample numbers.
    QCOMPARE(m_calls[1].values, QVariantList{10002});

    DesignWithSampleData("RP1001");  // no order yet: an empty parameter
    QCOMPARE(m_calls[2].values.size(), 1);
    QVERIFY(m_calls[2].values.first().isNull());

    DesignWithSampleData("RZ0002");
    // The list is prepared first and asked for its design second; the other order would design an
    // unprepared list.
    QCOMPARE(FakeDesignOwner::calls, (QStringList{"hazirla s", "design RZ0002"}));

    m_fx->messages().clear();
    DesignWithSampleData("RF0001");
    QCOMPARE(opener.asked.last(), QStringLiteral("TqrFuar"));
    QCOMPARE(lastMessage(*m_fx), WindowService::kNotReady);

    DesignWithSampleData("XX9999");
    // Three calls from RK0001, RP1005 and RP1001. Designs owned by a window and the unknown id
    // never reach the viewer.
    QCOMPARE(m_calls.size(), 3);
    WindowService::removeOpener(&opener);
}

void TstTfrmSettings::designerFailureLeavesNoBatch()
{
    // A viewer that fails mid-way (as a designer error would) still leaves no rows.
    auto previous = ReportService::setViewer([](const QString& id, bool, const QString&, const QString&, int,
                                                const QVariantList& values, const QString&) {
        // Proves that there was a batch to remove, since an empty table afterwards would otherwise
        // say nothing. A failure here returns without throwing, so the exception check below fails
        // too.
        QVERIFY(SelectValue("select count(*) from ETIKET_BARKOD_LISTESI where TIME_STAMP = ?", {values.first()}).toInt()
                > 0);
        Q_UNUSED(id)
        throw std::runtime_error("designer failed");
    });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, DesignWithSampleData("RK0005"));
    // Puts back the recording viewer, on which other tests rely.
    ReportService::setViewer(previous);
    QCOMPARE(CountRecords("ETIKET_BARKOD_LISTESI"), 0);
}

// The key is built from the server's stamp and the connection number; a
// server that has served many connections hands out large numbers.
void TstTfrmSettings::labelBatchKeyFitsItsColumn_data()
{
    QTest::addColumn<qint64>("connection");
    QTest::newRow("first") << qint64(1);
    QTest::newRow("five digits") << qint64(99999);
    QTest::newRow("six digits") << qint64(100000);
    QTest::newRow("ten digits") << qint64(4000000000);
    // In decimal this number has 19 digits. With the 15 digits of the stamp and the dash that
    // makes 35 characters, more than the 30 the batch statement casts to, so the key has to write
    // it shorter.
    QTest::newRow("largest") << std::numeric_limits<qint64>::max();
}

void TstTfrmSettings::labelBatchKeyFitsItsColumn()
{
    QFETCH(qint64, connection);
    // The last millisecond of a year, with two digits in month, day, hour, minute and second and
    // three in the milliseconds.
    const QDateTime stamp(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
    const QString key = SampleDesign::labelBatchKey(stamp, connection);
    // The limit comes from the table as it stands in the database, so a changed column is followed
    // without touching the test.
    const int width =
        orv::db::tableInfo(DataModul->cnn, "ETIKET_BARKOD_LISTESI").column(u"TIME_STAMP")->characterLength;
    QVERIFY2(key.size() <= width, qPrintable(key));
    // Batches of two connections, or of one a millisecond apart, never mix.
    QVERIFY(key != SampleDesign::labelBatchKey(stamp, connection - 1));
    QVERIFY(key != SampleDesign::labelBatchKey(stamp.addMSecs(-1), connection));
    // The same time one day earlier, so the date has to be part of the key as well.
    QVERIFY(key != SampleDesign::labelBatchKey(stamp.addDays(-1), connection));
    // The batch statement takes it and finds its rows by it.
    QCOMPARE(ExecuteSQL("insert into ETIKET_BARKOD_LISTESI (TIME_STAMP, ID) select first 10 cast(? as varchar(30)), "
                        "v.ID from VW_NUMUNE_BARKOD v where v.NTYPE = 1 order by v.ID desc",
                        {key}),
             QStringLiteral("0"));
    // The statement allows ten rows, but there are two samples of NTYPE 1, so the batch has 2.
    QCOMPARE(SelectValue("select count(*) from ETIKET_BARKOD_LISTESI where TIME_STAMP = ?", {key}).toInt(), 2);
    QCOMPARE(ExecuteSQL("delete from ETIKET_BARKOD_LISTESI"), QStringLiteral("0"));
}

void TstTfrmSettings::factorySettingsOfOtherReport()
{
    QCOMPARE(ExecuteSQL("update \"reports\" set \"Report\" = null where \"ReportID\" = 'RF0001'"), QStringLiteral("0"));
    // RF0001 has to be in the report list for selectReport() to find it, and the list follows this
    // setting.
    SetSetting("SAMPLE_TYPE", "OK");
    TfrmSettings w;
    QVERIFY(w.reportPage->selectReport("RF0001"));
    m_fx->messages().queue(Answer::Cancel);
    w.reportPage->btnFabrikaAyarlari->click();
    // The null design reads back as an empty array, so Cancel wrote nothing.
    QVERIFY(reportColumn("RF0001", "\"Report\"").isEmpty());
    QCOMPARE(lastMessage(*m_fx), "'" + w.reportPage->lblRaporAdi->text() + "'" + SettingsReportPage::kFabrikaSoru);
    // The second click asks again and needs an answer of its own.
    m_fx->messages().queue(Answer::Yes);
    w.reportPage->btnFabrikaAyarlari->click();
    QCOMPARE(lines(reportColumn("RF0001", "\"Report\"")), Tfrmupdatedb_modul::text("RF0001"));
}

void TstTfrmSettings::careSymbolsRefilled()
{
    QCOMPARE(ExecuteSQL("delete from CARE_SYMBOLS"), QStringLiteral("0"));
    QCOMPARE(ExecuteSQL("delete from DKI_CARE_SYMBOLS"), QStringLiteral("0"));
    TfrmSettings w;
    w.advancedPage->btnSabitVeri->click();
    QCOMPARE(m_fx->messages().shown().first().text, SettingsAdvancedPage::kSabitVeri);
    // Both tables were emptied first, so equal counts mean that the catalogues were written in
    // full and not twice.
    QCOMPARE(CountRecords("CARE_SYMBOLS"), int(orv::care::entries(orv::care::Catalogue::Knitted).size()));
    QCOMPARE(CountRecords("DKI_CARE_SYMBOLS"), int(orv::care::entries(orv::care::Catalogue::Woven).size()));
}

// The statements come from the built-in texts; designs stay as they are.
void TstTfrmSettings::labelStatementsRewritten()
{
    // Clears the statements and marks the designs, so what is rewritten and what is left alone can
    // be told apart afterwards.
    QCOMPARE(ExecuteSQL("update \"reports\" set SQL1 = null, SQL1_FA = null, \"Report\" = 'benim' "
                        "where \"ReportID\" in ('RK0005', 'RK0003', 'RP1008')"),
             QStringLiteral("0"));
    TfrmSettings w;
    // Called directly, because its button sits in the panel that stays hidden until the access
    // code is entered.
    w.referencePage->RPEtiketTasarimlari();
    // The column holds the statement in an encoded form, so it is decoded before the comparison.
    // RK0005 shares the statement text of RK0001 and has none of its own.
    QCOMPARE(decodeMasterSql(reportColumn("RK0005", "SQL1")).split(u'\n'), Tfrmupdatedb_modul::text("RK0001S1"));
    QCOMPARE(decodeMasterSql(reportColumn("RK0003", "SQL1")).split(u'\n'), Tfrmupdatedb_modul::text("RK0003S1"));
    QCOMPARE(decodeMasterSql(reportColumn("RP1008", "SQL1")).split(u'\n'), Tfrmupdatedb_modul::text("RP1008S1"));
    // Alias lists have a decoder of their own, and this column is read as a string, not as bytes.
    QCOMPARE(decodeAliasList(SelectValue("select SQL1_FA from \"reports\" where \"ReportID\" = 'RK0005'").toString())
                 .split(u'\n'),
             Tfrmupdatedb_modul::text("RK0001S1A"));
    QCOMPARE(reportColumn("RK0005", "\"Report\""), QByteArray("benim"));
}

void TstTfrmSettings::advancedGridWritesAsStored()
{
    TfrmSettings w;
    // Finds the report by the id in column 0, as the order of the rows is not fixed here; -1 would
    // mean it is not listed.
    int row = -1;
    for (int r = 0; r < w.referencePage->grdGelismis->rowCount(); ++r)
        if (w.referencePage->grdGelismis->item(r, 0)->text() == u"RP1005")
            row = r;
    QVERIFY(row >= 0);
    const int sql2 = 3;        // ReportID, NAME, SQL1, SQL2
    // Counted from 0: ReportID and NAME are 0 and 1, the masters 2 to 6, the details 7 to 12,
    // SQL1_FA 13 and so SQL2_FA 14.
    const int sql2Alias = 14;  // after ReportID, NAME, 5 masters, 6 details and SQL1_FA
    // The headings are checked before anything is written, so a moved column fails here and does
    // not put a statement into the wrong field.
    QCOMPARE(w.referencePage->grdGelismis->horizontalHeaderItem(sql2)->text(), QStringLiteral("SQL2"));
    QCOMPARE(w.referencePage->grdGelismis->horizontalHeaderItem(sql2Alias)->text(), QStringLiteral("SQL2_FA"));
    // Setting the cell writes the row at once, without btnTamam. The line break and the Turkish
    // letter have to survive encoding and decoding.
    w.referencePage->grdGelismis->item(row, sql2)->setData(Qt::EditRole,
                                                           QStringLiteral("select \"Kumaş\"\nfrom rdb$database"));
    w.referencePage->grdGelismis->item(row, sql2Alias)->setData(Qt::EditRole, QStringLiteral("KUMAS=Kumaş Tanımı"));
    QCOMPARE(decodeMasterSql(reportColumn("RP1005", "SQL2")), QStringLiteral("select \"Kumaş\"\nfrom rdb$database"));
    QCOMPARE(decodeAliasList(SelectValue("select SQL2_FA from \"reports\" where \"ReportID\" = 'RP1005'").toString()),
             QStringLiteral("KUMAS=Kumaş Tanımı"));
    w.referencePage->grdGelismis->item(row, sql2)->setData(Qt::EditRole, QString());
    // An emptied cell is stored as null, not as an empty text.
    QVERIFY(SelectValue("select SQL2 from \"reports\" where \"ReportID\" = 'RP1005'").isNull());
}

void TstTfrmSettings::logoOnlyJpeg()
{
    const QString text = m_fx->folder() + "/logo.txt";
    QFile t(text);
    QVERIFY(t.open(QIODevice::WriteOnly));
    t.write("bir resim değil");
    t.close();
    const QString jpeg = m_fx->folder() + "/logo.jpg";
    // A real picture made on the spot, so the test needs no image file of its own.
    QImage image(190, 45, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QVERIFY(image.save(jpeg, "JPEG"));
    auto questions = std::make_shared<ScriptedFileQuestions>();
    // Answers are used in order: the first click gets the text file, the second the picture.
    questions->queue(text);
    questions->queue(jpeg);
    auto previous = setFileQuestions(questions);
    TfrmSettings w;
    w.firmPage->btnLogo->click();
    QCOMPARE(lastMessage(*m_fx), PictureTexts::kNotJpeg.arg(text));
    w.firmPage->btnLogo->click();
    setFileQuestions(previous);
    QVERIFY(!w.firmPage->imgLogo->pixmap().isNull());
    // The logo is shown when picked but goes into the firm row with btnTamam.
    w.btnTamam->click();
    QFile j(jpeg);
    QVERIFY(j.open(QIODevice::ReadOnly));
    // Compared byte for byte with the file: the picture is stored as it was read, since encoding
    // it again would change the bytes.
    QCOMPARE(SelectValue("select \"Logo\" from \"firma_bilgileri\" where \"SelfCompany\" = 1").toByteArray(),
             j.readAll());
}

void TstTfrmSettings::screenshots()
{
    TfrmSettings w;
    w.show();
    for (int i = 0; i < w.pcMain->count(); ++i) {
        w.pcMain->setCurrentIndex(i);
        // The first page holds tabs of its own, so each inner page gets a picture in place of one
        // for the outer page.
        if (i == 0) {
            for (int j = 0; j < w.pcTanimlar->count(); ++j) {
                w.pcTanimlar->setCurrentIndex(j);
                saveShot(&w, QStringLiteral("tfrmsettings_tanimlar_%1").arg(j));
            }
            continue;
        }
        saveShot(&w, QStringLiteral("tfrmsettings_page_%1").arg(i));
    }
    TfrmSettingsEtiketFactory dialog(&w);
    dialog.Hazirla(TfrmSettingsEtiketFactory::kCaption, "u", {}, TfrmSettingsEtiketFactory::kKeyDesign1,
                   TfrmSettingsEtiketFactory::kGuide);
    // Opened with show() and not exec(), so the test goes on and can take the picture.
    dialog.show();
    saveShot(&dialog, "tfrmsettingsetiketfactory");
}

QTEST_MAIN(TstTfrmSettings)
#include "tst_tfrmsettings.moc"
