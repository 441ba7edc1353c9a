// The two posts of the web upload window against a service that misbehaves:
// one that never stops answering, one that answers a byte a second and one
// that answers just fast enough never to stall.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/data/dmodul.h"
#include "core/data/locations.h"
#include "core/data/settings.h"
#include "platform/net/httpclient.h"
#include "samples/exchange/tfrmuploaddatawithjson.h"
#include "samples/exchange/tfrmuploaddatawithjsonsetpass.h"
#include "tests/support/httptestserver.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"

using orv::test::HttpRoute;
using orv::ui::Answer;

namespace {

const QByteArray kUploadPath = "/web/ovio/uitems.php";
const QByteArray kLoginPath = "/web/ovio/setlogin.php";

}  // namespace

class TstWebUploadLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void misbehavingService_data();
    void misbehavingService();

private:
    orv::test::SchemaFixture m_fx{QStringLiteral("webuploadlimits")};
    orv::test::HttpTestServer m_server;
};

void TstWebUploadLimits::initTestCase()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    SetSetting(QStringLiteral("WEB_UNIQUE_KEY"), QStringLiteral("k3y9"));
    SetSetting(QStringLiteral("WEB_URL"), m_server.url(QStringLiteral("/web")));
    DataModul->UName = QStringLiteral("admin");
}

void TstWebUploadLimits::misbehavingService_data()
{
    QTest::addColumn<bool>("login");
    // without end, a byte a second, five bytes a second, a reply sent just
    // fast enough never to stall
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    const QString tooLarge = QStringLiteral("Hata: ") + QString::fromUtf8(orv::net::texts::kTooLarge);
    const QString timedOut = QStringLiteral("Hata: ") + QString::fromUtf8(orv::net::texts::kTimedOut);
    QTest::newRow("upload, without end") << false << 0 << tooLarge;
    QTest::newRow("upload, a byte a second") << false << 1 << timedOut;
    QTest::newRow("upload, five bytes a second") << false << 2 << timedOut;
    QTest::newRow("upload, a slow reply that never stalls") << false << 3 << timedOut;
    QTest::newRow("login, without end") << true << 0 << tooLarge;
    QTest::newRow("login, a byte a second") << true << 1 << timedOut;
}

// The post fails within its limits with the reason, memory stays flat, the
// reply log keeps what it held and the window stays usable.
void TstWebUploadLimits::misbehavingService()
{
    QFETCH(bool, login);
    QFETCH(int, kind);
    QFETCH(QString, message);
    const HttpRoute routes[] = {HttpRoute::sendingForever(), HttpRoute::oneBytePerSecond(),
                                HttpRoute::sendingForever("x").trickling(200),
                                HttpRoute::reply(QByteArray(20000, 'o')).trickling(1)};
    m_server.setRoute(login ? kLoginPath : kUploadPath, routes[kind]);
    const QString replyLog = ProgramFolder() + u'/' + TFrmUploadDataWithJSON::kReplyLog;
    QFile before(replyLog);
    QVERIFY(before.open(QIODevice::WriteOnly | QIODevice::Truncate));
    before.write("önceki yanıt\r\n");
    before.close();
    m_fx.messages().clear();

    TFrmUploadDataWithJSON window;
    window.stallTimeout = 1000;
    // The small payload of a few samples gets about a second in all.
    window.postTimeoutBase = 1000;
    window.doneDelay = 0;
    window.show();
    orv::test::ModalDriver driver;
    if (login) {
        driver.expect(QStringLiteral("TfrmUploadDataWithJSONSetPass"), [](QWidget* w) {
            auto* dialog = static_cast<TfrmUploadDataWithJSONSetPass*>(w);
            dialog->EKullaniciAdi->setText(QStringLiteral("kartela"));
            dialog->ESifre->setText(QStringLiteral("gizli12"));
            dialog->ESifreTekrar->setText(QStringLiteral("gizli12"));
            dialog->btnKaydet->click();
        });
    } else {
        m_fx.messages().queue(Answer::Yes);  // the upload's question
    }
    m_fx.messages().queue(Answer::Yes);  // to an http address
    const bool peakReset = orv::test::resetPeakMemory();
    const qint64 resident = orv::test::residentBytes();
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(login ? window.btnKullanici : window.btnYukle, Qt::LeftButton);
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
    if (peakReset)
        QVERIFY(orv::test::peakResidentBytes() - resident < 100 * 1024 * 1024);

    QVERIFY(!m_fx.messages().shown().isEmpty());
    const auto& error = m_fx.messages().shown().last();
    QCOMPARE(error.kind, orv::ui::MessageKind::Error);
    QVERIFY2(error.text.startsWith(message), qPrintable(error.text));
    QFile after(replyLog);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), QByteArray("önceki yanıt\r\n"));
    QVERIFY(window.isVisible());
    QVERIFY(window.btnYukle->isEnabled());
}

QTEST_MAIN(TstWebUploadLimits)
#include "tst_webuploadlimits.moc"
