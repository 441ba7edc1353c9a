#pragma once

#include <QDialog>

#include "samples/labels/labelbatch.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv::ui {
class ChildRowGrid;
}

// Labels of several knitted samples: a list of quality codes with a number
// of labels each, typed, picked, scanned with a barcode reader or taken from
// a visitor request.
class TfrmBarkodEtiketKarisik : public QDialog {
    Q_OBJECT
public:
    enum Column { Code, Count };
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

    int rowCount() const;
    QString code(int row) const;
    int count(int row) const;
    bool isLocked() const { return m_locked; }
    // The characters of a quality code; a longer scan is no code.
    int codeLength() const { return m_codeLength; }

    QLineEdit* EBarkod = nullptr;
    orv::ui::ChildRowGrid* grid = nullptr;
    QLabel* lblFooter = nullptr;
    QPushButton* btnOnizleme = nullptr;
    QPushButton* btnKapat = nullptr;

    LabelBatch::Printer reportPrinter;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupGrid();
    void updateFooter();

    bool m_locked = false;
    int m_codeLength = 0;
};
