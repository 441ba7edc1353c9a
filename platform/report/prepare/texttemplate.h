#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include "platform/report/prepare/expression.h"

namespace orv::report {

// Text of an object: literal text with [expression] parts. Brackets nest
// and quotes inside an expression may hold ']' ("[IIF(a = 1, '[x]', '')]").
// A '[' without its ']' and a part that does not parse stay literal text.
class TextTemplate {
public:
    TextTemplate() = default;
    // Parse errors are appended to problems as "[part]: reason".
    static TextTemplate parse(QStringView text, QStringList* problems = nullptr);

    // displayFormat as ReportObject::displayFormat, applied to each part.
    QString render(const ExpressionContext& context, QStringView displayFormat = {}) const;
    bool usesTotalPages() const;
    QVector<const AggregateCall*> aggregates() const;

private:
    struct Part {
        QString literal;
        Expression expression;  // valid for an expression part
    };
    QVector<Part> m_parts;
};

}  // namespace orv::report
