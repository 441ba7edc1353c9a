#pragma once

#include "platform/uikit/editors/distinctcombo.h"

namespace orv::db {
class Query;
}
namespace orv::ui {
class DataGrid;
class LookupCombo;
}  // namespace orv::ui

// The cards as the roll windows offer them: keyed by stock code, the
// drop-down showing code, supplier, fabric, pattern and variant.
inline const QString kRollCardsSql =
    QStringLiteral("SELECT STOKCODE, DESEN_NO, KUMAS, VARYANT, FIRMA FROM CEKILIST_STOK_TANIMLARI ORDER BY STOKCODE");
void showRollCards(orv::ui::LookupCombo* box, orv::db::Query* cards);

// "Aktar"/"Excel": the grid's shown rows to an Excel file.
void exportShownRows(orv::ui::DataGrid* grid);

// A filter box of the roll reports: the distinct values of one column to
// pick from, any text typed, and the Delete key empties it.
class RollPickFilter : public orv::ui::DistinctCombo {
    Q_OBJECT
public:
    explicit RollPickFilter(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
