#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

namespace orv::bench {

// The benchmark's 40-column table: sample-card-like rows with integers,
// money, dates, blank-padded and variable text in Turkish, and some NULLs.
// Rows are a pure function of their ID, so every run inserts the same data.
class SampleRows {
public:
    static int columnCount();
    static QString createTable(const QString& table);
    static QString selectAll(const QString& table);
    static QString insert(const QString& table);

    static QVariantList row(int id);
    static QList<QVariantList> rows(int firstId, int count);
};

}  // namespace orv::bench
