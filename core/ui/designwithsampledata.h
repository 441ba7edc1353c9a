#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The settings window's "Rapor Tasarla": opens the designer of the stored
// report with sample data from the database, so a design is made against
// real rows. Reports printed through the report manager get their newest
// key as parameter; label reports a label batch of the ten newest samples,
// deleted again when the designer has closed (also when it failed); reports
// that a window keeps itself are designed through a hidden instance of that
// window, asked by class name. Nothing happens for an unknown ID.
void DesignWithSampleData(const QString& reportId);

namespace SampleDesign {

// The key of one label batch (ETIKET_BARKOD_LISTESI.TIME_STAMP, 30
// characters): the server's time stamp and the connection's number.
QString labelBatchKey(const QDateTime& serverTime, qint64 connection);

// The window that owns the design of the report ID, or empty.
QString ownerWindow(const QString& reportId);
// The report IDs whose designs such windows own.
QStringList ownedReports();
// What such a window offers: a Q_INVOKABLE designReport(QString) that opens
// the designer on its design and returns when the designer has closed.
inline constexpr const char* kDesignMethod = "designReport";

}  // namespace SampleDesign
