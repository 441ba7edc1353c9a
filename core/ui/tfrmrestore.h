#pragma once

#include <functional>

#include <QDialog>
#include <QString>

class QLabel;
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
    // %1: the backup file, %2: when it was made.
    static inline const QString kOnay = QStringLiteral(
        "Mevcut veritabanı bu yedekten geri yüklenen veritabanıyla değiştirilecek:\n\r%1\n\rYedeğin tarihi: %2\n\r"
        "Yedekten sonra girilen bütün bilgiler kaybolacak. Geri yükleme yapılsın mı?");
    static inline const QString kTarihBilinmiyor = QStringLiteral("bilinmiyor");
    static inline const QString kUzakSunucu = QStringLiteral(
        "Veritabanı sunucusu başka bir bilgisayarda: yedek dosyası bu bilgisayardan okunamadığı için sağlamlığı "
        "burada denetlenemez; geri yüklemenin sonucu yalnızca sunucunun bildirdiğine göre değerlendirilir.");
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
    // Shown only for a server on another computer.
    QLabel* lblUzakSunucu = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QProgressBar* PBar = nullptr;
    QPushButton* btnGeriYukle = nullptr;
    QPushButton* btnKapat = nullptr;

    void reject() override;

private:
    // Asks before the live database is replaced, naming the file and its date.
    bool confirmed();
    void setInputEnabled(bool enabled);
    bool restore();
    bool reconnect();

    bool m_busy = false;
    bool m_backupDamaged = false;
};
