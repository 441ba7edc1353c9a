#include "samples/definitions/tfrmmakine.h"

#include <QHeaderView>
#include <QTreeView>

#include "platform/uikit/grid/datagrid.h"
#include "samples/definitions/tfrmmakineiu.h"

using orv::ui::GridColumn;
using orv::ui::SummaryKind;

namespace {

QList<GridColumn> columns()
{
    auto t = [](const char* field, const char* caption) {
        return GridColumn::text(QString::fromLatin1(field), QString::fromUtf8(caption));
    };
    GridColumn no = t("MakineNo", "Mak. No");
    no.alignment = Qt::AlignCenter;
    GridColumn key = GridColumn::number(QStringLiteral("MakineID"), QStringLiteral("MakineID"));
    key.visible = false;
    GridColumn firm = t("FirmaKodu", "Firma");  // the group line shows it
    firm.visible = false;
    return {no,
            t("Marka", "Marka"),
            t("MODEL", "Model"),
            t("MakineTipi", "Makine Tipi"),
            t("SERI_NO", "Seri No"),
            t("SistemSayisi", "Sistem Sayısı"),
            GridColumn::number(QStringLiteral("IgneSayisi"), QStringLiteral("İğne S."), QStringLiteral("#,##0")),
            t("MakineTuru", "Makine Turu"),
            t("Pus", "Pus"),
            t("Fein", "Fein"),
            t("IGNE_KAPAK_NO", "İğne Kapak No"),
            t("IGNE_SILINDIR_NO", "İğne Silindir No"),
            t("UST_PLATIN_NO", "Üst Platin No"),
            t("ALT_PLATIN_NO", "Alt Platin No"),
            t("IGNE_KONTAGI", "İğne Kontağı"),
            t("UST_BANT_NO", "Üst Bant No"),
            t("ALT_BANT_NO", "Alt Bant No"),
            t("LYC_BANT_NO", "Lyc Bant No"),
            t("YEDEK_MALZEME", "Yedek Malzeme"),
            t("NotTxt", "Not"),
            key,
            firm};
}

}  // namespace

TfrmMakine::TfrmMakine(QWidget* parent) : TListForm(parent)
{
    setupList(QStringLiteral(R"(select * from VW_MAKINE_BILGILERI order by "MakineNo")"), columns(),
              {QStringLiteral("1007"), QStringLiteral("makine_bilgileri"), QStringLiteral("MakineID"), QString(),
               QStringLiteral(R"(delete from "makine_bilgileri" where "MakineID" = :MakineID)"),
               QStringLiteral("Yeni bir makine ekler"), QStringLiteral("Bir makine kaydını düzenler")});
    grid()->setSummaries({{QStringLiteral("MakineNo"), SummaryKind::Count, QStringLiteral("(#) kayıt")}});
    grid()->setGrouping(u"FirmaKodu");
    if (QTreeView* tree = grid()->groupView())
        tree->header()->setMinimumHeight(32);
}

// The grid's grouped view reacts to the reset its own destructor causes;
// leaving the grouping first keeps that from touching a half-destroyed view.
TfrmMakine::~TfrmMakine() { grid()->setGrouping({}); }

void TfrmMakine::showModal(QWidget* parent)
{
    TfrmMakine list(parent);
    execListModal(list, QStringLiteral("Makine Tanımları"));
}

std::unique_ptr<TInsertEditForm> TfrmMakine::createEditDialog() { return std::make_unique<TfrmMakineIU>(this); }
