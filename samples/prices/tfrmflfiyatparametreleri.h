#pragma once

#include "samples/prices/pricegrid.h"
#include "samples/prices/pricegridwindow.h"

// The cost parameters of every sample: its contract-knitting group and
// price, and its knitting and dyeing waste; stored row by row.
class TfrmFLFiyatParametreleri : public PriceGridWindow {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Fiyat Parametreleri");
    static inline const QString kFasonBos = QStringLiteral("\"Fason Fiyatı\" alanı boş geçilemez");
    static inline const QString kBirimBos = QStringLiteral("\"Birim\" alanı boş geçilemez");
    static inline const QString kOrmeBos = QStringLiteral("\"Örme Firesi\" alanı boş geçilemez");
    static inline const QString kBoyamaBos = QStringLiteral("\"Boyama Firesi\" alanı boş geçilemez");

    explicit TfrmFLFiyatParametreleri(QWidget* parent = nullptr);

    void gruplar();
    void updateFooter();

    QPushButton* btnGruplar = nullptr;

protected:
    QString storeRow(int row) override;
    void afterReload() override;

private:
    RowVersions m_versions{QStringLiteral("numune"), QStringLiteral("NunumeID")};
};
