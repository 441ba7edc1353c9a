#pragma once

#include <memory>

#include <QDialog>
#include <QString>

namespace Ui {
class TfrmYerSec;
}

// The place picker of the request lists: the chosen fair or showroom goes
// into the setting fAyarStr, and the dialog closes with OK; its opener reads
// the choice from that setting.
class TfrmYerSec : public QDialog {
    Q_OBJECT
public:
    static inline const QString kFuarAyar = QStringLiteral("IstekFuarAktifYer");
    static inline const QString kShowroomAyar = QStringLiteral("IstekSRAktifYer");
    static inline const QString kBosListe = QStringLiteral("Seçilecek bir yer tanımlı değil!");
    static inline const QString kSelectSql =
        QStringLiteral("select \"FuarID\", \"Fuar\" from \"fuar_tanimlari\" order by \"Fuar\"");

    explicit TfrmYerSec(QWidget* parent = nullptr);
    ~TfrmYerSec() override;

    // istekformtipi 1: fair, 2: showroom. Starts on the place fuarid, or on
    // the first place when it is gone.
    void hazirla(int fuarid, int istekformtipi);

    QString fAyarStr;

private:
    void secClick();

    std::unique_ptr<Ui::TfrmYerSec> ui;
};
