/*
 * Splits a text into literal and expression parts once, so that it can be rendered repeatedly
 * against different contexts. parse finds each bracketed part with closingBracket and keeps the
 * parts in text order; render, usesTotalPages and aggregates then walk that list. Which kind a
 * part is depends only on whether its expression is valid.
 */
#include "platform/report/prepare/texttemplate.h"

#include "platform/report/prepare/reportvalues.h"

namespace orv::report {

namespace {

// Index of the ']' that closes the '[' at open, or -1.
qsizetype closingBracket(QStringView text, qsizetype open)
{
    // Quotes count only from the opening bracket on, so an apostrophe in the literal text before
    // it does no harm. A quote left open hides every later ']' and gives -1.
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

}  // namespace

TextTemplate TextTemplate::parse(QStringView text, QStringList* problems)
{
    TextTemplate t;
    QString literal;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : closingBracket(text, open);
        // Everything from pos on becomes literal, later brackets included: "[a [b]" never gets
        // back to depth 0, so its inner [b] is not tried as an expression.
        if (close < 0) {
            literal += text.mid(pos);
            break;
        }
        literal += text.mid(pos, open - pos);
        const QStringView inner = text.mid(open + 1, close - open - 1);
        QString error;
        Expression expression = Expression::parse(inner, &error);
        if (expression.isValid()) {
            // The pending literal goes in first to keep the text order; an empty one is left out,
            // so adjacent expressions have no part between them.
            if (!literal.isEmpty())
                t.m_parts.push_back({literal, {}});
            literal.clear();
            t.m_parts.push_back({QString(), expression});
        } else {
            // The part returns to the pending literal with its brackets and joins the text on both
            // sides.
            literal += text.mid(open, close - open + 1);
            if (problems)
                problems->push_back(QStringLiteral("[%1]: %2").arg(inner, error));
        }
        pos = close + 1;
    }
    if (!literal.isEmpty())
        t.m_parts.push_back({literal, {}});
    return t;
}

QString TextTemplate::render(const ExpressionContext& context, QStringView displayFormat) const
{
    QString out;
    for (const Part& part : m_parts) {
        if (part.expression.isValid())
            out += values::format(part.expression.evaluate(context), displayFormat);
        else
            out += part.literal;
    }
    return out;
}

bool TextTemplate::usesTotalPages() const
{
    for (const Part& part : m_parts) {
        if (part.expression.usesTotalPages())
            return true;
    }
    return false;
}

QVector<const AggregateCall*> TextTemplate::aggregates() const
{
    QVector<const AggregateCall*> out;
    for (const Part& part : m_parts)
        out += part.expression.aggregates();
    return out;
}

}  // namespace orv::report
