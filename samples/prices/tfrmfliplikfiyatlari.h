#pragma once

#include "samples/prices/pricegridwindow.h"

class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace orv::ui {
class DataGrid;
}

// The latest price of every yarn with its history and the line chart of
// that history. New prices are typed into the two entry columns and added
// together with "Kaydet"; rows of the history are only ever added.
class TfrmFLIplikFiyatlari : public PriceGridWindow {
    Q_OBJECT
public:
    static inline const QString kCaption = QStringLiteral("İplik Fiyatları");
    static inline const QString kChartTitle = QStringLiteral("İplik Fiyatı Değişim Grafiği");
    static inline const QString kYeniFiyatBos = QStringLiteral("\"Yeni Fiyat\" alanı boş geçilemez");
    static inline const QString kYeniBirimBos = QStringLiteral("\"Yeni Birim\" alanı boş geçilemez");
    static inline const QString kVeriYok = QStringLiteral("Kaydedilecek veri bulunamadı");
    static inline const QString kOnay =
        QStringLiteral("%1 adet iplik için yeni fiyat girdiniz. Kaydı onaylıyor musunuz?");

    explicit TfrmFLIplikFiyatlari(QWidget* parent = nullptr);
    ~TfrmFLIplikFiyatlari() override;

    void kaydet();
    // The lower part for the focused yarn.
    void showHistory();

    QPushButton* btnKaydet = nullptr;
    QLabel* lblKod = nullptr;
    QLabel* lblIplik = nullptr;
    orv::ui::DataGrid* grdGecmis = nullptr;
    QChartView* chartView = nullptr;
    QLineSeries* series = nullptr;
    QScatterSeries* points = nullptr;
    QDateTimeAxis* axisX = nullptr;
    QValueAxis* axisY = nullptr;
    orv::db::Query& history() { return m_history; }

protected:
    QString storeRow(int row) override;
    void afterReload() override;

private:
    QWidget* buildLower();
    void fillChart();

    orv::db::Query m_history;
};
