#pragma once

#include "samples/prices/pricegrid.h"
#include "samples/prices/pricegridwindow.h"

// The price of each dye process, in its currency; a changed row is stored
// with the user and the day when the focus leaves it.
class TfrmFLBoyaIslemFiyatlari : public PriceGridWindow {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Boya İşlem Fiyatları");
    static inline const QString kFiyatBos = QStringLiteral("\"Fiyat\" alanı boş geçilemez");
    static inline const QString kBirimBos = QStringLiteral("\"Birim\" alanı boş geçilemez");

    explicit TfrmFLBoyaIslemFiyatlari(QWidget* parent = nullptr);

    QPushButton* btnIslemler = nullptr;

protected:
    QString storeRow(int row) override;
    void afterReload() override;

private:
    RowVersions m_versions{QStringLiteral("boyama_islemleri"), QStringLiteral("TanimID")};
};
