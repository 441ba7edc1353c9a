#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>

#include "samples/labels/labelbatch.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace orv::ui {
class ChildRowGrid;
}

// Labels of several woven products: lines of fabric code, design number and
// number of labels, typed, scanned or taken from the product query; prints
// the woven label RK0003 or the colour labels RK0004 (one per colour row of
// the product and label).
class TfrmDKIBarkodEtiketKarisik : public QDialog {
    Q_OBJECT
public:
    enum Column { ItemCode, Design, Count, Colours, SmallLabels, Product };
    static constexpr int kMaxCount = 40;
    static inline const QString kLabelReport = QStringLiteral("RK0003");
    static inline const QString kColourReport = QStringLiteral("RK0004");
    static inline const QString kNoRows = QStringLiteral("Yazdırılacak kayıt bulunamadı!");
    static inline const QString kEmptyCode = QStringLiteral("\"Kumaş Kodu\" alanı boş bırakılamaz");
    static inline const QString kEmptyDesign = QStringLiteral("\"Desen No\" alanı boş bırakılamaz");
    // %1: the fabric code, %2: the design number.
    static inline const QString kNotFound =
        QStringLiteral("KUMAŞ KODU: '%1' ve DESEN NO: '%2' olan kayıt bulunamadı\r\nLütfen kontrol ediniz!");
    static inline const QString kCloseQuestion = QStringLiteral(" formunu kapatmak istediğinizden emin misiniz");

    explicit TfrmDKIBarkodEtiketKarisik(QWidget* parent = nullptr);
    ~TfrmDKIBarkodEtiketKarisik() override;

    // Appends a line with one label and posts it; false (after the line's
    // message, and without the line) when the pair is no product's.
    bool addLine(const QString& itemCode, const QString& design, const QVariant& product = {});
    void barkodOku();     // Enter in the scan box
    void hizliSecim();    // the product query
    void barkodEtiket();  // "Barkod / Etiket": RK0003
    void renkEtiketi();   // "Renk Etiketi": RK0004

    int rowCount() const;
    QString itemCode(int row) const;
    QString design(int row) const;
    int count(int row) const;
    QVariant colours(int row) const;
    QVariant smallLabels(int row) const;
    QVariant product(int row) const;

    QLineEdit* EBarkod = nullptr;
    QToolButton* btnHizliSecim = nullptr;
    orv::ui::ChildRowGrid* tvMain = nullptr;
    QLabel* lblFooter = nullptr;
    QPushButton* btnOnizleme = nullptr;
    QAction* actBarkodEtiket = nullptr;
    QAction* actRenkEtiketi = nullptr;
    QPushButton* btnKapat = nullptr;

    LabelBatch::Printer reportPrinter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupGrid();
    QString checkLine(int row);
    void designsFor(int line);
    void updateDesignChoices();
    void print(const QString& reportId);
    void updateFooter();

    int m_codeLength = 0;
    QList<std::pair<QVariant, QString>> m_codeDesigns;  // of the fabric code last edited
};
