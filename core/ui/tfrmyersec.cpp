/*
 * Fills a grid with the stored places and turns the user's pick into a setting. hazirla() has to
 * run before the dialog is shown: it chooses the setting's name and loads the rows that secClick()
 * later reads. The button and a double click both end in secClick(), which writes the setting and
 * accepts; cancelling leaves the setting as it was.
 */
#include "core/ui/tfrmyersec.h"

#include <QHeaderView>

#include "core/data/dbroutines.h"
#include "core/data/settings.h"
#include "core/data/waitcursor.h"
#include "platform/uikit/messages.h"
#include "ui_tfrmyersec.h"

namespace {
constexpr int kKodColumn = 0;
constexpr int kYerColumn = 1;
}  // namespace

TfrmYerSec::TfrmYerSec(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), ui(std::make_unique<Ui::TfrmYerSec>())
{
    ui->setupUi(this);
    ui->grdYer->setColumnHidden(kKodColumn, true);
    ui->grdYer->horizontalHeader()->setHighlightSections(false);
    connect(ui->btnSec, &QPushButton::clicked, this, &TfrmYerSec::secClick);
    connect(ui->btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->grdYer, &QTableWidget::cellDoubleClicked, this, &TfrmYerSec::secClick);
}

TfrmYerSec::~TfrmYerSec() = default;

void TfrmYerSec::hazirla(int fuarid, int istekformtipi)
{
    // Any value other than 1 selects the showroom setting.
    fAyarStr = istekformtipi == 1 ? kFuarAyar : kShowroomAyar;
    WaitCursor wait;
    orv::db::Query places(SharedDatabase(), kSelectSql);
    places.open();
    QTableWidget* grid = ui->grdYer;
    grid->setRowCount(places.recordCount());
    // Stays 0 unless a key matches: with keys 7, 3, 9 and fuarid 3 it becomes 1.
    int start = 0;
    for (int r = 0; r < places.recordCount(); ++r) {
        auto* kod = new QTableWidgetItem(places.value(r, 0).toString());
        // The hidden cell keeps the raw database value next to its text; secClick() stores this
        // one.
        kod->setData(Qt::UserRole, places.value(r, 0));
        grid->setItem(r, kKodColumn, kod);
        grid->setItem(r, kYerColumn, new QTableWidgetItem(places.value(r, 1).toString()));
        if (places.value(r, 0).toInt() == fuarid)
            start = r;
    }
    ui->lbCount->setText(QString::number(places.recordCount()));
    if (grid->rowCount() > 0)
        grid->setCurrentCell(start, kYerColumn);
}

void TfrmYerSec::secClick()
{
    QTableWidget* grid = ui->grdYer;
    if (grid->rowCount() == 0 || grid->currentRow() < 0) {
        // Nothing happening at all would leave the user wondering why.
        orv::ui::showWarning(kBosListe);
        return;
    }
    SetSetting(fAyarStr, grid->item(grid->currentRow(), kKodColumn)->data(Qt::UserRole).toString());
    accept();
}
