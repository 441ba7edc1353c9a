#pragma once

#include <QString>
#include <QStringView>
#include <QVector>

namespace orv::report {

// "FIELD=Display name": the display name under which a design sees a field.
struct FieldAlias {
    QString field;
    QString displayName;
    bool operator==(const FieldAlias&) const = default;
};

// One alias per line; blank lines and lines without '=' are skipped, the
// display name is everything after the first '=' ("A=B=C" names A "B=C").
// Carriage returns of CRLF texts are dropped.
QVector<FieldAlias> parseAliases(QStringView text);

// Equality of field references: Unicode case folding, or Turkish lower case,
// so that "KUMAŞ TANIMI" finds "Kumaş Tanımı" and "kalite_kodu" finds
// "KALITE_KODU".
bool sameFieldName(QStringView a, QStringView b);

}  // namespace orv::report
