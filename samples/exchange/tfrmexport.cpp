/*
 * Leads the user from a list of fairs over a preview of the chosen fair's requests to an XML file
 * of them. The current row of the first page's grid is the only record of the choice: preview and
 * export both read it through chosenPlace() and chosenName(). The two steps run the same SQL on
 * separate queries, qrData feeding the preview grid and qExport the file.
 */
#include "samples/exchange/tfrmexport.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/filequestions.h"
#include "core/data/waitcursor.h"
#include "core/kit/appexception.h"
#include "platform/uikit/grid/datagrid.h"
#include "samples/exchange/exchangefiles.h"
#include "samples/exchange/requestfile.h"

using orv::samples::RequestFile;
using orv::samples::ValueKind;

namespace {

// Captions of the preview's columns, by position; the columns after them
// show their element names.
const QStringList kPreviewCaptions = {QStringLiteral("Kod"),
                                      QStringLiteral("Fuar Kodu"),
                                      QStringLiteral("Tarih"),
                                      QStringLiteral("Kayıt Tarihi"),
                                      QStringLiteral("Yetkili Kişi"),
                                      QStringLiteral("Not"),
                                      QStringLiteral("Firma"),
                                      QStringLiteral("Faaliyet Alanı"),
                                      QStringLiteral("Adres"),
                                      QStringLiteral("Tel"),
                                      QStringLiteral("Faks"),
                                      QStringLiteral("Gsm"),
                                      QStringLiteral("Görevi"),
                                      QStringLiteral("Web Adresi"),
                                      QStringLiteral("E-Mail"),
                                      QStringLiteral("G.Bilgi"),
                                      QStringLiteral("Ü.Bilgisi"),
                                      QStringLiteral("Ziyaret"),
                                      QStringLiteral("Görüşen Yetkili"),
                                      QStringLiteral("Saat"),
                                      QStringLiteral("N. Kodu"),
                                      QStringLiteral("Kayıt Tarihi"),
                                      QStringLiteral("Miktar"),
                                      QStringLiteral("Fiyat"),
                                      QStringLiteral("Kalite Kodu"),
                                      QStringLiteral("M.Br.Kodu"),
                                      QStringLiteral("F.Br.Kodu"),
                                      QStringLiteral("Gönd.Tar."),
                                      QStringLiteral("Gönderildi"),
                                      QStringLiteral("Gönd.Notu")};

// Captions are matched to the request fields by position, so a change in the order of
// requestFileFields() needs the same change in kPreviewCaptions. With its 30 captions, field 29
// shows "Gönd.Notu" and a field 30 would show its element name.
QList<orv::ui::GridColumn> previewColumns()
{
    QList<orv::ui::GridColumn> columns;
    const auto& fields = orv::samples::requestFileFields();
    for (int c = 0; c < fields.size(); ++c) {
        const QString caption = c < kPreviewCaptions.size() ? kPreviewCaptions[c] : fields[c].element;
        const int width = fields[c].kind == ValueKind::Timestamp ? 150 : 0;
        columns << (fields[c].kind == ValueKind::Number ? orv::ui::GridColumn::number(fields[c].element, caption)
                                                        : orv::ui::GridColumn::text(fields[c].element, caption, width));
    }
    return columns;
}

}  // namespace

TfrmExport::TfrmExport(QWidget* parent)
    : ExchangeWizard(kCaption, parent), qrFuarlar(SharedDatabase()), qrData(SharedDatabase()), qExport(SharedDatabase())
{
    QVBoxLayout* page1 = addPage(kPage1Title, kPage1Hint);
    auto* gridTitle = new QLabel(kGridTitle, this);
    page1->addWidget(gridTitle);
    grdFuarlar = new orv::ui::DataGrid(this);
    grdFuarlar->setObjectName(QStringLiteral("grdFuarlar"));
    page1->addWidget(grdFuarlar, 1);

    QVBoxLayout* page2 = addPage(kPage2Title, kPage2Hint);
    lbFuar = new QLabel(this);
    QFont bold = lbFuar->font();
    bold.setBold(true);
    lbFuar->setFont(bold);
    page2->addWidget(lbFuar);
    grdData = new orv::ui::DataGrid(this);
    grdData->setObjectName(QStringLiteral("grdData"));
    page2->addWidget(grdData, 1);
    addDonePage();

    // Only the text is set here; both queries need a place as their parameter and are opened
    // later, by showPreview() and save().
    qrData.setSql(RequestFile::exportSql());
    qExport.setSql(RequestFile::exportSql());
    guarded([&] {
        qrFuarlar.setSql(kPlacesSql);
        qrFuarlar.open();
        grdFuarlar->setQuery(qrFuarlar,
                             {orv::ui::GridColumn::text(QStringLiteral("Fuar"), QStringLiteral("Fuar"), 470)});
        grdFuarlar->setColumnVisible(QStringLiteral("FuarID"), false);
    });
}

TfrmExport::~TfrmExport() = default;

// Columns are read by position: 0 is the value that the export SQL is run with, 1 in chosenName()
// is the shown name, so kPlacesSql must keep that order. Without a current row, or when the list
// of places is not open, the result is a null value.
QVariant TfrmExport::chosenPlace() const
{
    const int row = grdFuarlar->currentRow();
    return row < 0 || !qrFuarlar.isOpen() ? QVariant() : qrFuarlar.value(row, 0);
}

QString TfrmExport::chosenName() const
{
    const int row = grdFuarlar->currentRow();
    return row < 0 || !qrFuarlar.isOpen() ? QString() : qrFuarlar.value(row, 1).toString();
}

// Page 0 leads to the preview and page 1 to the file; on a later page the call does nothing.
void TfrmExport::forward()
{
    if (currentPage() == 0)
        showPreview();
    else if (currentPage() == 1)
        save();
}

void TfrmExport::back()
{
    if (currentPage() != 1)
        return;
    // The list of places stays open, so its current row can still be read. Only the preview's rows
    // are dropped, and the grid is refreshed after the close because it was showing that query.
    showFirstPage();
    qrData.close();
    grdData->refresh();
}

void TfrmExport::showPreview()
{
    // The page changes before the query runs, so the heading already names the place while the
    // rows are being fetched.
    showSecondPage();
    lbFuar->setText(chosenName());
    guarded([&] {
        ReopenQuery(qrData, {chosenPlace()}, false);
        grdData->setQuery(qrData, previewColumns());
        grdData->setSummaries({{QStringLiteral("TalepID"), orv::ui::SummaryKind::Count, QStringLiteral("(#) kayıt")}});
    });
}

void TfrmExport::save()
{
    guarded([&] {
        // The query runs again instead of reusing the preview's rows, so the file holds what the
        // database returns at this moment and may differ from the preview.
        ReopenQuery(qExport, {chosenPlace()}, false);
        // The document is complete before the file name is asked for, so an error in reading or
        // converting the rows comes up before the user picks a file.
        const QByteArray document = RequestFile::fromQuery(qExport, chosenName(), clock()).toXml();
        const QString fileName = fileQuestions().saveFileName(kFileFilter, QStringLiteral("xml"));
        // Leaves only the lambda: nothing is written and the preview page stays, ready for another
        // try.
        if (fileName.isEmpty())
            return;
        // Created after the file question, so the wait cursor covers the writing and not the
        // dialog.
        WaitCursor wait;
        orv::samples::writeWholeFile(fileName, document);
        // Reached only when the write did not throw, so the closing page stands for a written
        // file.
        showDonePage();
    });
}
