#include "core/reports/printreport.h"

#include <QDebug>

void PrintReport(const QString& reportId, bool printFlag, const QString& title,
                 const QString& subtitle, int count, const QVariantList& values)
{
    qDebug() << "PrintReport" << reportId << printFlag << title << subtitle << count << values;
}
