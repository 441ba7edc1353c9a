#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include "bench/stock/stockparts.h"
#include "bench/stock/stockseed.h"
#include "core/data/dbroutines.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "stock/general/stockdocheader.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketiu.h"

namespace stockbench {

void docsSave(int lines, int cards)
{
    using Col = TfrmStokHareketIU::Column;
    TfrmStokHareketIU dialog;
    dialog.Hazirla(StockDocTexts::kTitleReceiptNew, QStringLiteral("i"), QString(), -1,
                   StockDocTexts::kGuideReceiptNew);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.header->cbTip->setValue(100);
    for (int i = 0; i < lines; ++i) {
        QVariantList values(Col::Aciklama + 1);
        const int n = (i * 97) % cards;
        values[Col::StockItemId] = 1000 + n;
        values[Col::StokKodu] = stockCode(n);
        values[Col::Miktar] = 1.5 + i % 10;
        values[Col::Birim] = 3000;
        values[Col::GirisDepo] = kFirstDepot + i % kDepots;
        values[Col::Fiyat] = 12.25;
        dialog.grid->appendRow(values);
    }
    const int before = SelectValue(QStringLiteral("select count(*) from STOCK_ACTION_DETAILS")).toInt();
    QElapsedTimer timer;
    timer.start();
    dialog.btnKaydet->click();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    const int written = SelectValue(QStringLiteral("select count(*) from STOCK_ACTION_DETAILS")).toInt() - before;
    if (dialog.result() != QDialog::Accepted || written != lines)
        throw std::runtime_error("the receipt was not saved whole");
    print("save_lines", QString::number(lines));
    print("save_ms", ms);
}

}  // namespace stockbench
