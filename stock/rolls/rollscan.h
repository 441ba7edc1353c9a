#pragma once

#include <optional>

#include <QLineEdit>
#include <QString>

#include "platform/db/query.h"

// What a scanned 12-character barcode stands for: the stored receipt roll
// it names (its own quantity and unit, whatever the barcode style), or else
// the style-1 layout (stock code, quantity code, unit).
struct ScannedRoll {
    QString barcode;
    QString stokCode;
    double miktar = 0;
    QString birim;
    bool stored = false;  // a receipt roll carries this barcode
};

struct RollScan {
    std::optional<ScannedRoll> roll;
    QString message;  // why the text was refused; empty when roll is set
};

namespace RollScanTexts {
// %1: the scanned text.
inline const QString kUnreadable = QStringLiteral(
    "\"%1\" barkodu kayıtlı bir topa ait değil ve \"StokKodu+Miktar+Birim\" düzeninde de okunamıyor "
    "(miktar dört rakam, birim 1 ya da 2 olmalı). Barkod eklenmedi.");
}  // namespace RollScanTexts

// Keeps its statement prepared, for windows that scan many barcodes.
class RollScanner {
public:
    RollScanner();
    RollScan read(const QString& text);

private:
    orv::db::Query m_stored;
};

RollScan readRollBarcode(const QString& text);

// The barcode box of the roll windows: at most 12 characters; Enter with
// exactly 12 takes the text, clears the box and emits scanned(); any other
// length beeps and leaves the text.
class RollBarcodeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit RollBarcodeEdit(QWidget* parent = nullptr);

signals:
    void scanned(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
