#pragma once

#include <QString>
#include <QStringView>

// Upper and lower case by the Turkish rules for the dotted and dotless i
// (i <-> İ, ı <-> I) and by plain Unicode casing for everything else, whatever
// the machine's locale is.
namespace orv::text {

QString turkishUpper(QStringView text);
QString turkishLower(QStringView text);

// A code in capitals: ASCII letters as ASCII capitals (i -> I), others by the
// Turkish rules (ı -> I, ş -> Ş). Codes become barcodes, and a barcode reader
// sends "RIB-2044" for the printed code: "RİB-2044" would be another code, and
// Code 128 cannot carry the "İ" at all.
QString codeUpper(QStringView text);

// A text as searches and filters compare it: in capitals, the dotted and the
// dotless capital I taken as one letter, so "rib" finds a code kept as
// "RIB-2044" as well as one an older version kept as "RİB-2044".
QString searchKey(QStringView text);

}  // namespace orv::text
