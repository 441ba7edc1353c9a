#pragma once

#include <QStringList>

#include "core/kit/tinserteditform.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;

namespace orv::ui {
class ChildRowGrid;
class DateEdit;
class GridFooter;
class MemoEdit;
}  // namespace orv::ui

// One visitor's request at a fair or showroom: the visitor, the visit and
// the knitted fabrics asked for, captured by a barcode reader (Enter
// anywhere in the dialog captures the code box) or typed.
class TfrmFuarTakipIU : public TInsertEditForm {
    Q_OBJECT
public:
    // Fabric grid columns by position in its table, the key's hidden one first.
    enum Column {
        colFuarNumuneID,
        colKaliteKodu,
        colKumasTanimi,
        colKumasCinsi,
        colWidth,
        colWeight,
        colPusFein,
        colIplikNo,
        colKarisim,
        colMiktar,
        colMiktarBr,
        colFiyat1,
        colFiyat2,
        colFiyat3,
        colFiyat,
        colFiyatBr,
        columnCount
    };
    static inline const QString kAktifSil = QStringLiteral("Aktif kayıt silinecek! Onaylıyor musunuz?");
    static inline const QString kTumunuSil = QStringLiteral("Okutulan tüm kumaşlar silinecek! Onaylıyor musunuz?");

    explicit TfrmFuarTakipIU(QWidget* parent = nullptr);
    ~TfrmFuarTakipIU() override;

    // The open request dialog, through which the column chooser finds its grid.
    static TfrmFuarTakipIU* active();

    void Hazirla2();
    // Captures the code box as a new line; nothing when it is empty.
    void capture();
    void aktifKaydiSil();
    void tumunuSil();
    void sutunlar();
    void excelAktar();
    // Character k of KartelaSutun governs column k + 1: "1" shown, "0"
    // hidden, anything else as designed.
    void applyColumnSetting(const QString& text);

    int ActiveFuarID = -1;

    QLineEdit* EVAdiSoyadi = nullptr;
    QLineEdit* EVFirma = nullptr;
    QLineEdit* EVFaaliyetAlani = nullptr;
    QLineEdit* EVAdres = nullptr;
    QLineEdit* EVTelefon = nullptr;
    QLineEdit* EVFaks = nullptr;
    QLineEdit* EVCepTelefonu = nullptr;
    QLineEdit* EVFirmadakiGorevi = nullptr;
    QLineEdit* EVURL = nullptr;
    QLineEdit* EVEMail = nullptr;
    QLineEdit* EVFirmaYetkilisi = nullptr;
    orv::ui::MemoEdit* EVNot = nullptr;
    orv::ui::DateEdit* ETarih = nullptr;
    QTimeEdit* ESaat = nullptr;
    QCheckBox* EVGenelBilgi = nullptr;
    QCheckBox* EVUrunBilgisi = nullptr;
    QCheckBox* EVZiyaret = nullptr;
    QLabel* lblYer = nullptr;
    QLineEdit* EKaliteKodu = nullptr;
    orv::ui::ChildRowGrid* tvKumas = nullptr;
    orv::ui::GridFooter* ftKumas = nullptr;  // the count of the lines under "Barkod"
    QPushButton* BitBtn3 = nullptr;          // "Tümünü Sil"
    QPushButton* BitBtn4 = nullptr;          // "Aktif Kaydı Sil"
    QPushButton* BitBtn5 = nullptr;          // "Sütunlar..."
    QPushButton* BitBtn6 = nullptr;          // "Excel'e Aktar"

    QVariant cell(int row, int column) const;
    void setCell(int row, int column, const QVariant& value);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool claimsEnter() const override;

private:
    void buildHeader();
    void buildGrid();
    void fillSwatches();
    void fillSwatch(int row, const QString& code, const QVariant& qualityOfSample);
    bool readSwatch(QVariantList& line, const QString& code, const QVariant& qualityOfSample);
    void readPrice(QVariantList& line, int sampleId);
    void updateCount();
    // Characters of "KaliteKodu" in the samples and in the lines, read
    // from the database once.
    int codeLength();

    bool m_shown = false;
    int m_codeLength = 0;
};
