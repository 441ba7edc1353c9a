#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "Orvela Veritabanını Yedekle": a backup of the whole database through the
// engine's backup service into the backup folder beside the database's
// folder, with the server's lines as they arrive.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Orvela Veritabanını Yedekle");
    static inline const QString kYerelSunucu = QStringLiteral("Yerel Sunucu");
    static inline const QString kBasarili = QStringLiteral("Yedekleme işlemi başarılı");
    static inline const QString kBasariylaTamamlandi = QStringLiteral("Yedekleme işlemi başarıyla tamamlandı");
    static inline const QString kBasarisiz = QStringLiteral("Yedekleme işlemi başarısız");
    // %1: the backup folder.
    static inline const QString kKlasorAcilamadi = QStringLiteral("Yedek klasörü açılamadı:\n\r%1");

    explicit TfrmBackup(QWidget* parent = nullptr);

    // "Yedekle".
    void Yedekle();
    // "Yedek klasörünü aç" (local database only).
    void openBackupFolder();
    // The file the last "Yedekle" wrote (or tried to).
    const QString& lastBackupPath() const { return m_lastPath; }

    QLineEdit* ESunucu = nullptr;
    QLineEdit* EKayitYolu = nullptr;
    QLineEdit* EDosyaAdi = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* btnYedekle = nullptr;
    QPushButton* btnKlasorAc = nullptr;
    QPushButton* btnKapat = nullptr;

    void reject() override;

private:
    void computeNames();

    QString m_folder;
    QString m_path;
    QString m_lastPath;
    bool m_busy = false;
};
