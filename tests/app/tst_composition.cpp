#include <QtTest>

#include "app/composition.h"
#include "core/app/windowregistry.h"
#include "core/data/dbroutines.h"
#include "core/reports/tfrmprintman.h"
#include "core/ui/reportservice.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;

class TstComposition : public QObject {
    Q_OBJECT
private slots:
    void everyModuleRegistersItsWindows_data();
    void everyModuleRegistersItsWindows();
    void reportsGoThroughTheReportManager();
};

void TstComposition::everyModuleRegistersItsWindows_data()
{
    QTest::addColumn<QString>("className");
    QTest::newRow("core") << "TfrmUserSettings";
    QTest::newRow("definitions") << "TfrmFirma";
    QTest::newRow("knitted") << "TfrmNumune";
    QTest::newRow("labels") << "TfrmBarkodEtiket";
    QTest::newRow("requests") << "TfrmFuarTakip";
}

void TstComposition::everyModuleRegistersItsWindows()
{
    QFETCH(QString, className);
    WindowRegistry registry;
    composeOrvela(registry);
    QVERIFY(registry.contains(className));
}

// A window that prints through the report service must reach the report
// manager, not the "not ready" message.
void TstComposition::reportsGoThroughTheReportManager()
{
    SchemaFixture fx(QStringLiteral("composition"));
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    QCOMPARE(ExecuteSQL(QStringLiteral("insert into \"reports\" (\"ReportID\", \"TYPE\") values ('TST_BOS', 1)")),
             QStringLiteral("0"));
    WindowRegistry registry;
    composeOrvela(registry);
    bool previewed = false;
    TfrmPrintMan::setPreviewHandler([&previewed](orv::report::PreparedReport&) { previewed = true; });
    ReportService::PrintReport(QStringLiteral("TST_BOS"), true, QStringLiteral("Başlık"), QString(), 0, {});
    TfrmPrintMan::setPreviewHandler({});
    QVERIFY(previewed);
}

QTEST_MAIN(TstComposition)
#include "tst_composition.moc"
