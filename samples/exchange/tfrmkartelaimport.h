#pragma once

#include "samples/exchange/swatchfilewindow.h"

// Replaces the swatch table by the content of a swatch file, all of it or
// nothing.
class TfrmKartelaImport : public SwatchFileWindow {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("Kartela Bilgilerini İçeri Aktar");
    static inline const QString kHeading = QStringLiteral("Dışarıdaki bir dosyadan kartela bilgilerini içeri aktar");
    static inline const QString kHint = QStringLiteral("Kaynak dosyayı seçerek \"Aktar\" butonuna tıklayınız");
    static inline const QString kPathCaption = QStringLiteral("Kaynak Dosyayı Seçiniz");

    explicit TfrmKartelaImport(QWidget* parent = nullptr);

protected:
    QString askFileName() override;
    void aktar() override;
};
