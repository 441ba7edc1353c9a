#pragma once

#include <QString>

class QLabel;
class QWidget;

// While no web address is configured the page-address procedure gives every
// label an empty URL, and the label prints an empty position where its QR
// code would be. The label windows say so once, in a line of their own,
// rather than at every print.
namespace QrCodeNotice {

// The address comes from the installation's file (key WebServiceUrl of its
// section "Kurulum"), which the main window copies into the setting WEB_URL
// at its next start; no window edits it, so the notice says where it is set.
inline const QString kNoWebAddress = QStringLiteral(
    "Web adresi tanımlı olmadığından etiketlere QR kod basılmayacak. Web adresi, program klasöründeki \"%1\" "
    "dosyasının [Kurulum] bölümüne \"WebServiceUrl=\" satırıyla yazılır ve program yeniden açıldığında geçerli olur.");

// kNoWebAddress with the installation file's path.
QString noWebAddressText();

// Whether a label printed now carries its QR code: asks the same procedure
// the label designs read.
bool labelsHaveQrCode();

// The line "lblQrNotice" with noWebAddressText(), hidden while the labels carry
// their QR code.
QLabel* create(QWidget* parent);

}  // namespace QrCodeNotice
