/*
 * Runs the data module's connect step against a fixture database and checks what it leaves behind.
 * Each test builds its own DataModuleFixture, so no state passes between them. The upgrade and
 * locationReader hooks are replaced before connecting, because the connect step is where they are
 * consulted.
 */
#include <QFile>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "tests/support/datamodulefixture.h"

using orv::test::DataModuleFixture;

class TstDModul : public QObject {
    Q_OBJECT
private slots:
    void connectPreparesDatabase();
    void terminalPortIsKept();
    void failedConnectionTellsOnceAndTouchesNothing();
};

void TstDModul::connectPreparesDatabase()
{
    DataModuleFixture fx;
    ORV_REQUIRE_DB(fx);
    int upgrades = 0;
    fx.module().upgrade = [&](TDataModul&) { ++upgrades; };
    QVERIFY(fx.connect());
    QCOMPARE(upgrades, 1);
    QCOMPARE(GetSetting("TerminalPort"), QStringLiteral("COM1"));
    QVERIFY(fx.module().qrAktifFuar.isOpen());
    QCOMPARE(fx.module().qrAktifFuar.recordCount(), 0);
    QCOMPARE(fx.module().qrSelfCompany.recordCount(), 1);
    QCOMPARE(fx.module().qrSelfCompany.value(u"FirmaKodu").toString(), QStringLiteral("BİZ"));
    QVERIFY(fx.messages().shown().isEmpty());
}

void TstDModul::terminalPortIsKept()
{
    DataModuleFixture fx;
    ORV_REQUIRE_DB(fx);
    QVERIFY(fx.connect());
    SetSetting("TerminalPort", "COM4");
    // The stored port must outlive a second connect; COM1 is filled in on a new database and may
    // not overwrite COM4.
    fx.module().cnn.close();
    QVERIFY(fx.module().ConnectDatabase());
    QCOMPARE(GetSetting("TerminalPort"), QStringLiteral("COM4"));
}

void TstDModul::failedConnectionTellsOnceAndTouchesNothing()
{
    DataModuleFixture fx;
    ORV_REQUIRE_DB(fx);
    int upgrades = 0;
    fx.module().upgrade = [&](TDataModul&) { ++upgrades; };
    // Derived from the fixture's own path, so the folder exists and just the file is absent.
    const QString missing = fx.database().params().database + ".missing";
    fx.module().locationReader = [missing] { return missing; };
    QVERIFY(!fx.module().ConnectDatabase());
    QCOMPARE(upgrades, 0);
    QCOMPARE(fx.messages().shown().size(), 1);
    const auto& shown = fx.messages().shown().first();
    QVERIFY(shown.kind == orv::ui::MessageKind::Error);
    QVERIFY(shown.text.startsWith("Veritabanıyla bağlantı kurulamadı! Uygulama sonlandırılacak\n\rHata:"));
    // Strictly longer than the fixed prefix: the database's own reason has to follow "Hata:".
    QVERIFY(shown.text.size()
            > QStringLiteral("Veritabanıyla bağlantı kurulamadı! Uygulama sonlandırılacak\n\rHata:").size());
    QVERIFY(!fx.module().cnn.isOpen());
    // A failed connect must not create the database file.
    QVERIFY(!QFile::exists(missing));
}

QTEST_GUILESS_MAIN(TstDModul)
#include "tst_dmodul.moc"
