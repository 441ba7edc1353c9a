#pragma once

#include <functional>

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;

// "Orvela Yedek Dosyasından Geri Yükle": the database restored from a
// backup file. The file is restored beside the live database and checked
// first; only a sound copy replaces the live one, after which the program
// ends to be started again. A failed restore leaves the live database as it
// was and the program goes on with it.
class TfrmRestore : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Orvela Yedek Dosyasından Geri Yükle");
    static inline const QString kFilter = QStringLiteral("GBK Dosyası (*.gbk *.GBK)");
    static inline const QString kBasarili = QStringLiteral("Geri yükleme işlemi başarılı");
    static inline const QString kBasariylaTamamlandi = QStringLiteral("Geri yükleme işlemi başarıyla tamamlandı");
    static inline const QString kBasarisiz = QStringLiteral("Geri yükleme işlemi başarısız");
    static inline const QString kYenidenBaslat =
        QStringLiteral("Geri yükleme işleminin Orvela'e uygulanması için programı yeniden başlatmanız gerekiyor.");
    static inline const QString kMevcutKorundu = QStringLiteral(
        "Geri yükleme işlemi başarısız. Mevcut veritabanı değiştirilmedi; program bu veritabanıyla çalışmaya devam "
        "ediyor.");
    static inline const QString kYedekBozuk = QStringLiteral(
        "Yedek dosyası bozuk ya da eksik; geri yükleme yapılmadı. Mevcut veritabanı değiştirilmedi; program bu "
        "veritabanıyla çalışmaya devam ediyor.");

    explicit TfrmRestore(QWidget* parent = nullptr);

    // The browse button.
    void browse();
    // "Geri Yükle".
    void GeriYukle();

    // What ends the program after a replaced database; tests replace it.
    std::function<void()> endProgram;

    QLineEdit* EDosya = nullptr;
    QToolButton* btnGozat = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* btnGeriYukle = nullptr;
    QPushButton* btnKapat = nullptr;

    void reject() override;

private:
    bool restore();
    bool reconnect();

    bool m_busy = false;
    bool m_backupDamaged = false;
};
