#pragma once

#include <QString>
#include <QVariantList>

// Shows the stored report reportId: its preview (printFlag true) or its
// designer (false), with the master statements' parameters bound by position
// from values (count = number of values used). Returns when the window has
// closed.
void PrintReport(const QString& reportId, bool printFlag, const QString& title,
                 const QString& subtitle, int count, const QVariantList& values);
