#include "platform/uikit/grid/childrowgrid.h"

#include "platform/db/query.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/childcelldelegate.h"
#include "platform/uikit/messages.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace orv::ui {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kDirtyRole = Qt::UserRole + 1;
// On the key item: the row has posted values; on a value item: that value.
constexpr int kPostedRole = Qt::UserRole + 2;

}  // namespace

ChildRowGrid::ChildRowGrid(QWidget* parent) : QWidget(parent)
{
    m_table = new QTableWidget(this);
    m_delegate = new ChildCellDelegate(m_columns, this);
    m_table->setItemDelegate(m_delegate);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) { onItemChanged(item->row()); });
    connect(m_table, &QTableWidget::currentCellChanged, this, &ChildRowGrid::onCurrentCellChanged);
}

ChildRowGrid::~ChildRowGrid()
{
    m_table->setItemDelegate(nullptr);
}

void ChildRowGrid::setColumns(const QString& keyField, QList<GridColumn> columns)
{
    m_keyField = keyField;
    m_columns = std::move(columns);
    QStringList captions{keyField};
    for (const GridColumn& column : std::as_const(m_columns))
        captions << column.caption;
    m_updating = true;
    m_table->clear();
    m_table->setRowCount(0);
    m_table->setColumnCount(int(captions.size()));
    m_table->setHorizontalHeaderLabels(captions);
    m_table->setColumnHidden(0, true);
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).width > 0)
            m_table->setColumnWidth(i + 1, m_columns.at(i).width);
    }
    m_updating = false;
    m_removedKeys.clear();
    ensureNewLine();
}

void ChildRowGrid::setChoices(QStringView field, LookupChoices choices, QList<QStringList> details)
{
    const int column = columnOf(field);
    if (column < 0)
        return;
    m_columns[column].choices = std::move(choices);
    m_columns[column].choiceDetails = std::move(details);
    m_table->viewport()->update();
}

void ChildRowGrid::setMaxLength(QStringView field, int length)
{
    const int column = columnOf(field);
    if (column >= 0)
        m_columns[column].maxLength = length;
}

int ChildRowGrid::columnOf(QStringView field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ChildRowGrid::load(const db::Query& query)
{
    m_updating = true;
    m_table->setRowCount(0);
    const int keyIndex = query.fieldIndex(m_keyField);
    QList<int> fields;
    for (const GridColumn& column : std::as_const(m_columns))
        fields << query.fieldIndex(column.field);
    for (int r = 0; query.isOpen() && r < query.recordCount(); ++r) {
        QVariantList values;
        for (int i = 0; i < fields.size(); ++i) {
            QVariant value = fields.at(i) < 0 ? QVariant() : query.value(r, fields.at(i));
            if (m_columns.at(i).kind == ColumnKind::Number && !value.isNull())
                value = cellformat::toNumber(value);
            values << value;
        }
        addLine(keyIndex < 0 ? QVariant() : query.value(r, keyIndex), values, false);
        keepPosted(r);
    }
    m_updating = false;
    m_removedKeys.clear();
    ensureNewLine();
    emit rowsChanged();
}

void ChildRowGrid::clear()
{
    m_updating = true;
    m_table->setRowCount(0);
    m_updating = false;
    m_removedKeys.clear();
    ensureNewLine();
    emit rowsChanged();
}

void ChildRowGrid::addLine(const QVariant& key, const QVariantList& values, bool dirty)
{
    const bool wasUpdating = m_updating;
    m_updating = true;
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto* keyItem = new QTableWidgetItem;
    keyItem->setData(kKeyRole, key);
    keyItem->setData(kDirtyRole, dirty);
    keyItem->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(row, 0, keyItem);
    for (int i = 0; i < m_columns.size(); ++i) {
        auto* item = new QTableWidgetItem;
        item->setData(Qt::EditRole, values.value(i));
        m_table->setItem(row, i + 1, item);
    }
    m_updating = wasUpdating;
}

// The last line stays an empty new row; typing into it makes it a row of
// its own and opens the next empty line.
void ChildRowGrid::ensureNewLine()
{
    const int last = m_table->rowCount() - 1;
    if (last < 0 || !m_table->item(last, 0)->data(kKeyRole).isNull() || isDirty(last))
        addLine({}, {}, false);
    updateRowLabels();
}

void ChildRowGrid::updateRowLabels()
{
    QStringList labels;
    for (int r = 1; r < m_table->rowCount(); ++r)
        labels << QString::number(r);
    labels << QStringLiteral("*");
    m_table->setVerticalHeaderLabels(labels);
}

int ChildRowGrid::rowCount() const
{
    return std::max(0, m_table->rowCount() - 1);
}

QVariant ChildRowGrid::key(int row) const
{
    return row >= 0 && row < rowCount() ? m_table->item(row, 0)->data(kKeyRole) : QVariant();
}

QVariant ChildRowGrid::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    return m_table->item(row, column + 1)->data(Qt::EditRole);
}

QVariant ChildRowGrid::value(int row, QStringView field) const
{
    return value(row, columnOf(field));
}

void ChildRowGrid::setValue(int row, int column, const QVariant& value)
{
    if (row < 0 || row > rowCount() || column < 0 || column >= m_columns.size())
        return;
    m_table->item(row, column + 1)->setData(Qt::EditRole, value);
}

int ChildRowGrid::appendRow(const QVariantList& values)
{
    const int row = rowCount();
    m_updating = true;
    for (int i = 0; i < m_columns.size(); ++i)
        m_table->item(row, i + 1)->setData(Qt::EditRole, values.value(i));
    setDirty(row, true);
    keepPosted(row);  // a row added by the program counts as posted
    m_updating = false;
    ensureNewLine();
    emit rowsChanged();
    return row;
}

bool ChildRowGrid::removeRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    const QVariant saved = key(row);
    if (!saved.isNull())
        m_removedKeys << cellformat::plainText(saved);
    m_updating = true;
    m_table->removeRow(row);
    updateRowLabels();
    m_updating = false;
    emit rowsChanged();
    return true;
}

bool ChildRowGrid::removeCurrentRow()
{
    return removeRow(currentRow());
}

int ChildRowGrid::currentRow() const
{
    return m_table->currentRow();
}

void ChildRowGrid::setCurrentRow(int row, int column)
{
    m_table->setCurrentCell(row, column + 1);
}

QList<ChildRowGrid::Row> ChildRowGrid::rows() const
{
    QList<Row> result;
    for (int r = 0; r < rowCount(); ++r) {
        Row row{key(r), {}};
        for (int c = 0; c < m_columns.size(); ++c)
            row.values << value(r, c);
        result << row;
    }
    return result;
}

bool ChildRowGrid::postEdit()
{
    m_delegate->commitOpenEditor();
    const int row = currentRow();
    return row < 0 || checkRow(row);
}

bool ChildRowGrid::isDirty(int row) const
{
    const QTableWidgetItem* item = m_table->item(row, 0);
    return item && item->data(kDirtyRole).toBool();
}

void ChildRowGrid::setDirty(int row, bool dirty)
{
    if (QTableWidgetItem* item = m_table->item(row, 0))
        item->setData(kDirtyRole, dirty);
}

void ChildRowGrid::keepPosted(int row)
{
    m_table->item(row, 0)->setData(kPostedRole, true);
    for (int i = 0; i < m_columns.size(); ++i) {
        QTableWidgetItem* item = m_table->item(row, i + 1);
        item->setData(kPostedRole, item->data(Qt::EditRole));
    }
}

bool ChildRowGrid::checkRow(int row)
{
    if (row >= rowCount() || !isDirty(row))
        return true;
    if (m_check) {
        const QString message = m_check(*this, row);
        if (!message.isEmpty()) {
            showError(message);
            return false;
        }
    }
    setDirty(row, false);
    keepPosted(row);
    return true;
}

void ChildRowGrid::cancelEdit()
{
    m_delegate->commitOpenEditor();  // closes the editor; its value is undone below
    const int row = currentRow();
    if (row < 0 || row >= rowCount() || !isDirty(row))
        return;
    m_updating = true;
    if (!m_table->item(row, 0)->data(kPostedRole).toBool()) {
        m_table->removeRow(row);
        m_updating = false;
        ensureNewLine();
    } else {
        for (int i = 0; i < m_columns.size(); ++i) {
            QTableWidgetItem* item = m_table->item(row, i + 1);
            item->setData(Qt::EditRole, item->data(kPostedRole));
        }
        setDirty(row, false);
        m_updating = false;
    }
    emit rowsChanged();
}

void ChildRowGrid::onItemChanged(int row)
{
    if (m_updating || row < 0)
        return;
    m_updating = true;
    setDirty(row, true);
    m_updating = false;
    ensureNewLine();
    emit rowsChanged();
}

void ChildRowGrid::onCurrentCellChanged(int row, int column, int previousRow, int previousColumn)
{
    Q_UNUSED(column);
    if (m_updating || previousRow < 0 || previousRow == row || checkRow(previousRow))
        return;
    // The row that failed its check keeps the focus until it is put right.
    m_updating = true;
    m_table->setCurrentCell(previousRow, previousColumn);
    m_updating = false;
}

bool ChildRowGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            removeCurrentRow();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
