#include "samples/prices/pricegrid.h"

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/db/query.h"
#include "platform/uikit/grid/childrowgrid.h"

orv::ui::LookupChoices choicesOf(const QString& sql)
{
    orv::db::Query q(DataModul->cnn, sql);
    q.execute();
    orv::ui::LookupChoices choices;
    for (int r = 0; r < q.recordCount(); ++r)
        choices.append({q.value(r, 0), q.value(r, 1).toString()});
    return choices;
}

void makeReadOnly(orv::ui::ChildRowGrid& grid)
{
    grid.setRowsFixed(true);
    for (const orv::ui::GridColumn& c : grid.columns())
        grid.setColumnReadOnly(c.field, true);
}

void allowEditing(orv::ui::ChildRowGrid& grid, const QStringList& fields)
{
    for (const orv::ui::GridColumn& c : grid.columns())
        grid.setColumnReadOnly(c.field, !fields.contains(c.field, Qt::CaseInsensitive));
}

QVariant cellParam(const QVariant& value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()) ? QVariant() : value;
}

QString storeError(const std::exception& error) { return QStringLiteral("Hata: ") + ErrorText(error); }
