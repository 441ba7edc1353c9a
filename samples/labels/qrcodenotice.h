#pragma once

#include <QString>

class QLabel;
class QWidget;

// While no web address is configured the page-address procedure gives every
// label an empty URL, and the label prints an empty position where its QR
// code would be. The label windows say so once, in a line of their own,
// rather than at every print.
namespace QrCodeNotice {

inline const QString kNoWebAddress = QStringLiteral("Web adresi tanımlı olmadığından etiketlere QR kod basılmayacak.");

// Whether a label printed now carries its QR code: asks the same procedure
// the label designs read.
bool labelsHaveQrCode();

// The line "lblQrNotice" with kNoWebAddress, hidden while the labels carry
// their QR code.
QLabel* create(QWidget* parent);

}  // namespace QrCodeNotice
