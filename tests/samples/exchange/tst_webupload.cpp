/*
 * Runs the web upload window and its login dialog against a local HTTP server and compares what is
 * posted, logged, asked and shown. A test sets the server's reply, queues the answers to the
 * expected questions and clicks a button; the click returns when the transfer is over, after which
 * the recorded requests and messages are examined. init() restores the user, the address and a
 * plain "OK" reply, so tests may change these freely. Samples stay in the database until deleted,
 * which makes the order of the tests matter.
 */
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/locations.h"
#include "core/data/passwordhash.h"
#include "core/data/settings.h"
#include "platform/text/formats.h"
#include "platform/text/win1254.h"
#include "samples/exchange/tfrmuploaddatawithjson.h"
#include "samples/exchange/tfrmuploaddatawithjsonsetpass.h"
#include "samples/exchange/uploaddocument.h"
#include "tests/support/dbsteps.h"
#include "tests/support/httptestserver.h"
#include "tests/support/modaldriver.h"
#include "tests/support/schemafixture.h"
#include "tests/support/screenshots.h"

using orv::test::SchemaFixture;
using orv::ui::Answer;
using SetPass = TfrmUploadDataWithJSONSetPass;

namespace {

using namespace orv::test::sql;

// The "/web" part comes from the address init() stores in WEB_URL; the window adds the rest. A
// change to that base has to be made here too.
const QByteArray kUploadPath = "/web/ovio/uitems.php";
const QByteArray kLoginPath = "/web/ovio/setlogin.php";

// The form encoding of the posts, written out once more with Qt's encoder:
// "*-._" and alphanumerics stay, a blank is "+", everything else "%XX".
QByteArray formValue(const QString& text) { return QUrl::toPercentEncoding(text, "*", "~").replace("%20", "+"); }

// The window puts new lines at the top of its list, so the walk goes from the last item to the
// first to restore the order in which they were written.
QStringList logLines(const TFrmUploadDataWithJSON& window)
{
    QStringList lines;
    for (int i = window.lbLog->count() - 1; i >= 0; --i)
        lines << window.lbLog->item(i)->text();
    return lines;  // oldest first
}

// Answers from a queue like the scripted messages, and runs a step when the
// retry question comes, so that a test can change the server's reply
// between two attempts.
class RetryMessages : public orv::ui::ScriptedMessages {
public:
    // May be left empty; show() then behaves just like the scripted messages it builds on.
    std::function<void()> onRetry;
    Answer show(orv::ui::MessageKind kind, const QString& text, orv::ui::Buttons buttons,
                const QString& caption) override
    {
        // The step runs before the answer is returned, that is, before the window can post again,
        // so the new reply is in place for the second attempt.
        if (text == TFrmUploadDataWithJSON::kRetry && onRetry)
            onRetry();
        // Handing on to the base class keeps the message recorded and answered as usual.
        return ScriptedMessages::show(kind, text, buttons, caption);
    }
};

}  // namespace

// The tests rely on being run in the order declared here: the one that expects no items comes
// before the one that seeds samples and leaves them in place. A new test that stores samples
// belongs after it, or must delete them as testPageAddress() does.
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
    void emptyDatabaseUploadsNoItems();
    void uploadPostsTheDocument();
    void errorReplyAsksToRetry();
    void declinedRetryStops();
    void httpAddressAsksFirst();
    void badAddressNamesWhereItComesFrom_data();
    void badAddressNamesWhereItComesFrom();
    void loginPost();
    void failedPostShownWindowUsable_data();
    void failedPostShownWindowUsable();

private:
    void seedSamples();
    void serveReply(const QByteArray& reply);

    SchemaFixture m_fx{QStringLiteral("webupload")};
    orv::test::HttpTestServer m_server;
    QString m_shots;
};

void TstWebUpload::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_fx.connect());
    m_shots = orv::test::screenshotFolder();
    // This key reappears literally in the expected addresses and bodies below as "k3y9".
    SetSetting(QStringLiteral("WEB_UNIQUE_KEY"), QStringLiteral("k3y9"));
    QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    // The names contain an ampersand, quotes, blanks and Turkish letters because they travel as
    // form fields, where an unescaped "&" would begin a new field.
    exec(
        "update \"firma_bilgileri\" set \"FirmaKodu\" = 'BİZ & CO', \"TicariAd\" = 'Örnek \"Tekstil\" A.Ş.' "
        "where \"SelfCompany\" = 1");
}

void TstWebUpload::init()
{
    m_fx.messages().clear();
    // The web login is refused to other users, and loginOnlyForAdmin() changes this name, so it is
    // set anew each time.
    DataModul->UName = QStringLiteral("admin");
    m_server.clearRequests();
    serveReply("OK");
    SetSetting(QStringLiteral("WEB_URL"), m_server.url(QStringLiteral("/web")));
}

// Both pages get the same reply, so a test need not care which one its button calls. Calling it
// again replaces the earlier reply, including one that stalls or pauses.
void TstWebUpload::serveReply(const QByteArray& reply)
{
    m_server.setRoute(kUploadPath, orv::test::HttpRoute::reply(reply));
    m_server.setRoute(kLoginPath, orv::test::HttpRoute::reply(reply));
}

// A knitted and a woven sample with quotes, line breaks, a tab, a
// backslash, a control character and Turkish letters in their texts.
void TstWebUpload::seedSamples()
{
    exec("insert into \"firma_bilgileri\" (\"FirmaID\", \"FirmaKodu\") values (5, 'ÖRMECİ')");
    exec("insert into \"kumas_cinsleri\" (\"TanimID\", \"KumasCinsi\") values (1, 'ÖRME')");
    exec(
        "insert into \"kumas_tanimlari\" (\"TanimID\", \"KumasTanimi\", \"KumasCinsTanimID\") values (1, 'SÜPREM', 1)");
    // The awkward texts are passed as parameters so that they reach the table unchanged, without
    // SQL escaping. The columns left out stay null and must appear in the document as empty
    // strings.
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, \"Pus\", \"EnMamul\", \"GramajMamul\", "
        "\"KumasTanimID\", \"Karisim\", \"Varyant\", \"EnMamulTolerans\", \"IplikNo\", \"OrmeciFirmaID\", "
        "\"MakineNo\", EN_MAMUL_2) values (10001, ?, 1, '28', 1.5, 160, 1, '%100 PAMUK', ?, 0.25, ?, 5, ?, 2)",
        {QStringLiteral("K-\"1\""), QStringLiteral("Çizgi\r\nŞerit"), QStringLiteral("a\\b\ttab"),
         QStringLiteral("M\u00011")});
    exec(
        "insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE, DKI_ITEM_CODE, DKI_DESIGN, DKI_COLOR, "
        "DKI_GRAMAJ, DKI_EN, DKI_YARN_COUNTS, DKI_COMPOSITION, DKI_FINISH) values (10002, 'D-2', 2, 'İTEM', 'DS/1', "
        "'Kırmızı', 210.5, 150, '40/1', '%50 KETEN', 'Yıkamalı')");
}

// Each row breaks one rule, with the message and the box that must get the focus. "gizli" has 5
// characters and is too short, "gizli12" with 7 is accepted, and 13 are too many. The row without
// a password expects the message about an empty one, so that check must come before the one for
// the length.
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
    // Only records that it was called: while a check fails, the dialog must hand over nothing.
    dialog.setUserPass = [&handed](const QString&, const QString&) { handed = true; };
    dialog.show();
    // Qt reports a focus widget only for the active window, so the dialog has to be on screen and
    // activated before the focus can be compared.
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
    // focusWidget() is null when no window of the program is active; the empty name then gives a
    // readable mismatch instead of a crash.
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
    // The upload window's own caption and guide are passed in, so the dialog is pictured and
    // checked as the user meets it there.
    dialog.Hazirla(TFrmUploadDataWithJSON::kLoginCaption, QStringLiteral("i"), QString(), -1,
                   TFrmUploadDataWithJSON::kLoginGuide);
    dialog.show();
    QCOMPARE(dialog.btnKaydet->text(), QStringLiteral("Tamam"));
    QCOMPARE(dialog.ESifre->echoMode(), QLineEdit::Password);
    // Typed key by key to show the limit at work: of these 14 characters the last two are dropped,
    // leaving "kartelaci123". The callback must then receive the shortened name.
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
    // The literal pins the digest itself. Comparing with PasswordHash() alone would still pass if
    // that function and the dialog changed together.
    QCOMPARE(hash, QStringLiteral("8ee7c4738b919b4380333e50f8466102"));  // MD5 of "gizli12"
    QCOMPARE(hash, PasswordHash(QStringLiteral("gizli12")));
}

void TstWebUpload::loginOnlyForAdmin()
{
    DataModul->UName = QStringLiteral("ayse");
    TFrmUploadDataWithJSON window;
    window.show();
    // The driver is given nothing to expect, so its empty list of seen dialogs proves that the
    // refusal comes before the login dialog opens.
    orv::test::ModalDriver driver;
    QTest::mouseClick(window.btnKullanici, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().size(), 1);
    QCOMPARE(m_fx.messages().shown()[0].text, TFrmUploadDataWithJSON::kNoRight);
    QVERIFY(driver.seen().isEmpty());
}

void TstWebUpload::cancelledLoginSendsNothing()
{
    // With an https address the question about an unencrypted connection does not come up, so no
    // message at all is expected. Nothing is meant to be reached there: an attempt to post would
    // leave a log line or an error message.
    SetSetting(QStringLiteral("WEB_URL"), QStringLiteral("https://127.0.0.1:1/web"));
    TFrmUploadDataWithJSON window;
    window.show();
    orv::test::ModalDriver driver;
    // The dialog is modal and blocks the click that opens it, so what to do with it has to be
    // arranged beforehand.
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
        // Catches the address instead of opening a browser.
        window.openAddress = [&opened](const QUrl& url) { opened << url; };
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        // The first click came with no samples, which leaves "n" empty. The higher key is now
        // inserted first, so that the expected 10007 cannot come from taking the sample added
        // last, which would be 10003.
        exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10007, 'T-1', 1)");
        exec("insert into \"numune\" (\"NunumeID\", \"KaliteKodu\", NTYPE) values (10003, 'T-2', 1)");
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
    }
    // The next test counts on an empty table, and init() does not clear it.
    exec("delete from \"numune\"");
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened[0].toString(), QStringLiteral("https://kartela.ornek.com.tr/k.php?k=k3y9&n="));
    QCOMPARE(opened[1].toString(), QStringLiteral("https://kartela.ornek.com.tr/k.php?k=k3y9&n=10007"));
}

void TstWebUpload::emptyDatabaseUploadsNoItems()
{
    TFrmUploadDataWithJSON window;
    // No wait after the last step; the delay serves the user, and here it would only slow the
    // test.
    window.doneDelay = 0;
    m_fx.messages().queue(Answer::Yes);  // the upload
    m_fx.messages().queue(Answer::Yes);  // to an http address
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    // No samples is no reason to skip the post: the service still gets a document, with an empty
    // item list.
    QCOMPARE(m_server.requests().size(), 1);
    QVERIFY(m_server.requests()[0].body.startsWith("js=" + formValue(QStringLiteral("{\"items\":[]}")) + "&command="));
    QVERIFY(logLines(window).contains(QStringLiteral("Kayıt Adedi:0")));
}

// The exact bytes the web service receives: the form fields in order, the
// document's members in order, its escaping, and the headers it expects.
void TstWebUpload::uploadPostsTheDocument()
{
    // The samples are not deleted afterwards, so the uploads in the later tests carry these two
    // items.
    seedSamples();
    serveReply("Kayıt: 2");
    // The reply halts after its first bytes, so the window is pictured while
    // the transfer is under way.
    m_server.setRoute(kUploadPath, orv::test::HttpRoute::reply("Kayıt: 2").pausingAfter(4, 1500));
    // An earlier test may have left its reply in this file, while the comparison at the end wants
    // the reply of this run alone.
    QFile::remove(ProgramFolder() + QStringLiteral("/WEB_aktar_Log.txt"));
    TFrmUploadDataWithJSON window;
    window.doneDelay = 0;
    window.show();
    m_fx.messages().queue(Answer::Yes);
    m_fx.messages().queue(Answer::Yes);
    bool pictured = false;
    // The click below does not return until the upload is over, so the picture is left to a timer.
    // 700 ms falls inside the server's pause of 1500 ms, and the timer can fire only if the window
    // keeps handling events during the transfer, which is what the check after the click confirms.
    QTimer::singleShot(700, &window, [&] {
        pictured = window.grab().save(m_shots + QStringLiteral("/exchange_web_upload_progress.png"));
    });
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    QVERIFY(pictured);

    // The order is fixed: confirm the upload, accept the http address, and after the transfer the
    // closing message. Only the first two need an answer from the queue.
    QCOMPARE(m_fx.messages().shown().size(), 3);
    QCOMPARE(m_fx.messages().shown()[0].text, TFrmUploadDataWithJSON::kConfirmUpload);
    QCOMPARE(m_fx.messages().shown()[1].text, TFrmUploadDataWithJSON::kNotHttps.arg(m_server.url("/web")));
    QCOMPARE(m_fx.messages().shown()[2].text, TFrmUploadDataWithJSON::kDone);
    QCOMPARE(m_server.requests().size(), 1);
    const orv::test::HttpRequest request = m_server.requests()[0];
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path(), kUploadPath);
    QCOMPARE(request.header("Accept"), QByteArray("text/javascript"));
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    QCOMPARE(request.header("Content-Encoding"), QByteArray("utf-8"));

    const QString json = QStringLiteral(
        R"({"items":[{"a":"K-\"1\"","b":"10001","c":"28","d":"","e":"1,5","f":"160","g":"SÜPREM","h":"ÖRME",)"
        R"("i":"%100 PAMUK","j":"Çizgi\r\nŞerit","k":"0,25","l":"","m":"a\\b\ttab","n":"ÖRMECİ","o":"M\u00011",)"
        R"("p":"2","r":"","s":"","t":"","u":"","v":"","y":"","z":"","aa":"","ab":"","nt":"1"},)"
        R"({"a":"D-2","b":"10002","c":"","d":"","e":"","f":"","g":"","h":"","i":"","j":"","k":"","l":"","m":"",)"
        R"("n":"","o":"","p":"","r":"","s":"İTEM","t":"DS/1","u":"Kırmızı","v":"210,5","y":"150","z":"40/1",)"
        R"("aa":"%50 KETEN","ab":"Yıkamalı","nt":"2"}]})");
    // The document is encoded as the value of one form field, although the content type says JSON;
    // the fields after it must keep this order, since the whole body is compared byte by byte.
    const QByteArray expected = "js=" + formValue(json)
                                + "&command=20141105.&KEY=k3y9&CompanyName=" + formValue(QStringLiteral("BİZ & CO"))
                                + "&CompanyLegalName=" + formValue(QStringLiteral("Örnek \"Tekstil\" A.Ş."));
    QCOMPARE(request.body, expected);
    // A check written out by hand, independent of formValue(): İ is the two bytes C4 B0 in UTF-8,
    // a blank becomes "+" and "&" becomes "%26".
    QVERIFY(request.body.contains("CompanyName=B%C4%B0Z+%26+CO&"));

    const QStringList lines = logLines(window);
    QCOMPARE(lines.mid(0, 5),
             QStringList({"Başlatılıyor...", "Kayıt Adedi:2", "", "Paketleniyor...", "Başarıyla paketlendi.."}));
    QVERIFY(lines.contains(TFrmUploadDataWithJSON::kLogSendSize
                           + orv::text::formatFloat(double(expected.size()), u"#,##0") + QStringLiteral(" byte")));
    QVERIFY(lines.contains(QStringLiteral("Gönderiliyor... %100,00")));
    QVERIFY(lines.contains(TFrmUploadDataWithJSON::kLogSent));
    // The reply came in two parts: each step of the transfer has a line of its own.
    QStringList receiving;
    for (const QString& line : lines)
        if (line.startsWith(TFrmUploadDataWithJSON::kLogReceiving))
            receiving << line;
    // One line would mean that the window reported only the end of the transfer. Two alike would
    // mean it did not follow the progress, hence the comparison of the first with the last.
    QVERIFY2(receiving.size() >= 2, qPrintable(receiving.join(" | ")));
    QVERIFY(receiving.first() != receiving.last());
    QCOMPARE(receiving.last(), QStringLiteral("Alınıyor... %100,00"));
    QCOMPARE(lines.mid(lines.size() - 3),
             QStringList({"", "İşlem sonuçları sunucudan indirildi", "İşlem Başarıyla Tamamlandı."}));
    QCOMPARE(window.PBar->value(), window.PBar->maximum());
    QCOMPARE(window.PBar->maximum(), 20);
    QVERIFY(window.grab().save(m_shots + QStringLiteral("/exchange_web_upload.png")));

    QFile replyLog(ProgramFolder() + QStringLiteral("/WEB_aktar_Log.txt"));
    QVERIFY(replyLog.open(QIODevice::ReadOnly));
    // The server's pause after 4 bytes falls in the middle of the letter ı, which takes two bytes
    // in UTF-8: "Kay" is three, and the fourth is its first half. Decoding each part by itself
    // would spoil the letter, so this also shows that the reply is put together before it is
    // converted to the log's code page.
    QCOMPARE(replyLog.readAll(), orv::text::toWin1254(QStringLiteral("Kayıt: 2\r\n")));
}

// "error" anywhere in the reply, also inside a word, asks; a retry posts
// the same document again.
void TstWebUpload::errorReplyAsksToRetry()
{
    auto messages = std::make_shared<RetryMessages>();
    // No answers are queued in this sink, so the run goes on with whatever the scripted messages
    // answer by default. The previous sink comes back right after the click and before the checks,
    // because a failing check returns from the test at once.
    auto previous = orv::ui::setMessageSink(messages);
    serveReply("0 terrors");
    // Without the changed reply, each attempt would again contain "error" and bring the question
    // back.
    messages->onRetry = [this] { serveReply("tamam"); };
    TFrmUploadDataWithJSON window;
    window.retryDelay = 0;
    window.doneDelay = 0;
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    orv::ui::setMessageSink(previous);
    QCOMPARE(m_server.requests().size(), 2);
    QCOMPARE(m_server.requests()[1].body, m_server.requests()[0].body);
    QStringList texts;
    for (const auto& shown : messages->shown())
        texts << shown.text;
    // The first two texts are the confirmation and the http question. They are not repeated for
    // the second attempt, so the retry question is followed directly by the closing message.
    QCOMPARE(texts.mid(2), QStringList({TFrmUploadDataWithJSON::kRetry, TFrmUploadDataWithJSON::kDone}));
    QCOMPARE(messages->shown()[2].kind, orv::ui::MessageKind::Error);  // the error box, with Yes and No
    QCOMPARE(messages->shown()[2].buttons, orv::ui::Buttons::YesNo);
    QVERIFY(logLines(window).contains(TFrmUploadDataWithJSON::kLogRetrying));
}

void TstWebUpload::declinedRetryStops()
{
    serveReply("error: anahtar bilinmiyor");
    TFrmUploadDataWithJSON window;
    window.retryDelay = 0;
    m_fx.messages().queue(Answer::Yes);
    m_fx.messages().queue(Answer::Yes);
    // The third answer is for the retry question. The bar staying below its maximum is what tells
    // a given-up upload from a finished one, apart from the missing closing message.
    m_fx.messages().queue(Answer::No);
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    QCOMPARE(m_server.requests().size(), 1);
    QCOMPARE(m_fx.messages().shown().size(), 3);
    QCOMPARE(m_fx.messages().shown()[2].text, TFrmUploadDataWithJSON::kRetry);
    QVERIFY(window.PBar->value() < window.PBar->maximum());
}

void TstWebUpload::httpAddressAsksFirst()
{
    TFrmUploadDataWithJSON window;
    m_fx.messages().queue(Answer::Yes);
    // The No goes to the second question. The log must still be empty, so the address is settled
    // before the upload writes its first line.
    m_fx.messages().queue(Answer::No);
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().size(), 2);
    QCOMPARE(m_fx.messages().shown()[1].kind, orv::ui::MessageKind::Question);
    QVERIFY(m_server.requests().isEmpty());
    QCOMPARE(window.lbLog->count(), 0);

    // The web login asks before its dialog opens.
    m_fx.messages().clear();
    // One answer is enough here, as the login button has no confirmation of its own.
    m_fx.messages().queue(Answer::No);
    orv::test::ModalDriver driver;
    QTest::mouseClick(window.btnKullanici, Qt::LeftButton);
    QVERIFY(driver.seen().isEmpty());
    QVERIFY(m_server.requests().isEmpty());
}

// The address is no setting of any window: the message says what the user
// can do about it, for the upload and for the test page alike.
void TstWebUpload::badAddressNamesWhereItComesFrom_data()
{
    // An address that is missing, one with a scheme other than http or https, and one without a
    // host take two different messages: the first is about filling the address in, the others
    // about the value stored.
    QTest::addColumn<QString>("address");
    QTest::newRow("none") << QString();
    QTest::newRow("no web address") << QStringLiteral("ftp://kartela.ornek.com.tr");
    QTest::newRow("no host") << QStringLiteral("https://");
}

void TstWebUpload::badAddressNamesWhereItComesFrom()
{
    QFETCH(QString, address);
    SetSetting(QStringLiteral("WEB_URL"), address);
    TFrmUploadDataWithJSON window;
    QList<QUrl> opened;
    window.openAddress = [&opened](const QUrl& url) { opened << url; };
    // This answers the upload's confirmation. The bad address then stops the upload before any
    // question about http, and the test page button asks nothing, so messages 1 and 2 are the two
    // refusals.
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    QTest::mouseClick(window.btnTest, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().size(), 3);
    for (int i : {1, 2}) {
        const QString text = m_fx.messages().shown()[i].text;
        // No address: the line of orvela.conf that fills it at the next
        // start. A stored bad one is not replaced from there: the message
        // must not send the user to the file.
        if (address.isEmpty()) {
            QCOMPARE(text, TFrmUploadDataWithJSON::kNoAddress);
            QVERIFY(text.contains(QStringLiteral("orvela.conf")) && text.contains(QStringLiteral("WebServiceUrl")));
        } else {
            QCOMPARE(text, TFrmUploadDataWithJSON::kBadAddress.arg(address));
            QVERIFY(!text.contains(QStringLiteral("orvela.conf")));
        }
        // The internal name of the setting would mean nothing to the user.
        QVERIFY(!text.contains(QStringLiteral("WEB_URL")));
    }
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(opened.isEmpty());
}

void TstWebUpload::loginPost()
{
    TFrmUploadDataWithJSON window;
    window.show();
    m_fx.messages().queue(Answer::Yes);  // to an http address
    orv::test::ModalDriver driver;
    driver.expect(QStringLiteral("TfrmUploadDataWithJSONSetPass"), [](QWidget* w) {
        auto* dialog = static_cast<TfrmUploadDataWithJSONSetPass*>(w);
        dialog->EKullaniciAdi->setText(QStringLiteral("kartela"));
        // The blank and the "&" would need encoding if the password itself were sent; the body
        // compared below carries only its digest, whose hexadecimal digits pass through as they
        // are.
        dialog->ESifre->setText(QStringLiteral("gizli 12&"));
        dialog->ESifreTekrar->setText(QStringLiteral("gizli 12&"));
        dialog->btnKaydet->click();
    });
    QTest::mouseClick(window.btnKullanici, Qt::LeftButton);
    QVERIFY(driver.done());
    QCOMPARE(m_server.requests().size(), 1);
    const orv::test::HttpRequest request = m_server.requests()[0];
    QCOMPARE(request.path(), kLoginPath);
    QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    const QString hash = PasswordHash(QStringLiteral("gizli 12&"));
    QCOMPARE(request.body, "command=20141105.&KEY=k3y9&U=kartela&P=" + hash.toLatin1());
    QCOMPARE(window.UserName, QStringLiteral("kartela"));
    QCOMPARE(window.PassWord, hash);
    QCOMPARE(logLines(window), QStringList{TFrmUploadDataWithJSON::kLogUserSet});
    // Neither the password nor its digest is written anywhere.
    QVERIFY(!QFile::exists(DbErrorLogPath()));
    QFile replyLog(ProgramFolder() + QStringLiteral("/WEB_aktar_Log.txt"));
    // The reply log may be absent or left from an earlier upload; either is fine as long as the
    // digest is not in it.
    QVERIFY(!replyLog.open(QIODevice::ReadOnly) || !replyLog.readAll().contains(hash.toLatin1()));
}

// Two ways to fail: an answer that comes at once with an error status, and a good status that
// comes too late, after 9000 ms against the limit of 1000 ms set in the test.
void TstWebUpload::failedPostShownWindowUsable_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("stallMs");
    QTest::addColumn<QString>("message");
    QTest::newRow("server error") << 500 << 0 << QStringLiteral("Hata: Sunucu isteği reddetti: HTTP 500");
    QTest::newRow("time-out") << 200 << 9000 << QStringLiteral("Hata: Sunucu zamanında yanıt vermedi");
}

void TstWebUpload::failedPostShownWindowUsable()
{
    QFETCH(int, status);
    QFETCH(int, stallMs);
    QFETCH(QString, message);
    m_server.setRoute(kUploadPath, orv::test::HttpRoute::reply("OK", status).stalling(stallMs));
    TFrmUploadDataWithJSON window;
    // Shortened so that the stalled case gives up after a second, well before the server would
    // reply.
    window.stallTimeout = 1000;
    window.doneDelay = 0;
    window.show();
    m_fx.messages().queue(Answer::Yes);
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    // Confirmation, http question, and then the error in place of the closing message; no retry
    // question, which is kept for replies containing "error".
    QCOMPARE(m_fx.messages().shown().size(), 3);
    QVERIFY2(m_fx.messages().shown()[2].text.startsWith(message), qPrintable(m_fx.messages().shown()[2].text));
    QCOMPARE(m_fx.messages().shown()[2].kind, orv::ui::MessageKind::Error);
    QVERIFY(window.isVisible());
    // The button must be usable again after a failure, because the same window is used for the
    // second attempt below.
    QVERIFY(window.btnYukle->isEnabled());

    // The next try goes through.
    serveReply("OK");
    m_fx.messages().clear();
    m_fx.messages().queue(Answer::Yes);
    m_fx.messages().queue(Answer::Yes);
    QTest::mouseClick(window.btnYukle, Qt::LeftButton);
    QCOMPARE(m_fx.messages().shown().size(), 3);
    QCOMPARE(m_fx.messages().shown()[2].text, TFrmUploadDataWithJSON::kDone);
}

QTEST_MAIN(TstWebUpload)
#include "tst_webupload.moc"
