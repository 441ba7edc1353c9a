#pragma once

#include <functional>

#include <QDialog>
#include <QVariant>

#include "platform/uikit/grid/gridcolumn.h"
#include "samples/labels/labelbatch.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orv::ui {
class ChildRowGrid;
}

// The frame of a window that prints the labels of several samples: a scan
// box (Enter reads it), the grid of lines with a label count each and its
// footer, "Önizleme" and "Kapat"; Escape asks before closing over typed lines.
class TMixedLabelDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxCount = 40;
    static inline const QString kNoRows = QStringLiteral("Yazdırılacak kayıt bulunamadı!");
    static inline const QString kCloseQuestion = QStringLiteral(" formunu kapatmak istediğinizden emin misiniz");

    virtual void barkodOku() = 0;
    virtual int rowCount() const = 0;
    virtual int count(int row) const = 0;

    QLineEdit* EBarkod = nullptr;
    QLabel* lblQrNotice = nullptr;  // shown while the labels get no QR code
    QPushButton* btnOnizleme = nullptr;
    QPushButton* btnKapat = nullptr;

    LabelBatch::Printer reportPrinter;

protected:
    // Builds the caption and the scan box; scanRow() takes what goes beside it.
    explicit TMixedLabelDialog(QWidget* parent);

    QHBoxLayout* scanRow() const { return m_scanRow; }
    // The characters of a quality code: a longer parameter makes Firebird
    // refuse the statement, so a scan checks the length itself.
    int m_codeLength = 0;

    // Puts the grid and the buttons under the scan box.
    void addGridAndButtons(orv::ui::ChildRowGrid* grid);
    // count(r) labels of idOf(r) for every line, printed with reportId (the
    // active label report when empty); none, after a message, without lines.
    void printLabels(orv::ui::ChildRowGrid* grid, const std::function<QVariant(int row)>& idOf,
                     const QString& reportId = {});

    // The texts of a one-column select, as lookup choices.
    static orv::ui::LookupChoices textChoices(const QString& sql, const QVariantList& params = {});

    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_scanRow = nullptr;
};
