#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

namespace orv::report {

struct AggregateCall;

enum class SystemValue { Page, TotalPages, Line, Date, Time };

// What an expression reads while it is evaluated.
class ExpressionContext {
public:
    virtual ~ExpressionContext() = default;
    virtual QVariant field(QStringView dataSet, QStringView field) const = 0;
    // A bare name: a variable of the run; invalid when unknown.
    virtual QVariant variable(QStringView name) const = 0;
    virtual QVariant system(SystemValue value) const = 0;
    virtual QVariant aggregate(const AggregateCall& call) const = 0;
};

}  // namespace orv::report
