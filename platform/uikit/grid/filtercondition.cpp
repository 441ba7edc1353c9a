/*
 * Supplies the captions of the filter operators and tells which of them need a value; FilterDialog
 * casts list positions to FilterOperator and back, so captions and enumerators must keep the same
 * order.
 */
#include "platform/uikit/grid/filtercondition.h"

namespace orv::ui {

QStringList filterOperatorCaptions()
{
    return {
        QStringLiteral("eşittir"),      QStringLiteral("eşit değildir"),
        QStringLiteral("küçüktür"),     QStringLiteral("küçük veya eşittir"),
        QStringLiteral("büyüktür"),     QStringLiteral("büyük veya eşittir"),
        QStringLiteral("içerir"),       QStringLiteral("içermez"),
        QStringLiteral("ile başlar"),   QStringLiteral("boştur"),
        QStringLiteral("boş değildir"),
    };
}

bool operatorTakesValue(FilterOperator op) { return op != FilterOperator::IsEmpty && op != FilterOperator::IsNotEmpty; }

}  // namespace orv::ui
