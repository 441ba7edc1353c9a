/*
 * Edits child rows in a table widget, keeping each row's key, dirty mark and posted values on the
 * table's items. Callers count rows, the table counts lines; lineOf and rowOfLine convert, since
 * the empty new-row line stands on top or at the bottom. A typed change reaches onItemChanged,
 * which marks the line dirty and sees to the empty line. Leaving the line, or postEdit, runs
 * checkLine, which posts the row or refuses it; cancelEdit restores the posted values. The
 * m_updating flag hides the grid's own writes from these handlers. setColumns comes first, as it
 * makes the lines.
 */
#include "platform/uikit/grid/childrowgrid.h"

#include <cmath>

#include <QBoxLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/uikit/grid/cellformat.h"
#include "platform/uikit/grid/childcelldelegate.h"
#include "platform/uikit/grid/gridfooter.h"
#include "platform/uikit/messages.h"

namespace orv::ui {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kDirtyRole = Qt::UserRole + 1;
// On the key item: the row has posted values; on a value item: that value.
constexpr int kPostedRole = Qt::UserRole + 2;

// Item data the grid writes for itself must not count as the user's edit.
class Updating {
public:
    // The old value is put back rather than false, because guards nest: load holds one while each
    // addLine takes its own, and the inner one must leave the flag set for the rest of the loop.
    explicit Updating(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~Updating() { m_flag = m_old; }
    Updating(const Updating&) = delete;
    Updating& operator=(const Updating&) = delete;

private:
    bool& m_flag;
    bool m_old;
};

struct ButtonLook {
    const char16_t* text;
    const char16_t* hint;
};

ButtonLook lookOf(ChildRowGrid::NavigatorButton button)
{
    using B = ChildRowGrid::NavigatorButton;
    switch (button) {
        case B::First:
            return {u"|◀", u"İlk Kayıt"};
        case B::Prior:
            return {u"◀", u"Önceki"};
        case B::Next:
            return {u"▶", u"Sonraki"};
        case B::Last:
            return {u"▶|", u"Son Kayıt"};
        case B::Insert:
            return {u"+", u"Ekle"};
        case B::Delete:
            return {u"-", u"Sil"};
        case B::Edit:
            return {u"▲", u"Düzelt"};
        case B::Post:
            return {u"✓", u"Kaydet"};
        case B::Cancel:
            return {u"✗", u"İptal"};
    }
    return {u"", u""};
}

// A missing bound gives an empty text, so a message about a one-sided range names just the bound
// there is.
QString boundText(const std::optional<double>& bound) { return bound ? text::formatFloat(*bound, {}) : QString(); }

// A tick cell is ticked or not, never empty: its value is 1 or 0 like the
// flag columns it edits, and its box follows the value.
void setCell(QTableWidgetItem* item, const GridColumn& column, const QVariant& value)
{
    if (column.kind != ColumnKind::Check) {
        item->setData(Qt::EditRole, value);
        return;
    }
    const bool ticked = cellformat::isChecked(value);
    // The box is set before the value: when the write counts as an edit, onItemChanged takes the
    // value from the box, which must show the new state by then.
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::EditRole, ticked ? 1 : 0);
}

Qt::ItemFlags tickFlags(const GridColumn& column)
{
    // Neither set of flags includes ItemIsEditable, so a tick cell opens no text editor; a
    // read-only one can still be selected, but a click leaves its box alone.
    const Qt::ItemFlags shown = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return column.readOnly ? shown : shown | Qt::ItemIsUserCheckable;
}

// The row labels are the row numbers and "*": the last numbered rows hold the
// widest. Qt measures up to two hundred labels for the header's width, and
// again after every appended row.
class RowNumberHeader : public QHeaderView {
public:
    explicit RowNumberHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

    QSize sizeHint() const override
    {
        ensurePolished();
        QSize hint(0, 0);
        const int n = count();
        // With 100 rows and the empty line at the bottom, section 99 reads "100" and section 100
        // reads "*"; with the empty line on top, section 100 reads "100". The range check drops
        // the negative sections of a header with one line or none.
        for (const int section : {0, n - 2, n - 1}) {
            if (section >= 0 && section < n)
                hint = hint.expandedTo(sectionSizeFromContents(section));
        }
        return hint;
    }
};

}  // namespace

ChildRowGrid::ChildRowGrid(QWidget* parent) : QWidget(parent)
{
    m_table = new QTableWidget(this);
    // The delegate keeps a reference to m_columns, not a copy, so a change to a column's choices,
    // length or read-only flag holds for the next editor it opens.
    m_delegate = new ChildCellDelegate(m_columns, this);
    m_table->setItemDelegate(m_delegate);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Tab leaves the grid for the window's next control: cells are walked by
    // Enter and the arrows, and a grid that kept Tab would trap a clerk who
    // tabs through the window.
    m_table->setTabKeyNavigation(false);
    m_table->setVerticalHeader(new RowNumberHeader(m_table));
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->installEventFilter(this);
    m_navigatorBar = new QWidget(this);
    m_navigator = new QBoxLayout(QBoxLayout::LeftToRight, m_navigatorBar);
    m_navigator->setContentsMargins(0, 0, 0, 0);
    // The stretch is the layout's first item. Navigator buttons are later inserted before it, and
    // widgets of the window are added after it.
    m_navigator->addStretch(1);
    m_navigatorBar->hide();
    m_footer = new GridFooter(m_table, m_table->horizontalHeader(), this);
    m_footer->hide();
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_table, 1, 0);
    m_layout->addWidget(m_footer, 2, 0);
    m_layout->setRowStretch(1, 1);
    m_layout->setColumnStretch(0, 1);
    setNavigatorPlace(NavigatorPlace::Above);
    connect(this, &ChildRowGrid::rowsChanged, this, &ChildRowGrid::scheduleSummaries);
    connect(m_table, &QTableWidget::itemChanged, this, &ChildRowGrid::onItemChanged);
    connect(m_table, &QTableWidget::currentCellChanged, this, &ChildRowGrid::onCurrentCellChanged);
}

// Members such as m_columns are destroyed before the QWidget base deletes the child widgets. The
// table lets go of the delegate here, while the column list the delegate refers to still exists.
ChildRowGrid::~ChildRowGrid() { m_table->setItemDelegate(nullptr); }

void ChildRowGrid::setColumns(const QString& keyField, QList<GridColumn> columns)
{
    m_keyField = keyField;
    m_columns = std::move(columns);
    QStringList captions{keyField};
    for (const GridColumn& column : std::as_const(m_columns))
        captions << column.caption;
    {
        Updating updating(m_updating);
        m_table->clear();
        m_table->setRowCount(0);
        m_table->setColumnCount(int(captions.size()));
        m_table->setHorizontalHeaderLabels(captions);
        // Column 0 carries the key and the row's marks, so the column at index i of m_columns is
        // table column i + 1 throughout this class.
        m_table->setColumnHidden(0, true);
        for (int i = 0; i < m_columns.size(); ++i) {
            // A width of 0 leaves the table's default width.
            if (m_columns.at(i).width > 0)
                m_table->setColumnWidth(i + 1, m_columns.at(i).width);
            m_table->setColumnHidden(i + 1, !m_columns.at(i).visible);
        }
    }
    // The noted keys belong to rows of the former columns, which are gone now.
    m_removedKeys.clear();
    ensureNewLine();
}

void ChildRowGrid::setNewRowPlace(NewRowPlace place)
{
    if (place == m_place)
        return;
    if (m_columns.isEmpty()) {  // no lines yet: setColumns makes them
        m_place = place;
        return;
    }
    // removeNewLine looks for the empty line at the place in m_place, so it has to run before the
    // place changes.
    removeNewLine();
    m_place = place;
    ensureNewLine();
}

void ChildRowGrid::setNewRowHint(const QString& hint)
{
    m_hint = hint;
    updateLines();
}

void ChildRowGrid::setRowsFixed(bool fixed)
{
    if (fixed == m_fixed)
        return;
    // The empty line is taken out before m_fixed is set: once the rows are fixed, isNewLine is
    // false for every line and nothing would be removed.
    if (fixed)
        removeNewLine();
    m_fixed = fixed;
    // For fixed rows this adds no line and just renews the labels.
    ensureNewLine();
    updateNavigator();
}

void ChildRowGrid::setRemovingInGrid(bool allowed)
{
    // This governs the Delete button and Ctrl+Delete. With it off, removeRow still works for a
    // call from the window, on fixed rows too.
    m_removingInGrid = allowed;
    updateNavigator();
}

void ChildRowGrid::setColumnReadOnly(QStringView field, bool readOnly)
{
    const int column = columnOf(field);
    if (column < 0)
        return;
    m_columns[column].readOnly = readOnly;
    // Cells of the other kinds need no change, since the delegate reads the flag when it is asked
    // for an editor. A tick box is switched through its item's flags, so each line's item gets new
    // ones.
    if (m_columns.at(column).kind != ColumnKind::Check)
        return;
    // Setting flags reports an item change, which without the guard would mark the lines dirty.
    Updating updating(m_updating);
    for (int line = 0; line < m_table->rowCount(); ++line)
        m_table->item(line, column + 1)->setFlags(tickFlags(m_columns.at(column)));
}

void ChildRowGrid::setSummaries(QList<GridSummary> summaries)
{
    m_summaries = std::move(summaries);
    updateSummaries();
}

QString ChildRowGrid::summaryText(int index) const
{
    if (index < 0 || index >= m_summaries.size())
        return {};
    const GridSummary& summary = m_summaries.at(index);
    const int column = columnOf(summary.field);
    // The name is qualified because this member function hides the free one. A field that is no
    // column gives -1, which value() answers with a null value.
    return orv::ui::summaryText(summary, rowCount(), [&](int row) { return value(row, column); });
}

// Typing row after row, or a window appending many, redraws the line once.
void ChildRowGrid::scheduleSummaries()
{
    if (m_summariesPending || m_summaries.isEmpty())
        return;
    m_summariesPending = true;
    // The timer fires once control is back in the event loop, so a run of changes ends in one
    // update. With this grid as its context, it does not fire after the grid is destroyed.
    QTimer::singleShot(0, this, [this] { updateSummaries(); });
}

void ChildRowGrid::updateSummaries()
{
    // Cleared first, so that a change from here on can schedule the next update.
    m_summariesPending = false;
    m_footer->clearTexts();
    m_footer->setVisible(!m_summaries.isEmpty());
    for (int i = 0; i < m_summaries.size(); ++i) {
        const int column = columnOf(m_summaries.at(i).field);
        if (column < 0)
            continue;
        const bool number = m_columns.at(column).kind == ColumnKind::Number;
        // A count is not a figure of the column's own kind, so it stays at the left even under a
        // number column.
        const bool alignRight = number && m_summaries.at(i).kind != SummaryKind::Count;
        m_footer->setText(column + 1, summaryText(i), alignRight ? Qt::AlignRight : Qt::AlignLeft);
    }
}

void ChildRowGrid::setNavigator(const QList<NavigatorButton>& buttons)
{
    // Deleting a button also takes it out of the layout, so the new ones can be inserted from
    // index 0 again. Widgets from addNavigatorWidget are not in m_buttons and stay.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < buttons.size(); ++i) {
        const NavigatorButton button = buttons.at(i);
        const ButtonLook look = lookOf(button);
        auto* tool = new QToolButton(m_navigatorBar);
        tool->setText(QString::fromUtf16(look.text));
        tool->setToolTip(QString::fromUtf16(look.hint));
        tool->setFocusPolicy(Qt::NoFocus);  // the grid keeps the row in edit
        connect(tool, &QToolButton::clicked, this, [this, button] { runNavigator(button); });
        m_navigator->insertWidget(i, tool);
        m_buttons.insert(button, tool);
    }
    // The 1 stands for the stretch. With three buttons and one added widget the layout counts 5
    // items, more than 4; with no buttons and no added widget it counts 1, and the bar is hidden.
    m_navigatorBar->setVisible(!buttons.isEmpty() || m_navigator->count() > 1 + buttons.size());
    updateNavigator();
}

void ChildRowGrid::setNavigatorPlace(NavigatorPlace place)
{
    m_navigatorPlace = place;
    m_layout->removeWidget(m_navigatorBar);
    switch (place) {
        case NavigatorPlace::Above:
            m_navigator->setDirection(QBoxLayout::LeftToRight);
            m_layout->addWidget(m_navigatorBar, 0, 0);
            break;
        case NavigatorPlace::Below:
            m_navigator->setDirection(QBoxLayout::LeftToRight);
            m_layout->addWidget(m_navigatorBar, 3, 0);
            break;
        case NavigatorPlace::Beside:
            m_navigator->setDirection(QBoxLayout::TopToBottom);
            m_navigator->setContentsMargins(4, 0, 0, 0);
            // Layout row 0 is for a bar above, row 1 holds the table, row 2 the footer and row 3 a
            // bar below. Beside them, the bar takes column 1 over rows 1 and 2, and returns early
            // to keep its left margin.
            m_layout->addWidget(m_navigatorBar, 1, 1, 2, 1);
            return;
    }
    m_navigator->setContentsMargins(0, 0, 0, 0);
}

void ChildRowGrid::setNavigatorHint(NavigatorButton button, const QString& hint)
{
    // A button that is not in the bar is passed over. setNavigator builds new buttons with their
    // usual hints, so a hint of the window's own has to be set after it.
    if (QToolButton* tool = m_buttons.value(button))
        tool->setToolTip(hint);
}

void ChildRowGrid::addNavigatorWidget(QWidget* widget)
{
    // The bar becomes the widget's parent and so its owner.
    widget->setParent(m_navigatorBar);
    m_navigator->addWidget(widget);
    m_navigatorBar->show();
}

void ChildRowGrid::updateNavigator()
{
    if (QToolButton* tool = m_buttons.value(NavigatorButton::Insert))
        tool->setEnabled(!m_fixed);
    if (QToolButton* tool = m_buttons.value(NavigatorButton::Delete))
        tool->setEnabled(!m_fixed && m_removingInGrid);
}

void ChildRowGrid::runNavigator(NavigatorButton button)
{
    // The key column is taken off the table's column number. Without a current cell the table
    // reports -1, and both numbers are raised to 0.
    const int column = std::max(0, m_table->currentColumn() - 1);
    const int current = std::max(0, currentRow());
    switch (button) {
        case NavigatorButton::First:
            if (rowCount() > 0)
                setCurrentRow(0, column);
            break;
        case NavigatorButton::Prior:
            // On the empty line the current row equals rowCount(), so with 3 rows Prior goes from
            // 3 to 2, the last one. From row 0 it stays at 0.
            if (rowCount() > 0)
                setCurrentRow(std::max(0, std::min(current, rowCount()) - 1), column);
            break;
        case NavigatorButton::Next:
            // The test stops at the last row, so Next does not step onto the empty line; Insert
            // does that.
            if (current + 1 < rowCount())
                setCurrentRow(current + 1, column);
            break;
        case NavigatorButton::Last:
            if (rowCount() > 0)
                setCurrentRow(rowCount() - 1, column);
            break;
        case NavigatorButton::Insert:
            goToNewRow();
            break;
        case NavigatorButton::Delete:
            if (m_removingInGrid)
                removeCurrentRow();
            break;
        case NavigatorButton::Edit:
            // The editor must get the focus after the table, or it closes.
            if (rowCount() > 0) {
                if (m_table->currentRow() < 0)
                    setCurrentRow(0, column);
                m_table->setFocus();
                m_table->edit(m_table->currentIndex());
                // Leaves before the setFocus at the end, which would take the focus from the
                // editor just opened.
                return;
            }
            break;
        case NavigatorButton::Post:
            postEdit();
            break;
        case NavigatorButton::Cancel:
            cancelEdit();
            break;
    }
    m_table->setFocus();
}

void ChildRowGrid::goToNewRow()
{
    if (m_fixed)
        return;
    int column = 0;
    // The cursor goes to the first column that is shown and can be edited; when there is none, the
    // search ends at the last column.
    while (column + 1 < m_columns.size() && (m_columns.at(column).readOnly || !m_columns.at(column).visible))
        ++column;
    setCurrentRow(rowCount() - (editLine() >= 0 && isDirty(0) ? 1 : 0), column);
    m_table->setFocus();
}

void ChildRowGrid::setChoices(QStringView field, LookupChoices choices, QList<QStringList> details)
{
    const int column = columnOf(field);
    if (column < 0)
        return;
    // Cells hold keys, so their values stay as they are and the repaint shows them by the new
    // texts. An editor already open keeps the choices it was filled with.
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
    // Fields are compared without regard to case and the first match wins; callers have to allow
    // for -1.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void ChildRowGrid::load(const db::Query& query)
{
    {
        Updating updating(m_updating);
        // Dropping the lines moves the current cell. Under the guard a row in edit goes without
        // being checked and without a message.
        m_table->setRowCount(0);
        const int keyIndex = query.fieldIndex(m_keyField);
        QList<int> fields;
        for (const GridColumn& column : std::as_const(m_columns))
            fields << query.fieldIndex(column.field);
        // A query that is not open leaves the grid with no rows instead of failing.
        for (int r = 0; query.isOpen() && r < query.recordCount(); ++r) {
            QVariantList values;
            for (int i = 0; i < fields.size(); ++i) {
                // A column whose field the query lacks gets null values.
                QVariant value = fields.at(i) < 0 ? QVariant() : query.value(r, fields.at(i));
                // Numbers are converted to double whatever type the query gives; a null stays
                // null, so an empty cell does not turn into 0.
                if (m_columns.at(i).kind == ColumnKind::Number && !value.isNull())
                    value = cellformat::toNumber(value);
                values << value;
            }
            addLine(r, keyIndex < 0 ? QVariant() : query.value(r, keyIndex), values, false);
            // The loaded values count as posted, so cancelEdit can bring them back.
            keepPosted(r);
        }
    }
    m_removedKeys.clear();
    ensureNewLine();
    emit rowsChanged();
}

void ChildRowGrid::clear()
{
    {
        Updating updating(m_updating);
        m_table->setRowCount(0);
    }
    m_removedKeys.clear();
    ensureNewLine();
    emit rowsChanged();
}

void ChildRowGrid::addLine(int line, const QVariant& key, const QVariantList& values, bool dirty)
{
    // Inserts a complete line: a key item and an item for each column, which the other methods
    // rely on without testing for null. Labels and hints are not set here; callers follow with
    // ensureNewLine or updateLines.
    Updating updating(m_updating);
    m_table->insertRow(line);
    auto* keyItem = new QTableWidgetItem;
    keyItem->setData(kKeyRole, key);
    keyItem->setData(kDirtyRole, dirty);
    keyItem->setFlags(Qt::ItemIsEnabled);
    m_table->setItem(line, 0, keyItem);
    for (int i = 0; i < m_columns.size(); ++i) {
        auto* item = new QTableWidgetItem;
        const GridColumn& column = m_columns.at(i);
        if (column.kind == ColumnKind::Check)
            item->setFlags(tickFlags(column));
        // value(i) is null past the end of the list, so an empty list makes an empty line.
        setCell(item, column, values.value(i));
        m_table->setItem(line, i + 1, item);
    }
}

int ChildRowGrid::editLine() const
{
    // The top line in which rows are entered, whether still empty or already begun; -1 when there
    // is no such line. isNewLine differs in accepting just an untouched one.
    return m_place == NewRowPlace::Top && !m_fixed && m_table->rowCount() > 0 ? 0 : -1;
}

bool ChildRowGrid::isNewLine(int line) const
{
    if (m_fixed || line < 0 || line >= m_table->rowCount() || isDirty(line))
        return false;
    // An untouched line counts as the new one by its place and its missing key together, as a
    // posted row that has not been saved has no key either.
    const bool placed = m_place == NewRowPlace::Top ? line == 0 : line == m_table->rowCount() - 1;
    return placed && m_table->item(line, 0)->data(kKeyRole).isNull();
}

void ChildRowGrid::removeNewLine()
{
    const int line = m_place == NewRowPlace::Top ? 0 : m_table->rowCount() - 1;
    // A line already typed into is a row and stays.
    if (isNewLine(line)) {
        Updating updating(m_updating);
        m_table->removeRow(line);
    }
}

int ChildRowGrid::lineOf(int row) const
{
    if (m_place == NewRowPlace::Top && !m_fixed)
        return row < m_table->rowCount() - 1 ? row + 1 : 0;
    return row;
}

int ChildRowGrid::rowOfLine(int line) const
{
    if (m_place == NewRowPlace::Top && !m_fixed)
        return line == 0 ? m_table->rowCount() - 1 : line - 1;
    return line;
}

// There is always one empty new-row line unless the rows are fixed; typing
// into it makes it a row of its own and opens the next empty line (at the
// bottom) or keeps the top line in edit until it is posted.
// changedFrom: the first line whose label or hint may have changed.
void ChildRowGrid::ensureNewLine(int changedFrom)
{
    const int lines = m_table->rowCount();
    if (!m_fixed && m_place == NewRowPlace::Bottom) {
        // The last line stops being the empty one as soon as it has a key or is dirty, and a fresh
        // one goes below it.
        if (lines == 0 || !m_table->item(lines - 1, 0)->data(kKeyRole).isNull() || isDirty(lines - 1))
            addLine(lines, {}, {}, false);
    } else if (!m_fixed && (lines == 0 || !m_table->item(0, 0)->data(kKeyRole).isNull())) {
        // A dirty top line without a key is the row in edit and keeps its place, so a line is
        // added only when there is none or the first one has a key.
        addLine(0, {}, {}, false);
        changedFrom = 0;  // every line moved down
    }
    updateLines(changedFrom);
}

// Only the labels that change are set, from the first line that can have
// changed: going over every line made each appended row cost as much as
// every row before it.
void ChildRowGrid::updateLines(int from)
{
    Updating updating(m_updating);
    // The hint goes on the first column shown: a hidden key column would hide it.
    int hintColumn = 0;
    while (hintColumn + 1 < m_columns.size() && !m_columns.at(hintColumn).visible)
        ++hintColumn;
    for (int line = std::max(0, from); line < m_table->rowCount(); ++line) {
        const bool fresh = isNewLine(line);
        // The top line keeps its "*" while a row is typed into it and gets a number only after
        // moving to the end.
        const QString label = fresh || line == editLine() ? QStringLiteral("*") : QString::number(rowOfLine(line) + 1);
        if (QTableWidgetItem* header = m_table->verticalHeaderItem(line)) {
            if (header->text() != label)
                header->setText(label);
        } else {
            m_table->setVerticalHeaderItem(line, new QTableWidgetItem(label));
        }
        if (m_columns.isEmpty())
            continue;
        QTableWidgetItem* first = m_table->item(line, hintColumn + 1);
        const QVariant hint = fresh && !m_hint.isEmpty() ? QVariant(m_hint) : QVariant();
        // The hint on the first shown cell stands for the whole line: if it is right, the hint
        // columns of the other cells were set with it.
        if (first->data(ChildCellDelegate::kHintRole) == hint)
            continue;
        first->setData(ChildCellDelegate::kHintRole, hint);
        // Each cell learns where the hint starts, since the delegate draws each empty cell's part
        // of the text separately. A line no longer new gets nulls, which ends the hint.
        const QVariant from = hint.isValid() ? QVariant(hintColumn + 1) : QVariant();
        for (int column = 1; column < m_table->columnCount(); ++column)
            m_table->item(line, column)->setData(ChildCellDelegate::kHintColumnRole, from);
    }
}

void ChildRowGrid::resetLine(int line)
{
    Updating updating(m_updating);
    QTableWidgetItem* keyItem = m_table->item(line, 0);
    // Without key, dirty mark and posted mark, the line passes isNewLine again. Its label and hint
    // are left to the caller's updateLines or ensureNewLine.
    keyItem->setData(kKeyRole, QVariant());
    keyItem->setData(kDirtyRole, false);
    keyItem->setData(kPostedRole, QVariant());
    for (int i = 0; i < m_columns.size(); ++i) {
        QTableWidgetItem* item = m_table->item(line, i + 1);
        item->setData(ChildCellDelegate::kUnreadRole, QVariant());
        item->setData(kPostedRole, QVariant());
        setCell(item, m_columns.at(i), QVariant());
    }
}

// A row entered in the top line joins the others at the end, so the rows
// are saved in the order they were entered.
void ChildRowGrid::moveTopLineToEnd()
{
    QVariantList values;
    // The values are read before resetLine empties the line.
    for (int i = 0; i < m_columns.size(); ++i)
        values << m_table->item(0, i + 1)->data(Qt::EditRole);
    const int line = m_table->rowCount();
    addLine(line, {}, values, false);
    keepPosted(line);
    resetLine(0);
    updateLines();
}

int ChildRowGrid::rowCount() const
{
    const int lines = m_table->rowCount();
    if (m_fixed)
        return lines;
    // With 4 lines the count is 3 while the top line is untouched and 4 once it is dirty.
    if (m_place == NewRowPlace::Top)
        return std::max(0, lines - 1) + (lines > 0 && isDirty(0) ? 1 : 0);
    // At the bottom the last line is the empty one and is left out; a row begun there already has
    // a fresh line below it.
    return std::max(0, lines - 1);
}

QVariant ChildRowGrid::key(int row) const
{
    // Null stands both for a row without a key and for a row number out of range.
    return row >= 0 && row < rowCount() ? m_table->item(lineOf(row), 0)->data(kKeyRole) : QVariant();
}

void ChildRowGrid::setKey(int row, const QVariant& key)
{
    if (row < 0 || row >= rowCount())
        return;
    Updating updating(m_updating);
    m_table->item(lineOf(row), 0)->setData(kKeyRole, key);
}

QVariant ChildRowGrid::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return {};
    return m_table->item(lineOf(row), column + 1)->data(Qt::EditRole);
}

QVariant ChildRowGrid::value(int row, QStringView field) const { return value(row, columnOf(field)); }

void ChildRowGrid::setValue(int row, int column, const QVariant& value)
{
    // Unless the rows are fixed, the number after the last row is allowed and means the empty
    // line.
    const int last = m_fixed ? rowCount() - 1 : rowCount();
    if (row < 0 || row > last || column < 0 || column >= m_columns.size())
        return;
    // No guard is held here, so the change runs through onItemChanged as a typed one would: the
    // row becomes dirty, and writing to the empty line starts a row.
    setCell(m_table->item(lineOf(row), column + 1), m_columns.at(column), value);
}

int ChildRowGrid::appendRow(const QVariantList& values)
{
    int line = 0;
    if (m_fixed || m_place == NewRowPlace::Top) {
        line = m_table->rowCount();
        addLine(line, {}, values, true);
    } else {
        // The empty bottom line itself becomes the row, and ensureNewLine opens another below it.
        line = m_table->rowCount() - 1;
        Updating updating(m_updating);
        for (int i = 0; i < m_columns.size(); ++i)
            setCell(m_table->item(line, i + 1), m_columns.at(i), values.value(i));
        // Dirty, so the row is still checked when it is posted or left. As keepPosted has noted
        // its values, cancelEdit restores them instead of removing the row.
        setDirty(line, true);
    }
    keepPosted(line);  // a row added by the program counts as posted
    ensureNewLine(line);
    emit rowsChanged();
    return rowOfLine(line);
}

bool ChildRowGrid::removeRow(int row)
{
    // Fixed rows stay, unless the window is the one that removes rows.
    if ((m_fixed && m_removingInGrid) || row < 0 || row >= rowCount())
        return false;
    // The window's check can refuse, and it is asked before anything has changed.
    if (m_removeCheck && !m_removeCheck(*this, row))
        return false;
    // The key is read while the line still exists. A row without one leaves no entry in
    // m_removedKeys.
    const QVariant saved = key(row);
    if (!saved.isNull())
        m_removedKeys << cellformat::plainText(saved);
    const int line = lineOf(row);
    // The top entry line is emptied, not removed, as the next row is typed there.
    if (line == editLine()) {
        resetLine(line);
    } else {
        // Removing a line can move the current cell; the guard keeps that from running a check on
        // the line left.
        Updating updating(m_updating);
        m_table->removeRow(line);
    }
    updateLines();
    emit rowsChanged();
    return true;
}

bool ChildRowGrid::removeCurrentRow() { return removeRow(currentRow()); }

int ChildRowGrid::currentRow() const
{
    const int line = m_table->currentRow();
    // On the untouched empty line this equals rowCount(), so the result may lie one past the last
    // row.
    return line < 0 ? -1 : rowOfLine(line);
}

// This move is not guarded: leaving a dirty line checks it, and a refused row takes the cursor
// back.
void ChildRowGrid::setCurrentRow(int row, int column) { m_table->setCurrentCell(lineOf(row), column + 1); }

// Read item by item without the checks of key() and value(): a save reads
// every cell of every row twice (checked, then written), a thousand cells
// for a request of fifty lines.
QList<ChildRowGrid::Row> ChildRowGrid::rows() const
{
    const int count = rowCount();
    const int columns = int(m_columns.size());
    QList<Row> result;
    result.reserve(count);
    for (int r = 0; r < count; ++r) {
        // lineOf gives the rows in the order of entry, so one begun in the top line comes last.
        // Rows not yet posted are included as they stand.
        const int line = lineOf(r);
        Row& row = result.emplace_back();
        row.key = m_table->item(line, 0)->data(kKeyRole);
        row.values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.values.append(m_table->item(line, c + 1)->data(Qt::EditRole));
    }
    return result;
}

bool ChildRowGrid::postEdit()
{
    // The typed text must be in the table before the check. Writing it back also marks the line
    // dirty, without which checkLine would pass it unread.
    m_delegate->commitOpenEditor();
    const int line = m_table->currentRow();
    // True also when no cell is current or the row has nothing to post.
    if (line < 0 || checkLine(line))
        return true;
    reopenRefused(line);
    return false;
}

bool ChildRowGrid::acceptCurrentCell()
{
    m_delegate->commitOpenEditor();
    const int line = m_table->currentRow();
    const int column = m_table->currentColumn() - 1;
    // Only the current cell is looked at, and the row stays dirty; the other cells and the
    // window's check wait for postEdit or for leaving the line.
    if (line < 0 || column < 0 || column >= m_columns.size() || !isDirty(line))
        return true;
    const QString problem = cellProblem(line, column);
    if (problem.isEmpty())
        return true;
    // reopenRefused finds the cell through this column.
    m_problemColumn = column;
    showError(problem);
    reopenRefused(line);
    return false;
}

bool ChildRowGrid::isEditing() const
{
    const int line = m_table->currentRow();
    // An open editor counts even when nothing has been typed in it.
    return m_delegate->hasOpenEditor() || (line >= 0 && isDirty(line));
}

// The refused cell takes the cursor and opens with its text selected; the
// message has been shown once, and the next keys replace the text.
void ChildRowGrid::reopenRefused(int line)
{
    // Without a problem column it was the window's check that refused the row, and no single cell
    // is to blame.
    if (m_problemColumn < 0)
        return;
    {
        Updating updating(m_updating);
        m_table->setCurrentCell(line, m_problemColumn + 1);
    }
    if (m_columns.at(m_problemColumn).readOnly || m_columns.at(m_problemColumn).kind == ColumnKind::Check)
        return;
    m_table->setFocus();
    m_table->edit(m_table->currentIndex());
    if (QLineEdit* box = m_delegate->openTextBox())
        box->selectAll();
}

bool ChildRowGrid::isDirty(int line) const
{
    const QTableWidgetItem* item = m_table->item(line, 0);
    // A missing item counts as clean, so a line number out of range can be asked about.
    return item && item->data(kDirtyRole).toBool();
}

void ChildRowGrid::setDirty(int line, bool dirty)
{
    Updating updating(m_updating);
    if (QTableWidgetItem* item = m_table->item(line, 0))
        item->setData(kDirtyRole, dirty);
}

void ChildRowGrid::keepPosted(int line)
{
    Updating updating(m_updating);
    // The mark tells cancelEdit that there are values to go back to; a row never posted lacks it.
    m_table->item(line, 0)->setData(kPostedRole, true);
    for (int i = 0; i < m_columns.size(); ++i) {
        QTableWidgetItem* item = m_table->item(line, i + 1);
        item->setData(kPostedRole, item->data(Qt::EditRole));
    }
}

QString ChildRowGrid::cellProblem(int line, int column) const
{
    const GridColumn& def = m_columns.at(column);
    const QTableWidgetItem* item = m_table->item(line, column + 1);
    const QVariant value = item->data(Qt::EditRole);
    // An empty cell passes for every kind, so a value that must be filled in can be demanded only
    // by the window's check.
    if (value.isNull())
        return {};
    const bool unread = item->data(ChildCellDelegate::kUnreadRole).toBool();
    // Only a typed text that matched no choice is refused. A key written by the program is not
    // compared with the list.
    if (def.kind == ColumnKind::Lookup)
        return unread ? kNotInList.arg(def.caption, cellformat::plainText(value)) : QString();
    if (def.kind != ColumnKind::Number)
        return {};
    bool ok = false;
    const double number = cellformat::toNumber(value, &ok);
    if (unread || !ok)
        return kNotANumber.arg(def.caption, cellformat::plainText(value));
    // 2.5 differs from its floor, 2, and is refused; -3 equals its own and passes.
    if (def.wholeNumber && number != std::floor(number))
        return kNotWhole.arg(def.caption);
    // The bounds themselves are allowed: from 1 to 10, both 1 and 10 pass and 10.5 does not. A
    // bound that is not set is not tested.
    if ((def.minimum && number < *def.minimum) || (def.maximum && number > *def.maximum)) {
        return def.rangeMessage.isEmpty() ? kOutOfRange.arg(def.caption, boundText(def.minimum), boundText(def.maximum))
                                          : def.rangeMessage;
    }
    return {};
}

bool ChildRowGrid::checkLine(int line)
{
    m_problemColumn = -1;
    // A clean line passes at once, so walking through rows without changing them shows no
    // messages.
    if (line >= m_table->rowCount() || !isDirty(line))
        return true;
    // The first bad cell ends the check, so one message is shown at a time and the cursor has one
    // place to go.
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString problem = cellProblem(line, c);
        if (!problem.isEmpty()) {
            m_problemColumn = c;
            showError(problem);
            return false;
        }
    }
    if (m_check) {
        // The line is still dirty here, and has to be: a top line is counted by rowCount() only
        // while dirty, so value() would give the window nulls for this row if the mark were
        // cleared first.
        const QString message = m_check(*this, rowOfLine(line));
        if (!message.isEmpty()) {
            showError(message);
            return false;
        }
    }
    setDirty(line, false);
    keepPosted(line);
    if (line == editLine())
        moveTopLineToEnd();
    return true;
}

void ChildRowGrid::cancelEdit()
{
    // A text typed into a clean line makes it dirty here, so it gets past the test below and is
    // undone with the rest.
    m_delegate->commitOpenEditor();  // closes the editor; its value is undone below
    const int line = m_table->currentRow();
    if (line < 0 || !isDirty(line))
        return;
    // A row never posted has nothing to go back to and disappears: the top line is emptied, any
    // other line removed.
    if (!m_table->item(line, 0)->data(kPostedRole).toBool()) {
        if (line == editLine()) {
            resetLine(line);
        } else {
            Updating updating(m_updating);
            m_table->removeRow(line);
        }
        ensureNewLine();
    } else {
        Updating updating(m_updating);
        for (int i = 0; i < m_columns.size(); ++i) {
            QTableWidgetItem* item = m_table->item(line, i + 1);
            // The unread mark goes too, or the restored value would still be refused as a text
            // that could not be read.
            item->setData(ChildCellDelegate::kUnreadRole, QVariant());
            setCell(item, m_columns.at(i), item->data(kPostedRole));
        }
        setDirty(line, false);
    }
    emit rowsChanged();
}

void ChildRowGrid::onItemChanged(QTableWidgetItem* item)
{
    // Changes the grid makes under a guard end here, as do those of the key column, whose marks
    // are not the user's data.
    if (m_updating || !item || item->row() < 0 || item->column() == 0)
        return;
    const GridColumn* column = item->column() <= m_columns.size() ? &m_columns.at(item->column() - 1) : nullptr;
    if (column && column->kind == ColumnKind::Check) {  // a click on the box: the value follows it
        // The guard keeps this write from entering the handler a second time.
        Updating updating(m_updating);
        item->setData(Qt::EditRole, item->checkState() == Qt::Checked ? 1 : 0);
    }
    const int line = item->row();
    // Asked before setDirty, since a dirty line is no longer a new one.
    const bool started = isNewLine(line);
    setDirty(line, true);
    ensureNewLine(line);  // no label above the changed line changes
    if (started)
        emit rowStarted(rowOfLine(line));
    emit rowsChanged();
}

void ChildRowGrid::onCurrentCellChanged(int line, int column, int previousLine, int previousColumn)
{
    Q_UNUSED(column);
    // Only a change of line runs the check; moving between the cells of a row leaves it in edit.
    if (m_updating || previousLine < 0 || previousLine == line || checkLine(previousLine))
        return;
    // The row that failed its check keeps the focus until it is put right.
    Updating updating(m_updating);
    // m_problemColumn counts from the first value column and needs the 1 for the key column, while
    // previousColumn is a table column already. The latter serves when the window's check refused
    // the row.
    m_table->setCurrentCell(previousLine, m_problemColumn >= 0 ? m_problemColumn + 1 : previousColumn);
}

// A column that declares it empties its focused cell on Delete, as a typed
// change: the row is to be posted like any other edit.
bool ChildRowGrid::clearCurrentCell()
{
    const int line = m_table->currentRow();
    const int column = m_table->currentColumn() - 1;
    if (line < 0 || column < 0 || column >= m_columns.size())
        return false;
    const GridColumn& def = m_columns.at(column);
    // A grid made read-only as a whole opens no editor either.
    if (!def.deleteClears || def.readOnly || m_table->editTriggers() == QAbstractItemView::NoEditTriggers)
        return false;
    // setValue lets the change through as the user's own, so the row becomes dirty. The true
    // returned tells eventFilter that the key has been used.
    setValue(rowOfLine(line), column, QVariant());
    return true;
}

bool ChildRowGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier) {
            if (m_removingInGrid && !m_fixed)
                removeCurrentRow();
            // Ctrl+Delete is consumed even when rows may not be removed, so it has no other effect
            // in the table.
            return true;
        }
        // The keypad's Delete carries an extra modifier, which is masked out so that both keys
        // work. If the cell is not one to clear, the key goes on to the table.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && clearCurrentCell())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace orv::ui
