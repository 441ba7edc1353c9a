#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QTreeView>
#include <QtTest>

#include "core/data/dmodul.h"
#include "core/data/locations.h"
#include "core/ui/handover.h"
#include "platform/report/render/pageimage.h"
#include "platform/text/inifile.h"
#include "platform/uikit/editors/dateedit.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/grid/datagrid.h"
#include "stock/rolls/rollfilters.h"
#include "stock/rolls/rollreportprint.h"
#include "stock/rolls/tfrmtbksstokhareket.h"
#include "stock/rolls/tfrmtbksstokhareketdetay.h"
#include "stock/rolls/tfrmtbksstokraporu.h"
#include "tests/stock/rolls/rollfixture.h"
#include "tests/support/schemafixture.h"

using namespace rolltest;
using orv::test::SchemaFixture;

class TstTBKSStokRaporu : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void optionsDefaultAndRestored();
    void activeAndLeastQuantity_data();
    void activeAndLeastQuantity();
    void passiveMarking();
    void printedReport();
    void movementNeedsCriterionAndDates();
    void detailGroupsByMovement();

private:
    QStringList codes(TfrmTBKSStokRaporu& report);
    SchemaFixture m_fx{QStringLiteral("tbksrapor")};
};

void TstTBKSStokRaporu::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    card("1100001", "Süprem", "D-1");
    card("1100002", "Ribana", "R-2");
    card("1100003", "İnterlok", "I-3");
    exec("update CEKILIST_STOK_TANIMLARI set PASIF = 1 where STOKCODE = '1100003'");
    header(100, 100, "G-1");
    exec("update CEKILIST_STOK_ANA set IRSALIYE_TARIHI = '2026-03-01' where ID = 100");
    header(101, 110, "G-2");
    exec("update CEKILIST_STOK_ANA set IRSALIYE_TARIHI = '2026-03-31' where ID = 101");
    header(102, 100, "G-3");
    exec("update CEKILIST_STOK_ANA set IRSALIYE_TARIHI = '2026-04-01' where ID = 102");
    header(200, 200, "S-1");
    roll(1, 100, "1100001", 10, "110000110002");
    roll(2, 100, "1100001", 5, "110000105002");
    roll(3, 101, "1100002", 2, "110000202002");
    roll(4, 102, "1100003", 7, "110000307002");
    roll(5, 200, "1100001", 4, "110000110002", 1, QVariant());
}

QStringList TstTBKSStokRaporu::codes(TfrmTBKSStokRaporu& report)
{
    QStringList list;
    for (int r = 0; r < report.list().recordCount(); ++r)
        list << report.list().value(r, report.list().fieldIndex(u"STOKCODE")).toString();
    return list;
}

void TstTBKSStokRaporu::optionsDefaultAndRestored()
{
    QFile::remove(ProgramIniPath());
    {
        TfrmTBKSStokRaporu report;
        QVERIFY(report.chkAktif->isChecked());
        QVERIFY(report.chkMiktarSinir->isChecked());
        QCOMPARE(report.edMevcut->value().toDouble(), 0.0);
        QCOMPARE(report.list().recordCount(), 0);
        report.chkAktif->setChecked(false);
        report.chkMiktarSinir->setChecked(false);
        report.edMevcut->setValue(3.0);
    }
    TfrmTBKSStokRaporu again;
    QVERIFY(!again.chkAktif->isChecked());
    QVERIFY(!again.chkMiktarSinir->isChecked());
    QVERIFY(!again.edMevcut->isEnabled());
    QCOMPARE(again.edMevcut->value().toDouble(), 3.0);
}

void TstTBKSStokRaporu::activeAndLeastQuantity_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("least");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("active cards") << true << false << 0.0 << QStringList{"1100001", "1100002"};
    QTest::newRow("passive cards only") << false << false << 0.0 << QStringList{"1100003"};
    QTest::newRow("at least 2.5") << true << true << 2.5 << QStringList{"1100001"};
    QTest::newRow("ignored when unticked") << true << false << 50.0 << QStringList{"1100001", "1100002"};
}

void TstTBKSStokRaporu::activeAndLeastQuantity()
{
    QFETCH(bool, active);
    QFETCH(bool, least);
    QFETCH(double, amount);
    QFETCH(QStringList, expected);
    TfrmTBKSStokRaporu report;
    report.chkAktif->setChecked(active);
    report.chkMiktarSinir->setChecked(least);
    report.edMevcut->setValue(amount);
    report.sorgula();
    QCOMPARE(codes(report), expected);
    if (expected.first() == "1100001")
        QCOMPARE(number("select STOK_MIKTARI from VW_TBKS_STOK_RAPORU where STOKCODE = '1100001'"), 11.0);
}

void TstTBKSStokRaporu::passiveMarking()
{
    TfrmTBKSStokRaporu report;
    report.chkMiktarSinir->setChecked(false);
    report.sorgula();
    report.grid->setCurrentRow(1);
    emit report.popup->aboutToShow();
    QCOMPARE(report.actPasifYap->text(), QStringLiteral("'1100002' nolu stoğu \"PASİF\" yap"));
    QVERIFY(!report.actAktifYap->isEnabled());
    report.actPasifYap->trigger();
    QCOMPARE(m_fx.messages().shown().last().text,
             QStringLiteral("'1100002' nolu stoğu \"PASİF\" yapmak istediğinizden emin misiniz?"));
    QCOMPARE(codes(report), QStringList{"1100001"});
    exec("update CEKILIST_STOK_TANIMLARI set PASIF = 0 where STOKCODE = '1100002'");
}

void TstTBKSStokRaporu::printedReport()
{
    TfrmTBKSStokRaporu report;
    report.chkMiktarSinir->setChecked(false);
    report.sorgula();
    orv::report::PreparedReport printed;
    RollReportPrint::previewer() = [&printed](orv::report::PreparedReport r) { printed = std::move(r); };
    report.yazdir();
    QCOMPARE(printed.pages.size(), 1);
    const QImage page = orv::report::renderPageImage(printed.pages.first(), 110);
    QVERIFY(page.save(shots() + "/tbks_stokraporu.png"));
    QString texts;
    for (const auto& item : printed.pages.first().items)
        texts += item.text + u'|';
    QVERIFY2(texts.contains("Stok Raporu|"), qPrintable(texts));
    QVERIFY2(texts.contains("11,00"), qPrintable(texts));
}

void TstTBKSStokRaporu::movementNeedsCriterionAndDates()
{
    TfrmTBKSStokHareket report;
    m_fx.messages().clear();
    report.sorgula();
    QCOMPARE(m_fx.messages().shown().last().text, TfrmTBKSStokHareket::kNoCriterion);
    QCOMPARE(report.list().recordCount(), 0);
    report.deTarih1->setValue(QDate(2026, 3, 1));
    report.deTarih2->setValue(QDate(2026, 3, 31));
    report.sorgula();
    QStringList numbers;
    for (int r = 0; r < report.list().recordCount(); ++r)
        numbers << report.list().value(r, report.list().fieldIndex(u"IRSALIYE_NO")).toString();
    QVERIFY(numbers.contains("G-1") && numbers.contains("G-2") && numbers.contains("S-1"));
    QVERIFY(!numbers.contains("G-3"));
    report.deTarih2->clear();
    report.cbHareketTipi->setValue(QStringLiteral("İade Giriş"));
    report.sorgula();
    QCOMPARE(report.list().recordCount(), 0);  // 01.03 alone: that day only, and no return then
}

void TstTBKSStokRaporu::detailGroupsByMovement()
{
    handOver().STOKCODE = "1100001";
    TfrmTBKSStokHareketDetay detail;
    QCOMPARE(detail.lblKumas->text(), QStringLiteral("Süprem"));
    QVERIFY(detail.grid->isGrouped());
    QCOMPARE(detail.grid->groupView()->model()->rowCount(), 2);  // receipt and issue
}

QTEST_MAIN(TstTBKSStokRaporu)
#include "tst_tbksstokraporu.moc"
