#pragma once

#include <QString>
#include <QVariantList>

// Shows the stored report reportId: its preview (printFlag true) or its
// designer (false), with the first count values bound by position to the
// parameters of its master statements. Returns when the window has closed.
// A database error is reported ("Hata: …") and no preview is shown.
void PrintReport(const QString& reportId, bool printFlag, const QString& title, const QString& subtitle, int count,
                 const QVariantList& values);

// The same with masterSql in place of the stored master 1 for this call.
void PrintReport(const QString& reportId, bool printFlag, const QString& title, const QString& subtitle, int count,
                 const QVariantList& values, const QString& masterSql);
