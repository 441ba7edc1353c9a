#pragma once

#include <functional>

#include <QTimer>
#include <QWidget>

#include "updater/pelvanearguments.h"
#include "updater/verifieddownload.h"

class QLabel;
class QProgressBar;

// Pelvane's one window: it downloads the new program file, checks it
// against the digest published beside it, puts it in place of the old one
// and starts the program again ("/Update", or "/NotUpdate" when anything
// failed and the old file stayed). An address the argument check refused
// fails like a download that could not be made.
class TfrmUpdate : public QWidget {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Güncelleniyor");
    static inline const QString kConnecting = QStringLiteral("Sunucuya bağlanıyor...");
    static inline const QString kConnected = QStringLiteral("Sunucuya bağlandı");
    // %1 total, %2 received, %3 left, each in Mb as "#,##0.00".
    static inline const QString kProgress = QStringLiteral("İndiriliyor (%1 Mb) -> İndirilen: %2 Mb, Kalan: %3 Mb.");
    static inline const QString kDisconnected = QStringLiteral("Bağlantı kesildi.");
    static inline const QString kDownloadFailed = QStringLiteral(
        "Bağlantı Hatası! Güncelleme dosyasına erişilemiyor.\n\rLütfen daha sonra tekrar deneyiniz.\n\r(%1)");
    static inline const QString kReplacing = QStringLiteral("Transfer Tamamlandı. Yazılım güncelleniyor...");
    static inline const QString kStarting = QStringLiteral("Güncel yazılım çalıştırılıyor");
    static inline const QString kReplaceFailed =
        QStringLiteral("Yazılım güncellenemedi, mevcut sürüm çalıştırılacak.\n\r(%1)");
    static inline const QString kTempFile = QStringLiteral("update.bak");
    static inline const QString kInfoFile = QStringLiteral("upt.ini");
    static inline const QString kUpdated = QStringLiteral("/Update");
    static inline const QString kNotUpdated = QStringLiteral("/NotUpdate");

    // The waits between the steps, in milliseconds (tests shorten them).
    struct Pauses {
        int afterError = 1000;
        int beforeReplace = 500;
        int beforeStart = 1000;
    };

    explicit TfrmUpdate(const PelvaneArguments& arguments, QWidget* parent = nullptr);
    ~TfrmUpdate() override;

    QString current_dir;
    QString downfile;
    QString app_file;
    QString messagestr;
    // The download target: "update.bak" in a staging folder of the program
    // folder that only this user can enter, made for each run.
    QString tempfile;

    QLabel* lblMessage = nullptr;
    QProgressBar* cxProgressBar1 = nullptr;
    QLabel* lblStatus = nullptr;
    QTimer Timer1;
    Pauses pauses;
    // Time-outs and the size limit of the download (tests shorten them).
    VerifiedDownload::Limits limits;
    // Runs after each progress report has reached the window.
    std::function<void()> onProgress;
    // Runs when the download has been verified, before it is put in place.
    std::function<void()> onVerified;

    // The download and replacement; runs once, then emits finished().
    void Timer1Timer();
    bool isRunning() const { return m_running; }
    // What the run started the program with ("/Update" or "/NotUpdate").
    const QString& startedWith() const { return m_startedWith; }

signals:
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void progress(qint64 total, qint64 received);
    // The download failed or was refused: the reason is shown and the old
    // program starts again.
    void failed(const QString& reason);
    void finish(const QString& argument);
    // Makes the staging folder and tempfile in it; false when it cannot.
    bool stage();
    void pause(int ms);

    QString m_caFile;
    // Set when the command line's address was refused: nothing is fetched.
    QString m_refusal;
    bool m_running = false;
    bool m_connected = false;
    QString m_startedWith;
    QString m_staging;
    qint64 m_lastPaint = 0;
};
