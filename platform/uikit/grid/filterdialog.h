#pragma once

#include <QDialog>
#include <QList>

#include "platform/uikit/grid/filtercondition.h"

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace orv::ui {

class QueryModel;

// "Süz": the user builds conditions (field, operator, value), all of which a
// row must meet.
class FilterDialog : public QDialog {
    Q_OBJECT
public:
    FilterDialog(const QueryModel& model, const QList<FilterCondition>& conditions, QWidget* parent = nullptr);

    QList<FilterCondition> conditions() const;
    void addLine(const FilterCondition& condition = {});
    void clearLines();
    int lineCount() const { return int(m_lines.size()); }

private:
    struct Line {
        QComboBox* field;
        QComboBox* op;
        QLineEdit* value;
    };

    void updateValueState(const Line& line);

    const QueryModel& m_model;
    QList<int> m_columns;  // model column per field-box entry
    QGridLayout* m_grid = nullptr;
    QList<Line> m_lines;
};

}  // namespace orv::ui
