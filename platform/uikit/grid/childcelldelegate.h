#pragma once

#include <functional>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStaticText>
#include <QStyledItemDelegate>

#include "platform/uikit/grid/gridcolumn.h"

class QLineEdit;

namespace orv::ui {

// Shows and edits the cells of a child-row grid by their column's kind.
// Table column 0 is the hidden key; column i + 1 is columns[i]. A typed text
// that a number or lookup cell cannot read is kept as typed and marked, so
// that the row is refused instead of the value being lost.
class ChildCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kUnreadRole = Qt::UserRole + 10;  // true: the cell holds a text it could not read
    static constexpr int kHintRole = Qt::UserRole + 11;    // the new-row line's hint, on its first cell
    // On every cell of the new-row line: the table column of the cell that
    // holds the hint. The hint runs from there over the line's empty cells.
    static constexpr int kHintColumnRole = Qt::UserRole + 12;

    explicit ChildCellDelegate(const QList<GridColumn>& columns, QObject* parent = nullptr);

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The cells of the column (a read-only one too) open with a "..." button
    // beside their text; the button, or Ctrl+Enter in the cell, calls the
    // handler with the cell's table line. What the handler writes into the
    // row is shown in the cell at once.
    using EllipsisHandler = std::function<void(int line)>;
    void setEllipsis(const QString& field, EllipsisHandler handler);
    static inline const QString kEllipsisText = QStringLiteral("...");
    static inline const QString kEllipsisHint = QStringLiteral("Seçmek için tıklayın (Ctrl+Enter)");

    QString textOf(const QVariant& value, int tableColumn, bool unread = false) const;
    // Writes the open editor's value back and closes it; false when none is open.
    bool commitOpenEditor();
    bool hasOpenEditor() const { return !m_openEditor.isNull(); }
    // The line where the open cell's text is typed; nullptr when none is open.
    QLineEdit* openTextBox() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool paintHintPart(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    const GridColumn* columnAt(int tableColumn) const;
    QWidget* createEllipsisEditor(QWidget* parent, const QModelIndex& index) const;
    void runEllipsis(QWidget* editor) const;
    QVariant readLookup(const GridColumn& column, const QString& typed, bool* unread) const;
    const QStaticText& laidOut(const QString& text, const QFont& font) const;

    const QList<GridColumn>& m_columns;
    mutable QPointer<QWidget> m_openEditor;
    mutable int m_paintColumn = -1;
    mutable bool m_paintUnread = false;
    mutable QHash<QString, QStaticText> m_laidOut;  // by font and text
    // The last font's key: QFont::key() writes the font's whole description
    // out as text, and the cells of a grid share one or two fonts.
    mutable QFont m_keyFont;
    mutable QString m_fontKey;
    QHash<QString, EllipsisHandler> m_ellipsis;  // by column field
};

}  // namespace orv::ui
