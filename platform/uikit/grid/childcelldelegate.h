#pragma once

#include "platform/uikit/grid/gridcolumn.h"

#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

namespace orv::ui {

// Shows and edits the cells of a child-row grid by their column's kind.
// Table column 0 is the hidden key; column i + 1 is columns[i].
class ChildCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ChildCellDelegate(const QList<GridColumn>& columns, QObject* parent = nullptr);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

    QString textOf(const QVariant& value, int tableColumn) const;
    // Writes the open editor's value back and closes it; false when none is open.
    bool commitOpenEditor();

private:
    const GridColumn* columnAt(int tableColumn) const;

    const QList<GridColumn>& m_columns;
    mutable QPointer<QWidget> m_openEditor;
    mutable int m_paintColumn = -1;
};

}  // namespace orv::ui
