/*
 * Rewrites SQL text so that named ":name" markers become plain "?", and records which parameter
 * slot each "?" reads its value from. The leading keywords are read first, because they decide how
 * much of the text may hold parameters at all. One pass then moves a single position through the
 * input and appends to the output, with literals, quoted identifiers and comments copied whole so
 * that nothing inside them counts as a marker. A name used again shares its slot, while each bare
 * "?" gets one of its own.
 */
#include "platform/db/sqlparams.h"

namespace orv::db {
namespace {

// Accepts Unicode letters, so ":şube" is a marker; a digit cannot start a name, so the colon in
// "1:5" is copied as ordinary text.
bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; }

// Walks the statement once, copying it to the output and calling back on
// every parameter marker outside literals, identifiers and comments.
class Lexer {
public:
    // A marker shrinks or keeps its length, so the output never outgrows the input.
    explicit Lexer(QStringView sql) : m_in(sql) { m_out.sql.reserve(sql.size()); }

    // Good for one call per Lexer, since the result is moved out of m_out.
    ParsedSql run()
    {
        const Kind kind = statementKind();
        if (kind == Kind::PsqlDefinition) {
            m_out.sql = m_in.toString();
            return std::move(m_out);
        }
        while (m_pos < m_in.size()) {
            if (skipNonCode())
                continue;
            const QChar c = m_in[m_pos];
            // The depth test passes over an AS inside parentheses, such as a CAST in a parameter's
            // default. Markers before the block's own AS have already become slots by now.
            if (kind == Kind::ExecuteBlock && atKeyword(u"AS") && m_depth == 0) {
                // Everything after the block's AS is PSQL: its colons name variables.
                m_out.sql += m_in.mid(m_pos);
                break;
            }
            if (c == u'(')
                ++m_depth;
            else if (c == u')' && m_depth > 0)
                --m_depth;
            if (c == u'?') {
                addSlot(QString());
                ++m_pos;
            } else if (c == u':' && m_pos + 1 < m_in.size() && isIdentStart(m_in[m_pos + 1])) {
                qsizetype end = m_pos + 1;
                while (end < m_in.size() && isIdentChar(m_in[end]))
                    ++end;
                addSlot(m_in.mid(m_pos + 1, end - m_pos - 1).toString());
                m_pos = end;
            } else if (isIdentStart(c)) {
                // Taking the word whole keeps a q at its end, directly before a quote, from being
                // read as the start of a q'...' literal.
                copyWord();
            } else {
                m_out.sql += c;
                ++m_pos;
            }
        }
        return std::move(m_out);
    }

private:
    enum class Kind { Plain, ExecuteBlock, PsqlDefinition };

    // Reads the leading keywords without consuming them.
    Kind statementKind()
    {
        QStringList words;
        qsizetype saved = m_pos;
        // skipNonCode() appends to the output as it moves, so the text is put back along with the
        // position; otherwise leading blanks and comments would appear twice.
        QString savedOut = m_out.sql;
        // Five words reach past prefixes such as CREATE OR ALTER to the object's type.
        while (words.size() < 5 && m_pos < m_in.size()) {
            if (skipNonCode())
                continue;
            if (!isIdentStart(m_in[m_pos]))
                break;
            qsizetype start = m_pos;
            while (m_pos < m_in.size() && isIdentChar(m_in[m_pos]))
                ++m_pos;
            words << m_in.mid(start, m_pos - start).toString().toUpper();
        }
        m_pos = saved;
        m_out.sql = savedOut;
        if (words.size() >= 2 && words[0] == u"EXECUTE" && words[1] == u"BLOCK")
            return Kind::ExecuteBlock;
        if (words.isEmpty())
            return Kind::Plain;
        const QString& first = words[0];
        if (first == u"CREATE" || first == u"ALTER" || first == u"RECREATE") {
            for (const QString& w : words.mid(1)) {
                if (w == u"PROCEDURE" || w == u"TRIGGER" || w == u"FUNCTION" || w == u"PACKAGE")
                    return Kind::PsqlDefinition;
            }
        }
        return Kind::Plain;
    }

    // Copies a literal, quoted identifier, comment or blank run; true if it did.
    bool skipNonCode()
    {
        const QChar c = m_in[m_pos];
        if (c == u'\'')
            return copyQuoted(u'\'');
        if (c == u'"')
            return copyQuoted(u'"');
        if ((c == u'q' || c == u'Q') && m_pos + 2 < m_in.size() && m_in[m_pos + 1] == u'\'')
            return copyAlternateQuote();
        if (c == u'-' && m_pos + 1 < m_in.size() && m_in[m_pos + 1] == u'-')
            return copyUntil(u"\n", m_pos + 2);
        if (c == u'/' && m_pos + 1 < m_in.size() && m_in[m_pos + 1] == u'*')
            return copyUntil(u"*/", m_pos + 2);
        if (c.isSpace()) {
            m_out.sql += c;
            ++m_pos;
            return true;
        }
        return false;
    }

    bool copyQuoted(QChar quote)
    {
        qsizetype end = m_pos + 1;
        // An unterminated literal runs to the end of the text. In 'it''s' the doubled quote is
        // stepped over as a pair, so the literal ends at the last quote.
        while (end < m_in.size()) {
            if (m_in[end] == quote) {
                if (end + 1 < m_in.size() && m_in[end + 1] == quote) {
                    end += 2;  // doubled quote inside the literal
                    continue;
                }
                ++end;
                break;
            }
            ++end;
        }
        copyTo(end);
        return true;
    }

    // q'<…>' with the closing partner of the opening character.
    bool copyAlternateQuote()
    {
        const QChar open = m_in[m_pos + 2];
        QChar close = open;
        if (open == u'(')
            close = u')';
        else if (open == u'[')
            close = u']';
        else if (open == u'{')
            close = u'}';
        else if (open == u'<')
            close = u'>';
        qsizetype end = m_pos + 3;
        while (end + 1 < m_in.size() && !(m_in[end] == close && m_in[end + 1] == u'\''))
            ++end;
        // Without a closing pair the loop stops near the end and end + 2 would pass it, hence the
        // limit.
        copyTo(qMin(end + 2, m_in.size()));
        return true;
    }

    bool copyUntil(QStringView terminator, qsizetype from)
    {
        qsizetype end = m_in.indexOf(terminator, from);
        copyTo(end < 0 ? m_in.size() : end + terminator.size());
        return true;
    }

    void copyTo(qsizetype end)
    {
        m_out.sql += m_in.mid(m_pos, end - m_pos);
        m_pos = end;
    }

    void copyWord()
    {
        qsizetype end = m_pos;
        while (end < m_in.size() && isIdentChar(m_in[end]))
            ++end;
        copyTo(end);
    }

    bool atKeyword(QStringView word) const
    {
        // Both neighbours are checked, so AS is not found inside a longer identifier.
        if (m_pos > 0 && isIdentChar(m_in[m_pos - 1]))
            return false;
        const qsizetype end = m_pos + word.size();
        if (end > m_in.size() || m_in.mid(m_pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        return end == m_in.size() || !isIdentChar(m_in[end]);
    }

    void addSlot(const QString& name)
    {
        // For "a = :x AND b = ? AND c = :X" the names become "x" and "" and the markers 0, 1, 0:
        // names match without regard to case, and the first spelling is kept.
        m_out.sql += u'?';
        if (!name.isEmpty()) {
            for (int i = 0; i < m_out.names.size(); ++i) {
                if (m_out.names[i].compare(name, Qt::CaseInsensitive) == 0) {
                    m_out.markers << i;
                    return;
                }
            }
        }
        m_out.names << name;
        m_out.markers << int(m_out.names.size() - 1);
    }

    // Only a view: the caller's text must stay alive while the lexer runs.
    QStringView m_in;
    qsizetype m_pos = 0;
    int m_depth = 0;
    ParsedSql m_out;
};

}  // namespace

ParsedSql parseParameters(QStringView sql) { return Lexer(sql).run(); }

}  // namespace orv::db
