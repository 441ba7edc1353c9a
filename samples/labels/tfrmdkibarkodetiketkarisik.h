#pragma once

#include <QList>
#include <QVariant>

#include "samples/labels/mixedlabeldialog.h"

class QToolButton;

namespace orv::ui {
class ChildRowGrid;
}

// Labels of several woven products: lines of fabric code, design number and
// number of labels, typed, scanned or taken from the product query; prints
// the woven label RK0003 or the colour labels RK0004 (one per colour row of
// the product and label).
class TfrmDKIBarkodEtiketKarisik : public TMixedLabelDialog {
    Q_OBJECT
public:
    enum Column { ItemCode, Design, Count, Colours, SmallLabels, Product };
    static inline const QString kLabelReport = QStringLiteral("RK0003");
    static inline const QString kColourReport = QStringLiteral("RK0004");
    static inline const QString kEmptyCode = QStringLiteral("\"Kumaş Kodu\" alanı boş bırakılamaz");
    static inline const QString kEmptyDesign = QStringLiteral("\"Desen No\" alanı boş bırakılamaz");
    // %1: the fabric code, %2: the design number.
    static inline const QString kNotFound =
        QStringLiteral("KUMAŞ KODU: '%1' ve DESEN NO: '%2' olan kayıt bulunamadı\r\nLütfen kontrol ediniz!");

    explicit TfrmDKIBarkodEtiketKarisik(QWidget* parent = nullptr);
    ~TfrmDKIBarkodEtiketKarisik() override;

    // Appends a line with one label and posts it; false (after the line's
    // message, and without the line) when the pair is no product's.
    bool addLine(const QString& itemCode, const QString& design, const QVariant& product = {});
    void barkodOku() override;  // Enter in the scan box
    void hizliSecim();          // the product query
    void barkodEtiket();        // "Barkod / Etiket": RK0003
    void renkEtiketi();         // "Renk Etiketi": RK0004

    int rowCount() const override;
    QString itemCode(int row) const;
    QString design(int row) const;
    int count(int row) const override;
    QVariant colours(int row) const;
    QVariant smallLabels(int row) const;
    QVariant product(int row) const;

    QToolButton* btnHizliSecim = nullptr;
    orv::ui::ChildRowGrid* tvMain = nullptr;
    QAction* actBarkodEtiket = nullptr;
    QAction* actRenkEtiketi = nullptr;

private:
    void setupGrid();
    QString checkLine(int row);
    void designsFor(int line);
    void updateDesignChoices();
    void print(const QString& reportId);

    QList<std::pair<QVariant, QString>> m_codeDesigns;  // of the fabric code last edited
};
