#pragma once

#include <functional>

#include <QString>
#include <QVariant>
#include <QVariantList>

// One print of sample labels: rows of ETIKET_BARKOD_LISTESI under a stamp
// of this print only, the active label report over them, and the rows gone
// again afterwards.
class LabelBatch {
public:
    using Printer = std::function<void(const QString& reportId, bool printFlag, const QString& title,
                                       const QString& subtitle, int count, const QVariantList& values)>;

    LabelBatch();

    // "RK0001" when the workstation's AktifEtiket is 100 (or missing), else "RK0005".
    static QString activeReport();
    // At most 30 characters: the time to the millisecond, this connection's
    // number on the server and a counter of this program, so that two
    // workstations printing at the same moment never share a batch.
    static QString newStamp();

    const QString& stamp() const { return m_stamp; }
    // A label position: a sample key, or null for a position left blank.
    void add(const QVariant& id) { m_ids << id; }
    int size() const { return int(m_ids.size()); }

    // Writes the rows, prints them with the active label report and deletes
    // them, also when the insert or the print fails (the error then goes on
    // to the caller).
    void print(const Printer& printer) { print(printer, activeReport()); }
    // The same with the given label report.
    void print(const Printer& printer, const QString& reportId);

private:
    void removeRows();

    QString m_stamp;
    QVariantList m_ids;
};
