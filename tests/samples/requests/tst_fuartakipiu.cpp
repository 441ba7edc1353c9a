/*
 * Drives the fair request dialog through its widgets and keyboard, then reads the request and its
 * fabric lines back from a database to see what was stored. The reference data is written once;
 * before a test runs, the request tables are emptied, and tests of existing requests store their
 * own through a shared helper. A test opens the dialog for insert or update, captures codes as a
 * barcode reader would, edits cells, and saves or abandons. Expected lines are compared as one
 * compact text. Answers to the dialog's questions have to be queued before the action that raises
 * them, and tests of focus need an active window first.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/recordmessages.h"
#include "core/kit/tfrmsutunsecici.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/messages.h"
#include "samples/requests/tfrmfuartakipiu.h"
#include "tests/support/dbsteps.h"
#include "tests/support/modaldriver.h"
#include "tests/support/pacedkeys.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"

using orv::test::SchemaFixture;
using Col = TfrmFuarTakipIU::Column;

namespace {

// These numbers must match the keys in the rows that initTestCase inserts: the price of sample 501
// is stored for fair 1 with price unit 2 and sales unit 2100, and the capture tests expect those
// numbers back in the unit cells.
constexpr int kFair = 1;
constexpr int kOtherFair = 2;
constexpr int kUnitM = 2100;
constexpr int kUsd = 2;
constexpr int kEur = 3;

using namespace orv::test::sql;

// Mode "i" opens an empty request and is called with key -1; "u" loads the request whose TalepID
// is the key. The caller gets a bare pointer and keeps it in a QPointer, because a dialog that
// closes after a save frees itself and the QPointer then turns null.
TfrmFuarTakipIU* openDialog(const QString& mode, int key)
{
    auto* dialog = new TfrmFuarTakipIU;
    // The fair is set before both preparation calls; the capture test then expects the name of
    // fair 1 in lblYer as soon as the dialog is open.
    dialog->ActiveFuarID = kFair;
    dialog->Hazirla2();
    dialog->Hazirla(mode == u"i" ? QStringLiteral("Kayıt Ekle") : QStringLiteral("Kaydı Düzenle"), mode, QString(), key,
                    QString());
    dialog->show();
    return dialog;
}

// Types the code into the barcode field and presses Enter, as the reader does.
void scan(TfrmFuarTakipIU* dialog, const QString& code, QWidget* target = nullptr)
{
    // The code goes to the barcode field even when a target is given; the target receives only the
    // Enter. Both are sent straight to the widget, so this works without the window being active
    // or the field having the focus.
    QTest::keyClicks(dialog->EKaliteKodu, code);
    QTest::keyClick(target ? target : dialog->EKaliteKodu, Qt::Key_Return);
}

// The quantity and the price stay QVariant so that a NULL column is not mistaken for a stored 0.
struct Line {
    QString code;
    QVariant miktar;
    QVariant fiyat;
};

// The lines are sorted by code and not by key, so the expected texts can be written in a fixed
// order, K-100 before K-300 before XYZ-9, however the dialog ordered its inserts.
QList<Line> storedLines(int request)
{
    orv::db::Query q(DataModul->cnn, QStringLiteral("select \"KaliteKodu\", \"Miktar\", \"Fiyat\" from \"fuar_numune\" "
                                                    "where \"TalepID\" = ? order by \"KaliteKodu\""));
    q.setParams({request});
    q.execute();
    QList<Line> lines;
    for (int r = 0; r < q.recordCount(); ++r)
        lines << Line{q.value(r, 0).toString(), q.value(r, 1), q.value(r, 2)};
    return lines;
}

// Gives code:quantity:price for a line, with an empty part for NULL: "K-100:25.5:12.5 XYZ-9::" is
// one full line and one that holds only its code. A request without lines gives an empty text.
QString describe(const QList<Line>& lines)
{
    QStringList parts;
    for (const Line& l : lines)
        parts << QStringLiteral("%1:%2:%3").arg(l.code, l.miktar.toString(), l.fiyat.toString());
    return parts.join(u' ');
}

}  // namespace

// QtTest runs the private slots in the order declared here, calls init before each run, and takes
// a slot ending in _data as the table for its namesake. The fixture is a member, so its database
// lives across all the tests and whatever one of them leaves behind is seen by the next.
class TstFuarTakipIU : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void capture_data();
    void capture();
    void captureFromAnyField();
    void scanLongerThanTheCode();
    void insertSave();
    void updateSave_data();
    void updateSave();
    void failedSaveLeavesNothing();
    void lineChangedByAnotherWorkstation_data();
    void lineChangedByAnotherWorkstation();
    void columnSetting();
    void enterMovesToNextShownCell();
    void keyboardWalkThroughTheGrid();
    void tabLeavesTheGrid_data();
    void tabLeavesTheGrid();
    void ctrlDeleteKeepsTheLine();
    void burstIntoHeaderField_data();
    void burstIntoHeaderField();
    void aktifKaydiSilByKeys();

private:
    // Declared outside the slots section on purpose of use: as a slot it would be run by QtTest as
    // a test of its own.
    void storedRequest();
    QString m_shots;
    SchemaFixture m_fx{QStringLiteral("fuartakipiu")};
};

// Runs once, before the first test. The fairs, samples, swatches and prices written here are
// shared by all the tests, since init empties only the two request tables; a test that adds a
// sample has to delete it again.
void TstFuarTakipIU::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    DataModul->UName = "admin";
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (1, 'İSTANBUL FUARI')");
    exec("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\") values (2, 'SHOWROOM')");
    // 490's quality code spells the ID of 501: the ID wins, and so does its price.
    for (const auto& [id, code] : {std::pair{501, "K-100"}, {502, "K-200"}, {503, "K-300"}, {490, "501"}})
        exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (?, ?, 1)",
             {id, QString::fromLatin1(code)});
    // The sample's trigger keeps one swatch row per quality code; the test fills it in.
    exec(
        "update \"kartela\" set \"Width\" = 180, \"Weight\" = 160, \"KumasTanimi\" = 'SÜPREM', "
        "\"KumasCinsi\" = 'TEK ORME', \"Pus\" = '30', \"Fein\" = '28', \"IplikNo\" = '30/1', "
        "\"Karisim\" = '%100 PAMUK' where \"KaliteKodu\" = 'K-100'");
    // Pus is filled but Fein is left out, so the capture test can show that the combined Pus/Fein
    // cell stays empty when one half is missing, instead of reading "34/".
    exec(
        "update \"kartela\" set \"Width\" = 150, \"KumasTanimi\" = 'RİBANA', \"Pus\" = '34' "
        "where \"KaliteKodu\" = 'K-200'");
    // An update that meets no row succeeds silently. This count proves that the swatch row was
    // there to be filled, and that there is just one of it.
    QCOMPARE(value("select count(*) from \"kartela\" where \"KaliteKodu\" = 'K-100'").toInt(), 1);
    exec(
        "insert into URUN_FIYAT (ID, NUMUNE_ID, FUAR_ID, BIRIM_FIYAT, FIYAT_BIRIM_ID, SATIS_BIRIM_ID) "
        "values (1, 501, 1, 12.5, 2, 2100)");
    // Sample 503 has a price at fair 2 only. The dialog is opened for fair 1, so K-300 must come
    // in without a price.
    exec(
        "insert into URUN_FIYAT (ID, NUMUNE_ID, FUAR_ID, BIRIM_FIYAT, FIYAT_BIRIM_ID, SATIS_BIRIM_ID) "
        "values (2, 503, 2, 9, 3, 2100)");
    // This price exposes a wrong match: typing 501 must give K-100 at 12.5, while a lookup by
    // quality code would find sample 490 and bring 99 with the other currency.
    exec(
        "insert into URUN_FIYAT (ID, NUMUNE_ID, FUAR_ID, BIRIM_FIYAT, FIYAT_BIRIM_ID, SATIS_BIRIM_ID) "
        "values (3, 490, 1, 99, 3, 2100)");
    // A line the database refuses, for the failure in the middle of a save.
    exec("create exception E_SATIR_RED 'satir reddedildi'");
    // The trigger names the exception, so the exception has to be created first. Only the code
    // FAIL-1 is refused; other lines pass, which lets a save fail after part of it has been
    // written.
    exec(
        "create trigger TST_FUAR_NUMUNE_BI for \"fuar_numune\" before insert as begin "
        "if (new.\"KaliteKodu\" = 'FAIL-1') then exception E_SATIR_RED; end");
    m_shots = orv::test::screenshotFolder();
}

// Runs before each test function and before each row of a data table. insertSave,
// keyboardWalkThroughTheGrid and burstIntoHeaderField all look for their new request under TalepID
// 1000, so no earlier request may remain.
void TstFuarTakipIU::init()
{
    // Tests check the number of messages shown, so the count has to start at zero.
    m_fx.messages().clear();
    // The column setting outlives the dialog. Without this reset, the columns hidden by one test
    // would be missing in the next, and Enter would stop at different cells.
    SetSetting(TfrmSutunSecici::kKartelaSutun, QString());
    exec("delete from \"fuar_numune\"");
    exec("delete from \"fuar_talep\"");
}

void TstFuarTakipIU::capture_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("barcode");
    QTest::addColumn<QString>("tanim");
    QTest::addColumn<QString>("pusFein");
    QTest::addColumn<QVariant>("fiyat");
    QTest::addColumn<QVariant>("fiyatBr");
    QTest::addColumn<QVariant>("miktarBr");
    // An invalid QVariant stands for a cell without a value, which differs from a QVariant holding
    // 0.
    const QVariant none;
    QTest::newRow("sample ID with a fair price") << "501"
                                                 << "K-100"
                                                 << "SÜPREM"
                                                 << "30/28" << QVariant(12.5) << QVariant(kUsd) << QVariant(kUnitM);
    QTest::newRow("quality code") << "K-100"
                                  << "K-100"
                                  << "SÜPREM"
                                  << "30/28" << QVariant(12.5) << QVariant(kUsd) << QVariant(kUnitM);
    QTest::newRow("unknown text") << "XYZ-9"
                                  << "XYZ-9"
                                  << ""
                                  << "" << none << none << none;
    QTest::newRow("sample without a price, Fein missing") << "502"
                                                          << "K-200"
                                                          << "RİBANA"
                                                          << "" << none << none << none;
    // K-300 is a known sample, yet its swatch row was never filled in and its price belongs to
    // fair 2, so only the code appears.
    QTest::newRow("price only at another place") << "K-300"
                                                 << "K-300"
                                                 << ""
                                                 << "" << none << none << none;
    // Read as a number, "0501" would be 501 and find K-100. It must be kept as text, and as no
    // such code exists it gives a bare line like any unknown text.
    QTest::newRow("ID with leading zero is a code") << "0501"
                                                    << "0501"
                                                    << ""
                                                    << "" << none << none << none;
}

// Scans the same text twice and inspects the second line, so a repeated scan must be filled in as
// completely as a first one and must not be merged into the line before it.
void TstFuarTakipIU::capture()
{
    QFETCH(QString, typed);
    QFETCH(QString, barcode);
    QFETCH(QString, tanim);
    QFETCH(QString, pusFein);
    QFETCH(QVariant, fiyat);
    QFETCH(QVariant, fiyatBr);
    QFETCH(QVariant, miktarBr);
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    QCOMPARE(dialog->lblYer->text(), QStringLiteral("İSTANBUL FUARI"));
    scan(dialog, typed);
    scan(dialog, typed);
    QCOMPARE(dialog->tvKumas->rowCount(), 2);  // the same code twice gives two lines
    QVERIFY(dialog->EKaliteKodu->text().isEmpty());
    QCOMPARE(dialog->cell(1, Col::colKaliteKodu).toString(), barcode);
    QCOMPARE(dialog->cell(1, Col::colKumasTanimi).toString(), tanim);
    QCOMPARE(dialog->cell(1, Col::colPusFein).toString(), pusFein);
    QCOMPARE(dialog->cell(1, Col::colFiyat).isNull() ? QVariant() : QVariant(dialog->cell(1, Col::colFiyat).toDouble()),
             fiyat);
    QCOMPARE(dialog->cell(1, Col::colFiyatBr), fiyatBr);
    QCOMPARE(dialog->cell(1, Col::colMiktarBr), miktarBr);
    // A captured line has no key until it is saved.
    QVERIFY(dialog->cell(1, Col::colFuarNumuneID).isNull());
    QVERIFY(m_fx.messages().shown().isEmpty());
    // The picture is taken for one data row only, with an unknown code added so that it shows a
    // filled line and a bare one together.
    if (QString::fromLatin1(QTest::currentDataTag()) == u"sample ID with a fair price") {
        scan(dialog, "XYZ-9");
        // "Barkod" is the first column seen, right after the line numbers.
        QCOMPARE(dialog->tvKumas->table()->columnViewportPosition(Col::colKaliteKodu), 0);
        QVERIFY(dialog->grab().save(m_shots + "/fuartakipiu.png"));
    }
    dialog->close();
}

void TstFuarTakipIU::captureFromAnyField()
{
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    QTest::keyClick(dialog->EVFirma, Qt::Key_Return);  // empty code box: Enter only moves on
    QCOMPARE(dialog->tvKumas->rowCount(), 0);
    // The code stands in the barcode field while Enter is pressed in the firm field: a waiting
    // code is captured from there too.
    scan(dialog, "K-200", dialog->EVFirma);
    QCOMPARE(dialog->tvKumas->rowCount(), 1);
    QCOMPARE(dialog->cell(0, Col::colKaliteKodu).toString(), QStringLiteral("K-200"));
    dialog->close();
}

// "KaliteKodu" holds 20 characters: a scan of 21 is no code, not its first 20.
void TstFuarTakipIU::scanLongerThanTheCode()
{
    // The sample's code is exactly the first 20 letters of the longer scan. If the scan were cut
    // to 20 characters it would find this sample and add a line, so the row count below tells a
    // refusal from a truncation.
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (504, 'ABCDEFGHIJKLMNOPQRST', 1)");
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    scan(dialog, "ABCDEFGHIJKLMNOPQRSTU");
    QCOMPARE(dialog->tvKumas->rowCount(), 0);
    QCOMPARE(m_fx.messages().beeps(), 1);
    QVERIFY(dialog->EKaliteKodu->text().isEmpty());
    scan(dialog, "ABCDEFGHIJKLMNOPQRST");
    QCOMPARE(dialog->tvKumas->rowCount(), 1);
    // Still one beep: the code of exactly 20 characters is accepted without a further signal.
    QCOMPARE(m_fx.messages().beeps(), 1);
    QVERIFY(m_fx.messages().shown().isEmpty());
    dialog->close();
    // init does not clean the samples, so this one is removed here.
    exec("delete from \"numune\" where \"NunumeID\" = 504");
}

void TstFuarTakipIU::insertSave()
{
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    QCOMPARE(dialog->ETarih->property("value").toDate(), QDate::currentDate());
    dialog->EVFirma->setText("ACME TEKSTİL");
    dialog->EVGenelBilgi->setChecked(true);
    scan(dialog, "501");
    scan(dialog, "XYZ-9");
    dialog->setCell(0, Col::colMiktar, 25.5);
    dialog->btnKaydet->click();
    QVERIFY(m_fx.messages().shown().isEmpty());
    // Joins four columns into one text. In SQL a single NULL makes the whole concatenation NULL,
    // so the match also proves that the box left unchecked was stored as 0 and not as NULL.
    QCOMPARE(value("select \"VFirma\" || '|' || \"FuarID\" || '|' || \"RGenelBilgi\" || '|' || \"RZiyaret\" "
                   "from \"fuar_talep\" where \"TalepID\" = 1000")
                 .toString(),
             QStringLiteral("ACME TEKSTİL|1|1|0"));
    QCOMPARE(describe(storedLines(1000)), QStringLiteral("K-100:25.5:12.5 XYZ-9::"));
    QCOMPARE(value("select \"FiyatBirimID\" from \"fuar_numune\" where \"KaliteKodu\" = 'K-100'").toInt(), kUsd);
}

void TstFuarTakipIU::storedRequest()
{
    exec(
        "insert into \"fuar_talep\" (\"TalepID\", \"FuarID\", \"VFirma\", \"RZiyaret\") values (1000, 1, 'ESKİ', '1')");
    for (const auto& [id, code, miktar] : {std::tuple{101, "K-100", 1}, {102, "K-200", 2}, {103, "XYZ-9", 3}})
        exec(
            "insert into \"fuar_numune\" (\"FuarNumuneID\", \"TalepID\", \"KaliteKodu\", \"Miktar\") values (?, 1000, "
            "?, ?)",
            {id, QString::fromLatin1(code), miktar});
}

// Both rows make the same edits and differ only in the button at the end. Saved, K-100 has
// quantity 7, K-200 is gone and K-300 is new without quantity or price, hence "K-300::";
// cancelled, the stored request is unchanged.
void TstFuarTakipIU::updateSave_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("lines");
    QTest::newRow("Kaydet") << true << "YENİ"
                            << "K-100:7: K-300:: XYZ-9:3:";
    QTest::newRow("Vazgeç") << false << "ESKİ"
                            << "K-100:1: K-200:2: XYZ-9:3:";
}

void TstFuarTakipIU::updateSave()
{
    QFETCH(bool, save);
    QFETCH(QString, firm);
    QFETCH(QString, lines);
    storedRequest();
    QPointer<TfrmFuarTakipIU> dialog = openDialog("u", 1000);
    QCOMPARE(dialog->EVFirma->text(), QStringLiteral("ESKİ"));
    QVERIFY(dialog->EVZiyaret->isChecked());
    QCOMPARE(dialog->tvKumas->rowCount(), 3);
    // The order in which the dialog loads its lines is not assumed, so the row of K-200 is
    // searched for.
    const int k200 = dialog->cell(0, Col::colKaliteKodu) == "K-200"   ? 0
                     : dialog->cell(1, Col::colKaliteKodu) == "K-200" ? 1
                                                                      : 2;
    QCOMPARE(dialog->cell(k200, Col::colKumasTanimi).toString(), QStringLiteral("RİBANA"));  // swatch of a stored line
    dialog->EVFirma->setText("YENİ");
    for (int r = 0; r < 3; ++r) {
        if (dialog->cell(r, Col::colKaliteKodu) == "K-100")
            dialog->setCell(r, Col::colMiktar, 7);
    }
    // BitBtn4 deletes the line the grid stands on, so the current cell decides which line goes.
    // The footer under the code column counts the lines and has to follow the removal and the new
    // scan.
    dialog->tvKumas->table()->setCurrentCell(k200, Col::colKaliteKodu);
    QCOMPARE(dialog->ftKumas->text(Col::colKaliteKodu), QStringLiteral("3"));
    dialog->BitBtn4->click();
    QCOMPARE(dialog->ftKumas->text(Col::colKaliteKodu), QStringLiteral("2"));
    scan(dialog, "K-300");
    QCOMPARE(dialog->tvKumas->rowCount(), 3);
    QCOMPARE(dialog->ftKumas->text(Col::colKaliteKodu), QStringLiteral("3"));
    // The one message is the question before the delete; capturing K-300 asked nothing.
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, TfrmFuarTakipIU::kAktifSil);
    (save ? dialog->btnKaydet : dialog->btnVazgec)->click();
    // The dialog may be freed only once the event loop runs, so this waits instead of checking at
    // once.
    QTRY_VERIFY(orv::test::closedAndFreed(dialog));
    QCOMPARE(value("select \"VFirma\" from \"fuar_talep\" where \"TalepID\" = 1000").toString(), firm);
    QCOMPARE(describe(storedLines(1000)), lines);
}

// The last line is refused after the header, the edited line and the new
// line went out: nothing of the save stays, the dialog stays open.
void TstFuarTakipIU::failedSaveLeavesNothing()
{
    storedRequest();
    QPointer<TfrmFuarTakipIU> dialog = openDialog("u", 1000);
    dialog->EVFirma->setText("YENİ");
    dialog->setCell(0, Col::colMiktar, 42);
    // Rows 0 and 1 are taken without looking at their codes: whichever lines they hold, the stored
    // request has to come out unchanged.
    dialog->tvKumas->table()->setCurrentCell(1, Col::colKaliteKodu);
    dialog->BitBtn4->click();
    scan(dialog, "K-300");
    scan(dialog, "FAIL-1");
    dialog->btnKaydet->click();
    // The QPointer is tested first because it would be null if the failed save had closed and
    // freed the dialog.
    QVERIFY(dialog && dialog->isVisible());
    // At least two messages: the question before the delete and the report of the failed save.
    QVERIFY(m_fx.messages().shown().size() >= 2);
    QCOMPARE(value("select \"VFirma\" from \"fuar_talep\" where \"TalepID\" = 1000").toString(),
             QStringLiteral("ESKİ"));
    QCOMPARE(describe(storedLines(1000)), QStringLiteral("K-100:1: K-200:2: XYZ-9:3:"));
    // "Tümünü Sil" answered No keeps the lines.
    m_fx.messages().queue(orv::ui::Answer::No);
    dialog->BitBtn3->click();
    // Three stored lines, less the one removed, plus K-300 and FAIL-1 make four: the user's work
    // is still in the grid after the failure.
    QCOMPARE(dialog->tvKumas->rowCount(), 4);
    dialog->close();
}

void TstFuarTakipIU::lineChangedByAnotherWorkstation_data()
{
    QTest::addColumn<bool>("removeIt");
    QTest::newRow("edited here") << false;
    QTest::newRow("removed here") << true;
}

// K-200 changed by another workstation after the dialog read it: neither
// this dialog's edit nor its removal overwrites it, nothing of the save
// stays, and after the reload the save goes through on the stored values.
void TstFuarTakipIU::lineChangedByAnotherWorkstation()
{
    QFETCH(bool, removeIt);
    storedRequest();
    QPointer<TfrmFuarTakipIU> dialog = openDialog("u", 1000);
    // Looks the row up at each use, since a removal or a reload can shift the lines. Returns -1
    // when the code is not in the grid.
    auto rowOf = [&](const char* code) {
        for (int r = 0; r < dialog->tvKumas->rowCount(); ++r)
            if (dialog->cell(r, Col::colKaliteKodu) == QLatin1StringView(code))
                return r;
        return -1;
    };
    orv::db::Connection other;
    other.open(m_fx.database().params());
    orv::db::Query change(other,
                          QStringLiteral("update \"fuar_numune\" set \"Miktar\" = 9 where \"FuarNumuneID\" = 102"));
    change.execute();
    other.transaction().commitRetaining();
    other.close();

    // The firm and K-100 are not in conflict. They are changed so that the check after the refused
    // save can show that valid parts were undone along with the rest.
    dialog->EVFirma->setText("YENİ");
    dialog->setCell(rowOf("K-100"), Col::colMiktar, 7);
    if (removeIt) {
        dialog->tvKumas->table()->setCurrentCell(rowOf("K-200"), Col::colKaliteKodu);
        m_fx.messages().queue(orv::ui::Answer::Yes);
        dialog->aktifKaydiSil();
        QCOMPARE(dialog->tvKumas->rowCount(), 2);
    } else {
        dialog->setCell(rowOf("K-200"), Col::colMiktar, 5);
    }
    // No declines the reload. The question comes up inside the click, so the answer has to be
    // waiting beforehand.
    m_fx.messages().queue(orv::ui::Answer::No);
    dialog->btnKaydet->click();
    QCOMPARE(m_fx.messages().shown().last().text, RecordMessages::kChanged);
    QVERIFY(dialog->isVisible());
    QCOMPARE(value("select \"VFirma\" from \"fuar_talep\" where \"TalepID\" = 1000").toString(),
             QStringLiteral("ESKİ"));
    QCOMPARE(describe(storedLines(1000)), QStringLiteral("K-100:1: K-200:9: XYZ-9:3:"));

    // Asked again, the user reloads: the lines are the stored ones and save.
    m_fx.messages().queue(orv::ui::Answer::Yes);
    dialog->btnKaydet->click();
    // In the "removed here" case this also shows that the reload brings the removed K-200 back, as
    // the save that would have deleted it never took place.
    QCOMPARE(dialog->tvKumas->rowCount(), 3);
    QCOMPARE(dialog->cell(rowOf("K-200"), Col::colMiktar).toInt(), 9);
    dialog->setCell(rowOf("XYZ-9"), Col::colMiktar, 4);
    dialog->btnKaydet->click();
    QTRY_VERIFY(orv::test::closedAndFreed(dialog));
    // K-100 is back at 1: the reload dropped the 7 typed before it, and only the edit made
    // afterwards was saved.
    QCOMPARE(describe(storedLines(1000)), QStringLiteral("K-100:1: K-200:9: XYZ-9:4:"));
}

void TstFuarTakipIU::columnSetting()
{
    // One character stands for one column. The leading 0 hides the fabric description; the setting
    // is shorter than the column list, and columns past its end, such as the price, stay visible.
    SetSetting(TfrmSutunSecici::kKartelaSutun, "0111");
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    QVERIFY(dialog->tvKumas->table()->isColumnHidden(Col::colKumasTanimi));
    for (int c : {Col::colKumasCinsi, Col::colWidth, Col::colWeight, Col::colPusFein, Col::colFiyat})
        QVERIFY2(!dialog->tvKumas->table()->isColumnHidden(c), qPrintable(QString::number(c)));
    // The key column is hidden whatever the setting says.
    QVERIFY(dialog->tvKumas->table()->isColumnHidden(Col::colFuarNumuneID));
    dialog->close();
}

// "Miktar"'s unit and the price unit are hidden by the column setting.
void TstFuarTakipIU::enterMovesToNextShownCell()
{
    // The zeros at the ninth and the last place hide the two unit columns. Enter in the quantity
    // therefore lands on Fiyat1, and Enter in the price, now the last shown cell, goes on to the
    // next line.
    SetSetting(TfrmSutunSecici::kKartelaSutun, "11111111011110");
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    scan(dialog, "K-100");
    scan(dialog, "K-200");
    QTableWidget* grid = dialog->tvKumas->table();
    grid->setFocus();
    grid->setCurrentCell(0, Col::colMiktar);
    grid->edit(grid->currentIndex());
    // The open editor is found through the focus, which is why the window had to be active first.
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(editor && editor != grid && grid->isAncestorOf(editor));
    QTest::keyClicks(editor, "5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(dialog->cell(0, Col::colMiktar).toDouble(), 5.0);
    QCOMPARE(grid->currentColumn(), int(Col::colFiyat1));
    QCOMPARE(grid->rowCount(), 2);  // no capture, no new line
    grid->setCurrentCell(0, Col::colFiyat);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(grid->currentRow(), 1);
    QCOMPARE(grid->currentColumn(), int(Col::colKumasCinsi));  // the first cell that can be typed in
    QVERIFY(dialog->isVisible());                              // Enter in the grid never saves
    dialog->close();
}

namespace {

// One key to the widget holding the focus, then the event loop runs as it
// does between a user's keystrokes (queued commits of cell editors).
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The focus is asked for anew at each key, since the key before may have moved it. A failing
    // QVERIFY leaves only this helper; the calling test is marked failed but runs on.
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

void type(const QString& text)
{
    // The first character can open a cell editor that takes the focus, so the receiver is looked
    // up for each character. Only Latin-1 text can be typed, as toLatin1 turns other characters
    // into 0.
    for (QChar c : text) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, c.toLatin1());
        QCoreApplication::processEvents();
    }
}

// A cell editor is a child of the grid, so focus in the editor counts as focus in the grid.
bool focusIn(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

// Tab from the capture box until the grid has the focus, as a user walks there.
void tabIntoGrid(TfrmFuarTakipIU* dialog)
{
    // The limit turns a grid that Tab cannot reach into a failed check instead of an endless loop.
    for (int i = 0; i < 10 && !focusIn(dialog->tvKumas); ++i)
        press(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->tvKumas));
}

TfrmFuarTakipIU* openActive()
{
    TfrmFuarTakipIU* dialog = openDialog("i", -1);
    dialog->activateWindow();
    // QVERIFY returns without a value and cannot be used in a function that returns a pointer.
    // This only warns, and the callers check for the active window themselves.
    if (!QTest::qWaitForWindowActive(dialog))
        qWarning("dialog not active");
    return dialog;
}

}  // namespace

// A clerk scans two fabrics and types the quantity and the price of the
// first with Enter between the cells, then leaves the grid with Tab and saves.
void TstFuarTakipIU::keyboardWalkThroughTheGrid()
{
    QPointer<TfrmFuarTakipIU> dialog = openActive();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    scan(dialog, "501");
    scan(dialog, "XYZ-9");
    QTableWidget* grid = dialog->tvKumas->table();
    tabIntoGrid(dialog);
    press(Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(grid->currentColumn(), int(Col::colKaliteKodu));
    const struct {
        QString typed;
        int row;
        int column;  // the current cell after Enter
    } walk[] = {
        {{}, 0, Col::colKumasCinsi}, {{}, 0, Col::colMiktar},      {"12,5", 0, Col::colMiktarBr},
        {{}, 0, Col::colFiyat1},     {{}, 0, Col::colFiyat2},      {{}, 0, Col::colFiyat3},
        {{}, 0, Col::colFiyat},      {"7,25", 0, Col::colFiyatBr}, {{}, 1, Col::colKumasCinsi},
        {{}, 1, Col::colMiktar},     {"3", 1, Col::colMiktarBr},   {"kg", 1, Col::colFiyat1},
    };
    for (const auto& step : walk) {
        type(step.typed);
        press(Qt::Key_Return);
        const QString where = QStringLiteral("after %1 at %2,%3").arg(step.typed).arg(step.row).arg(step.column);
        QVERIFY2(focusIn(grid), qPrintable(where));
        QCOMPARE(grid->currentRow(), step.row);
        QCOMPARE(grid->currentColumn(), step.column);
    }
    QCOMPARE(dialog->cell(0, Col::colMiktar).toDouble(), 12.5);
    QCOMPARE(dialog->cell(0, Col::colFiyat).toDouble(), 7.25);
    QCOMPARE(grid->rowCount(), 2);
    // The last cell of the last line keeps the focus in the grid, and what
    // was typed there.
    press(Qt::Key_End);
    QCOMPARE(grid->currentColumn(), int(Col::colFiyatBr));
    type("EUR");
    press(Qt::Key_Return);
    QVERIFY(focusIn(grid));
    QCOMPARE(grid->currentRow(), 1);
    // The typed text "EUR" has become the key of the currency.
    QCOMPARE(dialog->cell(1, Col::colFiyatBr), QVariant(kEur));
    // Tab from a cell being typed in keeps what was typed and leaves the grid.
    for (int i = 0; i < 4; ++i)
        press(Qt::Key_Left);
    // Four steps left from FiyatBr: Fiyat, Fiyat3, Fiyat2, Fiyat1.
    QCOMPARE(grid->currentColumn(), int(Col::colFiyat1));
    type("4");
    press(Qt::Key_Tab);
    QVERIFY(!focusIn(grid));
    QCOMPARE(dialog->cell(1, Col::colFiyat1).toDouble(), 4.0);
    for (int i = 0; i < 10 && QApplication::focusWidget() != dialog->btnKaydet; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->btnKaydet);
    press(Qt::Key_Space);
    QTRY_VERIFY(orv::test::closedAndFreed(dialog));
    QVERIFY(m_fx.messages().shown().isEmpty());
    // The typed 7.25 replaced the fair price of 12.5 that the scan had brought in.
    QCOMPARE(describe(storedLines(1000)), QStringLiteral("K-100:12.5:7.25 XYZ-9:3:"));
    QCOMPARE(value("select \"Fiyat1\" from \"fuar_numune\" where \"KaliteKodu\" = 'XYZ-9'").toDouble(), 4.0);
    // The "kg" typed during the walk is stored as the key of the unit, not as text.
    QCOMPARE(value("select \"MiktarBirimID\" from \"fuar_numune\" where \"KaliteKodu\" = 'XYZ-9'").toInt(), 2101);
}

// Qt reports Shift+Tab as Key_Backtab, so the backward rows use that key together with the Shift
// modifier.
void TstFuarTakipIU::tabLeavesTheGrid_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<bool>("editing");
    QTest::newRow("Tab") << int(Qt::Key_Tab) << int(Qt::NoModifier) << true << false;
    QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true << false;
    QTest::newRow("Ctrl+Tab in a cell editor") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true << true;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << false;
    QTest::newRow("Shift+Tab in a cell editor") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << false << true;
    QTest::newRow("Ctrl+Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << false
                                    << false;
}

// Tab leaves for the control after the grid (Shift for the one before it),
// never for the next cell; a cell being typed keeps its text.
void TstFuarTakipIU::tabLeavesTheGrid()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, forward);
    QFETCH(bool, editing);
    QPointer<TfrmFuarTakipIU> dialog = openActive();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    scan(dialog, "501");
    QTableWidget* grid = dialog->tvKumas->table();
    tabIntoGrid(dialog);
    press(Qt::Key_Home, Qt::ControlModifier);
    // From the code cell, the first Enter goes to KumasCinsi and the second to the quantity, where
    // a number can be typed.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QCOMPARE(grid->currentColumn(), int(Col::colMiktar));
    if (editing)
        type("6");
    // Follows the focus chain from the grid to the first visible widget that accepts Tab and is
    // not part of the grid, such as a cell editor. Coming back to the grid ends the loop and means
    // that no target exists. It is worked out before the key is pressed, as the result to compare
    // with.
    QWidget* expected = grid;
    do
        expected = forward ? expected->nextInFocusChain() : expected->previousInFocusChain();
    while (expected != grid
           && (!(expected->focusPolicy() & Qt::TabFocus) || !expected->isVisible() || grid->isAncestorOf(expected)));
    QVERIFY(expected != grid);
    press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(QApplication::focusWidget(), expected);
    if (editing)
        QCOMPARE(dialog->cell(0, Col::colMiktar).toDouble(), 6.0);
    QCOMPARE(grid->rowCount(), 1);
    dialog->close();
}

// Lines leave only through the two delete buttons: Ctrl+Delete in the grid
// removes nothing, and on a unit cell it does not clear the unit either.
void TstFuarTakipIU::ctrlDeleteKeepsTheLine()
{
    QPointer<TfrmFuarTakipIU> dialog = openActive();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    scan(dialog, "501");
    QTableWidget* grid = dialog->tvKumas->table();
    tabIntoGrid(dialog);
    press(Qt::Key_Home, Qt::ControlModifier);
    // One Enter per round walks over a text cell, a number cell and a unit cell, with Ctrl+Delete
    // tried in each.
    for (int column : {int(Col::colKumasCinsi), int(Col::colMiktar), int(Col::colMiktarBr)}) {
        press(Qt::Key_Return);
        QCOMPARE(grid->currentColumn(), column);
        press(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(grid->rowCount(), 1);
    }
    // The unit came with the fair price of sample 501 and must have survived Ctrl+Delete.
    QCOMPARE(dialog->cell(0, Col::colMiktarBr), QVariant(kUnitM));
    QVERIFY(m_fx.messages().shown().isEmpty());
    press(Qt::Key_Delete);  // plain Delete clears the unit, as before
    QVERIFY(dialog->cell(0, Col::colMiktarBr).isNull());
    QCOMPARE(grid->rowCount(), 1);
    dialog->close();
}

// The clerk has typed "ACME" into "Firma adı", where the dialog opens; a
// reader's burst then is a captured line and the firm keeps its name, while
// a person typing on at a person's pace stays in the field. Saved by
// Ctrl+S and read back.
void TstFuarTakipIU::burstIntoHeaderField_data()
{
    // Both rows send their text into the same field with Enter at the end; only the pace tells a
    // reader from a person. The reader's line has a price from the fair but no quantity, hence
    // "K-100::12.5".
    QTest::addColumn<int>("msPerKey");
    QTest::addColumn<QString>("burst");
    QTest::addColumn<QString>("firm");
    QTest::addColumn<QString>("lines");
    QTest::newRow("reader, 2 ms a key") << 2 << "K-100"
                                        << "ACME"
                                        << "K-100::12.5";
    QTest::newRow("person, 120 ms a key") << 120 << " TEKSTIL"
                                          << "ACME TEKSTIL"
                                          << "";
}

void TstFuarTakipIU::burstIntoHeaderField()
{
    QFETCH(int, msPerKey);
    QFETCH(QString, burst);
    QFETCH(QString, firm);
    QFETCH(QString, lines);
    QPointer<TfrmFuarTakipIU> dialog = openDialog("i", -1);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTRY_COMPARE(QApplication::focusWidget(), dialog->EVFirma);
    orv::test::PacedKeys keys(120);
    keys.drive(dialog);
    keys.type("ACME");
    // The pause sets the typed name apart from the burst, so that "ACME" is not taken as the
    // beginning of the code.
    keys.pause(800);
    keys.setPace(msPerKey);
    keys.typeEnter(burst);
    QCOMPARE(dialog->EVFirma->text(), firm);
    QCOMPARE(dialog->tvKumas->rowCount(), lines.isEmpty() ? 0 : 1);
    // After a captured burst the focus waits in the code field for the next scan.
    if (!lines.isEmpty())
        QCOMPARE(QApplication::focusWidget(), dialog->EKaliteKodu);
    else
        QVERIFY(QApplication::focusWidget() != dialog->EVFirma);  // Enter moved on
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(value("select \"VFirma\" from \"fuar_talep\" where \"TalepID\" = 1000").toString(), firm);
    QCOMPARE(describe(storedLines(1000)), lines);
    // If the dialog has already freed itself the QPointer is null, and deleting null does nothing.
    delete dialog.data();
}

// "Aktif Kaydı Sil" worked blind: Enter on the focused button removes the
// line the grid stands on, after its question, and saves nothing; the
// request is written only by "Kaydet".
void TstFuarTakipIU::aktifKaydiSilByKeys()
{
    storedRequest();
    QPointer<TfrmFuarTakipIU> dialog = openDialog("u", 1000);
    dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QCOMPARE(dialog->tvKumas->rowCount(), 3);
    for (int i = 0; i < 40 && !focusIn(dialog->tvKumas); ++i)
        press(Qt::Key_Tab);
    QVERIFY(focusIn(dialog->tvKumas));
    press(Qt::Key_Home, Qt::ControlModifier);
    press(Qt::Key_Down);
    // The code is remembered before the delete, because the order of the loaded lines is not
    // assumed and the row number means another line afterwards.
    const QString doomed = dialog->cell(dialog->tvKumas->currentRow(), Col::colKaliteKodu).toString();
    // The button lies before the grid in the tab order, so it is reached backwards, again with a
    // limit on the steps.
    for (int i = 0; i < 10 && QApplication::focusWidget() != dialog->BitBtn4; ++i)
        press(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), dialog->BitBtn4);
    m_fx.messages().queue(orv::ui::Answer::Yes);
    press(Qt::Key_Return);
    QVERIFY(dialog->isVisible());
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().last().text, TfrmFuarTakipIU::kAktifSil);
    QCOMPARE(dialog->tvKumas->rowCount(), 2);
    // The line has left the grid, but the database keeps all three until the save.
    QCOMPARE(storedLines(1000).size(), 3);  // nothing saved yet

    for (int i = 0; i < 20 && QApplication::focusWidget() != dialog->btnKaydet; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dialog->btnKaydet);
    press(Qt::Key_Return);
    QTRY_VERIFY(orv::test::closedAndFreed(dialog));
    const QList<Line> lines = storedLines(1000);
    QCOMPARE(lines.size(), 2);
    for (const Line& l : lines)
        QVERIFY(l.code != doomed);
}

// Supplies main with a QApplication, which the widgets need. The class with Q_OBJECT is defined in
// this source file, so its moc output has to be included below the class.
QTEST_MAIN(TstFuarTakipIU)
#include "tst_fuartakipiu.moc"
