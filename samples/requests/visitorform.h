#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"

namespace orv::db {
class Query;
}
namespace orv::report {
class DataSets;
}

// The visitor information form of one request, fed the same way from every
// window that prints it: the request list of its place and the request
// reports. Knitted forms are "RZ0001" (fair) and "RZ0002" (showroom), woven
// ones "RZ0003" and "RZ0004".
namespace VisitorForm {

using Previewer = std::function<void(orv::report::PreparedReport)>;

// The creator the documents exported from the request windows' previews
// name, as the firm's request documents always have.
inline const QString kDocumentCreator = QStringLiteral("Lunvera");
// previewer, handed each report with kDocumentCreator as its creator.
Previewer withCreator(const Previewer& previewer);
// The same, the preview captioned with the report's name as the user knows
// it rather than the design's working name.
Previewer withCreator(const Previewer& previewer, const QString& caption);
// What the user calls the form (and its preview's caption).
inline const QString kFormCaption = QStringLiteral("Ziyaretçi Bilgi Formu");
// The fair report of the request report windows.
inline const QString kFairReportCaption = QStringLiteral("Fuar Raporu");
// The request details report, as its menu item names it.
inline const QString kDetailReportCaption = QStringLiteral("Detaylı Ürün İstek Raporu");

// Lines of a knitted request with their units and the swatch's values
// (offered under TfrmFuarTakip::kNumuneAliases).
extern const QString kKnittedLinesSql;  // one parameter: :TalepID
extern const QStringList kKnittedLineHidden;
// Lines of a woven request with the product's values for its price type.
extern const QString kWovenLinesSql;  // one parameter: :TALEP_ID
extern const QString kWovenLineAliases;
// The woven request as the form sees it.
extern const QString kWovenRequestAliases;

// Prepares the form over the current row of requests (a VW_FUAR_TALEP or
// VW_DKI_FUAR_TALEP row) and hands it to previewer. Errors are reported.
void print(const orv::report::ReportDesign& design, orv::db::Query& requests, bool woven, const Previewer& previewer);

// The form's data sets over the current row of requests (none when it is
// empty), handed to use while they live; the designer works on them too.
// Throws what the statements throw.
void withDataSets(orv::db::Query& requests, bool woven, const std::function<void(const orv::report::DataSets&)>& use);

}  // namespace VisitorForm
