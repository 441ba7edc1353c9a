/*
 * Makes report objects from a kind, a name and a rectangle, leaving the remaining members at the
 * defaults of the struct.
 */
#include "platform/report/model/reportobject.h"

namespace orv::report {

ReportObject ReportObject::makeText(const QString& name, QRectF rect, const QString& text)
{
    ReportObject o = makeOfKind(Kind::Text, name, rect);
    o.text = text;
    return o;
}

ReportObject ReportObject::makeOfKind(Kind kind, const QString& name, QRectF rect)
{
    ReportObject o;
    o.kind = kind;
    o.name = name;
    o.rect = rect;
    return o;
}

}  // namespace orv::report
