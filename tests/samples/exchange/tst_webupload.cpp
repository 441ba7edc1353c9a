#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/passwordhash.h"
#include "core/data/settings.h"
#include "samples/exchange/tfrmuploaddatawithjson.h"
#include "samples/exchange/tfrmuploaddatawithjsonsetpass.h"
#include "samples/exchange/uploaddocument.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;
using orv::ui::Answer;
using SetPass = TfrmUploadDataWithJSONSetPass;

namespace {

void exec(const QString& sql, const QVariantList& params = {})
{
    QCOMPARE(params.isEmpty() ? ExecuteSQL(sql) : ExecuteSQL(sql, params), QStringLiteral("0"));
}

}  // namespace

class TstWebUpload : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loginDialogChecks_data();
    void loginDialogChecks();
    void loginDialogHandsOverTheHash();
    void loginOnlyForAdmin();
    void cancelledLoginSendsNothing();
    void testPageAddress();

private:
    SchemaFixture m_fx{QStringLiteral("webupload")};
    QString m_shots;
};

void TstWebUpload::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    m_shots = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(m_shots);
    SetSetting(QStringLiteral("WEB_UNIQUE_KEY"), QStringLiteral("k3y9"));
}

void TstWebUpload::init()
{
    m_fx.messages().clear();
    DataModul->UName = QStringLiteral("admin");
}

void TstWebUpload::loginDialogChecks_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("pass");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    QTest::newRow("no user") << ""
                             << "gizli12"
                             << "gizli12" << SetPass::kUserEmpty << "EKullaniciAdi";
    QTest::newRow("no password") << "kartela"
                                 << ""
                                 << "" << SetPass::kPassEmpty << "ESifre";
    QTest::newRow("short user") << "abc"
                                << "gizli12"
                                << "gizli12" << SetPass::kUserLength << "EKullaniciAdi";
    QTest::newRow("short password") << "kartela"
                                    << "gizli"
                                    << "gizli" << SetPass::kPassLength << "ESifre";
    QTest::newRow("13 characters") << "kartela"
                                   << "gizli12345678"
                                   << "gizli12345678" << SetPass::kPassLength << "ESifre";
    QTest::newRow("passwords differ") << "kartela"
                                      << "gizli12"
                                      << "gizli13" << SetPass::kPassMismatch << "ESifre";
}

void TstWebUpload::loginDialogChecks()
{
    QFETCH(QString, user);
    QFETCH(QString, pass);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    SetPass dialog;
    bool handed = false;
    dialog.setUserPass = [&handed](const QString&, const QString&) { handed = true; };
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.activateWindow();
    dialog.EKullaniciAdi->setText(user);
    dialog.ESifre->setText(pass);
    dialog.ESifreTekrar->setText(again);
    QTest::mouseClick(dialog.btnKaydet, Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    QVERIFY(!handed);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown()[0].text, message);
    QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
}

void TstWebUpload::loginDialogHandsOverTheHash()
{
    SetPass dialog;
    QString user;
    QString hash;
    dialog.setUserPass = [&](const QString& u, const QString& h) {
        user = u;
        hash = h;
    };
    dialog.Hazirla(TFrmUploadDataWithJSON::kLoginCaption, QStringLiteral("i"), QString(), -1,
                   TFrmUploadDataWithJSON::kLoginGuide);
    dialog.show();
    QCOMPARE(dialog.btnKaydet->text(), QStringLiteral("Tamam"));
    QCOMPARE(dialog.ESifre->echoMode(), QLineEdit::Password);
    QTest::keyClicks(dialog.EKullaniciAdi, QStringLiteral("kartelaci12345"));
    QCOMPARE(dialog.EKullaniciAdi->text(), QStringLiteral("kartelaci123"));  // at most 12
    dialog.ESifre->setText(QStringLiteral("gizli12"));
    dialog.ESifreTekrar->setText(QStringLiteral("gizli12"));
    QVERIFY(dialog.grab().save(m_shots + QStringLiteral("/exchange_web_login.png")));
    QTest::mouseClick(dialog.btnKaydet, Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown()[0].text, SetPass::kNoteDown);
    QCOMPARE(user, QStringLiteral("kartelaci123"));
    QCOMPARE(hash, QStringLiteral("8ee7c4738b919b4380333e50f8466102"));  // MD5 of "gizli12"
    QCOMPARE(hash, PasswordHash(QStringLiteral("gizli12")));
}

void TstWebUpload::loginOnlyForAdmin()
{
    DataModul->UName = QStringLiteral("ayse");
    TFrmUploadDataWithJSON window;
    window.show();
    orv::test::ModalDriver driver;
    QTest::mouseClick(window.btnKullanici, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown()[0].text, TFrmUploadDataWithJSON::kNoRight);
    QVERIFY(driver.seen().isEmpty());
}

void TstWebUpload::cancelledLoginSendsNothing()
{
    SetSetting(QStringLiteral("WEB_URL"), QStringLiteral("https://127.0.0.1:1/web"));
    TFrmUploadDataWithJSON window;
    window.show();
    orv::test::ModalDriver driver;
    driver.expect(QStringLiteral("TfrmUploadDataWithJSONSetPass"), [](QWidget* w) {
        QCOMPARE(w->windowTitle(), TFrmUploadDataWithJSON::kLoginCaption);
        static_cast<QDialog*>(w)->reject();
    });
    QTest::mouseClick(window.btnKullanici, Qt::LeftButton);
    QVERIFY(driver.done());
    QVERIFY(driver.unexpected().isEmpty());
    QCOMPARE(window.lbLog->count(), 0);
    QVERIFY(m_fx.messages().shown().isEmpty());
    QVERIFY(window.UserName.isEmpty());
}

void TstWebUpload::testPageAddress()
{
    SetSetting(QStringLiteral("WEB_URL"), QStringLiteral("https://kartela.ornek.com.tr"));
    QList<QUrl> opened;
    {
        TFrmUploadDataWithJSON window;
        window.openAddress = [&opened](const QUrl& url) { opened << url; };
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10007, 'T-1', 1)");
        exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10003, 'T-2', 1)");
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
    }
    exec("delete from \"numune\"");
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0].toString(), QStringLiteral("https://kartela.ornek.com.tr/k.php?k=k3y9&n="));
    QCOMPARE(opened[1].toString(), QStringLiteral("https://kartela.ornek.com.tr/k.php?k=k3y9&n=10007"));
}

QTEST_MAIN(TstWebUpload)
#include "tst_webupload.moc"
