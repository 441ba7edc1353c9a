#include "platform/uikit/grid/childcelldelegate.h"

#include "platform/text/formats.h"
#include "platform/uikit/grid/cellformat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace orv::ui {

ChildCellDelegate::ChildCellDelegate(const QList<ChildColumn>& columns, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(columns)
{
}

const ChildColumn* ChildCellDelegate::columnAt(int tableColumn) const
{
    const int i = tableColumn - 1;
    return i >= 0 && i < m_columns.size() ? &m_columns.at(i) : nullptr;
}

QString ChildCellDelegate::textOf(const QVariant& value, int tableColumn) const
{
    const ChildColumn* column = columnAt(tableColumn);
    if (!column || value.isNull())
        return cellformat::plainText(value);
    if (column->kind == ChildCellKind::Number) {
        bool ok = false;
        const double number = cellformat::toNumber(value, &ok);
        return ok ? text::formatFloat(number, column->format) : QString();
    }
    if (column->kind == ChildCellKind::Lookup) {
        for (const auto& [key, shown] : column->choices) {
            if (cellformat::sameValue(key, value))
                return shown;
        }
        return {};
    }
    return cellformat::plainText(value);
}

// displayText has no index, so the column being drawn is noted first.
void ChildCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    m_paintColumn = index.column();
    QStyledItemDelegate::initStyleOption(option, index);
    const ChildColumn* column = columnAt(index.column());
    if (column && column->kind == ChildCellKind::Number)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

QString ChildCellDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return textOf(value, m_paintColumn);
}

QWidget* ChildCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const ChildColumn* column = columnAt(index.column());
    QWidget* editor = nullptr;
    if (column && column->kind == ChildCellKind::Lookup) {
        auto* combo = new QComboBox(parent);
        for (const auto& [key, shown] : column->choices)
            combo->addItem(shown, key);
        editor = combo;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (column && column->kind == ChildCellKind::Text && column->maxLength > 0)
            line->setMaxLength(column->maxLength);
        if (column && column->kind == ChildCellKind::Number)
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
    const ChildColumn* column = columnAt(index.column());
    const bool number = column && column->kind == ChildCellKind::Number && !value.isNull();
    line->setText(number ? text::formatFloat(cellformat::toNumber(value), {}).replace(u'.', u',') : cellformat::plainText(value));
}

void ChildCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        model->setData(index, combo->currentIndex() < 0 ? QVariant() : combo->currentData(), Qt::EditRole);
        return;
    }
    const QString typed = qobject_cast<QLineEdit*>(editor)->text().trimmed();
    const ChildColumn* column = columnAt(index.column());
    QVariant value;
    if (typed.isEmpty()) {
        value = QVariant();
    } else if (column && column->kind == ChildCellKind::Number) {
        bool ok = false;
        double number = text::parseNumber(typed, &ok);
        if (!ok)
            number = text::parseIniNumber(typed, &ok);  // "2.5" typed with a point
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
