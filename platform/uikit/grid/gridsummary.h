#pragma once

#include <QString>

namespace orv::ui {

enum class SummaryKind { Count, Sum, Average };

// A footer cell: shown under the column of field, formatted with the
// picture of orv::text::formatFloat ("(#) kayıt", "#,##0").
struct GridSummary {
    QString field;
    SummaryKind kind = SummaryKind::Count;
    QString format;
};

}  // namespace orv::ui
