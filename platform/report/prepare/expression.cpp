/*
 * Turns the text of a report expression into a tree and computes values from it. Expression::parse
 * lets the lexer cut the whole text into tokens, the parser build nodes from them, and then fills
 * in the SUM arguments that the parser set aside. The finished tree is shared and read-only, so it
 * can be evaluated repeatedly with different contexts. Fields, variables, system values and
 * aggregates are asked of the context during evaluation, while literals sit in the tree. A syntax
 * error travels as a ParseError and ends in parse as an error text and an expression without a
 * root.
 */
#include "platform/report/prepare/expression.h"

#include <stdexcept>
#include <vector>

#include "platform/report/prepare/reportvalues.h"
#include "platform/text/formats.h"
#include "platform/text/turkishcase.h"

namespace orv::report {

// The type decides which members count. Negate and Not have one entry in args, Binary has two and
// Call has as many as its function takes. An aggregate leaves args empty and keeps its operand
// inside the AggregateCall, so code that walks args does not reach it.
struct ExpressionNode {
    enum class Type { Literal, Field, Name, System, Call, Aggregate, Negate, Not, Binary };
    enum class Op { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or };
    enum class Function { Trim, UpperCase, LowerCase, FormatFloat, Iif };

    Type type = Type::Literal;
    QVariant literal;
    QString dataSet;
    QString name;
    SystemValue system = SystemValue::Page;
    Function function = Function::Trim;
    Op op = Op::Add;
    std::vector<std::shared_ptr<const ExpressionNode>> args;
    std::shared_ptr<AggregateCall> aggregate;
};

namespace {

using Node = ExpressionNode;
using NodePtr = std::shared_ptr<const Node>;

struct ParseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A default token is the End marker, which the lexer relies on when it closes the list.
struct Token {
    enum class Kind { End, Number, String, QuotedName, Ident, Symbol };
    Kind kind = Kind::End;
    QString text;
    double number = 0;
};

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_'; }

bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

class Lexer {
public:
    explicit Lexer(QStringView text) : m_text(text) {}

    // The list always closes with an End token, so the parser can peek without checking the size.
    // Code that takes the End token must throw, because the next peek would read past the vector.
    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        for (;;) {
            skipSpace();
            if (m_pos >= m_text.size())
                break;
            tokens.push_back(next());
        }
        tokens.push_back({});
        return tokens;
    }

private:
    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    // Reads up to the closing quote and drops the outer quotes. A doubled quote stands for one
    // quote character, so 'it''s' becomes it's.
    Token quoted(QChar quote, Token::Kind kind)
    {
        QString out;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size())
                throw ParseError("unterminated quote");
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                if (m_pos < m_text.size() && m_text[m_pos] == quote) {
                    out += c;
                    ++m_pos;
                    continue;
                }
                return {kind, out, 0};
            }
            out += c;
        }
    }

    Token next()
    {
        const QChar c = m_text[m_pos];
        if (c == u'\'')
            return quoted(c, Token::Kind::String);
        if (c == u'"')
            return quoted(c, Token::Kind::QuotedName);
        if (c.isDigit()) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || m_text[m_pos] == u'.'))
                ++m_pos;
            bool ok = false;
            const QString text = m_text.mid(start, m_pos - start).toString();
            const double value = text.toDouble(&ok);
            if (!ok)
                throw ParseError("malformed number");
            return {Token::Kind::Number, text, value};
        }
        if (isIdentStart(c)) {
            const qsizetype start = m_pos;
            while (m_pos < m_text.size() && isIdentPart(m_text[m_pos]))
                ++m_pos;
            // One trailing # belongs to the word, which is how PAGE# and LINE# arrive as single
            // identifiers. Elsewhere # is an unexpected character.
            if (m_pos < m_text.size() && m_text[m_pos] == u'#')
                ++m_pos;
            return {Token::Kind::Ident, m_text.mid(start, m_pos - start).toString(), 0};
        }
        // Must be tried before the single characters, or <= would come out as < followed by =.
        for (const char* two : {"<>", "<=", ">="}) {
            if (m_text.mid(m_pos).startsWith(QLatin1String(two))) {
                m_pos += 2;
                return {Token::Kind::Symbol, QString::fromLatin1(two), 0};
            }
        }
        if (QStringView(u"()<>=+-*/,.").contains(c)) {
            ++m_pos;
            return {Token::Kind::Symbol, QString(c), 0};
        }
        throw ParseError(qPrintable(QStringLiteral("unexpected character '%1'").arg(c)));
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// The lexer has no keyword tokens: words such as "and" are plain identifiers until the parser asks
// here. A quoted "and" is another token kind and does not match.
bool isKeyword(const Token& t, const char* word)
{
    return t.kind == Token::Kind::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Recursive descent with one method per precedence level, from loosest to tightest: or, and, not,
// comparison, + and -, * and /, unary minus, primary. A method parses its operands with the next
// tighter level, so 1 + 2 * 3 becomes Add(1, Mul(2, 3)) and not a = b becomes Not(Eq(a, b)). A
// parser serves one text: a throw leaves its position and depth as they were.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

    NodePtr parseAll()
    {
        NodePtr root = parseOr();
        // Without this check, text after a complete expression would be dropped silently: 1 2
        // would parse as 1.
        if (peek().kind != Token::Kind::End)
            throw ParseError(qPrintable(QStringLiteral("unexpected '%1'").arg(peek().text)));
        return root;
    }

private:
    const Token& peek() const { return m_tokens[m_pos]; }
    Token take() { return m_tokens[m_pos++]; }
    bool isSymbol(const char* s) const { return peek().kind == Token::Kind::Symbol && peek().text == QLatin1String(s); }
    bool acceptSymbol(const char* s)
    {
        if (!isSymbol(s))
            return false;
        ++m_pos;
        return true;
    }
    void expectSymbol(const char* s)
    {
        if (!acceptSymbol(s))
            throw ParseError(qPrintable(QStringLiteral("'%1' expected").arg(QLatin1String(s))));
    }

    static NodePtr binary(Node::Op op, NodePtr a, NodePtr b)
    {
        auto n = std::make_shared<Node>();
        n->type = Node::Type::Binary;
        n->op = op;
        n->args = {std::move(a), std::move(b)};
        return n;
    }

    // Every nesting level passes here; a design is user input, so a deep
    // one must not exhaust the stack.
    NodePtr parseOr()
    {
        if (++m_depth > kMaxDepth)
            throw ParseError("expression nested too deeply");
        NodePtr left = parseAnd();
        while (isKeyword(peek(), "or")) {
            take();
            // The result becomes the left operand of the next round, so a chain groups from the
            // left.
            left = binary(Node::Op::Or, left, parseAnd());
        }
        --m_depth;
        return left;
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        while (isKeyword(peek(), "and")) {
            take();
            left = binary(Node::Op::And, left, parseNot());
        }
        return left;
    }

    NodePtr parseNot()
    {
        if (isKeyword(peek(), "not")) {
            take();
            // A chain of "not" recurses without going through parseOr, so it has to count its own
            // depth.
            if (++m_depth > kMaxDepth)
                throw ParseError("expression nested too deeply");
            auto n = std::make_shared<Node>();
            n->type = Node::Type::Not;
            n->args = {parseNot()};
            --m_depth;
            return n;
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr left = parseAdditive();
        static const std::pair<const char*, Node::Op> ops[] = {{"=", Node::Op::Eq},  {"<>", Node::Op::Ne},
                                                               {"<=", Node::Op::Le}, {">=", Node::Op::Ge},
                                                               {"<", Node::Op::Lt},  {">", Node::Op::Gt}};
        // Symbols are compared as whole tokens, so < cannot match a <= token and the order of the
        // table does not matter. At most one comparison is taken: in a = b = c the second = is
        // left over and parseAll rejects it.
        for (const auto& [symbol, op] : ops) {
            if (acceptSymbol(symbol))
                return binary(op, left, parseAdditive());
        }
        return left;
    }

    NodePtr parseAdditive()
    {
        // Building leftwards matters for subtraction: 10 - 4 - 3 becomes Sub(Sub(10, 4), 3), which
        // is 3. Grouping from the right would give 9. Division in parseMultiplicative depends on
        // the same loop shape.
        NodePtr left = parseMultiplicative();
        for (;;) {
            if (acceptSymbol("+"))
                left = binary(Node::Op::Add, left, parseMultiplicative());
            else if (acceptSymbol("-"))
                left = binary(Node::Op::Sub, left, parseMultiplicative());
            else
                return left;
        }
    }

    NodePtr parseMultiplicative()
    {
        NodePtr left = parseUnary();
        for (;;) {
            if (acceptSymbol("*"))
                left = binary(Node::Op::Mul, left, parseUnary());
            else if (acceptSymbol("/"))
                left = binary(Node::Op::Div, left, parseUnary());
            else
                return left;
        }
    }

    // The minus binds tighter than * and /, so -2 * 3 is (-2) * 3. It recurses into itself, which
    // allows --5 and is why it counts depth just as parseNot does.
    NodePtr parseUnary()
    {
        if (acceptSymbol("-")) {
            if (++m_depth > kMaxDepth)
                throw ParseError("expression nested too deeply");
            auto n = std::make_shared<Node>();
            n->type = Node::Type::Negate;
            n->args = {parseUnary()};
            --m_depth;
            return n;
        }
        return parsePrimary();
    }

    // The type is not set because a new node is a Literal by default.
    static NodePtr literal(QVariant value)
    {
        auto n = std::make_shared<Node>();
        n->literal = std::move(value);
        return n;
    }

    // Called with the dot already taken. The name may be bare or quoted, as in Orders.Total or
    // Orders."Net Total"; quotes are needed once it holds a space or a symbol.
    NodePtr fieldAfterDataSet(const QString& dataSet)
    {
        const Token name = take();
        if (name.kind != Token::Kind::QuotedName && name.kind != Token::Kind::Ident)
            throw ParseError("field name expected after '.'");
        auto n = std::make_shared<Node>();
        n->type = Node::Type::Field;
        n->dataSet = dataSet;
        n->name = name.text;
        return n;
    }

    // <ds."Field">: the closing '>' may have been read as part of ">=".
    NodePtr bracketedField()
    {
        const Token ds = take();
        if (ds.kind != Token::Kind::Ident)
            throw ParseError("data set name expected after '<'");
        expectSymbol(".");
        NodePtr field = fieldAfterDataSet(ds.text);
        // The text <ds."F">=5 is lexed with >= as one token. The > half closes the bracket, and
        // the token is rewritten to = without moving on, so parseComparison then reads it as an
        // equality with 5.
        if (isSymbol(">=")) {
            m_tokens[m_pos].text = QStringLiteral("=");
            return field;
        }
        expectSymbol(">");
        return field;
    }

    NodePtr parsePrimary()
    {
        const Token t = take();
        switch (t.kind) {
            case Token::Kind::End:
                throw ParseError("unexpected end of expression");
            case Token::Kind::Number:
                return literal(t.number);
            case Token::Kind::String:
                return literal(t.text);
            case Token::Kind::QuotedName:
                throw ParseError("a quoted field name needs its data set");
            case Token::Kind::Symbol:
                if (t.text == u"(") {
                    // Starts again at the loosest level, so parentheses may hold any expression.
                    // This is also where nesting adds to the depth.
                    NodePtr inner = parseOr();
                    expectSymbol(")");
                    return inner;
                }
                if (t.text == u"<")
                    return bracketedField();
                throw ParseError(qPrintable(QStringLiteral("unexpected '%1'").arg(t.text)));
            case Token::Kind::Ident:
                return identifier(t);
        }
        return {};
    }

    // The token after the word is looked at first, so DATE.Day is a field of a data set called
    // DATE, while DATE alone is the system value.
    NodePtr identifier(const Token& t)
    {
        if (acceptSymbol("."))
            return fieldAfterDataSet(t.text);
        if (acceptSymbol("("))
            return call(t.text);
        if (isKeyword(t, "true"))
            return literal(true);
        if (isKeyword(t, "false"))
            return literal(false);
        static const std::pair<const char*, SystemValue> systems[] = {{"PAGE#", SystemValue::Page},
                                                                      {"TOTALPAGES#", SystemValue::TotalPages},
                                                                      {"LINE#", SystemValue::Line},
                                                                      {"DATE", SystemValue::Date},
                                                                      {"TIME", SystemValue::Time}};
        auto n = std::make_shared<Node>();
        for (const auto& [word, value] : systems) {
            if (isKeyword(t, word)) {
                n->type = Node::Type::System;
                n->system = value;
                return n;
            }
        }
        // An unknown word is not a syntax error. PAGE without its # parses as a variable name, and
        // the context decides what it gives when evaluated.
        n->type = Node::Type::Name;
        n->name = t.text;
        return n;
    }

    // The caller has taken the opening parenthesis; this takes the closing one. Empty parentheses
    // give no arguments, while a trailing comma fails because parseOr then meets the closing
    // parenthesis.
    std::vector<NodePtr> arguments()
    {
        std::vector<NodePtr> args;
        if (acceptSymbol(")"))
            return args;
        do {
            args.push_back(parseOr());
        } while (acceptSymbol(","));
        expectSymbol(")");
        return args;
    }

    QString bandArgument()
    {
        const Token band = take();
        if (band.kind != Token::Kind::Ident && band.kind != Token::Kind::QuotedName && band.kind != Token::Kind::String)
            throw ParseError("band name expected");
        return band.text;
    }

    // Accepts SUM(expression), SUM(expression, band), COUNT() and COUNT(band). The band is a name
    // and not an expression, so it is read as one token and not evaluated.
    NodePtr aggregate(AggregateCall::Function function)
    {
        auto call = std::make_shared<AggregateCall>();
        call->function = function;
        if (function == AggregateCall::Function::Sum) {
            // Only the node is kept for now, next to the call it belongs to. The call is shared
            // with the tree node made below, so parse can still set its argument after the tree is
            // built.
            m_aggregateArgs.push_back({call, parseOr()});
            if (acceptSymbol(","))
                call->band = bandArgument();
        } else if (!isSymbol(")")) {
            call->band = bandArgument();
        }
        expectSymbol(")");
        auto n = std::make_shared<Node>();
        n->type = Node::Type::Aggregate;
        n->aggregate = call;
        return n;
    }

    NodePtr call(const QString& name)
    {
        const auto is = [&name](const char* word) {
            return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
        };
        // SUM and COUNT come before the table because their arguments may include a band name,
        // which the general argument list would read as a variable.
        if (is("SUM"))
            return aggregate(AggregateCall::Function::Sum);
        if (is("COUNT"))
            return aggregate(AggregateCall::Function::Count);
        static const std::tuple<const char*, Node::Function, int> functions[] = {
            {"Trim", Node::Function::Trim, 1},
            {"UpperCase", Node::Function::UpperCase, 1},
            {"LowerCase", Node::Function::LowerCase, 1},
            {"FormatFloat", Node::Function::FormatFloat, 2},
            {"IIF", Node::Function::Iif, 3}};
        for (const auto& [word, function, arity] : functions) {
            if (!is(word))
                continue;
            auto n = std::make_shared<Node>();
            n->type = Node::Type::Call;
            n->function = function;
            n->name = name;
            n->args = arguments();
            // The evaluator indexes args without checking their number, so a wrong count has to be
            // stopped here. A function added to the table needs its correct arity for the same
            // reason.
            if (int(n->args.size()) != arity)
                throw ParseError(qPrintable(QStringLiteral("%1 takes %2 argument(s)").arg(name).arg(arity)));
            return n;
        }
        throw ParseError(qPrintable(QStringLiteral("unknown function %1").arg(name)));
    }

public:
    // SUM arguments, made into Expressions by Expression::parse.
    struct PendingArgument {
        std::shared_ptr<AggregateCall> call;
        NodePtr node;
    };
    std::vector<PendingArgument> m_aggregateArgs;

private:
    // The outermost parseOr already counts as one, so 199 nested parentheses around a number pass
    // and 200 throw.
    static constexpr int kMaxDepth = 200;
    std::vector<Token> m_tokens;
    qsizetype m_pos = 0;
    int m_depth = 0;
};

// Walks the tree recursively. It holds only a reference to the context, so it must not outlive the
// evaluate call that creates it.
class Evaluator {
public:
    explicit Evaluator(const ExpressionContext& context) : m_context(context) {}

    QVariant eval(const Node& n) const
    {
        switch (n.type) {
            case Node::Type::Literal:
                return n.literal;
            case Node::Type::Field:
                return m_context.field(n.dataSet, n.name);
            case Node::Type::Name:
                return m_context.variable(n.name);
            case Node::Type::System:
                return m_context.system(n.system);
            case Node::Type::Aggregate:
                return m_context.aggregate(*n.aggregate);
            case Node::Type::Negate:
                return -values::toNumber(eval(*n.args[0]));
            case Node::Type::Not:
                return !values::truthy(eval(*n.args[0]));
            case Node::Type::Call:
                return call(n);
            case Node::Type::Binary:
                return binary(n);
        }
        return {};
    }

private:
    QVariant call(const Node& n) const
    {
        switch (n.function) {
            case Node::Function::Trim:
                return values::toText(eval(*n.args[0])).trimmed();
            case Node::Function::UpperCase:
                return text::turkishUpper(values::toText(eval(*n.args[0])));
            case Node::Function::LowerCase:
                return text::turkishLower(values::toText(eval(*n.args[0])));
            case Node::Function::FormatFloat:
                // The expression names the format first and the number second, as in
                // FormatFloat('#,##0.00', Price), while text::formatFloat takes them the other way
                // round.
                return text::formatFloat(values::toNumber(eval(*n.args[1])), values::toText(eval(*n.args[0])));
            case Node::Function::Iif:
                // Only the chosen branch is evaluated, so the other one asks the context for
                // nothing.
                return values::truthy(eval(*n.args[0])) ? eval(*n.args[1]) : eval(*n.args[2]);
        }
        return {};
    }

    QVariant binary(const Node& n) const
    {
        // And and Or are handled before both operands are evaluated, so the right side is skipped
        // when the left one settles the result. The result is a boolean, not one of the operands.
        if (n.op == Node::Op::And)
            return values::truthy(eval(*n.args[0])) && values::truthy(eval(*n.args[1]));
        if (n.op == Node::Op::Or)
            return values::truthy(eval(*n.args[0])) || values::truthy(eval(*n.args[1]));
        const QVariant a = eval(*n.args[0]);
        const QVariant b = eval(*n.args[1]);
        switch (n.op) {
            case Node::Op::Add:
                // Plus adds only when both sides are numeric; otherwise both become text and are
                // joined, so 'A' + 'B' gives AB. The other arithmetic operators convert to numbers
                // in any case.
                if (values::isNumeric(a) && values::isNumeric(b))
                    return values::toNumber(a) + values::toNumber(b);
                return values::toText(a) + values::toText(b);
            case Node::Op::Sub:
                return values::toNumber(a) - values::toNumber(b);
            case Node::Op::Mul:
                return values::toNumber(a) * values::toNumber(b);
            case Node::Op::Div: {
                const double d = values::toNumber(b);
                // Division by zero gives an empty value instead of infinity or an error, so the
                // report can go on.
                return d == 0.0 ? QVariant() : QVariant(values::toNumber(a) / d);
            }
            case Node::Op::Eq:
                return values::compare(a, b) == 0;
            case Node::Op::Ne:
                return values::compare(a, b) != 0;
            case Node::Op::Lt:
                return values::compare(a, b) < 0;
            case Node::Op::Gt:
                return values::compare(a, b) > 0;
            case Node::Op::Le:
                return values::compare(a, b) <= 0;
            case Node::Op::Ge:
                return values::compare(a, b) >= 0;
            // Reached by no operator in practice, since And and Or have returned above.
            default:
                return {};
        }
    }

    const ExpressionContext& m_context;
};

bool usesTotalPages(const Node& n)
{
    if (n.type == Node::Type::System && n.system == SystemValue::TotalPages)
        return true;
    // The operand of a SUM is not in args, so SUM(Price * TOTALPAGES#) would be missed without
    // this look into the aggregate.
    if (n.aggregate && n.aggregate->argument.usesTotalPages())
        return true;
    for (const NodePtr& arg : n.args) {
        if (usesTotalPages(*arg))
            return true;
    }
    return false;
}

// The pointers are not owned by the list. They stay valid as long as some copy of the expression
// keeps the tree alive.
void collectAggregates(const Node& n, QVector<const AggregateCall*>& out)
{
    if (n.aggregate)
        out.push_back(n.aggregate.get());
    for (const NodePtr& arg : n.args)
        collectAggregates(*arg, out);
}

}  // namespace

// The error text is written only on failure and left untouched on success, so a caller should
// judge by the returned expression. The source text is kept in both cases.
Expression Expression::parse(QStringView text, QString* error)
{
    Expression e;
    e.m_text = text.toString();
    if (text.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("empty expression");
        return e;
    }
    try {
        // The lexer runs to the end before parsing starts, so a bad character late in the text is
        // reported ahead of an earlier grammar error. Tokens copy their text, so the tree does not
        // refer to the caller's string.
        Parser parser(Lexer(text).run());
        NodePtr root = parser.parseAll();
        // Gives the SUM calls their operands as Expressions. This must come before the result is
        // used, because evaluation and usesTotalPages read the argument through the call.
        for (auto& pending : parser.m_aggregateArgs) {
            Expression argument;
            argument.m_root = pending.node;
            pending.call->argument = argument;
        }
        e.m_root = std::move(root);
    } catch (const ParseError& failure) {
        if (error)
            *error = QString::fromUtf8(failure.what());
    }
    return e;
}

// Writes a reference that parse reads back: field Net "A" of data set Orders becomes Orders."Net
// ""A""". The data set is written bare, so it has to be a valid identifier.
QString Expression::fieldReference(QStringView dataSet, QStringView field)
{
    QString name = field.toString();
    name.replace(u'"', QStringLiteral("\"\""));
    return dataSet.toString() + QStringLiteral(".\"") + name + u'"';
}

QVariant Expression::evaluate(const ExpressionContext& context) const
{
    // An expression that is empty or failed to parse evaluates to an invalid QVariant.
    if (!m_root)
        return {};
    return Evaluator(context).eval(*m_root);
}

// The namespace is spelled out because the member of the same name hides the free function.
bool Expression::usesTotalPages() const { return m_root && report::usesTotalPages(*m_root); }

QVector<const AggregateCall*> Expression::aggregates() const
{
    QVector<const AggregateCall*> out;
    if (m_root)
        collectAggregates(*m_root, out);
    return out;
}

}  // namespace orv::report
