#include "bench/stock/reportpaint.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include "bench/stock/stockparts.h"
#include "core/data/dmodul.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/datagrid.h"
#include "stock/general/tfrmstokraporu.h"

namespace stockbench {

namespace {

constexpr int kRounds = 3;
const QString kStatement = QStringLiteral("select * from VW_STOCK_REPORT\norder by ITEM_GROUP, ITEM_NAME");

// Watches for the first paint of the grid's rows.
class PaintSeen : public QObject {
public:
    bool seen = false;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            seen = true;
        return false;
    }
};

double fetchSeconds(int& rows)
{
    QElapsedTimer timer;
    timer.start();
    orv::db::Query q(DataModul->cnn, kStatement);
    q.execute();
    rows = q.recordCount();
    return double(timer.nsecsElapsed()) / 1e9;
}

// From opening the window (its boxes, its query) to the rows on screen.
double paintSeconds(int& rows)
{
    QElapsedTimer timer;
    timer.start();
    TfrmStokRaporu window;
    PaintSeen paint;
    window.grid()->view()->viewport()->installEventFilter(&paint);
    window.resize(1200, 700);
    window.show();
    while (!paint.seen)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    rows = window.list().recordCount();
    return seconds;
}

}  // namespace

void reportFirstPaint()
{
    std::vector<double> fetches;
    std::vector<double> paints;
    int fetchedRows = 0;
    int shownRows = 0;
    fetchSeconds(fetchedRows);  // both start from a warm cache
    for (int i = 0; i < kRounds; ++i) {
        fetches.push_back(fetchSeconds(fetchedRows));
        paints.push_back(paintSeconds(shownRows));
    }
    const double fetch = percentile(fetches, 0.5);
    const double paint = percentile(paints, 0.5);
    print("report_rows", QString::number(shownRows));
    print("report_fetch_rows", QString::number(fetchedRows));
    print("report_fetch_seconds", fetch);
    print("report_first_paint_seconds", paint);
    print("ratio", paint / fetch);
}

}  // namespace stockbench
