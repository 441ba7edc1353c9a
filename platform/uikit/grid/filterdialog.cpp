/*
 * Lets the user edit filter conditions as lines of field, operator and value boxes and reads them
 * back as a list. The constructor fixes the offered columns and builds the grid first, because
 * addLine needs both, then adds one line per given condition. The boxes themselves hold the edited
 * state until conditions() collects it, leaving out unfinished lines.
 */
#include "platform/uikit/grid/filterdialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/uikit/grid/querymodel.h"

namespace orv::ui {

namespace {
const QString kCaption = QStringLiteral("Süz");
const QString kAddLine = QStringLiteral("Koşul Ekle");
const QString kClear = QStringLiteral("Temizle");
const QString kOk = QStringLiteral("Tamam");
const QString kCancel = QStringLiteral("Vazgeç");
}  // namespace

FilterDialog::FilterDialog(const QueryModel& model, const QList<FilterCondition>& conditions, QWidget* parent)
    : QDialog(parent), m_model(model)
{
    setWindowTitle(kCaption);
    for (int i = 0; i < model.columnCount(); ++i) {
        const ColumnKind kind = model.column(i).kind;
        if (model.column(i).visible && kind != ColumnKind::Picture)
            m_columns << i;
    }
    auto* layout = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    m_grid->addWidget(new QLabel(QStringLiteral("Alan")), 0, 0);
    m_grid->addWidget(new QLabel(QStringLiteral("Koşul")), 0, 1);
    m_grid->addWidget(new QLabel(QStringLiteral("Değer")), 0, 2);
    layout->addLayout(m_grid);
    layout->addStretch();

    auto* buttons = new QDialogButtonBox;
    QPushButton* add = buttons->addButton(kAddLine, QDialogButtonBox::ActionRole);
    QPushButton* clear = buttons->addButton(kClear, QDialogButtonBox::ResetRole);
    buttons->addButton(kOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(kCancel, QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(add, &QPushButton::clicked, this, [this] { addLine(); });
    connect(clear, &QPushButton::clicked, this, [this] {
        clearLines();
        addLine();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (const FilterCondition& condition : conditions)
        addLine(condition);
    // Without earlier conditions the dialog still opens with one line to fill in.
    if (m_lines.isEmpty())
        addLine();
    resize(560, sizeHint().height());
}

void FilterDialog::addLine(const FilterCondition& condition)
{
    Line line{new QComboBox, new QComboBox, new QLineEdit};
    // The model column travels as item data because hidden and picture columns shift the entries:
    // with column 1 hidden, entry 1 carries column 2.
    for (int column : std::as_const(m_columns))
        line.field->addItem(m_model.column(column).caption, column);
    line.op->addItems(filterOperatorCaptions());
    // A new line has column -1, which indexOf does not find; max turns that -1 into entry 0.
    line.field->setCurrentIndex(std::max(0, int(m_columns.indexOf(condition.column))));
    line.op->setCurrentIndex(int(condition.op));
    line.value->setText(condition.value);
    // Grid row 0 holds the headings, so the first line goes to row 1.
    const int row = int(m_lines.size()) + 1;
    m_grid->addWidget(line.field, row, 0);
    m_grid->addWidget(line.op, row, 1);
    m_grid->addWidget(line.value, row, 2);
    m_lines << line;
    connect(line.op, &QComboBox::currentIndexChanged, this, [this, line] { updateValueState(line); });
    // The operator was set before the connection existed, so the value box must be brought into
    // step here.
    updateValueState(line);
}

void FilterDialog::clearLines()
{
    // Deleting a box also takes it out of the layout and ends its connections, so addLine can use
    // the same grid rows again.
    for (const Line& line : std::as_const(m_lines)) {
        delete line.field;
        delete line.op;
        delete line.value;
    }
    m_lines.clear();
}

QList<FilterCondition> FilterDialog::conditions() const
{
    QList<FilterCondition> result;
    for (const Line& line : m_lines) {
        const auto op = FilterOperator(line.op->currentIndex());
        // The field index is -1 when no column could be offered. A blank value drops the line
        // unless its operator takes none, so an untouched line filters nothing.
        if (line.field->currentIndex() < 0 || (operatorTakesValue(op) && line.value->text().trimmed().isEmpty()))
            continue;
        result << FilterCondition{line.field->currentData().toInt(), op, line.value->text()};
    }
    return result;
}

void FilterDialog::updateValueState(const Line& line)
{
    const bool takesValue = operatorTakesValue(FilterOperator(line.op->currentIndex()));
    line.value->setEnabled(takesValue);
    if (!takesValue)
        line.value->clear();
}

}  // namespace orv::ui
