#pragma once

#include <QChartView>
#include <QList>
#include <QStringList>

namespace orv::db {
class Query;
}

// A bar per row of a data set, in its order: the label written upright
// under the bar, the value on it, bars in changing colours, no legend.
class RequestBarChart : public QChartView {
    Q_OBJECT
public:
    explicit RequestBarChart(QWidget* parent = nullptr);

    // Draws the rows of data; labelField and valueField name its fields.
    void setData(const orv::db::Query& data, QStringView labelField, QStringView valueField);
    void setChartTitle(const QString& title);

    // What is drawn, bar by bar.
    const QStringList& labels() const { return m_labels; }
    const QList<double>& values() const { return m_values; }

private:
    void rebuild();

    QStringList m_labels;
    QList<double> m_values;
    QString m_title;
};
