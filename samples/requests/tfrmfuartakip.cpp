/*
 * Lists the visitor requests of one active place, opens them for editing, deletes them, and prints
 * or designs a report over one of them. hazirla comes first: it picks the fair or showroom
 * variant, and the place setting, the report ID and the loaded design all follow from that choice.
 * Printing and designing share withFormData, which turns a list row into three report data sets
 * and lends them to a callback. Both work on ReportForm, so a design saved from the designer is
 * the one the next print uses.
 */
#include "samples/requests/tfrmfuartakip.h"

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/reportstore.h"
#include "core/kit/rowdelete.h"
#include "core/kit/appexception.h"
#include "core/kit/sharedui.h"
#include "core/kit/windowentries.h"
#include "core/kit/windowservice.h"
#include "core/reports/designownreport.h"
#include "core/reports/savereportdesign.h"
#include "core/ui/tfrmyersec.h"
#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/data/querydataset.h"
#include "platform/report/io/designreader.h"
#include "platform/report/prepare/reportpreparer.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/uikit/grid/datagrid.h"
#include "platform/uikit/messages.h"
#include "samples/requests/tfrmfuartakipiu.h"
#include "samples/requests/visitorform.h"

using orv::ui::GridColumn;
using orv::ui::SummaryKind;

namespace {

// withFormData reads the row's values in this order and the data set pairs them with these names
// by position. Each name must also be a column of the list's query. FuarID and Fuar are here for
// the report although the grid has no column for them.
const QStringList kMainFields = {
    QStringLiteral("TalepID"),        QStringLiteral("FuarID"),   QStringLiteral("Tarih"),
    QStringLiteral("VAdiSoyadi"),     QStringLiteral("NotTxt"),   QStringLiteral("VFirma"),
    QStringLiteral("VFaaliyetAlani"), QStringLiteral("VAdres"),   QStringLiteral("VTel"),
    QStringLiteral("VFax"),           QStringLiteral("VGsm"),     QStringLiteral("VGorevi"),
    QStringLiteral("VURL"),           QStringLiteral("VEMail"),   QStringLiteral("RGenelBilgi"),
    QStringLiteral("RUrunBilgisi"),   QStringLiteral("RZiyaret"), QStringLiteral("GorusenYetkili"),
    QStringLiteral("Saat"),           QStringLiteral("Fuar")};

// The names must match the query in hazirla: "No" is computed there by row_number, the others come
// from the view. "No" and "IstekAdedi" are also named by the grid's summaries, so renaming either
// means changing it there too.
QList<GridColumn> listColumns()
{
    GridColumn key = GridColumn::number(QStringLiteral("TalepID"), QStringLiteral("Kod"));
    key.visible = false;
    return {key,
            GridColumn::number(QStringLiteral("No"), QStringLiteral("No")),
            GridColumn::date(QStringLiteral("Tarih"), QStringLiteral("Tarih")),
            GridColumn::text(QStringLiteral("Saat"), QStringLiteral("Saat")),
            GridColumn::text(QStringLiteral("VFirma"), QStringLiteral("Firma"), 160),
            GridColumn::text(QStringLiteral("VFaaliyetAlani"), QStringLiteral("Faaliyet Alanı")),
            GridColumn::text(QStringLiteral("VAdiSoyadi"), QStringLiteral("Firma Yetkilisi")),
            GridColumn::text(QStringLiteral("VGorevi"), QStringLiteral("Görevi")),
            GridColumn::number(QStringLiteral("IstekAdedi"), QStringLiteral("İstek Adedi"), QStringLiteral("#,##0")),
            GridColumn::text(QStringLiteral("VAdres"), QStringLiteral("Firma Adresi"), 180),
            GridColumn::text(QStringLiteral("VTel"), QStringLiteral("Telefon")),
            GridColumn::text(QStringLiteral("VFax"), QStringLiteral("Faks")),
            GridColumn::text(QStringLiteral("VGsm"), QStringLiteral("Cep Telefonu")),
            GridColumn::text(QStringLiteral("VURL"), QStringLiteral("Web Adresi")),
            GridColumn::text(QStringLiteral("VEMail"), QStringLiteral("E-mail")),
            GridColumn::check(QStringLiteral("RGenelBilgi"), QStringLiteral("Genel B.")),
            GridColumn::check(QStringLiteral("RUrunBilgisi"), QStringLiteral("Ürün B.")),
            GridColumn::check(QStringLiteral("RZiyaret"), QStringLiteral("Ziyaret İstek")),
            GridColumn::text(QStringLiteral("GorusenYetkili"), QStringLiteral("Görüşen Yetkili")),
            GridColumn::text(QStringLiteral("NotTxt"), QStringLiteral("Not"))};
}

}  // namespace

TfrmFuarTakip::TfrmFuarTakip(QWidget* parent)
    : TActivePlaceList(parent), m_qrNumune(DataModul->cnn, VisitorForm::kKnittedLinesSql)
{
    // exec returns only when the preview is closed, so a local object is enough to own the report
    // for as long as it is shown.
    previewer = [this](orv::report::PreparedReport report) {
        orv::report::ReportPreview preview(std::move(report), this);
        preview.exec();
    };
}

TfrmFuarTakip::~TfrmFuarTakip() = default;

QString TfrmFuarTakip::settingKey() const
{
    // Any value other than 2 falls back to the fair setting, while saveDesign accepts only 1 and
    // 2.
    return IstekFormTipi == 2 ? TfrmYerSec::kShowroomAyar : TfrmYerSec::kFuarAyar;
}

void TfrmFuarTakip::hazirla(const QString& yertipi)
{
    // Only the first letter counts, in either case: "s" or "Showroom" gives type 2 and RZ0002,
    // while "f" or an empty text gives type 1 and RZ0001.
    const bool showroom = yertipi.startsWith(u's', Qt::CaseInsensitive);
    // Set before aktifYeriYukle below, because settingKey reads it to choose whose active place is
    // loaded.
    IstekFormTipi = showroom ? 2 : 1;
    m_reportId = showroom ? QStringLiteral("RZ0002") : QStringLiteral("RZ0001");
    // The row number follows the data order, as loaded.
    setupList(
        QStringLiteral("select row_number() over () as \"No\", v.* from VW_FUAR_TALEP v where v.\"FuarID\" = :FuarID"),
        listColumns(),
        {.rightCode = QStringLiteral("1014"),
         .table = QStringLiteral("fuar_talep"),
         .keyColumn = QStringLiteral("TalepID"),
         .insertGuide = QStringLiteral("Yeni bir ziyaretçi kaydı ekler"),
         .editGuide = QStringLiteral("Bir ziyaretçi kaydını düzenler")});
    // Three requests with 2, 0 and 5 wanted items show 3 under "No" and 7 under "IstekAdedi".
    grid()->setSummaries({{QStringLiteral("No"), SummaryKind::Count, QStringLiteral("#,##0")},
                          {QStringLiteral("IstekAdedi"), SummaryKind::Sum, QStringLiteral("#,##0")}});

    // Once EAktifFuar is set, another call of hazirla adds no second place row or print button.
    if (!EAktifFuar) {
        buildPlaceRow();
        buildPrintButton();
    }

    ReportForm = StoredReportDesign(m_reportId);
    aktifYeriYukle();
}

void TfrmFuarTakip::aktifYeriYukle() { showStoredPlace(DataModul->qrAktifFuar, settingKey()); }

std::unique_ptr<TInsertEditForm> TfrmFuarTakip::createEditDialog()
{
    // A request is stored with the active place as its FuarID, so without a place there is nothing
    // to attach it to and no dialog is made.
    if (!hasActivePlace())
        return nullptr;
    auto dialog = std::make_unique<TfrmFuarTakipIU>(this);
    // Must precede Hazirla2, which looks up the place name by this ID for the dialog's label.
    dialog->ActiveFuarID = ActiveFuarID;
    dialog->Hazirla2();
    return dialog;
}

// The lines and the request go together or not at all.
void TfrmFuarTakip::deleteCurrent()
{
    // The last argument names the child table and its column holding the request's key, so the
    // fabric lines are removed along with their request.
    deleteByKey(QStringLiteral("fuar_talep"), QStringLiteral("TalepID"), currentKey(),
                {{QStringLiteral("fuar_numune"), QStringLiteral("TalepID")}});
}

// The form's data sets over one request of the list (none: row -1), handed
// to use while they live.
void TfrmFuarTakip::withFormData(int row, const std::function<void(const orv::report::DataSets&)>& use)
{
    orv::report::MemoryDataSet main(QStringLiteral("rpMain"), kMainFields);
    // For row -1 the set keeps its field names but has no rows.
    if (row >= 0) {
        orv::report::MemoryDataSet::Row values;
        for (const QString& field : kMainFields)
            values << dataSet().value(row, dataSet().fieldIndex(field));
        main.setRows({values});
    }
    orv::db::Query& logo = DataModul->qrSelfCompany;
    // The query object belongs to the shared data module, so it is run afresh instead of relying
    // on whatever state it was left in.
    logo.close();
    logo.execute();
    orv::report::QueryDataSet rpLogo(QStringLiteral("rpLogo"), logo);

    m_qrNumune.close();
    // The lines are those of the same request as the main set; with no request the parameter is a
    // null value.
    m_qrNumune.setParams({row >= 0 ? dataSet().value(row, dataSet().fieldIndex(u"TalepID")) : QVariant()});
    m_qrNumune.execute();
    orv::report::QueryDataSet rpNumune(QStringLiteral("rpNumune"), m_qrNumune);
    // The report shows the aliases in place of the column names, for example Fiyat1 as "Fiyat
    // Beyaz".
    rpNumune.setAliases(kNumuneAliases);
    rpNumune.setHiddenFields(VisitorForm::kKnittedLineHidden);
    // The sets are locals passed by address and the next call reruns m_qrNumune, so the callback
    // must not keep them.
    use(orv::report::DataSets{&rpLogo, &main, &rpNumune});
}

void TfrmFuarTakip::yazdir()
{
    if (dataSet().isEmpty() || grid()->currentRow() < 0)
        return;
    guarded([&] {
        withFormData(grid()->currentRow(), [this](const orv::report::DataSets& sets) {
            PreviewOwnReport(ReportForm, sets, VisitorForm::withCreator(previewer, VisitorForm::kFormCaption));
        });
    });
}

void TfrmFuarTakip::designReport(const QString& reportId)
{
    // The window designs its own ReportForm whichever ID is passed; hazirla has already chosen it.
    Q_UNUSED(reportId)
    guarded([&] {
        // The newest request of the list (or none) is the sample data.
        withFormData(dataSet().isEmpty() ? -1 : dataSet().recordCount() - 1, [this](const orv::report::DataSets& sets) {
            DesignOwnReport(
                this, ReportForm, sets,
                [this](const orv::report::ReportDesign& saved) {
                    // ReportForm is replaced only after the save succeeded, so a failed save
                    // leaves printing on the previous design.
                    if (!saveDesign(saved))
                        return false;
                    ReportForm = saved;
                    return true;
                },
                designerRunner);
        });
    });
}

void TfrmFuarTakip::etiket()
{
    if (dataSet().isEmpty() || grid()->currentRow() < 0)
        return;
    // The label window receives the request's key, not its row number, which depends on the loaded
    // order.
    WindowService::open<PrintKnittedMixedLabels>(this, currentKey().toInt());
}

// The button prints the visitor form; its drop-down also offers the labels.
void TfrmFuarTakip::buildPrintButton()
{
    btnYazdir = new QToolButton(this);
    btnYazdir->setObjectName(QStringLiteral("btnYazdir"));
    btnYazdir->setText(QStringLiteral("Yazdır"));
    // The icon is looked up by the button's caption, so the text has to be set first.
    btnYazdir->setIcon(SharedUi::instance().toolbarIcon(btnYazdir->text()));
    btnYazdir->setToolButtonStyle(toolBar()->toolButtonStyle());
    // Splits the button: the arrow opens the menu, while the main part only emits clicked and
    // therefore needs its own connection to yazdir below.
    btnYazdir->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(btnYazdir);
    actYazdir = menu->addAction(QStringLiteral("Ziyaretçi Bilgi Formu"), this, &TfrmFuarTakip::yazdir);
    actEtiket = menu->addAction(QStringLiteral("Barkod / Etiket - Seçilen"), this, &TfrmFuarTakip::etiket);
    btnYazdir->setMenu(menu);
    connect(btnYazdir, &QToolButton::clicked, this, &TfrmFuarTakip::yazdir);
    toolBar()->addWidget(btnYazdir);
}

bool TfrmFuarTakip::saveDesign(const orv::report::ReportDesign& design)
{
    // Only these two types have a report ID, which hazirla sets together with the type.
    if (IstekFormTipi != 1 && IstekFormTipi != 2)
        return false;
    // The message is filled in beforehand, so for a showroom list it names RZ0002.
    return SaveOwnReportDesign(design, m_reportId, kRaporYok.arg(m_reportId));
}
