/*
 * Checks the list of fair and showroom requests: which place it shows, adding and deleting, its
 * labels, the printed visitor form and the saving of that form's design. hazirla("f") or
 * hazirla("s") ties a list to its place setting and to its report, RZ0001 or RZ0002, and has to
 * run before the list is used. Places, fabrics and two small report designs are stored once in
 * initTestCase; init rebuilds the requests and the place settings before each test. Designs are
 * not rebuilt there, so tests that overwrite one store it again. Modal windows are handled by a
 * ModalDriver whose expectation is set before the action that opens them.
 */
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/reportstore.h"
#include "core/data/settings.h"
#include "core/kit/windowregistry.h"
#include "core/reports/savereportdesign.h"
#include "core/ui/tfrmyersec.h"
#include "platform/report/designer/reportdesigner.h"
#include "platform/report/io/designreader.h"
#include "platform/uikit/grid/datagrid.h"
#include "samples/labels/labelwindows.h"
#include "samples/labels/tfrmbarkodetiketkarisik.h"
#include "samples/requests/requestwindows.h"
#include "samples/requests/tfrmfuartakip.h"
#include "samples/requests/tfrmfuartakipiu.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/reporttexts.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;

namespace {

using namespace orv::test::sql;

// A small visitor form: the visitor in the title, one band per fabric.
QByteArray fixtureDesign(const QString& id, const QString& title)
{
    // The id becomes the design's name and the title a fixed text, so a test can tell which design
    // was loaded or printed. The name of each text element is what visitorForm searches for, and
    // the data sets rpMain and rpNumune must be the ones the list supplies.
    return QStringLiteral(R"xml(<?xml version="1.0" encoding="UTF-8"?>
<orvelaReport version="1" name="%1">
 <page paperWidth="210" paperHeight="297" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10">
  <reportTitle name="Title" height="30">
   <text name="Kind" x="0" y="0" width="100" height="6">%2</text>
   <text name="Firm" x="0" y="8" width="100" height="6">[rpMain."VFirma"]</text>
   <text name="Place" x="0" y="16" width="100" height="6">[rpMain."Fuar"]</text>
  </reportTitle>
  <masterData name="Lines" height="8" dataSet="rpNumune">
   <text name="Code" x="0" y="0" width="40" height="6">[rpNumune."KaliteKodu"]</text>
   <text name="Tanim" x="40" y="0" width="60" height="6">[rpNumune."Kumaş Tanımı"]</text>
   <text name="Unit" x="100" y="0" width="30" height="6">[rpNumune."FiyatBirimi"]</text>
  </masterData>
 </page>
</orvelaReport>)xml")
        .arg(id, title)
        .toUtf8();
}

using orv::test::textsOf;

}  // namespace

// The tests share one schema, so whatever init does not reset (designs, request 1999, triggers)
// has to be put back by the test that changed it.
class TstFuarTakip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void activePlace();
    void placeChosenByKeys();
    void menuVariantsByPlaceKind();
    void addPositionsOnNewRequest();
    void deleteTakesLinesAndRollsBack();
    void labelsOfRequest();
    void visitorForm_data();
    void visitorForm();
    void printDropDown();
    void designSaveReportsWhatItStored();
    void designReportOpensDesignerOnForm();

private:
    QString m_shots;
    SchemaFixture m_fx{QStringLiteral("fuartakip")};
};

void TstFuarTakip::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    registerLabelWindows(WindowRegistry::instance());  // the mixed labels of a request
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (1, 'İSTANBUL FUARI')");
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (2, 'MERKEZ SHOWROOM')");
    exec("insert into \"kartela\" (\"KaliteKodu\", \"KumasTanimi\") values ('K-100', 'SÜPREM')");
    exec("insert into \"kartela\" (\"KaliteKodu\", \"KumasTanimi\") values ('K-200', 'RİBANA')");
    // A design is saved into a row that must already exist, as the missing row in
    // designSaveReportsWhatItStored shows; the rows are therefore added first, and only where the
    // schema lacks them.
    for (const char* id : {"RZ0001", "RZ0002"}) {
        if (value(QStringLiteral("select count(*) from \"reports\" where \"ReportID\" = '%1'").arg(QLatin1String(id)))
                .toInt()
            == 0)
            exec(QStringLiteral("insert into \"reports\" (\"ReportID\") values ('%1')").arg(QLatin1String(id)));
    }
    SaveReportToDb(fixtureDesign("RZ0001", "FUAR"), "RZ0001");
    SaveReportToDb(fixtureDesign("RZ0002", "SHOWROOM"), "RZ0002");
    // A request that cannot be deleted, for the rollback; at a place no list shows.
    exec("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\") values (1999, 3)");
    exec("create exception E_TALEP_KILITLI 'kilitli'");
    // Refuses one request only, so the other deletions work as usual. init has to leave 1999 out
    // for the same reason.
    exec(
        "create trigger TST_TALEP_BD for \"fuar_talep\" before delete as begin "
        "if (old.\"TalepID\" = 1999) then exception E_TALEP_KILITLI; end");
    m_shots = orv::test::screenshotFolder();
}

// After this, place 1 has request 1000 with three lines and place 2 has request 1001 with one.
// Request 1999 stays at place 3, outside both lists.
void TstFuarTakip::init()
{
    m_fx.messages().clear();
    exec("delete from \"fuar_numune\"");
    exec("delete from \"fuar_talep\" where \"TalepID\" <> 1999");
    // Set each time because activePlace and placeChosenByKeys change the fair's setting.
    SetSetting(TfrmYerSec::kFuarAyar, "1");
    SetSetting(TfrmYerSec::kShowroomAyar, "2");
    exec(
        "insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VFirma\", \"Tarih\") values (1000, 1, 'ACME', "
        "'2026-03-01')");
    exec("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VFirma\") values (1001, 2, 'SHOW A.Ş.')");
    // The three lines cover the gaps in the data: K-100 and K-200 have a fabric name in "kartela"
    // and XYZ-9 has none, and unit 0 is turned into a null, so the form must print an empty name
    // and an empty unit for it.
    for (const auto& [id, code, unit] : {std::tuple{1, "K-100", 2}, {2, "K-200", 3}, {3, "XYZ-9", 0}})
        exec(
            "insert into \"fuar_numune\" (\"FuarNumuneID\", \"TalepID\", \"KaliteKodu\", \"FiyatBirimID\") values (?, "
            "1000, ?, ?)",
            {id, QString::fromLatin1(code), unit ? QVariant(unit) : QVariant()});
    exec("insert into \"fuar_numune\" (\"FuarNumuneID\", \"TalepID\", \"KaliteKodu\") values (4, 1001, 'K-200')");
}

void TstFuarTakip::activePlace()
{
    // No place has the key 77, so the list must fall back to its prompt with no place and no
    // records, not show some other place's requests.
    SetSetting(TfrmYerSec::kFuarAyar, "77");  // a deleted place
    TfrmFuarTakip fair;
    fair.hazirla("f");
    TfrmFuarTakip showroom;
    showroom.hazirla("s");
    QCOMPARE(fair.EAktifFuar->text(), TfrmFuarTakip::kYerSecPrompt);
    QCOMPARE(fair.ActiveFuarID, -1);
    QCOMPARE(fair.dataSet().recordCount(), 0);
    // Nothing is expected of this driver; it is there to show, by an empty seen(), that adding
    // without a place stops at the message and opens no dialog.
    orv::test::ModalDriver driver;
    fair.actEkle->trigger();
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, TfrmFuarTakip::kAktifYerSeciniz);
    QVERIFY(driver.seen().isEmpty());
    // The showroom list keeps its own place and design.
    QCOMPARE(showroom.EAktifFuar->text(), QStringLiteral("Aktif Yer: MERKEZ SHOWROOM"));
    QCOMPARE(showroom.ActiveFuarID, 2);
    QCOMPARE(showroom.dataSet().recordCount(), 1);
    QCOMPARE(showroom.reportId(), QStringLiteral("RZ0002"));
    QCOMPARE(fair.reportId(), QStringLiteral("RZ0001"));
}

// The place row worked blind: Tab reaches the place box and its "...", and
// Enter on either opens the place picker, whose Enter chooses.
void TstFuarTakip::placeChosenByKeys()
{
    using orv::test::keyBlind;
    // Starting without a valid place makes the first choice visible: the stored setting must go
    // from 77 to 1.
    SetSetting(TfrmYerSec::kFuarAyar, "77");  // a deleted place
    TfrmFuarTakip fair;
    fair.hazirla("f");
    fair.resize(900, 500);
    fair.show();
    fair.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fair));
    // The limit of 30 lets the comparison below fail when Tab never reaches the box.
    for (int i = 0; i < 30 && QApplication::focusWidget() != fair.EAktifFuar; ++i)
        keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fair.EAktifFuar);
    // Opens the picker with Enter on the focused widget and chooses with Enter inside it,
    // optionally after one move. Key_unknown means no move. The picker is modal, so keyBlind
    // returns only when it has closed, and the expectation must be in place before that.
    const auto choose = [&fair](Qt::Key move) {
        orv::test::ModalDriver driver;
        driver.expect("TfrmYerSec", [move](QWidget* w) {
            QVERIFY(QTest::qWaitForWindowActive(w));
            if (move != Qt::Key_unknown)
                keyBlind(move);
            keyBlind(Qt::Key_Return);
        });
        keyBlind(Qt::Key_Return);
        QVERIFY(driver.done());
        QVERIFY(driver.unexpected().isEmpty());
        fair.activateWindow();  // as the window manager does when the picker closes
        QVERIFY(QTest::qWaitForWindowActive(&fair));
    };
    choose(Qt::Key_unknown);
    // The choice is written to the setting and also taken over by the open list, which the next
    // two checks show.
    QCOMPARE(GetSetting(TfrmYerSec::kFuarAyar), QStringLiteral("1"));
    QCOMPARE(fair.EAktifFuar->text(), QStringLiteral("Aktif Yer: İSTANBUL FUARI"));
    QCOMPARE(fair.ActiveFuarID, 1);
    QCOMPARE(QApplication::focusWidget(), fair.EAktifFuar);

    keyBlind(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), fair.btnAktifFuar);
    // The picker is opened from the button this time; one step down reaches the showroom, place 2,
    // with its single request.
    choose(Qt::Key_Down);
    QCOMPARE(GetSetting(TfrmYerSec::kFuarAyar), QStringLiteral("2"));
    QCOMPARE(fair.ActiveFuarID, 2);
    QCOMPARE(fair.dataSet().recordCount(), 1);
    QVERIFY(m_fx.messages().shown().isEmpty());
}

// The main menu names the fair or the showroom list; a window asked for by
// its class alone (the settings window's design owner) is left unprepared.
void TstFuarTakip::menuVariantsByPlaceKind()
{
    // A registry of its own, so the test depends on what registerRequestWindows adds and on
    // nothing registered elsewhere.
    WindowRegistry registry;
    registerRequestWindows(registry);
    for (const auto& [kind, report, place] : {std::tuple{"f", "RZ0001", 1}, {"s", "RZ0002", 2}}) {
        // Created without a parent, so the unique_ptr is the owner. The third argument is the kind
        // that reaches the list as "f" or "s".
        std::unique_ptr<QWidget> window(registry.create("TfrmFuarTakip", nullptr, QString::fromLatin1(kind)));
        auto* list = qobject_cast<TfrmFuarTakip*>(window.get());
        QVERIFY(list);
        QCOMPARE(list->reportId(), QString::fromLatin1(report));
        QCOMPARE(list->ActiveFuarID, place);
    }
    std::unique_ptr<QWidget> plain(registry.create("TfrmFuarTakip", nullptr));
    QVERIFY(qobject_cast<TfrmFuarTakip*>(plain.get()));
    // Without a kind the list has no report, which the caller must supply itself, as designReport
    // does with its argument.
    QVERIFY(static_cast<TfrmFuarTakip*>(plain.get())->reportId().isEmpty());
}

void TstFuarTakip::addPositionsOnNewRequest()
{
    TfrmFuarTakip list;
    list.hazirla("f");
    list.resize(1000, 400);
    list.show();
    QCOMPARE(list.dataSet().recordCount(), 1);
    // Polled because the totals may arrive after the window is shown. Column 1 sums the lines of
    // the listed requests, here the three of request 1000; column 0 counts the requests.
    QTRY_COMPARE(list.grid()->summaryText(1), QStringLiteral("3"));  // requested lines
    QCOMPARE(list.grid()->summaryText(0), QStringLiteral("1"));
    QVERIFY(list.grab().save(m_shots + "/fuartakip.png"));
    orv::test::ModalDriver driver;
    // The dialog is saved inside the handler, since trigger() returns only after the dialog has
    // closed.
    driver.expect("TfrmFuarTakipIU", [](QWidget* w) {
        auto* dialog = static_cast<TfrmFuarTakipIU*>(w);
        dialog->EVFirma->setText("YENİ ZİYARETÇİ");
        dialog->btnKaydet->click();
    });
    list.actEkle->trigger();
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(list.dataSet().recordCount(), 2);
    // The new record is the current one. Its key follows the highest in the whole table, 1999,
    // although that request belongs to a place this list does not show.
    QCOMPARE(list.currentKey().toInt(), 2000);  // NextId after 1999
    QCOMPARE(value("select \"FuarID\" from \"fuar_talep\" where \"TalepID\" = 2000").toInt(), 1);
}

void TstFuarTakip::deleteTakesLinesAndRollsBack()
{
    // Brought to place 1 for this test so that the fair's list can select it, and given a line so
    // that there is something to roll back.
    exec("update \"fuar_talep\" set \"FuarID\" = 1 where \"TalepID\" = 1999");
    exec("insert into \"fuar_numune\" (\"FuarNumuneID\", \"TalepID\", \"KaliteKodu\") values (9, 1999, 'K-100')");
    TfrmFuarTakip list;
    list.hazirla("f");
    list.tazeleVeBul(QVariant(1000));
    // No answer is queued; the fixture lets the deletion question pass, as the two counts below
    // confirm.
    list.actSil->trigger();
    QCOMPARE(value("select count(*) from \"fuar_talep\" where \"TalepID\" = 1000").toInt(), 0);
    QCOMPARE(value("select count(*) from \"fuar_numune\" where \"TalepID\" = 1000").toInt(), 0);
    list.tazeleVeBul(QVariant(1999));
    QCOMPARE(list.currentKey().toInt(), 1999);
    m_fx.messages().clear();
    list.actSil->trigger();
    QVERIFY(m_fx.messages().shown().size() >= 2);  // the question, then the refusal
    QCOMPARE(value("select count(*) from \"fuar_talep\" where \"TalepID\" = 1999").toInt(), 1);
    // The line is the real check: if it were deleted in a transaction of its own, the refusal of
    // the request would come too late to bring it back.
    QCOMPARE(value("select count(*) from \"fuar_numune\" where \"TalepID\" = 1999").toInt(), 1);
    // init does not move request 1999 back, and other tests expect exactly one request at place 1
    // to begin with.
    exec("delete from \"fuar_numune\" where \"TalepID\" = 1999");
    exec("update \"fuar_talep\" set \"FuarID\" = 3 where \"TalepID\" = 1999");
}

void TstFuarTakip::labelsOfRequest()
{
    TfrmFuarTakip list;
    list.hazirla("f");
    list.tazeleVeBul(QVariant(1000));
    orv::test::ModalDriver driver;
    // The value tells the failures apart: -1 means that the label window never opened, -2 that it
    // opened unlocked; 3 is one row for each line of request 1000.
    int rows = -1;
    driver.expect("TfrmBarkodEtiketKarisik", [&rows](QWidget* w) {
        auto* labels = static_cast<TfrmBarkodEtiketKarisik*>(w);
        rows = labels->isLocked() ? labels->rowCount() : -2;
        labels->close();
    });
    list.actEtiket->trigger();
    QVERIFY(driver.done());
    QCOMPARE(rows, 3);
}

void TstFuarTakip::visitorForm_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("codes");
    // The codes are listed in sorted order because the test sorts the printed ones before
    // comparing.
    QTest::newRow("fair RZ0001, three fabrics") << "f"
                                                << "FUAR"
                                                << "ACME"
                                                << "İSTANBUL FUARI" << QStringList{"K-100", "K-200", "XYZ-9"};
    QTest::newRow("showroom RZ0002") << "s"
                                     << "SHOWROOM"
                                     << "SHOW A.Ş."
                                     << "MERKEZ SHOWROOM" << QStringList{"K-200"};
}

void TstFuarTakip::visitorForm()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    QFETCH(QString, firm);
    QFETCH(QString, place);
    QFETCH(QStringList, codes);
    TfrmFuarTakip list;
    list.hazirla(kind);
    // An optional, so that a print action that never reaches the previewer fails at has_value()
    // and is not mistaken for an empty report.
    std::optional<orv::report::PreparedReport> shown;
    // Set before the action is triggered; it receives the finished report, and no preview window
    // opens.
    list.previewer = [&](orv::report::PreparedReport report) { shown = std::move(report); };
    list.tazeleVeBul(QVariant(kind == u"f" ? 1000 : 1001));
    list.actYazdir->trigger();
    QVERIFY(shown.has_value());
    QCOMPARE(shown->name, QStringLiteral("Ziyaretçi Bilgi Formu"));
    QCOMPARE(textsOf(*shown, "Kind"), QStringList{title});
    QCOMPARE(textsOf(*shown, "Firm"), QStringList{firm});
    QCOMPARE(textsOf(*shown, "Place"), QStringList{place});
    QStringList stored = textsOf(*shown, "Code");
    // The form is checked for its fabrics and not for their order, so both sides are compared
    // sorted.
    stored.sort();
    QCOMPARE(stored, codes);
    if (kind == u"f") {
        QStringList names = textsOf(*shown, "Tanim");
        names.sort();
        // The empty entry belongs to XYZ-9, which has no row in "kartela": the line is still
        // printed, only without a name.
        QCOMPARE(names, (QStringList{"", "RİBANA", "SÜPREM"}));
        QStringList units = textsOf(*shown, "Unit");
        units.sort();
        QCOMPARE(units, (QStringList{"", "EUR", "USD"}));
    }
}

void TstFuarTakip::printDropDown()
{
    TfrmFuarTakip list;
    list.hazirla("f");
    list.tazeleVeBul(QVariant(1000));
    // In this mode a click on the button runs its own action, and only the arrow beside it opens
    // the menu; the single preview counted below depends on that.
    QCOMPARE(list.btnYazdir->popupMode(), QToolButton::MenuButtonPopup);
    QStringList items;
    for (QAction* action : list.btnYazdir->menu()->actions())
        items << action->text();
    QCOMPARE(items, (QStringList{"Ziyaretçi Bilgi Formu", "Barkod / Etiket - Seçilen"}));
    int previews = 0;
    list.previewer = [&](orv::report::PreparedReport) { ++previews; };
    list.btnYazdir->click();  // the button itself prints the form
    QCOMPARE(previews, 1);
    list.resize(900, 500);
    QVERIFY(list.grab().save(m_shots + "/fuartakip.png"));
}

// saveDesign has to return true only when a row was really written. Four cases are run: a normal
// save, an update refused by the database, a report row that does not exist, and a list of no
// known kind.
void TstFuarTakip::designSaveReportsWhatItStored()
{
    auto storedName = [](const QString& id) { return orv::report::loadDesign(ReportStream(id)).design.name; };
    orv::report::ReportDesign design;
    design.name = QStringLiteral("YENİ TASARIM");

    TfrmFuarTakip fair;
    fair.hazirla("f");
    QVERIFY(fair.saveDesign(design));
    QCOMPARE(storedName("RZ0001"), design.name);
    // Puts the fixture design back, since the other tests print it and look for its title.
    SaveReportToDb(fixtureDesign("RZ0001", "FUAR"), "RZ0001");

    TfrmFuarTakip showroom;
    showroom.hazirla("s");
    exec("create exception E_RAPOR_KILITLI 'rapor kilitli'");
    exec(
        "create trigger TST_RAPOR_BU for \"reports\" before update as begin "
        "if (old.\"ReportID\" = 'RZ0002') then exception E_RAPOR_KILITLI; end");
    // Despite its name, refused holds what saveDesign returned, so false is the expected refusal.
    // The checks wait until the trigger and the exception are gone, and a failing check therefore
    // cannot leave them behind for later tests.
    const bool refused = showroom.saveDesign(design);
    exec("drop trigger TST_RAPOR_BU");
    exec("drop exception E_RAPOR_KILITLI");
    QVERIFY(!refused);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    // The fixture gives a design its report ID as name, so "RZ0002" here means that the stored
    // design is still the old one.
    QCOMPARE(storedName("RZ0002"), QStringLiteral("RZ0002"));

    m_fx.messages().clear();
    // An update of a missing row raises no database error; it simply changes nothing. The save
    // must notice this and name the report in its message.
    exec("delete from \"reports\" where \"ReportID\" = 'RZ0002'");
    const bool missing = showroom.saveDesign(design);
    // The row and its design are restored before the checks, for the same reason as the trigger
    // above; missing is again the returned result.
    exec("insert into \"reports\" (\"ReportID\") values ('RZ0002')");
    SaveReportToDb(fixtureDesign("RZ0002", "SHOWROOM"), "RZ0002");
    QVERIFY(!missing);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, TfrmFuarTakip::kRaporYok.arg("RZ0002"));

    showroom.IstekFormTipi = 3;  // a list of no known kind stores nothing
    QVERIFY(!showroom.saveDesign(design));
}

// The settings window asks the list by name for its form's designer; the
// designer's save goes back under the list's report ID.
void TstFuarTakip::designReportOpensDesignerOnForm()
{
    TfrmFuarTakip showroom;
    showroom.hazirla("s");
    QString opened;
    bool saved = false;
    // Runs in place of the designer window: it notes which design was loaded, changes the name and
    // saves, all before designReport returns.
    showroom.designerRunner = [&](orv::report::ReportDesigner& designer) {
        opened = designer.design().name;
        orv::report::ReportDesign changed = designer.design();
        changed.name = QStringLiteral("SHOWROOM YENİ");
        designer.setDesign(changed);
        saved = designer.save();
    };
    // Called by name through the meta-object system, as a caller that knows only the class name
    // would do. invokeMethod returns false if no such method with a QString argument is found, so
    // renaming it fails here and not at compile time.
    QVERIFY(QMetaObject::invokeMethod(&showroom, "designReport", Q_ARG(QString, QStringLiteral("RZ0002"))));
    QCOMPARE(opened, QStringLiteral("RZ0002"));
    QVERIFY(saved);
    // Read back from the database, so the designer's own "saved" is not taken on trust.
    QCOMPARE(orv::report::loadDesign(ReportStream("RZ0002")).design.name, QStringLiteral("SHOWROOM YENİ"));
    SaveReportToDb(fixtureDesign("RZ0002", "SHOWROOM"), "RZ0002");
}

QTEST_MAIN(TstFuarTakip)
#include "tst_fuartakip.moc"
