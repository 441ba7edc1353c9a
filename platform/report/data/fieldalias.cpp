/*
 * Parses alias lines and compares field names for the data sets.
 */
#include "platform/report/data/fieldalias.h"

#include "platform/text/turkishcase.h"

namespace orv::report {

QVector<FieldAlias> parseAliases(QStringView text)
{
    QVector<FieldAlias> aliases;
    for (QStringView line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const qsizetype eq = line.indexOf(u'=');
        // "=Name" has its '=' at 0 and no field, so it is skipped too.
        if (eq <= 0)
            continue;
        // Only the field is trimmed; spaces in the display name stay.
        aliases.push_back({line.left(eq).trimmed().toString(), line.mid(eq + 1).toString()});
    }
    return aliases;
}

bool sameFieldName(QStringView a, QStringView b)
{
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    return text::turkishLower(a) == text::turkishLower(b);
}

}  // namespace orv::report
