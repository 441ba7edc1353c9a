#pragma once

#include <QByteArray>
#include <QString>

#include "platform/report/model/preparedreport.h"

// A prepared report as a file of our own, so that a preview can be saved and
// shown again later without its data. The file is outside input: the reader
// checks the header and its version, every count against the bytes that
// remain, every value against its range, and decodes pictures only as PNG
// within a size limit.
namespace orv::report {

inline const QString kPreparedReportSuffix = QStringLiteral("orp");
inline const QString kPreparedReportFilter = QStringLiteral("Hazırlanmış Rapor (*.orp)");
inline const QString kNotAPreparedReport = QStringLiteral("Dosya bir hazırlanmış rapor değil.");
inline const QString kPreparedReportTooNew = QStringLiteral("Dosya bu programın tanımadığı bir sürümle (%1) yazılmış.");
inline const QString kPreparedReportDamaged = QStringLiteral("Dosya bozuk: %1");

struct PreparedReportLoad {
    bool ok = false;
    QString error;  // for the user, when not ok
    PreparedReport report;
};

QByteArray savePreparedReport(const PreparedReport& report);
PreparedReportLoad loadPreparedReport(const QByteArray& bytes);

}  // namespace orv::report
