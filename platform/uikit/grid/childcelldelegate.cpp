#include "platform/uikit/grid/childcelldelegate.h"

#include "platform/text/formats.h"
#include "platform/uikit/grid/cellformat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace orv::ui {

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
        for (const auto& [key, shown] : column->choices)
            combo->addItem(shown, key);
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
