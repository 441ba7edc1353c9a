#include "samples/requests/detailreportform.h"

#include "core/ui/appexception.h"
#include "platform/uikit/grid/datagrid.h"

DetailReportForm::DetailReportForm(Kind kind, QWidget* parent) : RequestQueryForm(parent), m_kind(std::move(kind))
{
    setupQuery(m_kind.query, m_kind.columns, QStringLiteral("Yer"));
    grid()->setSummaries({{m_kind.countField, orv::ui::SummaryKind::Count, {}}});
    addPrintButton({{QStringLiteral("Yazdır"), [this] { yazdir(); }}});
    try {
        Report = storedDesign(m_kind.reportId);
    } catch (const std::exception& e) {
        AppException(e);
    }
}

void DetailReportForm::yazdir() { printList(Report, m_kind.aliases, m_kind.hidden, m_kind.logoHidden); }
