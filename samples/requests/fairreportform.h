#pragma once

#include <functional>

#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"
#include "platform/uikit/grid/gridsummary.h"
#include "samples/requests/requestqueryform.h"
#include "samples/requests/visitorform.h"

// The requests of a place and/or a year, with the fair report of every
// listed request and its lines, and the visitor form of the current one.
// The knitted and the woven windows differ only in what Kind says.
class FairReportForm : public RequestQueryForm {
    Q_OBJECT
public:
    struct Kind {
        PlaceYearFilter::Query query;
        QList<orv::ui::GridColumn> columns;
        QList<orv::ui::GridSummary> summaries;
        QString fairReportId;    // the fair report's design
        bool reloadBeforePrint;  // read the design again before each print
        QString requestAliases;  // rpMain2 of the fair report
        QString linesSql;        // one parameter: the request
        QString lineAliases;     // rpNumune2 of the fair report
        QString fairFormId;      // the visitor forms
        QString showroomFormId;
        bool woven;
    };

    // "Fuar Raporu": every listed request with its own lines.
    void fuarRaporu();
    // "Ziyaretçi Bilgi Formu - Fuar" / "- Shoowroom" of the current request.
    void ziyaretciFormu(bool showroom);
    // The designer of the fair report or of a visitor form (by its report
    // ID) over the newest year's requests; asked by name by the settings
    // window. Returns when the designer has closed.
    Q_INVOKABLE void designReport(const QString& reportId);
    // The designer's save of the fair report; false when nothing was stored.
    bool saveDesign(const orv::report::ReportDesign& design);

    const QString& fairReportId() const { return m_kind.fairReportId; }
    orv::report::ReportDesign ReportFuar;
    orv::report::ReportDesign ReportForm;

protected:
    FairReportForm(Kind kind, QWidget* parent);

private:
    void loadFairReport();
    // The fair report's data sets over every listed request, handed to use.
    void withFairData(const std::function<void(const orv::report::DataSets&)>& use);

    Kind m_kind;
};
