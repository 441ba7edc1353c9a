#include "samples/knitted/tqrnumune.h"

#include <QToolBar>

#include "core/data/waitcursor.h"
#include "core/ui/appexception.h"
#include "core/ui/sharedui.h"
#include "platform/uikit/grid/datagrid.h"

using orv::ui::GridColumn;

namespace {

QList<GridColumn> sampleQueryColumns()
{
    QList<GridColumn> columns = {GridColumn::text(QStringLiteral("KaliteKodu"), QStringLiteral("Kod")),
                                 GridColumn::date(QStringLiteral("Tarih"), QStringLiteral("Tarih")),
                                 GridColumn::text(QStringLiteral("Orgucu"), QStringLiteral("Fason Tedarikçi")),
                                 GridColumn::text(QStringLiteral("MakineNo"), QStringLiteral("Mak.No"))};
    // The other columns are headed by their field names.
    for (const char* field : {"Pus",
                              "Fein",
                              "EnHam",
                              "EnMamul",
                              "GramajHam",
                              "GramajMamul",
                              "May",
                              "Cubuk",
                              "KumasTanimi",
                              "Gobek",
                              "Merkez",
                              "Boyahane",
                              "RenkNo",
                              "BaskiNo",
                              "YikamaEnCekmesi",
                              "YikamaBoyCekmesi",
                              "YikamaDonme",
                              "SurtmeKuru",
                              "SurtmeYas",
                              "Pilling",
                              "Akma",
                              "NotTxt"})
        columns << GridColumn::text(QString::fromLatin1(field), QString::fromLatin1(field));
    return columns;
}

const QString kSampleQuery = QStringLiteral("select * from VW_NUMUNE order by \"KaliteKodu\"");

}  // namespace

TqrNumune::TqrNumune(QWidget* parent) : TListForm(parent)
{
    for (QAction* a : {actEkle, actSil, actDuzelt, actTazele})
        a->setVisible(false);
    for (QAction* a : navigation)
        a->setVisible(false);
    setupList(QStringLiteral("select * from VW_NUMUNE where 1 = 0"), sampleQueryColumns(), {});
    for (QAction* a : {actEkle, actSil, actDuzelt})
        a->setEnabled(false);
    grid()->setSummaries({{QStringLiteral("KaliteKodu"), orv::ui::SummaryKind::Count, {}}});
    actSorgula =
        new QAction(SharedUi::instance().toolbarIcon(QStringLiteral("Sorgula")), QStringLiteral("Sorgula"), this);
    connect(actSorgula, &QAction::triggered, this, &TqrNumune::sorgula);
    toolBar()->insertAction(actSuz, actSorgula);
}

void TqrNumune::sorgula()
{
    try {
        WaitCursor wait;
        dataSet().close();
        dataSet().setSql(kSampleQuery);
        dataSet().execute();
        grid()->refresh();
    } catch (const std::exception& e) {
        AppException(e);
    }
}
