#include <QtTest>

#include "app/composition.h"
#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/reportservice.h"
#include "core/kit/tinserteditform.h"
#include "core/kit/tlistform.h"
#include "core/kit/windowentries.h"
#include "core/kit/windowregistry.h"
#include "core/reports/tfrmprintman.h"
#include "core/ui/designwithsampledata.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "tests/support/keyboardwalk.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;

class TstComposition : public QObject {
    Q_OBJECT
private slots:
    void everyModuleRegistersItsWindows_data();
    void everyModuleRegistersItsWindows();
    void everyEntryPointIsProvided();
    void reportsGoThroughTheReportManager();
    void everyOwnedDesignHasItsWindow();
    void everyDialogIsWorkedByKeys();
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

// An entry point nobody provides would only say "not ready" when a user
// reaches it, so each one declared must have its provider at start-up.
void TstComposition::everyEntryPointIsProvided()
{
    WindowRegistry registry;
    composeOrvela(registry);
    QVERIFY(registry.entry<ShowFirmList>());
    QVERIFY(registry.entry<AddFirm>());
    QVERIFY(registry.entry<ShowYarnList>());
    QVERIFY(registry.entry<ShowDyeProcessList>());
    QVERIFY(registry.entry<ShowMachineList>());
    QVERIFY(registry.entry<ShowFabricList>());
    QVERIFY(registry.entry<AddFabric>());
    QVERIFY(registry.entry<EditFabric>());
    QVERIFY(registry.entry<ShowUsagePlaceList>());
    QVERIFY(registry.entry<AddPlace>());
    QVERIFY(registry.entry<EditPlace>());
    QVERIFY(registry.entry<EditKnittedSample>());
    QVERIFY(registry.entry<ShowWovenProduct>());
    QVERIFY(registry.entry<PrintKnittedLabelSheet>());
    QVERIFY(registry.entry<PrintKnittedMixedLabels>());
    QVERIFY(registry.entry<PrintWovenLabelSheet>());
    QVERIFY(registry.entry<PrintWovenMixedLabels>());
    QVERIFY(registry.entry<ShowKnittedRequestDetails>());
    QVERIFY(registry.entry<ShowWovenRequestDetails>());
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

// "Rapor Tasarla" reaches each design a window keeps itself through that
// window, created by name; none of them may fall back to "not ready".
void TstComposition::everyOwnedDesignHasItsWindow()
{
    SchemaFixture fx(QStringLiteral("owneddesigns"));
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    WindowRegistry registry;
    composeOrvela(registry);
    QStringList ids = SampleDesign::ownedReports(registry);
    ids.sort();
    QCOMPARE(ids, (QStringList{"DKI_U_ISTEK", "DKI_U_ISTEK_D", "RF0001", "RF0002", "RK0002", "RN0002", "RZ0001",
                               "RZ0002", "RZ0003", "RZ0004"}));
    for (const QString& id : ids) {
        const QString owner = SampleDesign::ownerWindow(id, registry);
        QVERIFY2(registry.contains(owner), qPrintable(id + " -> " + owner));
        std::unique_ptr<QWidget> window(registry.create(owner, nullptr));
        QVERIFY2(window, qPrintable(owner));
        QVERIFY2(window->metaObject()->indexOfMethod("designReport(QString)") >= 0, qPrintable(owner));
        QVERIFY2(window->metaObject()->inherits(registry.ownedDesign(id)->windowType), qPrintable(id + " -> " + owner));
    }
}

// Every edit dialog the program has, new as "Ekle" opens it, walked by the
// keys a clerk presses blind; a dialog added to a list or to the registry
// is walked without a test of its own. Lists every breach by dialog and
// control.
void TstComposition::everyDialogIsWorkedByKeys()
{
    SchemaFixture fx(QStringLiteral("keyboardwalk"));
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    DataModul->UName = QStringLiteral("admin");
    // The request lists open their dialog only on an active place.
    QCOMPARE(ExecuteSQL(QStringLiteral("insert into \"fuar_tanimlari\" (\"FuarID\", \"Fuar\", \"Aktif\")"
                                       " values (1, 'İZMİR FUARI', 1)")),
             QStringLiteral("0"));
    SetSetting(QStringLiteral("IstekFuarAktifYer"), QStringLiteral("1"));
    SetSetting(QStringLiteral("IstekSRAktifYer"), QStringLiteral("1"));
    WindowRegistry registry;
    composeOrvela(registry);
    QWidget owner;
    owner.resize(1200, 800);
    owner.show();

    QStringList breaches;
    QStringList walked;
    auto walk = [&](QDialog* dialog) {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        if (walked.contains(name)) {
            delete dialog;
            return;
        }
        walked << name;
        if (qEnvironmentVariableIsSet("ORVELA_WALK_TRACE"))
            fprintf(stderr, "walking %s\n", qPrintable(name));
        dialog->show();
        dialog->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(dialog), qPrintable(name));
        // An issue's lines are reached once its header can be saved: the
        // clerk chooses the document type first.
        if (auto* type = dialog->findChild<orv::ui::LookupCombo*>(QStringLiteral("cbTip")); type && type->count() > 0)
            type->comboBox()->setCurrentIndex(0);
        auto* save = dialog->findChild<QPushButton*>(QStringLiteral("btnKaydet"));
        orv::test::KeyboardWalk keys(dialog, &TInsertEditForm::captionOf, save && save->isVisible() ? save : nullptr);
        for (const QString& breach : keys.run())
            breaches << name + QStringLiteral(": ") + breach;
        dialog->hide();
        delete dialog;
        fx.messages().clear();
    };
    for (const QString& className : registry.classNames()) {
        std::unique_ptr<QWidget> window(registry.create(className, &owner));
        if (auto* list = qobject_cast<TListForm*>(window.get())) {
            if (std::unique_ptr<TInsertEditForm> dialog = list->newRecordDialog())
                walk(dialog.release());
        } else if (auto* dialog = qobject_cast<QDialog*>(window.get())) {
            window.release();
            walk(dialog);
        }
    }
    for (const QString& className : registry.dialogClasses())
        walk(registry.createDialog(className, &owner));
    for (const QString& breach : std::as_const(breaches))
        qInfo("%s", qPrintable(breach));
    qInfo("%lld dialogs walked, %lld breaches", qlonglong(walked.size()), qlonglong(breaches.size()));
    QVERIFY2(breaches.isEmpty(), "the breaches are listed above");
}

QTEST_MAIN(TstComposition)
#include "tst_composition.moc"
