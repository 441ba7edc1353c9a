#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QString>
#include <QVariantList>

#include "platform/db/query.h"
#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/data/querydataset.h"
#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"

namespace orv::db {
class Connection;
class Transaction;
}  // namespace orv::db

// Loads one row of "reports", builds a query and a report data set for
// every statement it holds (masters m1..m5, details m1_d1..m1_d3 and
// m2_d1..m2_d3), binds the caller's values to the masters and shows the
// preview or the designer. Lives for one PrintReport call.
class TfrmPrintMan {
public:
    // Where the prepared pages go instead of the preview window, and what
    // opens the designer (tests; the designer window when it is linked).
    using PreviewHandler = std::function<void(orv::report::PreparedReport&)>;
    using DesignerHandler = std::function<void(TfrmPrintMan&)>;

    TfrmPrintMan();
    ~TfrmPrintMan();
    TfrmPrintMan(const TfrmPrintMan&) = delete;
    TfrmPrintMan& operator=(const TfrmPrintMan&) = delete;

    QString getReportName() const { return ReportName; }
    void setReportName(const QString& name) { ReportName = name; }
    bool getPrintFlag() const { return PrintFlag; }
    void setPrintFlag(bool flag) { PrintFlag = flag; }
    QString getReportTitle() const { return ReportTitle; }
    void setReportTitle(const QString& title) { ReportTitle = title; }
    QString getReportSubtitle() const { return ReportSubtitle; }
    void setReportSubtitle(const QString& subtitle) { ReportSubtitle = subtitle; }
    void setParametersCount(int count) { PrintParameters.resize(count); }
    void setParameters(int index, const QVariant& value);
    void setParameters(const QVariantList& values);
    orv::db::Connection* getDatabase() const { return Database; }
    void setDatabase(orv::db::Connection* database) { Database = database; }
    orv::db::Transaction* getTransaction() const { return Transaction; }
    void setTransaction(orv::db::Transaction* transaction) { Transaction = transaction; }

    // For one call, this statement replaces the stored master 1 (a window
    // that prints its own filtered list leaves the shared row alone).
    void setMasterSql(const QString& sql) { m_masterSql = sql; }

    // Runs modally; returns when the preview or the designer has closed.
    void ShowReport();
    // The designer's save: stores the design into the row and commits.
    bool SaveDesign(const orv::report::ReportDesign& design);

    // The design as loaded (with the title in its description) and the data
    // sets the report can use, for the preview and the designer.
    orv::report::ReportDesign& design() { return m_design; }
    const orv::report::DataSets& dataSets() const { return m_dataSets; }
    orv::report::PreparedReport prepare(const orv::report::ReportDesign& design);
    // The preview's caption: the title the caller prints under, else the
    // report's name in its row, else its ID; never the design's own name.
    QString caption() const;

    static void setPreviewHandler(PreviewHandler handler);
    static void setDesignerHandler(DesignerHandler handler);

    QString ReportName;
    bool PrintFlag = true;
    QString ReportTitle;
    QString ReportSubtitle;
    QVariantList PrintParameters;
    orv::db::Connection* Database = nullptr;
    orv::db::Transaction* Transaction = nullptr;

private:
    struct Source {
        std::unique_ptr<orv::db::Query> query;
        std::unique_ptr<orv::report::QueryDataSet> dataSet;
    };
    Source makeSource(const QString& name, const QString& sql, const QString& aliases);
    void addMaster(int n, const QString& sql, const QString& aliases);
    void addDetail(int master, int d, const QString& sql, const QString& aliases);
    void reopenDetails(int master);
    void loadDesign(const orv::db::Query& row);
    void openMasters();
    void showPreview();
    void showDesigner();

    std::array<Source, 5> qry;
    std::array<Source, 3> qry1d;
    std::array<Source, 3> qry2d;
    std::unique_ptr<orv::report::MemoryDataSet> rbLabel;
    std::unique_ptr<orv::report::QueryDataSet> rpCompany;
    orv::report::DataSets m_dataSets;
    orv::report::ReportDesign m_design;
    QString m_masterSql;
    QString m_storedName;  // the row's NAME
};
