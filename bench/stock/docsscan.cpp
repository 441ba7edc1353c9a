#include <random>

#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTableWidget>
#include <QtTest>

#include "bench/stock/stockparts.h"
#include "bench/stock/stockseed.h"
#include "core/data/dmodul.h"
#include "platform/uikit/editors/lookupcombo.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "stock/general/stockdoccards.h"
#include "stock/general/stockdoctexts.h"
#include "stock/general/tfrmstokhareketiu.h"

namespace stockbench {

namespace {

// Notes when the grid's viewport paints the given row: the moment the scanned
// line is on the screen. The rectangle is taken when the paint comes, after
// the grid has laid out and scrolled.
class LinePaintWatch : public QObject {
public:
    explicit LinePaintWatch(QTableWidget& table) : m_table(table) { table.viewport()->installEventFilter(this); }
    void expect(int row)
    {
        m_row = row;
        m_painted = false;
    }
    bool painted() const { return m_painted; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            const QRect line = m_table.visualRect(m_table.model()->index(m_row, TfrmStokHareketIU::StokKodu + 1));
            m_painted = !line.isEmpty() && static_cast<QPaintEvent*>(event)->region().intersects(line);
        }
        return false;
    }

private:
    QTableWidget& m_table;
    int m_row = -1;
    bool m_painted = false;
};

// Half the scans read a barcode, half type a whole stock code.
QStringList scanMix(int count, int cards)
{
    std::mt19937 random(20261217);
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        const int n = int(random() % unsigned(cards));
        texts << (i % 2 == 0 ? barcode(n) : stockCode(n));
    }
    return texts;
}

}  // namespace

void docsScan(int scans, int cards)
{
    const QStringList texts = scanMix(scans, cards);
    TfrmStokHareketIU dialog;
    dialog.Hazirla(StockDocTexts::kTitleReceiptNew, QStringLiteral("i"), QString(), -1,
                   StockDocTexts::kGuideReceiptNew);
    dialog.resize(1200, 700);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.cbBirim->setValue(3000);
    dialog.cbDepo->setValue(kFirstDepot);
    LinePaintWatch watch(*dialog.grid->table());
    std::vector<double> times;
    for (const QString& text : texts) {
        dialog.edKod->setText(text);
        const int before = dialog.grid->rowCount();
        watch.expect(before);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(dialog.edKod, Qt::Key_Return);
        // The dialog's event loop lays the grid out and paints what changed.
        while (!watch.painted() && timer.elapsed() < 2000)
            QCoreApplication::processEvents();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (dialog.grid->rowCount() != before + 1 || !watch.painted())
            throw std::runtime_error("the scan did not show one new line");
        // Between two scans the loop also deletes the editors the grid closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The card lookup alone, the share of the database in a scan.
    std::vector<double> lookups;
    orv::db::Query lookup(DataModul->cnn, StockDocCards::kLookupSql);
    for (const QString& text : texts.mid(0, 200)) {
        QElapsedTimer timer;
        timer.start();
        lookup.setParams({text, text});
        lookup.execute();
        lookups.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    print("scans", QString::number(times.size()));
    print("lookup_p50_ms", percentile(lookups, 0.5));
    print("scan_p50_ms", percentile(times, 0.5));
    print("scan_p99_ms", percentile(times, 0.99));
    print("scan_max_ms", percentile(times, 1.0));
    dialog.hide();
}

}  // namespace stockbench
