/*
 * Turns a data-layer value into display text, choosing the formatter by the variant's stored type.
 */
#include "platform/uikit/editors/editortext.h"

#include <QDate>
#include <QDateTime>

#include "platform/db/decimal.h"
#include "platform/text/formats.h"

namespace orv::ui {

QString editorText(const QVariant& value)
{
    if (value.isNull())
        return {};
    // Decimal's type id is registered at run time, so it can't be a case label and is tested
    // before the switch.
    if (value.typeId() == qMetaTypeId<db::Decimal>())
        return value.value<db::Decimal>().toString().replace(u'.', text::kDecimalSeparator);
    switch (value.typeId()) {
        case QMetaType::QDate:
            return text::formatDate(value.toDate());
        case QMetaType::QDateTime:
            return text::formatDateTime(value.toDateTime());
        case QMetaType::Double:
        case QMetaType::Float:
            return text::formatFloat(value.toDouble(), u"");
        default:
            return value.toString();
    }
}

}  // namespace orv::ui
