#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/grid/gridfooter.h"
#include "samples/labels/qrcodenotice.h"
#include "samples/labels/tfrmbarkodetiketkarisik.h"
#include "tests/support/dbsteps.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"
#include "tests/support/userkeys.h"

using orv::test::SchemaFixture;
using orv::ui::ChildRowGrid;
using Nav = ChildRowGrid::NavigatorButton;

using orv::test::key;
using orv::test::type;

namespace {

using namespace orv::test::sql;

int batchRows() { return SelectValue("select count(*) from ETIKET_BARKOD_LISTESI").toInt(); }

void scan(TfrmBarkodEtiketKarisik* w, const QString& text)
{
    QTest::keyClicks(w->EBarkod, text);
    QTest::keyClick(w->EBarkod, Qt::Key_Return);
}

// The footer under the grid, as drawn: the number of codes and of labels.
QStringList footer(const TfrmBarkodEtiketKarisik* w)
{
    return {w->grid->footer()->text(w->grid->columnOf(u"KaliteKodu") + 1),
            w->grid->footer()->text(w->grid->columnOf(u"Miktar") + 1)};
}

// The editor of a grid cell, typed into as a user would.
template <typename Editor>
Editor* editCell(TfrmBarkodEtiketKarisik* w, int row, int column)
{
    QTableWidget* table = w->grid->table();
    w->grid->setCurrentRow(row, column);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!table->viewport()->findChild<Editor*>())
        table->edit(table->currentIndex());
    return table->viewport()->findChild<Editor*>();
}

bool typeCount(TfrmBarkodEtiketKarisik* w, int row, const char* typed)
{
    auto* line = editCell<QLineEdit>(w, row, TfrmBarkodEtiketKarisik::Count);
    if (!line)
        return false;
    line->selectAll();
    QTest::keyClicks(line, typed);
    return w->grid->postEdit();
}

QVariantList printedIds(TfrmBarkodEtiketKarisik* w)
{
    QVariantList ids;
    w->reportPrinter = [&ids](const QString&, bool, const QString&, const QString&, int, const QVariantList& values) {
        orv::db::Query q(DataModul->cnn,
                         "select ID from ETIKET_BARKOD_LISTESI where TIME_STAMP = ? order by rdb$db_key");
        q.setParams({values.value(0)});
        q.execute();
        for (int r = 0; r < q.recordCount(); ++r)
            ids << q.value(r, 0);
    };
    w->btnOnizleme->click();
    return ids;
}

}  // namespace

class TstBarkodEtiketKarisik : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void scanAndCounts();
    void readerAtTheKeyboard();
    void typedAndPickedRows();
    void fromRequest();
    void emptyListAndClose();
    void qrCodeNotice_data();
    void qrCodeNotice();

private:
    QString m_shots;
    SchemaFixture m_fx{QStringLiteral("barkodkarisik")};
};

void TstBarkodEtiketKarisik::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    for (const auto& [id, code, type] : {std::tuple{10025, "K-100", 1}, {10026, "K-200", 1}, {10027, "K-300", 1}})
        exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (?, ?, ?)",
             {id, QString::fromLatin1(code), type});
    // A woven product under a knitted code, with a lower ID: never printed for that code.
    exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, DKI_DESIGN) values (9000, 'K-200', 2, 'D1')");
    exec("insert into \"fuar_talep\" (\"TalepID\", \"FuarID\") values (1000, 1)");
    for (const char* code : {"K-100", "K-300"})
        exec("insert into \"fuar_numune\" (\"TalepID\", \"KaliteKodu\") values (1000, ?)", {QString::fromLatin1(code)});
    m_shots = orv::test::screenshotFolder();
}

void TstBarkodEtiketKarisik::init() { m_fx.messages().clear(); }

void TstBarkodEtiketKarisik::scanAndCounts()
{
    TfrmBarkodEtiketKarisik dialog;
    auto* w = &dialog;
    w->show();
    QCOMPARE(w->codeLength(), 20);
    scan(w, "K-200");
    scan(w, "10025");  // no knitted code reads 10025: the sample with that ID
    scan(w, "9000");   // a woven product's ID only beeps
    scan(w, "YOK");
    scan(w, "K-300");
    scan(w, "K-20000000000000000000");  // longer than any code: beeps, no database error
    QCOMPARE(m_fx.messages().beeps(), 3);
    QVERIFY(m_fx.messages().shown().isEmpty());
    QCOMPARE(w->rowCount(), 3);
    QCOMPARE(w->code(1), QStringLiteral("K-100"));
    QVERIFY(w->EBarkod->text().isEmpty());

    // Counts are whole numbers from 1 to 40: a keystroke past 40 is refused,
    // a count below 1 or with a fraction keeps the row in edit.
    QVERIFY(typeCount(w, 1, "41"));
    QCOMPARE(w->count(1), 4);
    QVERIFY(m_fx.messages().shown().isEmpty());
    QVERIFY(!typeCount(w, 1, "0"));
    QCOMPARE(m_fx.messages().shown().last().text,
             ChildRowGrid::kOutOfRange.arg(QStringLiteral("Etiket Miktarı"), "1", "40"));
    QVERIFY(!typeCount(w, 1, "2.5"));
    QCOMPARE(m_fx.messages().shown().last().text, ChildRowGrid::kNotWhole.arg(QStringLiteral("Etiket Miktarı")));
    QVERIFY(typeCount(w, 1, "1"));
    QVERIFY(typeCount(w, 0, "2"));
    QVERIFY(typeCount(w, 2, "5"));
    QTRY_COMPARE(footer(w), (QStringList{"3", "8"}));
    QVERIFY(w->grab().save(m_shots + "/barkodetiketkarisik.png"));
    QCOMPARE(printedIds(w), (QVariantList{10026, 10026, 10025, 10027, 10027, 10027, 10027, 10027}));
    QCOMPARE(batchRows(), 0);
    w->close();
}

// Scan after scan lands in the scan box, refused ones too; the footer
// follows every scan, edit and removal.
void TstBarkodEtiketKarisik::readerAtTheKeyboard()
{
    TfrmBarkodEtiketKarisik dialog;
    auto* w = &dialog;
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(QApplication::focusWidget(), w->EBarkod);
    type("K-200");
    QCOMPARE(QApplication::focusWidget(), w->EBarkod);
    type("10025");
    QCOMPARE(QApplication::focusWidget(), w->EBarkod);
    type("YOK");
    QCOMPARE(QApplication::focusWidget(), w->EBarkod);
    QCOMPARE(m_fx.messages().beeps(), 1);
    QCOMPARE(w->rowCount(), 2);
    QTRY_COMPARE(footer(w), (QStringList{"2", "2"}));

    // Into the grid (its new-row line), up to the first line's count: three
    // labels; then the second line goes.
    key(Qt::Key_Tab);
    QCOMPARE(w->grid->currentRow(), w->rowCount());
    key(Qt::Key_Escape);  // closes the cell editor, not the window
    QCOMPARE(QApplication::focusWidget(), w->grid->table());
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    key(Qt::Key_Right);
    type("3");
    QCOMPARE(w->count(0), 3);
    QTRY_COMPARE(footer(w), (QStringList{"2", "4"}));
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    key(Qt::Key_Delete, Qt::ControlModifier);
    QVERIFY(w->isVisible());
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(w->code(0), QStringLiteral("K-200"));
    QTRY_COMPARE(footer(w), (QStringList{"1", "3"}));
    QVERIFY(m_fx.messages().shown().isEmpty());
    QVERIFY(w->grab().save(m_shots + "/barkodetiketkarisik_keyboard.png"));
    QCOMPARE(printedIds(w), (QVariantList{10026, 10026, 10026}));
}

// Rows typed or picked in the new-row line on top: a new row counts one
// label; a code that is no knitted sample's, or none, keeps the row in edit;
// a row in edit is dropped before the print.
void TstBarkodEtiketKarisik::typedAndPickedRows()
{
    TfrmBarkodEtiketKarisik dialog;
    auto* w = &dialog;
    w->show();
    QCOMPARE(w->grid->newRowPlace(), ChildRowGrid::NewRowPlace::Top);
    w->grid->navigatorButton(Nav::Insert)->click();
    auto* picker = editCell<QComboBox>(w, w->rowCount(), TfrmBarkodEtiketKarisik::Code);
    QVERIFY(picker);
    QCOMPARE(picker->count(), 3);  // the knitted codes only, once each
    QTest::keyClicks(picker->lineEdit(), "k-300");
    QVERIFY(w->grid->postEdit());
    QCOMPARE(w->rowCount(), 1);
    QCOMPARE(w->code(0), QStringLiteral("K-300"));
    QCOMPARE(w->count(0), 1);

    picker = editCell<QComboBox>(w, w->rowCount(), TfrmBarkodEtiketKarisik::Code);
    QVERIFY(picker);
    QTest::keyClicks(picker->lineEdit(), "K-999");
    QVERIFY(!w->grid->postEdit());
    QCOMPARE(m_fx.messages().shown().last().text,
             ChildRowGrid::kNotInList.arg(QStringLiteral("Kalite Kodu"), QStringLiteral("K-999")));
    QCOMPARE(w->rowCount(), 2);
    QCOMPARE(printedIds(w), QVariantList{10027});
    QCOMPARE(w->rowCount(), 1);

    // Delete clears the code, which the row then lacks.
    picker = editCell<QComboBox>(w, 0, TfrmBarkodEtiketKarisik::Code);
    QVERIFY(picker);
    QTest::keyClick(picker->lineEdit(), Qt::Key_Delete);
    QVERIFY(!w->grid->postEdit());
    QCOMPARE(m_fx.messages().shown().last().text, TfrmBarkodEtiketKarisik::kEmptyCode);
    w->grid->navigatorButton(Nav::Cancel)->click();
    QCOMPARE(w->code(0), QStringLiteral("K-300"));
    w->grid->navigatorButton(Nav::Delete)->click();
    QCOMPARE(w->rowCount(), 0);
    w->close();
}

void TstBarkodEtiketKarisik::fromRequest()
{
    TfrmBarkodEtiketKarisik dialog;
    auto* w = &dialog;
    w->show();
    w->loadFuarTalep(1000);
    QCOMPARE(w->rowCount(), 2);
    QCOMPARE(w->grid->table()->rowCount(), 2);  // no new-row line
    QStringList codes{w->code(0), w->code(1)};
    codes.sort();
    QCOMPARE(codes, (QStringList{"K-100", "K-300"}));
    QCOMPARE(w->count(0), 1);
    scan(w, "K-200");  // no rows can be added or removed
    QVERIFY(!w->grid->navigatorButton(Nav::Insert)->isEnabled());
    QVERIFY(!w->grid->navigatorButton(Nav::Delete)->isEnabled());
    QVERIFY(!w->grid->removeRow(0));
    QCOMPARE(w->rowCount(), 2);
    QVERIFY(!editCell<QComboBox>(w, 0, TfrmBarkodEtiketKarisik::Code));
    QVERIFY(typeCount(w, 0, "3"));  // the counts stay editable
    QCOMPARE(w->count(0), 3);
    w->close();
}

void TstBarkodEtiketKarisik::emptyListAndClose()
{
    TfrmBarkodEtiketKarisik dialog;
    auto* w = &dialog;
    w->show();
    w->btnOnizleme->click();
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, TfrmBarkodEtiketKarisik::kNoRows);
    scan(w, "K-100");
    m_fx.messages().queue(orv::ui::Answer::No);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w->isVisible());
    QCOMPARE(m_fx.messages().shown().last().text,
             QStringLiteral("Barkod / Etiket Yazdır - Karışık formunu kapatmak istediğinizden emin misiniz"));
    QTest::keyClick(w, Qt::Key_Escape);  // Yes
    QTRY_VERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void TstBarkodEtiketKarisik::qrCodeNotice_data()
{
    QTest::addColumn<QVariant>("address");  // null: no WEB_URL row
    QTest::addColumn<bool>("shown");
    QTest::newRow("configured") << QVariant("https://ornek.test/ovio") << false;
    QTest::newRow("empty") << QVariant("") << true;
    QTest::newRow("blanks") << QVariant("  ") << true;
    QTest::newRow("no row") << QVariant() << true;
}

// The mixed windows say once, in a line under their caption, that the
// labels get no QR code while no web address is configured.
void TstBarkodEtiketKarisik::qrCodeNotice()
{
    QFETCH(QVariant, address);
    QFETCH(bool, shown);
    const QString kept = GetSetting("WEB_URL");
    exec("delete from \"ayar\" where \"AyarStr\" = 'WEB_URL'");
    if (!address.isNull())
        SetSetting("WEB_URL", address.toString());
    TfrmBarkodEtiketKarisik window;
    SetSetting("WEB_URL", kept);
    window.show();
    QCOMPARE(window.lblQrNotice->isVisible(), shown);
    QCOMPARE(window.lblQrNotice->text(), QrCodeNotice::noWebAddressText());
    QVERIFY(m_fx.messages().shown().isEmpty());
}

QTEST_MAIN(TstBarkodEtiketKarisik)
#include "tst_barkodetiketkarisik.moc"
