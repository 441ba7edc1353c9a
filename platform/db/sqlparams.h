#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace orv::db {

// A statement text with its ":name" and "?" markers found by a real lexer:
// string literals (also q'…' quoting), quoted identifiers, comments and PSQL
// bodies (CREATE/ALTER PROCEDURE, TRIGGER, FUNCTION, PACKAGE and the body of
// EXECUTE BLOCK) are skipped, so a colon there is no marker.
struct ParsedSql {
    QString sql;         // the text for the server, every marker replaced by '?'
    QStringList names;   // one entry per distinct parameter, in order of first
                         // occurrence; names compare case-insensitively, and
                         // every plain '?' is a parameter of its own with an empty name
    QList<int> markers;  // for each '?' of sql, from the left: its index in names
};

ParsedSql parseParameters(QStringView sql);

}  // namespace orv::db
