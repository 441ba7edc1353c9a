#pragma once

#include "samples/requests/requestqueryform.h"

// The request lines of a place and/or a year, printed as one list report.
class DetailReportForm : public RequestQueryForm {
    Q_OBJECT
public:
    struct Kind {
        PlaceYearFilter::Query query;
        QList<orv::ui::GridColumn> columns;
        QString countField;
        QString reportId;
        QString aliases;  // rpMain as the design sees it
        QStringList hidden;
        QStringList logoHidden;
    };

    // "Yazdır": the report over every row listed now.
    void yazdir();
    bool saveDesign(const orv::report::ReportDesign& design) { return saveDesignAs(design, m_kind.reportId); }
    const QString& reportId() const { return m_kind.reportId; }
    // The designer of the list report over the newest year's rows; asked by
    // name by the settings window. Returns when the designer has closed.
    Q_INVOKABLE void designReport(const QString& reportId);

    orv::report::ReportDesign Report;

protected:
    DetailReportForm(Kind kind, QWidget* parent);

private:
    Kind m_kind;
};
