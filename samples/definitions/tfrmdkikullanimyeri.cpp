#include "samples/definitions/tfrmdkikullanimyeri.h"

#include "platform/uikit/grid/datagrid.h"
#include "samples/definitions/tfrmdkikullanimyeriiu.h"

using orv::ui::GridColumn;
using orv::ui::SummaryKind;

TfrmDKIKullanimYeri::TfrmDKIKullanimYeri(QWidget* parent) : TListForm(parent)
{
    setupList(QStringLiteral("select * from DKI_CATEGORY order by CATEGORY"),
              {GridColumn::number(QStringLiteral("ID"), QStringLiteral("Kod")),
               GridColumn::text(QStringLiteral("CATEGORY"), QStringLiteral("Kullanım Yeri"))},
              {QString(), QStringLiteral("DKI_CATEGORY"), QStringLiteral("ID"), QStringLiteral("CATEGORY"),
               QStringLiteral("delete from DKI_CATEGORY where ID = :OLD_ID"),
               QStringLiteral("Yeni bir kullanım yeri ekler"), QStringLiteral("Bir kullanım yeri kaydını düzenler")});
    grid()->setSummaries({{QStringLiteral("ID"), SummaryKind::Count, QStringLiteral("(#) kayıt")}});
}

void TfrmDKIKullanimYeri::showModal(QWidget* parent)
{
    TfrmDKIKullanimYeri list(parent);
    execListModal(list, QStringLiteral("Kullanım Yeri"));
}

std::unique_ptr<TInsertEditForm> TfrmDKIKullanimYeri::createEditDialog()
{
    return std::make_unique<TfrmDKIKullanimYeriIU>(this);
}
