#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "platform/uikit/grid/gridcolumn.h"

// What the two document windows show of a roll line, and the guarded
// changes of a receipt roll: a roll that has been issued from (SEVK_MIKTARI
// above 0, as the database keeps it) is neither changed nor deleted.
namespace RollLines {

QList<orv::ui::GridColumn> lineColumns();

// Inserts a roll line under a fresh key inside the caller's unit of work;
// returns the key.
int insertLine(const QVariant& stokAnaId, const QString& barcode, const QString& stokCode, double miktar,
               const QString& birim, const QVariant& topNo, const QVariant& cikisId = {});

enum class Outcome { Done, Issued, Gone };
// Fresh from the database: is the roll issued, or gone?
Outcome rollState(int id);
// Deletes one receipt roll unless it has been issued from.
Outcome deleteUnissued(int id);

}  // namespace RollLines
