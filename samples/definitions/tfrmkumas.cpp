#include "samples/definitions/tfrmkumas.h"

#include "platform/uikit/grid/datagrid.h"
#include "samples/definitions/tfrmkumasiu.h"

using orv::ui::GridColumn;

TfrmKumas::TfrmKumas(QWidget* parent) : TListForm(parent)
{
    setupList("select * from VW_KUMAS_TANIMLARI order by \"KumasTanimi\"",
              {GridColumn::number("TanimID", QStringLiteral("Kod")),
               GridColumn::text("KumasTanimi", QStringLiteral("Kumaş"), 250),
               GridColumn::text("KumasCinsi", QStringLiteral("Kumaş Cinsi"), 200)},
              {"1010", "kumas_tanimlari", "TanimID", "KumasTanimi",
               "delete from \"kumas_tanimlari\" where \"TanimID\" = :TanimID", "Yeni bir kumaş tanımı ekler",
               "Bir kumaş tanımı kaydını düzenler"});
    grid()->setSummaries({{"TanimID", orv::ui::SummaryKind::Count, "(#) kayıt"}});
}

void TfrmKumas::showModal(QWidget* parent)
{
    TfrmKumas list(parent);
    execListModal(list, QStringLiteral("Kumaş Tanımları"));
}

std::unique_ptr<TInsertEditForm> TfrmKumas::createEditDialog() { return std::make_unique<TfrmKumasIU>(this); }
