#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QVariantList>

#include "platform/db/query.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace orv::ui {
class ChildRowGrid;
class DataGrid;
}  // namespace orv::ui

// "Orvela Program Ayarları": the own firm with its logo, the depots, the
// label and terminal settings, the sample type and the add-ons, the stock
// colour thresholds, and the stored report designs (designer with sample
// data, factory form, and behind the installation's access code the
// statements themselves). "&Tamam" writes the firm and the settings,
// "Vazgeç" neither; depots are written as each row is posted.
class TfrmSettings : public QDialog {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Orvela Program Ayarları");
    static inline const QString kTopHint =
        QStringLiteral("Gerekli değişiklikleri yaptıktan sonra 'Tamam' butonunu tıklayınız");
    static inline const QString kDepoKullaniliyor = QStringLiteral("Seçtiğiniz depo tanımı kullanılıyor, silinemez!");
    static inline const QString kDepoDegisti = QStringLiteral(
        "Depo tanımı siz düzenlerken başka bir kullanıcı tarafından değiştirilmiş veya silinmiş. Liste yenilendi.");
    static inline const QString kFirmaDegisti = QStringLiteral(
        "Firma bilgileri siz düzenlerken başka bir kullanıcı tarafından değiştirilmiş. Değişiklikleriniz "
        "kaydedilmedi; pencereyi kapatıp yeniden açınız.");
    static inline const QString kFirmaYok = QStringLiteral(
        "Veritabanında programı kullanacak firma kaydı (SelfCompany = 1) yok; firma bilgileri kaydedilemez.");
    static inline const QString kFabrikaSoru =
        QStringLiteral(" için fabrika ayarlarına dönmek istediğinize emin misiniz?");
    static inline const QString kSabitVeri =
        QStringLiteral("Bu işlem veritabanında yer alan sabit veri içeren tablolara bakım yapmak için kullanılır.");
    static inline const QString kDepoHint = QStringLiteral("Yeni kayıt eklemek için buraya tıklayın");
    static inline const QString kLogoHint1 = QStringLiteral("* 190x45 piksel boyutunda olmalı");
    static inline const QString kLogoHint2 = QStringLiteral("* Sadece JPG formatında olmalı");

    // The TYPE values the report list shows for these settings.
    static QList<int> reportTypes(const QString& sampleType, const QString& addOn);

    explicit TfrmSettings(QWidget* parent = nullptr);
    ~TfrmSettings() override;

    // "&Tamam".
    void Tamam();
    void RaporTasarla();
    void FabrikaAyarlari();
    void SabitVerileriDuzenle();
    void RPEtiketTasarimlari();
    void chooseLogo();

    QString selectedReportId() const;
    const orv::db::Query& reportList() const { return m_qrRapor; }
    bool selectReport(const QString& reportId);
    bool advancedVisible() const;

    QTabWidget* pcMain = nullptr;
    QTabWidget* pcTanimlar = nullptr;
    QLineEdit* EFirmaKodu = nullptr;
    QLineEdit* ETicariAd = nullptr;
    QLineEdit* EAdres = nullptr;
    QLineEdit* ETelefon = nullptr;
    QLineEdit* EFaks = nullptr;
    QLineEdit* EEPosta = nullptr;
    QLineEdit* EURL = nullptr;
    QLineEdit* ENotTxt = nullptr;
    QLabel* imgLogo = nullptr;
    QPushButton* btnLogo = nullptr;
    orv::ui::ChildRowGrid* grdDepo = nullptr;
    QComboBox* cbAktifEtiket = nullptr;
    QSpinBox* seSatir = nullptr;
    QSpinBox* seSutun = nullptr;
    QComboBox* cbPort = nullptr;
    orv::ui::DataGrid* grdRapor = nullptr;
    QLabel* lblRaporAdi = nullptr;
    QLabel* lblRaporAciklama = nullptr;
    QPushButton* btnRaporTasarla = nullptr;
    QPushButton* btnFabrikaAyarlari = nullptr;
    QButtonGroup* rgNumuneTipi = nullptr;
    QCheckBox* cbStokTakibi = nullptr;
    QButtonGroup* rgBarkod = nullptr;
    QPushButton* btnSabitVeri = nullptr;
    QSpinBox* seCokAzStok = nullptr;
    QSpinBox* seAzStok = nullptr;
    QLineEdit* EErisimKodu = nullptr;
    QTableWidget* grdGelismis = nullptr;
    QPushButton* btnRPEtiket = nullptr;
    QPushButton* btnTamam = nullptr;
    QPushButton* btnVazgec = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildFirmPage();
    QWidget* buildDepotPage();
    QWidget* buildLabelPage();
    QWidget* buildReportPage();
    QWidget* buildAddOnPage();
    QWidget* buildAdvancedPage();
    QWidget* buildViewPage();
    QWidget* buildReferencePage();

    void fillControls();
    void loadFirm();
    void saveFirm();
    void showLogo();
    void writeSettings();
    void openReports();
    void reportChanged();
    void loadDepots();
    QString saveDepot(int row);
    bool mayRemoveDepot(int row);
    void loadAdvanced();
    void advancedEdited(QTableWidgetItem* item);
    void setAdvancedVisible(bool visible);
    void reloadLabelSheet();

    orv::db::Query m_qrFirma;
    orv::db::Query m_qrRapor;
    orv::db::Query m_qrDepo;
    QVariantList m_firmLoaded;
    QByteArray m_logo;
    bool m_loadingAdvanced = false;
    QString m_accessCode;
};
