#include "samples/requests/requestbarchart.h"

#include <cmath>

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QStackedBarSeries>
#include <QValueAxis>

#include "platform/db/query.h"

namespace {

// A bar series has one colour per set, so the bars take turns over a few
// sets of a stacked series, each set holding every n-th bar. Every set holds
// a cell for every bar and the chart draws each cell as an item of its own,
// so the colours give way to the count: past a few hundred bars they repeat
// less, and a chart of thousands of bars (a year of requests) is one colour.
const QList<QColor> kPalette = {QColor(0x4f81bd), QColor(0xc0504d), QColor(0x9bbb59), QColor(0x8064a2),
                                QColor(0x4bacc6), QColor(0xf79646), QColor(0x2c4d75), QColor(0x772c2a),
                                QColor(0x5f7530), QColor(0xb65708)};

constexpr qsizetype kCellBudget = 1000;

}  // namespace

RequestBarChart::RequestBarChart(QWidget* parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setAnimationOptions(QChart::NoAnimation);
}

void RequestBarChart::setChartTitle(const QString& title)
{
    m_title = title;
    chart()->setTitle(title);
}

void RequestBarChart::setData(const orv::db::Query& data, QStringView labelField, QStringView valueField)
{
    m_labels.clear();
    m_values.clear();
    const int label = data.isOpen() ? data.fieldIndex(labelField) : -1;
    const int value = data.isOpen() ? data.fieldIndex(valueField) : -1;
    if (label >= 0 && value >= 0) {
        m_labels.reserve(data.recordCount());
        m_values.reserve(data.recordCount());
        for (int row = 0; row < data.recordCount(); ++row) {
            m_labels << data.value(row, label).toString();
            m_values << data.value(row, value).toDouble();
        }
    }
    rebuild();
}

void RequestBarChart::rebuild()
{
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes())
        c->removeAxis(axis);
    if (m_values.isEmpty())
        return;

    auto* series = new QStackedBarSeries;
    const qsizetype sets = std::clamp<qsizetype>(kCellBudget / m_values.size(), 1, kPalette.size());
    double highest = 0;
    for (qsizetype s = 0; s < sets; ++s) {
        auto* set = new QBarSet(QString());
        set->setColor(kPalette[s]);
        QList<qreal> column(m_values.size(), 0.0);
        for (qsizetype i = s; i < m_values.size(); i += sets) {
            column[i] = m_values[i];
            highest = std::max(highest, m_values[i]);
        }
        set->append(column);
        series->append(set);
    }
    series->setBarWidth(0.8);
    series->setLabelsVisible(true);
    series->setLabelsFormat(QStringLiteral("@value"));
    c->addSeries(series);

    auto* categories = new QBarCategoryAxis;
    // Labels may repeat (an empty code and design): each bar needs its own
    // category, so repeated texts get invisible trailing blanks.
    QStringList shown;
    QHash<QString, int> seen;
    for (const QString& text : m_labels)
        shown << text + QString(seen[text]++, u' ');
    categories->append(shown);
    categories->setLabelsAngle(-90);
    c->addAxis(categories, Qt::AlignBottom);
    series->attachAxis(categories);

    // Counts are whole numbers: the ticks go in whole steps of 1, 2 or 5
    // times a power of ten, so no two tick labels read the same.
    double step = 1;
    for (int i = 0; highest / step > 8; ++i)
        step *= i % 3 == 1 ? 2.5 : 2;
    auto* heights = new QValueAxis;
    heights->setRange(0, std::ceil((highest * 1.1 + 1) / step) * step);
    heights->setTickType(QValueAxis::TicksDynamic);
    heights->setTickAnchor(0);
    heights->setTickInterval(step);
    heights->setLabelFormat(QStringLiteral("%d"));
    c->addAxis(heights, Qt::AlignLeft);
    series->attachAxis(heights);
}
