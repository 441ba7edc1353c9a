#include "platform/uikit/grid/childcelldelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

#include "platform/text/formats.h"
#include "platform/text/turkishcase.h"
#include "platform/uikit/editors/keyrules.h"
#include "platform/uikit/editors/numberedit.h"
#include "platform/uikit/grid/cellformat.h"

namespace orv::ui {

namespace {

// A ranged number cell refuses a keystroke that takes it past a bound, as a
// spin edit does; the arrow and page keys stay the grid's, for moving
// between cells.
class CellNumberEdit : public NumberEdit {
public:
    using NumberEdit::NumberEdit;

protected:
    // The view selects the text for the first keystroke to replace; showing
    // the number in its edit form on focus must not lose that.
    void focusInEvent(QFocusEvent* event) override
    {
        const bool selected = hasSelectedText();
        NumberEdit::focusInEvent(event);
        if (selected)
            selectAll();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                event->ignore();
                return;
            default:
                NumberEdit::keyPressEvent(event);
        }
    }
};

constexpr const char* kDeleteClearsProperty = "orvDeleteClears";

bool isPlainDelete(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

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

// A cell's text with the "..." button at its right end. The text itself
// takes no focus: the editor keeps it, and the arrow keys it leaves alone
// reach the grid, which moves on as from any cell.
class EllipsisEditor : public QWidget {
public:
    EllipsisEditor(QWidget* parent, const QModelIndex& index) : QWidget(parent), index(index)
    {
        setFocusPolicy(Qt::StrongFocus);
        setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        text = new QLineEdit(this);
        text->setReadOnly(true);
        text->setFrame(false);
        text->setFocusPolicy(Qt::NoFocus);
        button = new QToolButton(this);
        button->setObjectName(QStringLiteral("btnEllipsis"));
        button->setText(ChildCellDelegate::kEllipsisText);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(ChildCellDelegate::kEllipsisHint);
        layout->addWidget(text, 1);
        layout->addWidget(button);
    }

    QPersistentModelIndex index;
    QLineEdit* text = nullptr;
    QToolButton* button = nullptr;
};

bool isEllipsisKey(const QKeyEvent* key)
{
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
           && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

}  // namespace

ChildCellDelegate::ChildCellDelegate(const QList<GridColumn>& columns, QObject* parent)
    : QStyledItemDelegate(parent), m_columns(columns)
{}

const GridColumn* ChildCellDelegate::columnAt(int tableColumn) const
{
    const int i = tableColumn - 1;
    return i >= 0 && i < m_columns.size() ? &m_columns.at(i) : nullptr;
}

void ChildCellDelegate::setEllipsis(const QString& field, EllipsisHandler handler)
{
    m_ellipsis.insert(field, std::move(handler));
}

QWidget* ChildCellDelegate::createEllipsisEditor(QWidget* parent, const QModelIndex& index) const
{
    auto* editor = new EllipsisEditor(parent, index);
    auto* self = const_cast<ChildCellDelegate*>(this);
    connect(editor->button, &QToolButton::clicked, self, [self, editor] { self->runEllipsis(editor); });
    return editor;
}

// The handler may open a modal window, and the grid may close the editor
// meanwhile (the current cell moved): the editor is only written back to
// while it is still open.
void ChildCellDelegate::runEllipsis(QWidget* editor) const
{
    auto* cell = dynamic_cast<EllipsisEditor*>(editor);
    if (!cell || !cell->index.isValid())
        return;
    const QPersistentModelIndex index = cell->index;
    const GridColumn* column = columnAt(index.column());
    const auto handler = column ? m_ellipsis.value(column->field) : EllipsisHandler();
    if (!handler)
        return;
    QPointer<QWidget> alive(editor);
    handler(index.row());
    if (alive && index.isValid())
        setEditorData(alive, index);
}

// A text the cell could not read is shown as it was typed, so the user sees
// what the row is refused for.
QString ChildCellDelegate::textOf(const QVariant& value, int tableColumn, bool unread) const
{
    const GridColumn* column = columnAt(tableColumn);
    if (!column || unread)
        return cellformat::plainText(value);
    return cellformat::displayText(value, *column);
}

// displayText has no index, so the cell being drawn is noted first.
void ChildCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    m_paintColumn = index.column();
    m_paintUnread = index.data(kUnreadRole).toBool();
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn* column = columnAt(index.column());
    if (column && column->kind == ColumnKind::Number)
        option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    if (column && column->bold)
        option->font.setBold(true);
    const QString hint = index.data(kHintRole).toString();
    if (!hint.isEmpty() && index.data(Qt::EditRole).isNull()) {
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = hint;
        option->displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option->font.setItalic(true);
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::PlaceholderText));
    }
}

// A text that fits its cell on one line is drawn from a layout kept by text
// and font. The style lays a cell's text out twice at every paint, and the
// grid paints all its visible cells after each appended row: a scan into a
// long receipt spent more time there than in everything else. A text too
// long for its cell, and cells with a check box, a picture or several lines,
// keep the style's own drawing (wrapped or elided as before).
// The hint of the new-row line reads across the line, not cut at the end of
// its first cell: each empty cell draws its own part of the one text, so a
// cell repainted alone still shows its part.
bool ChildCellDelegate::paintHintPart(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const QVariant hintColumn = index.data(kHintColumnRole);
    if (!hintColumn.isValid() || !index.data(Qt::EditRole).isNull())
        return false;
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QModelIndex hintCell = index.siblingAtColumn(hintColumn.toInt());
    const QString hint = hintCell.data(kHintRole).toString();
    if (!view || hint.isEmpty())
        return false;
    QStyleOptionViewItem opt = option;
    QStyledItemDelegate::initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDisplay;
    QStyle* style = view->style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);  // background, selection, focus
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    QRect line = opt.rect;
    line.setLeft(view->visualRect(hintCell).left() + margin);
    QFont font = opt.font;
    font.setItalic(true);
    const bool selected = opt.state & QStyle::State_Selected;
    painter->save();
    painter->setClipRect(opt.rect, Qt::IntersectClip);
    painter->setFont(font);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, hint);
    painter->restore();
    return true;
}

void ChildCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (paintHintPart(painter, option, index))
        return;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const auto ownDrawing = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    if ((opt.features & ownDrawing) || opt.text.isEmpty() || opt.text.contains(u'\n')
        || opt.text.contains(QChar::LineSeparator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect area = opt.rect.adjusted(margin, 0, -margin, 0);
    const QStaticText& laid = laidOut(opt.text, opt.font);
    const QSize size = laid.size().toSize();
    if (size.width() > area.width() || size.height() > area.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);  // background, selection, focus

    // The colours, margin and alignment the style gives an item's text.
    QPalette::ColorGroup group = opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = (opt.state & QStyle::State_Selected) && !(opt.state & QStyle::State_Editing);
    const Qt::Alignment align = QStyle::visualAlignment(opt.direction, opt.displayAlignment);
    const QRect placed = QStyle::alignedRect(opt.direction, align, size, area);
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawStaticText(placed.topLeft(), laid);
    painter->restore();
}

const QStaticText& ChildCellDelegate::laidOut(const QString& text, const QFont& font) const
{
    if (m_fontKey.isEmpty() || font != m_keyFont) {
        m_keyFont = font;
        m_fontKey = font.key() + u'|';
    }
    const QString key = m_fontKey + text;
    auto found = m_laidOut.constFind(key);
    if (found != m_laidOut.constEnd())
        return *found;
    if (m_laidOut.size() > 4000)  // a grid shows a few hundred texts at a time
        m_laidOut.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(QTransform(), font);
    return *m_laidOut.insert(key, laid);
}

QString ChildCellDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return textOf(value, m_paintColumn, m_paintUnread);
}

QWidget* ChildCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const GridColumn* column = columnAt(index.column());
    QWidget* editor = nullptr;
    if (column && m_ellipsis.contains(column->field)) {
        editor = createEllipsisEditor(parent, index);
    } else if (column && column->readOnly) {
        return nullptr;
    } else if (column && column->kind == ColumnKind::Lookup) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        if (column->choiceDetails.isEmpty()) {
            for (const auto& [key, shown] : column->choices)
                combo->addItem(shown, key);
        } else {
            fillWithDetails(*combo, *column);
        }
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
        // "PAM" and Enter takes "PAMUK" from the open list and moves on.
        takeSuggestionOnEnter(combo->completer(), true);
        combo->lineEdit()->installEventFilter(const_cast<ChildCellDelegate*>(this));
        if (column->maxLength > 0)
            combo->lineEdit()->setMaxLength(column->maxLength);
        editor = combo;
    } else if (column && column->kind == ColumnKind::Number && (column->minimum || column->maximum)) {
        auto* number = new CellNumberEdit(parent);
        number->setFrame(false);
        number->setRange(column->minimum, column->maximum);
        number->setWholeNumber(column->wholeNumber);
        number->setDecimals(column->decimals);
        editor = number;
    } else {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        if (column && column->kind == ColumnKind::Text && column->maxLength > 0)
            line->setMaxLength(column->maxLength);
        if (column && column->deleteClears)
            line->setProperty(kDeleteClearsProperty, true);
        if (column && column->kind == ColumnKind::Number) {
            const QString pattern =
                column->wholeNumber ? QStringLiteral("-?[0-9.]*") : QStringLiteral("-?[0-9.]*(,[0-9]*)?");
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), line));
        }
        editor = line;
    }
    m_openEditor = editor;
    return editor;
}

void ChildCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant value = index.data(Qt::EditRole);
    const bool unread = index.data(kUnreadRole).toBool();
    if (auto* cell = dynamic_cast<EllipsisEditor*>(editor)) {
        cell->text->setText(textOf(value, index.column(), unread));
        cell->text->setCursorPosition(0);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setCurrentIndex(-1);
        for (int i = 0; i < combo->count() && !unread; ++i) {
            if (cellformat::sameValue(combo->itemData(i), value))
                combo->setCurrentIndex(i);
        }
        if (combo->currentIndex() < 0)
            combo->setEditText(cellformat::plainText(value));
        return;
    }
    auto* line = qobject_cast<QLineEdit*>(editor);
    const GridColumn* column = columnAt(index.column());
    const bool number = column && column->kind == ColumnKind::Number && !value.isNull() && !unread;
    line->setText(number ? text::formatFloat(cellformat::toNumber(value), {}).replace(u'.', u',')
                         : cellformat::plainText(value));
}

// The choice whose text was typed (in any case), else the text itself,
// marked unread.
QVariant ChildCellDelegate::readLookup(const GridColumn& column, const QString& typed, bool* unread) const
{
    const QString wanted = text::searchKey(typed);
    for (const auto& [key, shown] : column.choices) {
        if (shown == typed)
            return key;
    }
    for (const auto& [key, shown] : column.choices) {
        if (text::searchKey(shown) == wanted)
            return key;
    }
    *unread = true;
    return typed;
}

void ChildCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (dynamic_cast<EllipsisEditor*>(editor))
        return;  // nothing is typed there; its handler writes the row itself
    const GridColumn* column = columnAt(index.column());
    const auto* combo = qobject_cast<QComboBox*>(editor);
    const QString typed = (combo ? combo->currentText() : qobject_cast<QLineEdit*>(editor)->text()).trimmed();
    bool unread = false;
    QVariant value;
    if (typed.isEmpty()) {
        value = QVariant();
    } else if (combo && column) {
        const bool picked =
            combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText();
        value = picked ? combo->currentData() : readLookup(*column, typed, &unread);
    } else if (column && column->kind == ColumnKind::Number) {
        bool ok = false;
        const double number = text::parseTypedNumber(typed, &ok);
        unread = !ok;
        value = ok ? QVariant(number) : QVariant(typed);
    } else {
        value = typed;
    }
    // The mark goes first, so that it is in place when the grid sees the value.
    if (unread || index.data(kUnreadRole).toBool())
        model->setData(index, unread ? QVariant(true) : QVariant(), kUnreadRole);
    model->setData(index, value, Qt::EditRole);
}

// Delete clears a lookup cell's choice, whatever is typed in it, and the
// text of a cell whose column declares it: the editor of such a cell opens
// as soon as the cell is reached, so Delete is the editor's key there. Tab is
// the grid's: handed to the table, which moves on (or, in a dialog, leaves)
// after writing the cell back, as from a cell that is not open.
bool ChildCellDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* line = qobject_cast<QLineEdit*>(watched); line && line->property(kDeleteClearsProperty).toBool()) {
        if (event->type() == QEvent::KeyPress && isPlainDelete(static_cast<QKeyEvent*>(event))) {
            line->clear();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && tabDirection(static_cast<QKeyEvent*>(event)) != 0) {
        QWidget* view = qobject_cast<QWidget*>(watched);
        while (view && !qobject_cast<QAbstractItemView*>(view))
            view = view->parentWidget();
        if (view) {
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(view, &again);
            return true;
        }
    }
    if (auto* cell = dynamic_cast<EllipsisEditor*>(watched)) {
        if (event->type() == QEvent::KeyPress && isEllipsisKey(static_cast<QKeyEvent*>(event))) {
            runEllipsis(cell);
            return true;
        }
    }
    if (auto* line = qobject_cast<QLineEdit*>(watched); line && qobject_cast<QComboBox*>(line->parentWidget())) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
            auto* combo = static_cast<QComboBox*>(line->parentWidget());
            combo->setCurrentIndex(-1);
            combo->clearEditText();
            return true;
        }
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

// The view closes an editor itself when the current cell moves (after writing
// its value back); from then on it is no longer the open one.
void ChildCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (m_openEditor == editor)
        m_openEditor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

QLineEdit* ChildCellDelegate::openTextBox() const
{
    if (auto* cell = dynamic_cast<EllipsisEditor*>(m_openEditor.data()))
        return cell->text;
    if (auto* combo = qobject_cast<QComboBox*>(m_openEditor))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(m_openEditor);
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
