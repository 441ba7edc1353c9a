#pragma once

#include <functional>
#include <memory>

#include "core/kit/tinserteditform.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimeEdit;

namespace orv::terminal {
class Terminal;
}

namespace orv::ui {
class ChildRowGrid;
class DateEdit;
class DistinctCombo;
class MemoEdit;
}  // namespace orv::ui

// One visitor's request for woven products at the active place of the list
// that opened it: the visitor, the price type of the offer, and the products
// captured by their key (typed, scanned or read from the handheld terminal).
class TfrmDKIFuarTakipIU : public TInsertEditForm {
    Q_OBJECT
public:
    // Product grid columns by position.
    enum Column {
        colNID,
        colKaliteKodu,
        colItemCode,
        colDesign,
        colComposition,
        colYarnCounts,
        colGramaj,
        colColor,
        colOrigin,
        colMiktar,
        colMiktarBirim,
        colFiyat,
        colFiyatBr,
        colSatisBirimi,
        colOdemeSekli,
        colIncoterm,
    };
    static inline const QString kAktifSil = QStringLiteral("Aktif kayıt silinecek! Onaylıyor musunuz?");
    static inline const QString kTumunuSil = QStringLiteral("Okutulan tüm kumaşlar silinecek! Onaylıyor musunuz?");
    static inline const QString kCloseQuestion = QStringLiteral("Kaydetmeden çıkmak istediğinize emin misiniz?");
    static inline const QString kNoSample = QStringLiteral("Numune bilgisi bulunamadı!");
    // %1: the port.
    static inline const QString kPortError = QStringLiteral("Bağlantı noktası açılırken hata oluştu. Port adresi: %1");
    static inline const QString kNoAnswer = QStringLiteral(
        "Terminale bağlanırken hata oluştu! (Port: %1)\n\rOlası sebepler:\n\r- Terminal - bilgisayar bağlantısı "
        "yok\n\r- Terminal kapalı\n\r- Port ayarı yanlış");
    static inline const QString kNoRecords = QStringLiteral("Terminalde kayıt bulunamadı!");
    // %1: the count as the terminal wrote it.
    static inline const QString kBadCount =
        QStringLiteral("Terminaldeki kayıt sayısı (\"%1\") bir tam sayı değil. Kayıt okunmadı.");
    // %1: the records that name no product key.
    static inline const QString kNotKeys = QStringLiteral("Terminalden gelen şu kayıtlar ürün kodu değil: %1");
    static inline const QString kNotDeleted =
        QStringLiteral("İstek kaydedildi, ancak terminaldeki kayıtlar silinemedi. Port adresi: %1");
    static inline const QString kConnecting = QStringLiteral("Terminale bağlanılıyor...");
    static inline const QString kReading = QStringLiteral("Verilen alınıyor... (%1/%2)");

    explicit TfrmDKIFuarTakipIU(QWidget* parent = nullptr);
    ~TfrmDKIFuarTakipIU() override;

    // Appends one product line with the product's values for the request's price type.
    void kartelaSatiriEkle(const QString& productId, const QVariant& qualityCode, const QVariant& design);
    void capture();         // Enter in the capture box
    void btnVeriAlClick();  // "Veri al"
    void aktifKaydiSil();
    void tumunuSil();
    void fiyatTipiDegisti();  // the price type changed
    void openProduct(int row);

    // The place of the list that opened the dialog.
    int ActiveFuarID = -1;
    QString ActiveFuarName;
    // Makes the terminal of "Veri al"; a serial one by default.
    std::function<std::unique_ptr<orv::terminal::Terminal>()> terminalFactory;
    // The file read from the terminal waits to be deleted until the request is saved.
    bool terminalReadPending() const { return !m_readPort.isEmpty(); }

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
    QLineEdit* EVULKE = nullptr;
    QComboBox* ETeklifFiyati = nullptr;
    orv::ui::DistinctCombo* EVFirmaYetkilisi = nullptr;
    orv::ui::MemoEdit* EVNot = nullptr;
    orv::ui::MemoEdit* EVYORUM = nullptr;
    orv::ui::DateEdit* ETarih = nullptr;
    QTimeEdit* ESaat = nullptr;
    QCheckBox* EVGenelBilgi = nullptr;
    QCheckBox* EVUrunBilgisi = nullptr;
    QCheckBox* EVZiyaret = nullptr;
    QCheckBox* EVNumune = nullptr;
    QLabel* lblYer = nullptr;
    QLineEdit* EKaliteKodu = nullptr;
    QPushButton* btnVeriAl = nullptr;
    QProgressBar* pBar = nullptr;
    QLabel* lblAktarma = nullptr;
    QPushButton* btnAktifSil = nullptr;
    QPushButton* btnTumunuSil = nullptr;
    orv::ui::ChildRowGrid* tvKumas = nullptr;

signals:
    // A record of the terminal has become line i of n.
    void recordRead(int i, int n);

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool claimsEnter() const override;
    bool validate() override;

private:
    QWidget* buildHeader();
    QWidget* buildGrid();
    void fillProducts();
    void fillProduct(int row, const QVariant& productId);
    int priceType() const;
    void deleteTerminalFile();

    QList<QLineEdit*> m_trimmed;
    QString m_readPort;  // the port of a complete read whose file is still on the terminal
    bool m_shown = false;
    bool m_reading = false;
};
