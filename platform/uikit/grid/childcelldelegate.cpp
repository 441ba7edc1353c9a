#include "platform/uikit/grid/childcelldelegate.h"

#include "platform/text/formats.h"
#include "platform/uikit/grid/cellformat.h"

#include <QComboBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace orv::ui {

namespace {

// The drop-down lists each choice with its further texts in columns.
void fillWithDetails(QComboBox& combo, const GridColumn& column)
{
    auto* model = new QStandardItemModel(&combo);
    for (int i = 0; i < column.choices.size(); ++i) {
        QList<QStandardItem*> items{new QStandardItem(column.choices[i].second)};
        items.first()->setData(column.choices[i].first, Qt::UserRole);
        for (const QString& detail : column.choiceDetails.value(i))
            items << new QStandardItem(detail);
        model->appendRow(items);
    }
    auto* view = new QTreeView(&combo);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->header()->hide();
    combo.setModel(model);
    combo.setView(view);
    int width = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        view->resizeColumnToContents(c);
        width += view->columnWidth(c);
    }
    view->setMinimumWidth(width + 24);
}

}  // namespace

ChildCellDelegate::ChildCellDelegate(const QList<GridColumn>& columns, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(columns)
{
}

const GridColumn* ChildCellDelegate::columnAt(int tableColumn) const
{
    const int i = tableColumn - 1;
    return i >= 0 && i < m_columns.size() ? &m_columns.at(i) : nullptr;
}

QString ChildCellDelegate::textOf(const QVariant& value, int tableColumn) const
{
    const GridColumn* column = columnAt(tableColumn);
    return column ? cellformat::displayText(value, *column) : cellformat::plainText(value);
}

// displayText has no index, so the column being drawn is noted first.
void ChildCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    m_paintColumn = index.column();
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn* column = columnAt(index.column());
    if (column && column->kind == ColumnKind::Number)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

QString ChildCellDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return textOf(value, m_paintColumn);
}

QWidget* ChildCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const GridColumn* column = columnAt(index.column());
    QWidget* editor = nullptr;
    if (column && column->kind == ColumnKind::Lookup) {
        auto* combo = new QComboBox(parent);
        if (column->choiceDetails.isEmpty()) {
            for (const auto& [key, shown] : column->choices)
                combo->addItem(shown, key);
        } else {
            fillWithDetails(*combo, *column);
        }
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (column && column->kind == ColumnKind::Text && column->maxLength > 0)
            line->setMaxLength(column->maxLength);
        if (column && column->kind == ColumnKind::Number)
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]*(,[0-9]*)?")), line));
        editor = line;
    }
    m_openEditor = editor;
    return editor;
}

void ChildCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count(); ++i) {
            if (cellformat::sameValue(combo->itemData(i), value))
                combo->setCurrentIndex(i);
        }
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    const GridColumn* column = columnAt(index.column());
    const bool number = column && column->kind == ColumnKind::Number && !value.isNull();
    line->setText(number ? text::formatFloat(cellformat::toNumber(value), {}).replace(u'.', u',') : cellformat::plainText(value));
}

void ChildCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentIndex() < 0 ? QVariant() : combo->currentData(), Qt::EditRole);
        return;
    }
    const QString typed = qobject_cast<QLineEdit*>(editor)->text().trimmed();
    const GridColumn* column = columnAt(index.column());
    QVariant value;
    if (typed.isEmpty()) {
        value = QVariant();
    } else if (column && column->kind == ColumnKind::Number) {
        bool ok = false;
        const double number = text::parseTypedNumber(typed, &ok);
        value = ok ? QVariant(number) : QVariant();
    } else {
        value = typed;
    }
    model->setData(index, value, Qt::EditRole);
}

bool ChildCellDelegate::commitOpenEditor()
{
    if (!m_openEditor)
        return false;
    QWidget* editor = m_openEditor;
    m_openEditor = nullptr;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

}  // namespace orv::ui
