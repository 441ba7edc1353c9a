#pragma once

#include <QDialog>
#include <QList>

#include "samples/labels/labelbatch.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;

// Labels of one sample on a sheet of label positions: the user clears the
// positions already used, and the print leaves them blank.
class TfrmBarkodEtiket : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSheetWidth = 233;
    static constexpr int kSheetHeight = 297;
    // %1: the setting, %2: its value.
    static inline const QString kNotANumber =
        QStringLiteral("\"%1\" ayarı bir tam sayı olmalıdır (\"%2\"). Etiket sayfası oluşturulamadı.");
    // %1: the setting, %2: its value.
    static inline const QString kNotPositive =
        QStringLiteral("\"%1\" ayarı en az 1 olan bir tam sayı olmalıdır (\"%2\"). Etiket sayfası oluşturulamadı.");

    explicit TfrmBarkodEtiket(QWidget* parent = nullptr);
    ~TfrmBarkodEtiket() override;

    void Hazirla(int sampleKey);
    void onizleme();

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    // Position k = c * R + r: down the first column, then down the next.
    QAbstractButton* position(int k) const { return m_boxes.value(k); }
    int positionCount() const { return int(m_boxes.size()); }

    QLabel* lblQrNotice = nullptr;  // shown while the labels get no QR code
    QFrame* sheet = nullptr;
    QPushButton* btnOnizleme = nullptr;
    QPushButton* btnKapat = nullptr;

    // Prints the batch; the report manager by default.
    LabelBatch::Printer reportPrinter;

protected:
    // What one kind of sample's sheet prints: the label report (empty: the
    // workstation's active one), the statement that finds the sample's label
    // row by its key, and whether a sheet setting below 1 is refused aloud.
    struct Kind {
        QString reportId;
        QString sampleSql;
        bool refuseBelowOne = false;
    };
    TfrmBarkodEtiket(QWidget* parent, Kind kind);

private:
    int readCount(const QString& key, bool& ok) const;
    void buildSheet();
    static void paintBox(QAbstractButton* box);

    Kind m_kind;
    int m_sampleKey = 0;
    int m_rows = 0;
    int m_columns = 0;
    QList<QAbstractButton*> m_boxes;
};
