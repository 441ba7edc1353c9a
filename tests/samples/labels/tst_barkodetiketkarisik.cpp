#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "samples/labels/tfrmbarkodetiketkarisik.h"
#include "tests/support/schemafixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using orv::test::SchemaFixture;

namespace {

void exec(const QString& sql, const QVariantList& params = {})
{
    QCOMPARE(params.isEmpty() ? ExecuteSQL(sql) : ExecuteSQL(sql, params), QStringLiteral("0"));
}

int batchRows() { return SelectValue("select count(*) from ETIKET_BARKOD_LISTESI").toInt(); }

void scan(TfrmBarkodEtiketKarisik* w, const QString& text)
{
    QTest::keyClicks(w->EBarkod, text);
    QTest::keyClick(w->EBarkod, Qt::Key_Return);
}

}  // namespace

class TstBarkodEtiketKarisik : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void scanAndCounts();
    void typedAndPickedRows();
    void fromRequest();
    void emptyListAndClose();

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
    m_shots = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(m_shots);
}

void TstBarkodEtiketKarisik::init() { m_fx.messages().clear(); }

void TstBarkodEtiketKarisik::scanAndCounts()
{
    QPointer<TfrmBarkodEtiketKarisik> w = new TfrmBarkodEtiketKarisik;
    scan(w, "K-200");
    scan(w, "10025");  // no knitted code reads 10025: the sample with that ID
    scan(w, "9000");   // a woven product's ID only beeps
    scan(w, "YOK");
    scan(w, "K-300");
    QCOMPARE(m_fx.messages().beeps(), 2);
    QCOMPARE(w->rowCount(), 3);
    QCOMPARE(w->code(1), QStringLiteral("K-100"));
    QVERIFY(w->EBarkod->text().isEmpty());
    w->setCount(0, 2);
    w->setCount(2, 5);
    w->setCount(1, 41);  // above the limit: held at 40, then set back
    QCOMPARE(w->count(1), TfrmBarkodEtiketKarisik::kMaxCount);
    w->setCount(1, 0);
    QCOMPARE(w->count(1), 1);
    w->show();
    QVERIFY(w->grab().save(m_shots + "/barkodetiketkarisik.png"));
    QVariantList ids;
    QString report;
    w->reportPrinter = [&](const QString& id, bool, const QString&, const QString&, int, const QVariantList& values) {
        report = id;
        orv::db::Query q(DataModul->cnn, "select ID from ETIKET_BARKOD_LISTESI where TIME_STAMP = ? order by rdb$db_key");
        q.setParams({values.value(0)});
        q.execute();
        for (int r = 0; r < q.recordCount(); ++r)
            ids << q.value(r, 0);
    };
    w->btnOnizleme->click();
    QCOMPARE(ids, (QVariantList{10026, 10026, 10025, 10027, 10027, 10027, 10027, 10027}));
    QCOMPARE(batchRows(), 0);
    w->close();
}

// A row picked or typed in the grid: no second new row while the first
// has no code; a new row left empty is dropped before the print.
void TstBarkodEtiketKarisik::typedAndPickedRows()
{
    QPointer<TfrmBarkodEtiketKarisik> w = new TfrmBarkodEtiketKarisik;
    w->show();
    QVERIFY(w->yeniSatir());
    QCOMPARE(w->count(0), 1);
    QVERIFY(!w->yeniSatir());
    QCOMPARE(m_fx.messages().shown().last().text, TfrmBarkodEtiketKarisik::kEmptyCode);
    auto* picker = qobject_cast<QComboBox*>(w->grid->cellWidget(0, 0));
    QVERIFY(picker);
    QCOMPARE(picker->count(), 3);  // the knitted codes only, once each
    QTest::keyClicks(picker->lineEdit(), "K-300");
    QVERIFY(w->yeniSatir());
    QCOMPARE(w->rowCount(), 2);
    QVariantList ids;
    w->reportPrinter = [&](const QString&, bool, const QString&, const QString&, int, const QVariantList& values) {
        orv::db::Query q(DataModul->cnn, "select ID from ETIKET_BARKOD_LISTESI where TIME_STAMP = ?");
        q.setParams({values.value(0)});
        q.execute();
        for (int r = 0; r < q.recordCount(); ++r)
            ids << q.value(r, 0);
    };
    w->btnOnizleme->click();
    QCOMPARE(ids, QVariantList{10027});
    QCOMPARE(w->rowCount(), 1);
    w->grid->setCurrentCell(0, 1);
    w->btnSil->click();
    QCOMPARE(w->rowCount(), 0);
    w->close();
}

void TstBarkodEtiketKarisik::fromRequest()
{
    QPointer<TfrmBarkodEtiketKarisik> w = new TfrmBarkodEtiketKarisik;
    w->loadFuarTalep(1000);
    QCOMPARE(w->rowCount(), 2);
    QStringList codes{w->code(0), w->code(1)};
    codes.sort();
    QCOMPARE(codes, (QStringList{"K-100", "K-300"}));
    QCOMPARE(w->count(0), 1);
    scan(w, "K-200");  // no rows can be added
    QVERIFY(!w->yeniSatir());
    QVERIFY(!w->btnSil->isVisibleTo(w));
    QCOMPARE(w->rowCount(), 2);
    w->setCount(0, 3);  // the counts stay editable
    QCOMPARE(w->count(0), 3);
    w->close();
}

void TstBarkodEtiketKarisik::emptyListAndClose()
{
    QPointer<TfrmBarkodEtiketKarisik> w = new TfrmBarkodEtiketKarisik;
    w->show();
    w->btnOnizleme->click();
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown().first().text, TfrmBarkodEtiketKarisik::kNoRows);
    scan(w, "K-100");
    m_fx.messages().queue(orv::ui::Answer::No);
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(w && w->isVisible());
    QCOMPARE(m_fx.messages().shown().last().text,
             QStringLiteral("Barkod / Etiket Yazdır - Karışık formunu kapatmak istediğinizden emin misiniz"));
    QTest::keyClick(w, Qt::Key_Escape);  // Yes
    QTRY_VERIFY(!w);
}

QTEST_MAIN(TstBarkodEtiketKarisik)
#include "tst_barkodetiketkarisik.moc"
