#pragma once

#include <QVariant>

#include "platform/db/decimal.h"

// Roll quantities are exact decimals in the database (NUMERIC): read them
// through the Decimal itself, not through QVariant's converters, which a
// program only has once someone registered them.
inline double rollAmount(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<orv::db::Decimal>())
        return value.value<orv::db::Decimal>().toDouble();
    return value.toDouble();
}
