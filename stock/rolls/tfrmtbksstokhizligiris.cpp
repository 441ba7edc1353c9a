#include "stock/rolls/tfrmtbksstokhizligiris.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/kit/appexception.h"
#include "core/kit/dialogbuttons.h"
#include "core/kit/tinserteditform.h"
#include "platform/db/connection.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"
#include "stock/rolls/rollfilters.h"
#include "stock/rolls/rolllines.h"
#include "stock/rolls/rolltexts.h"
#include "stock/rolls/rollvalues.h"
#include "stock/rolls/tbkstools.h"

using orv::ui::ChildRowGrid;
using orv::ui::GridColumn;

namespace {
constexpr int kTopNo = 0;
constexpr int kMiktar = 1;

// The first required cell of a row that is empty, with its message; column
// -1 when the row is complete.
std::pair<int, QString> missingCell(const ChildRowGrid& grid, int row)
{
    for (int column : {kTopNo, kMiktar})
        if (grid.value(row, column).isNull())
            return {column, RollTexts::kRequired.arg(grid.columns()[column].caption)};
    return {-1, {}};
}
}  // namespace

TfrmTBKSStokHizliGiris::TfrmTBKSStokHizliGiris(QWidget* parent)
    : QDialog(parent), m_cards(DataModul->cnn, kRollCardsSql)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(kCaption);
    GenBarcodeType = GetSetting(TBKSTools::kStyleSetting);
    if (GenBarcodeType.isEmpty()) {
        SetSetting(TBKSTools::kStyleSetting, QStringLiteral("1"));
        GenBarcodeType = GetSetting(TBKSTools::kStyleSetting);
    }
    if (GenBarcodeType != u"1" && GenBarcodeType != u"2") {
        orv::ui::showWarning(kUnknownStyle.arg(GenBarcodeType));
        GenBarcodeType = QStringLiteral("1");
    }

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbStokKodu = new orv::ui::LookupCombo(this);
    cbStokKodu->setObjectName(QStringLiteral("cbStokKodu"));
    showRollCards(cbStokKodu, &m_cards);
    form->addRow(QStringLiteral("Stok Kodu"), cbStokKodu);
    cbBirim = new orv::ui::LookupCombo(this);
    cbBirim->setObjectName(QStringLiteral("cbBirim"));
    cbBirim->setItems({{TBKSTools::kUnitKg, QStringLiteral("Kg")}, {TBKSTools::kUnitMetre, QStringLiteral("Metre")}});
    form->addRow(QStringLiteral("Birim"), cbBirim);
    layout->addLayout(form);

    grid = new ChildRowGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setColumns(QStringLiteral("ID"),
                     {GridColumn::number(QStringLiteral("TOP_NO"), QStringLiteral("Top No"), QStringLiteral("#,##0"))
                          .withWholeNumbers()
                          .withRange(0, 2147483647),
                      GridColumn::number(QStringLiteral("MIKTAR"), QStringLiteral("Miktar"), QStringLiteral("#,##0.00"))
                          .withRange(0, TBKSTools::kMaxQuantity)
                          .withDecimals(TBKSTools::kQuantityDecimals)});
    grid->setNavigator({ChildRowGrid::NavigatorButton::Insert, ChildRowGrid::NavigatorButton::Delete,
                        ChildRowGrid::NavigatorButton::Post, ChildRowGrid::NavigatorButton::Cancel});
    grid->setNavigatorPlace(ChildRowGrid::NavigatorPlace::Beside);
    grid->setColumnReadOnly(u"TOP_NO", GenBarcodeType == u"2");
    grid->setSummaries({{QStringLiteral("TOP_NO"), orv::ui::SummaryKind::Count, QStringLiteral("#,##0")},
                        {QStringLiteral("MIKTAR"), orv::ui::SummaryKind::Sum, QStringLiteral("#,##0.00")}});
    grid->setRowCheck([](const ChildRowGrid& g, int row) { return missingCell(g, row).second; });
    // Roll after roll from the keyboard: Enter commits the cell and moves
    // on, after "Miktar" to a new row, without leaving the grid.
    enterMovesThroughCells(grid);
    layout->addWidget(grid, 1);
    connect(grid, &ChildRowGrid::rowStarted, this, &TfrmTBKSStokHizliGiris::rowStarted);
    connect(grid, &ChildRowGrid::rowsChanged, this, &TfrmTBKSStokHizliGiris::rowsChanged);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnVazgec);
    layout->addLayout(buttons);
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmTBKSStokHizliGiris::kaydet);
    giveSaveKey(btnKaydet, this);
    connect(btnVazgec, &QPushButton::clicked, this, &TfrmTBKSStokHizliGiris::reject);
    resize(520, 460);
}

// A roll needs its card and unit first; in style 2 the roll number is the
// running row number until the save draws the real one. The row is typed
// from its first open cell on, so the focus is not moved here: Enter then
// walks on to "Miktar" itself.
void TfrmTBKSStokHizliGiris::rowStarted(int row)
{
    for (orv::ui::LookupCombo* box : {cbStokKodu, cbBirim}) {
        if (box->value().isNull()) {
            QMetaObject::invokeMethod(
                this,
                [this, box] {
                    grid->cancelEdit();
                    orv::ui::showError(RollTexts::kRequired.arg(box == cbStokKodu ? QStringLiteral("Stok Kodu")
                                                                                  : QStringLiteral("Birim")));
                    box->setFocus();
                },
                Qt::QueuedConnection);
            return;
        }
    }
    if (GenBarcodeType == u"2")
        grid->setValue(row, kTopNo, grid->rowCount());
}

void TfrmTBKSStokHizliGiris::rowsChanged()
{
    const bool empty = grid->rowCount() == 0;
    cbStokKodu->setEnabled(empty);
    cbBirim->setEnabled(empty);
}

void TfrmTBKSStokHizliGiris::kaydet()
{
    if (!grid->postEdit()) {
        focusMissingCell(grid->currentRow());
        return;
    }
    if (!rowsComplete())
        return;
    if (!guarded([&] { saveRows(); }))
        return;
    m_saved = true;
    accept();
}

// All rows or none: a failure leaves the document as it was and the rows
// in the grid for another try.
void TfrmTBKSStokHizliGiris::saveRows()
{
    const QString stokCode = cbStokKodu->value().toString();
    const QString birim = cbBirim->value().toString();
    orv::db::UnitOfWork work(DataModul->cnn);
    for (const ChildRowGrid::Row& row : grid->rows()) {
        // The stored quantity and its barcode come from the same rounded value.
        const double miktar = TBKSTools::storedQuantity(rollAmount(row.values.value(kMiktar)));
        QVariant topNo = row.values.value(kTopNo);
        QString barcode;
        if (GenBarcodeType == u"2") {
            const QString number = TBKSTools::SonrakiTopNo(stokCode);
            topNo = number.toLongLong();
            barcode = stokCode + number;
        } else {
            barcode = TBKSTools::styleOneBarcode(stokCode, miktar, birim);
        }
        RollLines::insertLine(STOKANAID, barcode, stokCode, miktar, birim, topNo);
    }
    work.commit();
}

// Nothing is stored while any row lacks its roll number or quantity,
// however the row was left (the arrow keys, a click elsewhere).
bool TfrmTBKSStokHizliGiris::rowsComplete()
{
    for (int row = 0; row < grid->rowCount(); ++row) {
        const auto [column, message] = missingCell(*grid, row);
        if (column < 0)
            continue;
        orv::ui::showError(message);
        focusMissingCell(row);
        return false;
    }
    return true;
}

void TfrmTBKSStokHizliGiris::focusMissingCell(int row)
{
    if (row < 0 || row >= grid->rowCount())
        return;
    const int column = missingCell(*grid, row).first;
    if (column >= 0)
        grid->setCurrentRow(row, column);
    grid->table()->setFocus();
}

// Enter in the card box moves to the unit, and from the unit into the
// grid's new row, as in the edit dialogs, instead of pressing "Kaydet"
// before a single roll is typed.
void TfrmTBKSStokHizliGiris::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    const auto within = [focus](QWidget* box) { return focus && (focus == box || box->isAncestorOf(focus)); };
    if (enter && within(cbStokKodu)) {
        cbBirim->comboBox()->setFocus(Qt::TabFocusReason);
        return;
    }
    if (enter && within(cbBirim)) {
        grid->goToNewRow();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmTBKSStokHizliGiris::mayLeave()
{
    if (m_saved || grid->rowCount() == 0)
        return true;
    return orv::ui::ask(RollTexts::kLeaveUnsaved, orv::ui::Buttons::YesNoCancel) == orv::ui::Answer::Yes;
}

void TfrmTBKSStokHizliGiris::reject()
{
    if (mayLeave())
        QDialog::reject();
}

void TfrmTBKSStokHizliGiris::closeEvent(QCloseEvent* event)
{
    if (mayLeave())
        QDialog::closeEvent(event);
    else
        event->ignore();
}
