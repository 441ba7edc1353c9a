#pragma once

#include <functional>
#include <utility>

#include <QDialog>
#include <QList>
#include <QString>
#include <QUrl>

#include "platform/db/query.h"

class QListWidget;
class QProgressBar;
class QPushButton;

// Sends the sample cards of the database to the web service, which
// publishes them for the QR code of the sample labels; defines the web user
// that opens them there; opens the web page of the newest sample.
class TFrmUploadDataWithJSON : public QDialog {
    Q_OBJECT
public:
    using Fields = QList<std::pair<QString, QString>>;

    static inline const QString kCaption = QStringLiteral("Kartela Bilgilerini Web'e Gönder");
    static inline const QString kYukle = QStringLiteral("WEB Sunucusuna Yükle");
    static inline const QString kKullanici = QStringLiteral("Kullanıcı Adı ve Şifre Oluştur");
    static inline const QString kTest = QStringLiteral("Test Et");
    static inline const QString kKapat = QStringLiteral("Kapat");
    static inline const QString kUploadPath = QStringLiteral("/ovio/uitems.php");
    static inline const QString kLoginPath = QStringLiteral("/ovio/setlogin.php");
    static inline const QString kTestPath = QStringLiteral("/k.php");
    static inline const QString kReplyLog = QStringLiteral("WEB_aktar_Log.txt");
    // Identifies this program's requests to the web service.
    static inline const QString kClientValue = QStringLiteral("20141105.");

    static inline const QString kConfirmUpload = QStringLiteral(
        "Sadece kartelalara ait bilgiler orvela sunucusuna yüklenecektir.\n\rBu veriler kartala etiketindeki karekodun "
        "akıllı telefon barkod okuyucu yazılımı ile okunması ile sunucumuz üzerinden yayınlanacaktır.\n\rİşlemi "
        "onaylıyor musunuz?");
    static inline const QString kRetry =
        QStringLiteral("Veri aktarımı sırasında hata oluştu.\n\rİşlem başarısız. Yeniden denemek ister misiniz?");
    static inline const QString kDone = QStringLiteral("İşlem başarıyla tamamlandı");
    static inline const QString kNoRight = QStringLiteral("Yetkiniz yok!");
    static inline const QString kLoginCaption = QStringLiteral("Kullanıcı Adı & Şifre Oluştur");
    static inline const QString kLoginGuide =
        QStringLiteral("WEB üzerinden kartela bilgilerine ulaşabilmek için kullanıcı adı şifre oluşturur");
    // %1: the address.
    static inline const QString kNotHttps = QStringLiteral(
        "WEB sunucusunun adresi (%1) şifreli bağlantı (HTTPS) kullanmıyor; gönderilecek bilgiler ağda açıkça "
        "okunabilir.\n\rYine de göndermek istiyor musunuz?");
    // An empty address is filled from orvela.conf at the next start; a
    // stored one is kept (it is the database's, shared by every
    // workstation), so only its administrator can mend it.
    static inline const QString kNoAddress = QStringLiteral(
        "WEB sunucusunun adresi tanımlı değil.\n\rAdres, programın klasöründeki orvela.conf dosyasının "
        "WebServiceUrl satırından alınır (örneğin WebServiceUrl=https://sunucu.firma.com.tr): adresi orada yazıp "
        "programı yeniden başlatınız.");
    static inline const QString kBadAddress = QStringLiteral(
        "WEB sunucusunun adresi geçersiz: \"%1\"\n\rBu adres veritabanında kayıtlıdır ve program içinden "
        "değiştirilemez; düzeltilmesi için sistem yöneticinize başvurunuz.");
    static QString addressRefusal(const QString& address)
    {
        return address.trimmed().isEmpty() ? kNoAddress : kBadAddress.arg(address);
    }

    static inline const QString kLogStarting = QStringLiteral("Başlatılıyor...");
    static inline const QString kLogCount = QStringLiteral("Kayıt Adedi:");
    static inline const QString kLogPacking = QStringLiteral("Paketleniyor...");
    static inline const QString kLogPacked = QStringLiteral("Başarıyla paketlendi..");
    static inline const QString kLogPreparing = QStringLiteral("WEB sunucusuna göndermek için hazırlanıyor...");
    static inline const QString kLogSendSize = QStringLiteral("Sunucuya gönderilecek veri boyutu: ");
    static inline const QString kLogReceiveSize = QStringLiteral("İşlem sonuçları veri boyutu:");
    static inline const QString kLogSending = QStringLiteral("Gönderiliyor... %");
    static inline const QString kLogReceiving = QStringLiteral("Alınıyor... %");
    static inline const QString kLogSent = QStringLiteral("Veriler WEB sunucusuna yüklendi");
    static inline const QString kLogReceived = QStringLiteral("İşlem sonuçları sunucudan indirildi");
    static inline const QString kLogCompleted = QStringLiteral("İşlem Başarıyla Tamamlandı.");
    static inline const QString kLogRetrying = QStringLiteral("Yeniden deneniyor...");
    static inline const QString kLogUserSet = QStringLiteral("Kullanıcı bilgileri başarıyla belirlendi.");

    explicit TFrmUploadDataWithJSON(QWidget* parent = nullptr);
    ~TFrmUploadDataWithJSON() override;

    void setUserPass(const QString& user, const QString& hash);

    // "WEB Sunucusuna Yükle", "Kullanıcı Adı ve Şifre Oluştur", "Test Et".
    void yukle();
    void kullaniciOlustur();
    void testEt();

    // Opens a web address with the desktop's handler; tests record it.
    std::function<void(const QUrl&)> openAddress;
    // Milliseconds the upload waits before a retry and before it reports
    // success; tests shorten them.
    int retryDelay = 500;
    int doneDelay = 1000;
    // Milliseconds a post may stand still before it fails.
    int stallTimeout = 30000;
    // The whole of one post may take postTimeoutBase milliseconds for the
    // exchange and its short reply, and on top the time its body takes at
    // slowLineBytesPerSecond: a service that answers just fast enough not
    // to stall cannot hold the window for minutes.
    int postTimeoutBase = 30000;
    int slowLineBytesPerSecond = 8 * 1024;
    int postTimeoutMs(qint64 bodyBytes) const;

    orv::db::Query qrSamples;
    QListWidget* lbLog = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* btnYukle = nullptr;
    QPushButton* btnKullanici = nullptr;
    QPushButton* btnTest = nullptr;
    QPushButton* btnKapat = nullptr;

    QString UserName;
    QString PassWord;
    qint64 maxWordCountForWrite = 1;
    qint64 maxWordCountForRead = 1;

private:
    void log(const QString& line);
    void logProgress(const QString& prefix, qint64 done, qint64 expected);
    // The configured address, checked and, when it is no HTTPS address,
    // agreed to by the user; empty when the post must not go.
    QUrl serviceAddress();
    // Sends one form post and returns the reply's text; throws on a network
    // or HTTP error.
    QString post(const QUrl& address, const QString& path, const Fields& fields, bool logTransfer);
    void writeReplyLog(const QString& reply);
    void wait(int milliseconds);
    bool upload(const QUrl& address, const QByteArray& document);
};
