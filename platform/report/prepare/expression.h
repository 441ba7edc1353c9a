#pragma once

#include <memory>

#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVector>

#include "platform/report/prepare/expressioncontext.h"

namespace orv::report {

struct ExpressionNode;

// A parsed expression of a design: field references ds."Field", ds.FIELD
// and <ds."Field">, literals 'text' and numbers, the system values PAGE#,
// TOTALPAGES#, LINE#, DATE and TIME, variables, + - * /, comparisons
// = <> < > <= >=, and/or/not, and the functions Trim, UpperCase,
// LowerCase, FormatFloat(pattern, value), IIF(cond, a, b), SUM(expr[, band])
// and COUNT(band). Names of functions and keywords ignore case. Cheap to
// copy: the parsed tree is shared.
class Expression {
public:
    Expression() = default;
    // Invalid (and the reason in error) when the text does not parse.
    static Expression parse(QStringView text, QString* error = nullptr);

    // The text of a field reference, ds."field" with quotes doubled, for a
    // designer or a design built in code: "[" + fieldReference(...) + "]".
    static QString fieldReference(QStringView dataSet, QStringView field);

    bool isValid() const { return bool(m_root); }
    const QString& text() const { return m_text; }
    QVariant evaluate(const ExpressionContext& context) const;

    bool usesTotalPages() const;
    // The SUM and COUNT calls in this expression, outermost first.
    QVector<const AggregateCall*> aggregates() const;

private:
    std::shared_ptr<const ExpressionNode> m_root;
    QString m_text;
};

struct AggregateCall {
    enum class Function { Sum, Count };
    Function function = Function::Sum;
    Expression argument;  // SUM only
    QString band;         // the data band whose rows are counted; empty = the page's first master
};

}  // namespace orv::report
