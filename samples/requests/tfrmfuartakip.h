#pragma once

#include <functional>

#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"
#include "samples/requests/activeplacelist.h"

namespace orv::report {
class DataSets;
class ReportDesigner;
}  // namespace orv::report
class QToolButton;

// The visitor requests taken at the active place: one list for fairs and
// one for showrooms, each with its own active place in the shared settings,
// and the visitor information form printed from the window's own design.
class TfrmFuarTakip : public TActivePlaceList {
    Q_OBJECT
public:
    // %1: the report ID.
    static inline const QString kRaporYok = QStringLiteral("Rapor bulunamadı! (%1) Tasarım kaydedilemedi.");
    static inline const QString kNumuneAliases = QStringLiteral(
        "Fiyat1=Fiyat Beyaz\nFiyat2=Fiyat Orta\nFiyat3=Fiyat Koyu\nWidth=En\nWeight=Gramaj\n"
        "Karisim=Elyaf Karışımı\nKumasTanimi=Kumaş Tanımı\nEnMamulTolerans=En Tolerans\n"
        "GramajMamulTolerans=Gramaj Tolerans\nKumasCinsi=Kumaş Cinsi\nIplikNo=İplik No");

    explicit TfrmFuarTakip(QWidget* parent = nullptr);
    ~TfrmFuarTakip() override;

    // 'f' fair list (RZ0001), 's' showroom list (RZ0002).
    Q_INVOKABLE void hazirla(const QString& yertipi);
    void aktifYeriYukle() override;
    // "Yazdır": the visitor information form of the current request.
    void yazdir();
    // "Barkod / Etiket - Seçilen": the request's fabrics in the mixed label window.
    void etiket();
    // The designer on ReportForm with the newest request of the active place
    // as its sample data; the settings window asks for it by name. Returns
    // when the designer has closed.
    Q_INVOKABLE void designReport(const QString& reportId);
    // Opens the designer; a test replaces it.
    std::function<void(orv::report::ReportDesigner&)> designerRunner;
    // The designer's save: stored under the list's report ID; false (after
    // telling the user) when nothing was stored.
    bool saveDesign(const orv::report::ReportDesign& design);

    QString reportId() const { return m_reportId; }
    orv::report::ReportDesign ReportForm;

    QToolButton* btnYazdir = nullptr;
    QAction* actYazdir = nullptr;
    QAction* actEtiket = nullptr;

    // Shows the prepared form; the preview window by default.
    std::function<void(orv::report::PreparedReport)> previewer;

protected:
    std::unique_ptr<TInsertEditForm> createEditDialog() override;
    void deleteCurrent() override;

private:
    QString settingKey() const;
    void withFormData(int row, const std::function<void(const orv::report::DataSets&)>& use);
    void buildPrintButton();

    orv::db::Query m_qrNumune;
    QString m_reportId;
};
