#pragma once

#include <functional>

#include <QDateTime>

#include "platform/db/query.h"
#include "samples/exchange/exchangewizard.h"

namespace orv::ui {
class DataGrid;
}

// The export wizard of the fair-request file: the user picks one of the
// places that have requests, checks the rows that will be written and
// saves them to a file another installation imports.
class TfrmExport : public ExchangeWizard {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Dışarı Aktarma Sihirbazı");
    static inline const QString kPage1Title = QStringLiteral("(1 / 2)  Verileri aktarılacak fuarın seçimi");
    static inline const QString kPage1Hint = QStringLiteral(
        "Aşağıdaki tanımlı fuarlar listesinden verileri aktarılacak fuarı seçiniz ve \"İleri\" butonunu tıklayınız");
    static inline const QString kPage2Title = QStringLiteral("(2 / 2) Seçilen fuar bilgilerinin kontrolü");
    static inline const QString kPage2Hint = QStringLiteral(
        "Aşağıda seçtiğiniz fuara ait talepler görüntülenmektedir. İşlemi bitirmek için \"Son\" "
        "butonuna tıklayınız");
    static inline const QString kGridTitle = QStringLiteral("TANIMLI FUARLAR");
    static inline const QString kFileFilter = QStringLiteral("XML Dosyası (*.xml)");
    static inline const QString kPlacesSql = QStringLiteral(
        "select ftan.\"FuarID\", ftan.\"Fuar\" from \"fuar_talep\" ft inner join \"fuar_tanimlari\" ftan on "
        "ftan.\"FuarID\" = ft.\"FuarID\" group by ftan.\"FuarID\", ftan.\"Fuar\" order by ftan.\"Fuar\"");

    explicit TfrmExport(QWidget* parent = nullptr);
    ~TfrmExport() override;

    // The moment written into the file; the clock by default.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

    orv::db::Query qrFuarlar;
    orv::db::Query qrData;
    orv::db::Query qExport;
    orv::ui::DataGrid* grdFuarlar = nullptr;
    orv::ui::DataGrid* grdData = nullptr;
    QLabel* lbFuar = nullptr;

protected:
    void forward() override;
    void back() override;

private:
    QVariant chosenPlace() const;
    QString chosenName() const;
    void showPreview();
    void save();
};
