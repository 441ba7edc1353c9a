#pragma once

#include "samples/labels/labelbatch.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// Labels of several knitted samples: a list of quality codes with a number
// of labels each, scanned with a barcode reader or taken from a visitor
// request.
class TfrmBarkodEtiketKarisik : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCount = 40;
    static inline const QString kNoRows = QStringLiteral("Yazdırılacak kayıt bulunamadı!");
    static inline const QString kEmptyCode = QStringLiteral("\"Kalite kodu\" alanı boş bırakılamaz");
    static inline const QString kCloseQuestion = QStringLiteral(" formunu kapatmak istediğinizden emin misiniz");

    explicit TfrmBarkodEtiketKarisik(QWidget* parent = nullptr);
    ~TfrmBarkodEtiketKarisik() override;

    // The fabrics of one visitor request, one label each; the codes are
    // then fixed, the counts stay editable.
    void loadFuarTalep(int talepId);
    // The barcode box: a knitted sample by quality code or by its ID.
    void barkodOku();
    void onizleme();
    // The navigator: a new row picked or typed, the current row removed.
    // A new row is refused while the row in edit has no quality code.
    bool yeniSatir();
    void satirSil();

    int rowCount() const;
    QString code(int row) const;
    int count(int row) const;
    void setCount(int row, int count);
    bool isLocked() const { return m_locked; }

    QLineEdit* EBarkod = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblFooter = nullptr;
    QPushButton* btnOnizleme = nullptr;
    QPushButton* btnKapat = nullptr;
    QPushButton* btnYeni = nullptr;
    QPushButton* btnSil = nullptr;

    LabelBatch::Printer reportPrinter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRow(const QString& code, bool picked = false);
    void dropEmptyEditRow();
    const QStringList& knittedCodes();
    void updateFooter();

    bool m_locked = false;
    QStringList m_codes;
    bool m_codesLoaded = false;
};
