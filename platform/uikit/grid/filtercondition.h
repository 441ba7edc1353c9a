#pragma once

#include <QString>
#include <QStringList>

namespace orv::ui {

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Contains,
    NotContains,
    StartsWith,
    IsEmpty,
    IsNotEmpty
};

// One line of the filter dialog: the column, the comparison and the value
// as the user typed it (numbers and dates in their Turkish forms).
struct FilterCondition {
    int column = -1;
    FilterOperator op = FilterOperator::Equal;
    QString value;
};

QStringList filterOperatorCaptions();  // in the order of FilterOperator
bool operatorTakesValue(FilterOperator op);

}  // namespace orv::ui
