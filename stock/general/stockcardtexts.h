#pragma once

#include <QString>

// Texts and fixed values the stock-card windows share.
struct StockCardTexts {
    static inline const QString kRightCode = QStringLiteral("1102");
    // The group of the cards the knitted samples keep; no stock window edits them.
    static constexpr int kSampleGroup = 1003;
    static inline const QString kInsertGuide = QStringLiteral("Yeni stok kartı kaydı ekler");
    static inline const QString kEditGuide =
        QStringLiteral("Seçtiğiniz stok kartı kaydı üzerinde değişiklik yapmanızı sağlar");
    static inline const QString kGroupRequired = QStringLiteral("\"Ürün Grubu\" alanı boş geçilemez!");
    static inline const QString kDuplicateCode =
        QStringLiteral("Girdiğiniz stok kodu daha önceden tanımlanmış.\n\rLütfen farklı bir stok kodu belirtiniz!");
    static inline const QString kDuplicateBarcode = QStringLiteral(
        "Girdiğiniz barkod daha önceden tanımlanmış.\n\rAynı barkod ile ikinci bir stok kartı tanımlayamazsınız.");
    // The top-level groups a card entered by hand may belong to.
    static inline const QString kCardGroupsSql = QStringLiteral(
        "select ID, ITEM_GROUP from STOCK_ITEM_GROUPS where PARENT is null and ID <> 1003 order by ITEM_GROUP");
};
