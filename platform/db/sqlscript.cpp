/*
 * Walks the script once from left to right and gathers text in current until the terminator turns
 * up outside literals and comments. flush then makes the gathered text a statement, a change of
 * terminator, or nothing at all. Literals and comments are taken whole in one step, so a
 * terminator inside them ends nothing. Branches that can jump over line breaks count them, which
 * keeps line in step with the position.
 */
#include "platform/db/sqlscript.h"

#include <QRegularExpression>

namespace orv::db {

namespace {

// Expects upper case and single blanks, as flush prepares them, because the entries are compared
// as plain prefixes: SET NAMES UTF8 matches SET NAMES. A SET statement meant for the server, such
// as SET GENERATOR, matches no entry and stays in the result.
bool isIsqlCommand(const QString& upper)
{
    static const char* const commands[] = {"SET SQL DIALECT", "SET NAMES",   "SET AUTODDL", "SET ECHO",
                                           "SET LIST",        "SET STATS",   "SET PLAN",    "SET COUNT",
                                           "SET BAIL",        "SET HEADING", "SET WARNINGS"};
    for (const char* c : commands) {
        if (upper.startsWith(QLatin1String(c)))
            return true;
    }
    return false;
}

}  // namespace

QList<ScriptStatement> splitScript(const QString& script)
{
    QList<ScriptStatement> out;
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0;
    const qsizetype n = script.size();

    auto flush = [&]() {
        const QString sql = current.trimmed();
        current.clear();
        if (sql.isEmpty())
            return;
        const QString upper = sql.toUpper().simplified();
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Matched on the text as written, not on upper, so that a terminator made of letters keeps
        // its case. While ; is in force, SET TERM ^ ; arrives here as SET TERM ^ and makes ^ the
        // terminator.
        const auto m = setTerm.match(sql.simplified());
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (isIsqlCommand(upper))
            return;
        ScriptStatement s;
        s.sql = sql;
        s.line = startLine;
        s.isCommit = upper == u"COMMIT" || upper == u"COMMIT WORK";
        out << s;
    };

    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        // A comment ahead of the statement sets this too but leaves current blank, so the
        // statement's own first character sets it again.
        if (current.trimmed().isEmpty() && !c.isSpace())
            startLine = line;
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote belongs to the literal: 'it''s' is read as one.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j ends at n, and the literal takes the rest of the script.
            const qsizetype end = qMin(j + 1, n);
            line += int(QStringView(script).mid(i, end - i).count(u'\n'));
            current += QStringView(script).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            qsizetype j = script.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            if (!current.trimmed().isEmpty())
                current += QStringView(script).mid(i, j - i);
            // The line break is left for the next round, which counts it and ends a comment kept
            // inside a statement.
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = j < 0 ? n : j + 2;
            line += int(QStringView(script).mid(i, end - i).count(u'\n'));
            // Comments before a statement are not part of it.
            if (!current.trimmed().isEmpty())
                current += QStringView(script).mid(i, end - i);
            i = end;
            continue;
        }
        if (QStringView(script).mid(i).startsWith(terminator)) {
            flush();
            i += terminator.size();
            continue;
        }
        if (c == u'\n')
            ++line;
        current += c;
        ++i;
    }
    // The last statement may come without a terminator.
    flush();
    return out;
}

}  // namespace orv::db
