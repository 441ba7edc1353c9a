#include "samples/definitions/tfrmkumascinsi.h"

#include "platform/uikit/grid/datagrid.h"
#include "samples/definitions/tfrmkumascinsiiu.h"

using orv::ui::GridColumn;

TfrmKumasCinsi::TfrmKumasCinsi(QWidget* parent) : TListForm(parent)
{
    setupList("select * from \"kumas_cinsleri\" order by \"KumasCinsi\"",
              {GridColumn::number("TanimID", QStringLiteral("Kod")),
               GridColumn::text("KumasCinsi", QStringLiteral("Kumaş Cinsi"), 250)},
              {"1009", "kumas_cinsleri", "TanimID", "KumasCinsi",
               "delete from \"kumas_cinsleri\" where \"TanimID\" = :TanimID", "Yeni bir kumaş cinsi tanımı ekler",
               "Bir kumaş cinsi tanım kaydını düzenler"});
    grid()->setSummaries({{"TanimID", orv::ui::SummaryKind::Count, "(#) kayıt"}});
}

std::unique_ptr<TInsertEditForm> TfrmKumasCinsi::createEditDialog() { return std::make_unique<TfrmKumasCinsiIU>(this); }
