#pragma once

#include <QList>
#include <QVariantList>

#include "platform/db/query.h"
#include "samples/exchange/exchangewizard.h"

class QLineEdit;

namespace orv::ui {
class LookupCombo;
}

// The import wizard of the fair-request file: the user picks a file and the
// place it goes into, sees what the file says of itself, and confirms; the
// requests arrive under new keys, all of them or none.
class TfrmImport : public ExchangeWizard {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("İçeri Aktarma Sihirbazı");
    static inline const QString kPage1Title = QStringLiteral("(1 / 2)  Verileri aktarılacak dosyanın seçimi");
    static inline const QString kPage1Hint = QStringLiteral("Aşağıdaki alandan aktarma yapılacak dosyayı belirleyiniz");
    static inline const QString kPage2Title = QStringLiteral("(2 / 2) Açılan XML dosyası ");
    static inline const QString kPage2Hint = QStringLiteral(
        "XML dosyası aşağıdaki bilgileri içermektedir. İşlemi bitirmek için \"Son\" butonuna tıklayınız");
    static inline const QString kFileCaption = QStringLiteral("XML dosyası");
    static inline const QString kPlaceCaption = QStringLiteral("Aktarım yapılacak fuarı seçiniz");
    static inline const QString kFairCaption = QStringLiteral("Fuar");
    static inline const QString kDateCaption = QStringLiteral("Aktarma Tarihi");
    static inline const QString kFileFilter = QStringLiteral("XML Dosyası (*.xml)");
    static inline const QString kPlacesSql =
        QStringLiteral("select \"FuarID\", \"Fuar\" from \"fuar_tanimlari\" order by \"Fuar\"");
    static inline const QString kNoFile = QStringLiteral("XML dosyasını seçmediniz!");
    static inline const QString kNoPlace = QStringLiteral("Aktarım yapılacak fuarı seçmediniz!");
    static inline const QString kWrongTag = QStringLiteral(
        "XML dosyası geçerli Orvela sürümü ile uyumlu değil\n\rDoğru XML dosyasını seçtiğinizden emin olunuz!");
    // %1: the place's name, in single quotes with its own quotes doubled.
    static inline const QString kConfirm =
        QStringLiteral("Seçtiğiniz dosya %1 olarak tanımlı fuara aktarılacak!\n\rOnaylıyor musunuz?");
    // %1: why the import stopped.
    static inline const QString kRolledBack =
        QStringLiteral("Aktarma işlemi tamamlanamadı; dosyadaki hiçbir kayıt aktarılmadı.\n\r%1");

    explicit TfrmImport(QWidget* parent = nullptr);
    ~TfrmImport() override;

    orv::db::Query qrFuarlar;
    QLineEdit* EDosya = nullptr;
    orv::ui::LookupCombo* cbFuar = nullptr;
    QLabel* lbFair = nullptr;
    QLabel* lbDate = nullptr;

protected:
    void forward() override;
    void back() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFile();
    void openFile();
    void runImport();

    QList<QVariantList> m_rows;  // the accepted file's rows, converted
};
