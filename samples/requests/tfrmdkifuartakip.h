#pragma once

#include <functional>

#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"
#include "samples/requests/activeplacelist.h"

namespace orv::report {
class ReportDesigner;
}

// The woven visitor requests taken at the active fair (the place the
// knitted fair list shares), added and edited with the woven request
// dialog and printed as the woven visitor information form RZ0003.
class TfrmDKIFuarTakip : public TActivePlaceList {
    Q_OBJECT
public:
    static inline const QString kReportId = QStringLiteral("RZ0003");

    explicit TfrmDKIFuarTakip(QWidget* parent = nullptr);
    ~TfrmDKIFuarTakip() override;

    void aktifYeriYukle() override;
    void yazdir();  // "Yazdır": the visitor form of the current request
    // The designer of the visitor form over the newest request of the active
    // fair; the settings window asks for it by name. Returns when the
    // designer has closed.
    Q_INVOKABLE void designReport(const QString& reportId);
    // Drives the designer instead of showing it (tests).
    std::function<void(orv::report::ReportDesigner&)> designerRunner;
    // The designer's save: stored under RZ0003; false when nothing was stored.
    bool saveDesign(const orv::report::ReportDesign& design);

    QString ActiveFuarName;
    orv::report::ReportDesign ReportForm;
    // Shows the prepared form; the preview window by default.
    std::function<void(orv::report::PreparedReport)> previewer;

    QAction* actYazdir = nullptr;

protected:
    std::unique_ptr<TInsertEditForm> createEditDialog() override;
    void deleteCurrent() override;
};
