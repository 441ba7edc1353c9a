#include "samples/definitions/tfrmfuar.h"

#include "platform/uikit/grid/datagrid.h"
#include "samples/definitions/tfrmfuariu.h"

using orv::ui::GridColumn;

TfrmFuar::TfrmFuar(QWidget* parent) : TListForm(parent)
{
    GridColumn aktif = GridColumn::check(QStringLiteral("Aktif"), QStringLiteral("Aktif"));
    aktif.visible = false;
    setupList(QStringLiteral("select * from \"fuar_tanimlari\" order by \"Fuar\""),
              {GridColumn::number(QStringLiteral("FuarID"), QStringLiteral("Kod")),
               GridColumn::text(QStringLiteral("Fuar"), QStringLiteral("Yer")),
               GridColumn::date(QStringLiteral("BaslamaTarihi"), QStringLiteral("Baş.Tarihi")),
               GridColumn::date(QStringLiteral("BitisTarihi"), QStringLiteral("Bitiş Tarihi")), aktif,
               GridColumn::text(QStringLiteral("NotTxt"), QStringLiteral("Not"))},
              {QStringLiteral("1012"), QStringLiteral("fuar_tanimlari"), QStringLiteral("FuarID"), QString(),
               QStringLiteral("delete from \"fuar_tanimlari\" where \"FuarID\" = :FuarID"),
               QStringLiteral("Yeni bir yer tanımı ekler"), QStringLiteral("Bir yer tanımının kaydını düzenler")});
    grid()->setSummaries({{QStringLiteral("FuarID"), orv::ui::SummaryKind::Count, QStringLiteral("(#) kayıt")}});
}

std::unique_ptr<TInsertEditForm> TfrmFuar::createEditDialog() { return std::make_unique<TfrmFuarIU>(this); }
