#pragma once

#include <QString>
#include <QStringView>

// Upper and lower case by the Turkish rules for the dotted and dotless i
// (i <-> İ, ı <-> I) and by plain Unicode casing for everything else, whatever
// the machine's locale is.
namespace orv::text {

QString turkishUpper(QStringView text);
QString turkishLower(QStringView text);

}  // namespace orv::text
