#include "stock/rolls/tfrmtbksstokhizligiris.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/dmodul.h"
#include "core/data/settings.h"
#include "core/ui/appexception.h"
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
                          .withRange(0, TBKSTools::kMaxQuantity)});
    grid->setNavigator({ChildRowGrid::NavigatorButton::Insert, ChildRowGrid::NavigatorButton::Delete,
                        ChildRowGrid::NavigatorButton::Post, ChildRowGrid::NavigatorButton::Cancel});
    grid->setColumnReadOnly(u"TOP_NO", GenBarcodeType == u"2");
    grid->setRowCheck([](const ChildRowGrid& g, int row) -> QString {
        for (int column : {kTopNo, kMiktar})
            if (g.value(row, column).isNull())
                return RollTexts::kRequired.arg(g.columns()[column].caption);
        return {};
    });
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
    connect(btnVazgec, &QPushButton::clicked, this, &TfrmTBKSStokHizliGiris::reject);
    resize(520, 460);
}

// A roll needs its card and unit first; in style 2 the roll number is the
// running row number until the save draws the real one.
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
    grid->setCurrentRow(row, kMiktar);
}

void TfrmTBKSStokHizliGiris::rowsChanged()
{
    const bool empty = grid->rowCount() == 0;
    cbStokKodu->setEnabled(empty);
    cbBirim->setEnabled(empty);
}

void TfrmTBKSStokHizliGiris::kaydet()
{
    if (!grid->postEdit())
        return;
    try {
        saveRows();
    } catch (const std::exception& e) {
        AppException(e);
        return;
    }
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
        const double miktar = rollAmount(row.values.value(kMiktar));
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
