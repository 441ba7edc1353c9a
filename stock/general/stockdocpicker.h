#pragma once

#include <optional>

#include <QString>
#include <QVariant>

class QWidget;

// The card picker as the document dialogs use it: mode 1 hands a card to
// a receipt line, modes 2 (issue) and 3 (transfer) hand back its stock code.
namespace StockDocPicker {

struct Card {
    qint64 id = 0;
    QVariant unit;
    QString stockCode;
    QString name;
    QString barcode;
};

std::optional<Card> pickCard(QWidget* parent, int mode);

}  // namespace StockDocPicker
