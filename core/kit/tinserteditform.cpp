#include "core/kit/tinserteditform.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/drawnkey.h"
#include "core/kit/appexception.h"
#include "core/kit/columnlength.h"
#include "core/kit/dialogbuttons.h"
#include "core/kit/dialogkeys.h"
#include "core/kit/recordmessages.h"
#include "core/kit/recordversion.h"
#include "platform/db/columninfo.h"
#include "platform/db/dberror.h"
#include "platform/text/formats.h"
#include "platform/text/win1254.h"
#include "platform/uikit/editors/keyrules.h"
#include "platform/uikit/editors/memoedit.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"

namespace {

QWidget* headerBand(QWidget* parent, QLabel*& caption, QLabel*& guide)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("pnlHeader"));
    band->setAutoFillBackground(true);
    QPalette p = band->palette();
    p.setColor(QPalette::Window, Qt::white);
    band->setPalette(p);
    auto* picture = new QLabel(band);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(band->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    caption = new QLabel(band);
    caption->setObjectName(QStringLiteral("LabelCaption"));
    QFont f = caption->font();
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    caption->setFont(f);
    guide = new QLabel(band);
    guide->setObjectName(QStringLiteral("LabelKlavuz"));
    auto* texts = new QVBoxLayout;
    texts->addWidget(caption);
    texts->addWidget(guide);
    auto* row = new QHBoxLayout(band);
    row->addWidget(picture);
    row->addLayout(texts, 1);
    return band;
}

bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A child row that has to stay in edit; its message has been shown.
struct SaveStopped : std::exception {
    const char* what() const noexcept override { return "save stopped"; }
};

using orv::ui::isEnter;
using orv::ui::tabDirection;

orv::ui::ChildRowGrid* gridOf(const QObject* o)
{
    for (QObject* p = o ? o->parent() : nullptr; p; p = p->parent())
        if (auto* grid = qobject_cast<orv::ui::ChildRowGrid*>(p))
            return grid;
    return nullptr;
}

// A cell Enter can stop on: shown, and not one the grid keeps read-only.
bool enterable(const orv::ui::ChildRowGrid& grid, int line, int column)
{
    const QTableWidget* t = grid.table();
    if (column <= 0 || t->isColumnHidden(column) || column > grid.columns().size())
        return false;
    if (grid.columns().at(column - 1).readOnly)
        return false;
    const QTableWidgetItem* item = t->item(line, column);
    return !item || (item->flags() & Qt::ItemIsEnabled);
}

int firstEnterable(const orv::ui::ChildRowGrid& grid, int line, int from)
{
    for (int c = from; c < grid.table()->columnCount(); ++c)
        if (enterable(grid, line, c))
            return c;
    return -1;
}

// Enter in a grid: the next cell of the row, then the first cell of the next
// row; past the last row the new-row line where rows may be added. The focus
// never leaves the grid, nor a cell whose value the grid refuses.
void advanceInGrid(orv::ui::ChildRowGrid& grid)
{
    QTableWidget* t = grid.table();
    const int line = t->currentRow();
    if (line < 0 || !grid.acceptCurrentCell())
        return;
    if (const int next = firstEnterable(grid, line, t->currentColumn() + 1); next >= 0) {
        t->setCurrentCell(line, next);
        return;
    }
    const bool topEntry = grid.newRowPlace() == orv::ui::ChildRowGrid::NewRowPlace::Top && line == 0;
    if (topEntry || line + 1 >= t->rowCount()) {
        if (!grid.rowsFixed() && grid.postEdit())
            grid.goToNewRow();
        t->setFocus();
        return;
    }
    if (const int first = firstEnterable(grid, line + 1, 0); first >= 0)
        t->setCurrentCell(line + 1, first);
    t->setFocus();
}

using orv::db::Query;

const QString& kVersionField = RecordVersion::kField;

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() != b.isNull())
        return false;
    return a == b || a.toString() == b.toString();
}

QString columnList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << QuotedIdentifier(c);
    return quoted.join(QStringLiteral(", "));
}

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

QString assignments(const QStringList& columns)
{
    QStringList set;
    for (const QString& c : columns)
        set << QuotedIdentifier(c) + QStringLiteral(" = ?");
    return set.join(QStringLiteral(", "));
}

// The cells of a saved row that differ from the row as loaded; every cell
// of a row that was not loaded.
QList<int> changedCells(const QHash<QString, QVariantList>& loadedRows, const orv::ui::ChildRowGrid::Row& row)
{
    QList<int> cells;
    const auto loaded = loadedRows.constFind(row.key.toString());
    for (int c = 0; c < row.values.size(); ++c)
        if (loaded == loadedRows.cend() || !sameValue(loaded->value(c), row.values[c]))
            cells << c;
    return cells;
}

// A grid cell the child table stores: its index among the grid's columns
// and the table's column.
struct StoredCell {
    int cell;
    QString column;
    TInsertEditForm::Write write;
    std::function<QVariant(const QVariant&)> convert;

    QVariant valueIn(const orv::ui::ChildRowGrid::Row& row) const
    {
        const QVariant v = row.values.value(cell);
        return convert ? convert(v) : v;
    }
};

QList<StoredCell> storedCells(const orv::ui::ChildRowGrid& grid, const TInsertEditForm::ChildTable& t)
{
    QList<StoredCell> cells;
    if (t.stored.isEmpty()) {
        for (int c = 0; c < grid.columns().size(); ++c)
            cells << StoredCell{c, grid.columns()[c].field, TInsertEditForm::Write::Always, {}};
        return cells;
    }
    for (const TInsertEditForm::ChildColumn& s : t.stored) {
        const int c = grid.columnOf(s.field);
        Q_ASSERT_X(c >= 0, "storedCells", "a stored field the grid lacks");
        if (c >= 0)
            cells << StoredCell{c, s.column.isEmpty() ? s.field : s.column, s.write, s.convert};
    }
    return cells;
}

bool writes(TInsertEditForm::Write write, bool insert)
{
    using Write = TInsertEditForm::Write;
    return write == Write::Always || write == (insert ? Write::InsertOnly : Write::UpdateOnly);
}

// The stored cells an update of a saved row writes: those that differ from
// the row as loaded, or all of them for a table saved in whole rows.
QList<StoredCell> cellsToUpdate(const QList<StoredCell>& stored, const TInsertEditForm::ChildTable& t,
                                const QHash<QString, QVariantList>& loadedRows, const orv::ui::ChildRowGrid::Row& row)
{
    const QList<int> changed = changedCells(loadedRows, row);
    QList<StoredCell> cells;
    for (const StoredCell& s : stored)
        if (writes(s.write, false) && (t.wholeRows || changed.contains(s.cell)))
            cells << s;
    return cells;
}

QString childUpdate(const TInsertEditForm::ChildTable& t, const QList<StoredCell>& cells)
{
    QStringList columns;
    for (const StoredCell& s : cells)
        columns << s.column;
    return QStringLiteral("update %1 set %2 where %3 = ? and rdb$record_version = ?")
        .arg(QuotedIdentifier(t.table), assignments(columns), QuotedIdentifier(t.keyColumn));
}

QLineEdit* textEditorOf(QWidget* editor)
{
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->isEditable())
        return combo->lineEdit();
    return nullptr;
}

QString cleanCaption(QString text)
{
    text.remove(u'&');
    text = text.trimmed();
    while (text.endsWith(u'*') || text.endsWith(u':'))
        text = text.chopped(1).trimmed();
    return text;
}

// A grid of captions and editors: the caption left of the editor on its row,
// with the heading above the editor's column when the caption is not its
// direct neighbour (a "Min / Max / Tol." block under one row caption).
QString gridCaption(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    auto* grid = parent ? qobject_cast<QGridLayout*>(parent->layout()) : nullptr;
    const int index = grid ? grid->indexOf(const_cast<QWidget*>(w)) : -1;
    if (index < 0)
        return {};
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    auto labelAt = [grid](int r, int c) -> const QLabel* {
        QLayoutItem* item = grid->itemAtPosition(r, c);
        return item ? qobject_cast<const QLabel*>(item->widget()) : nullptr;
    };
    for (int c = column - 1; c >= 0; --c) {
        const QLabel* label = labelAt(row, c);
        if (!label)
            continue;
        QString text = cleanCaption(label->text());
        const QLabel* heading = row > 0 && c < column - 1 ? labelAt(0, column) : nullptr;
        if (heading)
            text += u' ' + cleanCaption(heading->text());
        return text;
    }
    return {};
}

// A value the data layer refused before sending it, worded for the field
// the user typed it into; the save stops and the focus goes to that field.
class FieldRefused : public std::exception {
public:
    FieldRefused(QString message, std::function<void()> focus)
        : m_message(std::move(message)), m_focus(std::move(focus))
    {}
    const char* what() const noexcept override { return "value refused"; }
    const QString& message() const { return m_message; }
    void focus() const
    {
        if (m_focus)
            m_focus();
    }

private:
    QString m_message;
    std::function<void()> m_focus;
};

// The stored form ("-1234567.5") as the editors show numbers ("-1.234.567,5").
QString turkishNumber(const QString& plain)
{
    QString integer = plain.section(u'.', 0, 0);
    const QString fraction = plain.section(u'.', 1);
    if (plain.contains(u'e', Qt::CaseInsensitive))
        return integer + (fraction.isEmpty() ? QString() : orv::text::kDecimalSeparator + fraction);
    const bool negative = integer.startsWith(u'-');
    if (negative)
        integer.remove(0, 1);
    for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
        integer.insert(at, orv::text::kThousandsSeparator);
    QString out = negative ? u'-' + integer : integer;
    if (!fraction.isEmpty())
        out += orv::text::kDecimalSeparator + fraction;
    return out;
}

QString refusalMessage(const orv::db::ValueRefused& e, const QString& caption)
{
    using Reason = orv::db::ValueRefused::Reason;
    switch (e.reason()) {
        case Reason::TooLong:
            return QString(RecordMessages::kTooLong).arg(caption).arg(e.length()).arg(e.limit());
        case Reason::OutsideCodePage:
            return QString(RecordMessages::kCharacter).arg(e.character(), caption);
        case Reason::OutOfRange:
            return QString(RecordMessages::kOutOfRange)
                .arg(caption, turkishNumber(e.value()), turkishNumber(e.minimum()), turkishNumber(e.maximum()));
        case Reason::NotFinite:
            return QString(RecordMessages::kNotFinite).arg(caption);
    }
    return e.message();
}

// Runs q; a refused value that trace() follows back to a field stops the
// save with a message naming that field. Others go on as they are.
template <class Trace>
void executeTraced(Query& q, Trace trace)
{
    try {
        q.execute();
    } catch (const orv::db::ValueRefused& e) {
        const auto field = trace(e);
        if (!field)
            throw;
        throw FieldRefused(refusalMessage(e, field->caption), field->focus);
    }
}

void requireOneRow(const Query& q)
{
    if (q.rowsAffected() == 0)
        throw RecordConflict(RecordConflict::Deleted);
}

}  // namespace

TInsertEditForm::TInsertEditForm(QWidget* parent) : QDialog(parent), qrSelect(DataModul->cnn), qrCommand(DataModul->cnn)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headerBand(this, LabelCaption, LabelKlavuz));
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("pnlBody"));
    layout->addWidget(m_body, 1);
    const QList<QPushButton*> buttons = addDialogButtons(this, layout,
                                                         {{QStringLiteral("btnKaydet"), QStringLiteral("Kaydet")},
                                                          {QStringLiteral("btnVazgec"), QStringLiteral("Vazgeç")}});
    btnKaydet = buttons[0];
    btnVazgec = buttons[1];
    btnKaydet->setDefault(true);
    giveSaveKey(btnKaydet, this);
    connect(btnKaydet, &QPushButton::clicked, this, &TInsertEditForm::save);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

TInsertEditForm::~TInsertEditForm() = default;

void TInsertEditForm::Hazirla(const QString& FormBasligi, const QString& Mode, const QString& From, int Key,
                              const QString& KlavuzYazisi)
{
    setWindowTitle(FormBasligi);
    LabelCaption->setText(FormBasligi);
    RecordMode = Mode.isEmpty() ? QChar(u'i') : Mode[0];
    RecordKey = Key;
    RecordFrom = From;
    LabelKlavuz->setText(KlavuzYazisi);
}

TInsertEditForm::Result TInsertEditForm::run()
{
    const int code = exec();
    return Result{code == Accepted, RecordKey};
}

void TInsertEditForm::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    btnKaydet->setVisible(!readOnly);
    btnKaydet->setDefault(!readOnly);
    btnVazgec->setDefault(readOnly);
    btnVazgec->setText(readOnly ? QStringLiteral("Tamam") : QStringLiteral("Vazgeç"));
}

void TInsertEditForm::setTable(const QString& table) { m_table = table; }

void TInsertEditForm::setKey(const QString& column, KeySource source, int start)
{
    m_keyColumn = column;
    m_keySource = source;
    m_keyStart = start;
}

void TInsertEditForm::setKey(const QString& column, KeyDraw draw)
{
    setKey(column, KeySource::Dialog);
    m_drawKey = std::move(draw);
}

void TInsertEditForm::setClientKey(const QString& table, const QString& keyColumn, int start)
{
    setTable(table);
    setKey(keyColumn, KeySource::NextId, start);
}

void TInsertEditForm::bindColumn(const QString& column, QWidget* editor, const QString& caption, Write write)
{
    Binding b;
    b.column = column;
    b.editor = editor;
    b.caption = caption;
    b.write = write;
    b.get = [editor] { return editorValue(editor); };
    b.set = [editor](const QVariant& v) { setEditorValue(editor, v); };
    m_bindings << b;
}

void TInsertEditForm::bindValue(const QString& column, std::function<QVariant()> get,
                                std::function<void(const QVariant&)> set, Write write)
{
    Binding b;
    b.column = column;
    b.write = write;
    b.get = std::move(get);
    b.set = std::move(set);
    m_bindings << b;
}

void TInsertEditForm::requireField(QWidget* editor, const QString& message) { m_required << Required{editor, message}; }

void TInsertEditForm::requireField(QWidget* editor) { m_required << Required{editor, QString()}; }

void TInsertEditForm::bindChildGrid(orv::ui::ChildRowGrid* grid, const ChildTable& table)
{
    m_children << ChildBinding{grid, table, {}, {}};
}

QString TInsertEditForm::captionOf(const QWidget* editor)
{
    for (const QWidget* w = editor; w && w->parentWidget(); w = w->parentWidget()) {
        for (const QFormLayout* form : w->parentWidget()->findChildren<QFormLayout*>()) {
            if (auto* label = qobject_cast<const QLabel*>(form->labelForField(const_cast<QWidget*>(w))))
                return cleanCaption(label->text());
        }
        if (const QString text = gridCaption(w); !text.isEmpty())
            return text;
    }
    if (auto* button = qobject_cast<const QAbstractButton*>(editor))
        return cleanCaption(button->text());
    return {};
}

QVariant TInsertEditForm::editorValue(const QWidget* editor)
{
    const QMetaObject* mo = editor->metaObject();
    const int custom = mo->indexOfProperty("value");
    if (custom >= 0)
        return mo->property(custom).read(editor);
    if (auto* check = qobject_cast<const QCheckBox*>(editor))
        return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->currentData().isValid() ? combo->currentData() : QVariant(combo->currentText());
    if (auto* memo = qobject_cast<const QPlainTextEdit*>(editor))
        return orv::ui::storedMemoText(memo->toPlainText());
    if (auto* date = qobject_cast<const QDateEdit*>(editor))
        return date->date();
    // A line edit's user property is its text; finding it by name walks
    // every property of the class on each save.
    if (auto* line = qobject_cast<const QLineEdit*>(editor))
        return line->text();
    return mo->userProperty().read(editor);
}

void TInsertEditForm::setEditorValue(QWidget* editor, const QVariant& value)
{
    const QMetaObject* mo = editor->metaObject();
    const int custom = mo->indexOfProperty("value");
    if (custom >= 0) {
        mo->property(custom).write(editor, value);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        check->setChecked(value.toInt() == 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int i = combo->findData(value);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else
            combo->setCurrentText(value.toString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        if (value.toDate().isValid())
            date->setDate(value.toDate());
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(value.toString());
    } else {
        mo->userProperty().write(editor, value);
    }
}

void TInsertEditForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_prepared)
        return;
    DialogKeys::prepare(m_body);
    DialogKeys::pressFocusedButtons(this);
    // Grids keep Enter for moving between their cells (below); their cell
    // editors come and go, so only the table itself is watched.
    for (QWidget* w : m_body->findChildren<QWidget*>())
        if (!gridOf(w))
            w->installEventFilter(this);
    for (orv::ui::ChildRowGrid* grid : m_body->findChildren<orv::ui::ChildRowGrid*>())
        enterMovesThroughCells(grid);
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    try {
        prepareEditors();
        if (RecordMode == u'u')
            load();
    } catch (const std::exception& e) {
        orv::ui::showError(QStringLiteral("Hata: ") + ErrorText(e));
    }
}

// Every text editor and text cell takes the smaller of its own length and
// its column's, so a long text is cut while typing instead of failing the
// whole save on the server.
void TInsertEditForm::prepareEditors()
{
    m_prepared = true;
    for (Binding& b : m_bindings) {
        b.caption = cleanCaption(b.caption);
        if (b.caption.isEmpty() && b.editor)
            b.caption = captionOf(b.editor);
        if (b.caption.isEmpty())
            b.caption = b.column;
    }
    auto limit = [](int own, int column) { return own > 0 ? std::min(own, column) : column; };
    if (!m_table.isEmpty()) {
        const orv::db::TableInfo& info = orv::db::tableInfo(DataModul->cnn, m_table);
        for (const Binding& b : std::as_const(m_bindings)) {
            const orv::db::ColumnInfo* column = info.column(b.column);
            QLineEdit* line = b.editor ? textEditorOf(b.editor) : nullptr;
            if (column && column->isText() && line)
                line->setMaxLength(std::min(line->maxLength(), column->characterLength));
            auto* memo = qobject_cast<orv::ui::MemoEdit*>(b.editor);
            if (column && column->isText() && memo && column->characterLength > 0)
                memo->setMaxLength(limit(memo->maxLength(), column->characterLength));
        }
    }
    for (const ChildBinding& child : std::as_const(m_children)) {
        const orv::db::TableInfo& info = orv::db::tableInfo(DataModul->cnn, child.table.table);
        for (const StoredCell& s : storedCells(*child.grid, child.table)) {
            const orv::ui::GridColumn& c = child.grid->columns()[s.cell];
            const orv::db::ColumnInfo* column = info.column(s.column);
            if (c.kind == orv::ui::ColumnKind::Text && column && column->isText())
                child.grid->setMaxLength(c.field, limit(c.maxLength, column->characterLength));
        }
    }
}

void TInsertEditForm::load()
{
    // The version is read before the row: a change in between makes the
    // save refuse rather than overwrite.
    const bool derived = SQLStr.refresh.isEmpty() && !m_table.isEmpty();
    m_loadedVersion = QVariant();
    if (!derived && !m_table.isEmpty() && !m_keyColumn.isEmpty())
        m_loadedVersion = RecordVersion::read(m_table, m_keyColumn, RecordKey);
    loadRecord();
    loadChildren();
    takeSnapshot();
    if (qrSelect.isOpen() && qrSelect.isEmpty()) {
        orv::ui::showError(RecordMessages::kDeleted);
        setReadOnly(true);
    }
}

void TInsertEditForm::loadRecord()
{
    const bool derived = SQLStr.refresh.isEmpty();
    if (derived && m_table.isEmpty())
        return;
    qrSelect.setSql(derived ? derivedRefresh() : SQLStr.refresh);
    if (qrSelect.paramCount() > 0)
        qrSelect.setParam(0, RecordKey);
    qrSelect.execute();
    if (qrSelect.isEmpty())
        return;
    if (derived)
        m_loadedVersion = qrSelect.value(0, qrSelect.fieldIndex(kVersionField));
    for (const Binding& b : std::as_const(m_bindings)) {
        const int column = qrSelect.fieldIndex(b.column);
        if (column >= 0 && b.set)
            b.set(qrSelect.value(0, column));
    }
}

void TInsertEditForm::loadChildren()
{
    for (ChildBinding& child : m_children) {
        const ChildTable& t = child.table;
        QStringList columns{QuotedIdentifier(t.keyColumn)};
        for (const StoredCell& s : storedCells(*child.grid, t)) {
            const QString field = child.grid->columns()[s.cell].field;
            columns << QuotedIdentifier(s.column)
                           + (s.column == field ? QString() : QStringLiteral(" as ") + QuotedIdentifier(field));
        }
        const QString derived =
            QStringLiteral("select %1, t.rdb$record_version as %2 from %3 t where %4 = ? order by %5")
                .arg(columns.join(QStringLiteral(", ")), QuotedIdentifier(kVersionField), QuotedIdentifier(t.table),
                     QuotedIdentifier(t.parentColumn), t.orderBy.isEmpty() ? QuotedIdentifier(t.keyColumn) : t.orderBy);
        Query q(DataModul->cnn, t.select.isEmpty() ? derived : t.select);
        q.setParams({RecordKey});
        q.execute();
        child.grid->load(q);
        const int key = q.fieldIndex(t.keyColumn);
        const int version = q.fieldIndex(kVersionField);
        child.versions.clear();
        for (int row = 0; row < q.recordCount(); ++row)
            child.versions.insert(q.value(row, key).toString(), q.value(row, version));
        if (t.loaded)
            t.loaded();
    }
}

void TInsertEditForm::takeSnapshot()
{
    for (Binding& b : m_bindings)
        b.loaded = b.get ? b.get() : QVariant();
    for (ChildBinding& child : m_children) {
        child.loaded.clear();
        for (const orv::ui::ChildRowGrid::Row& row : child.grid->rows())
            if (!row.key.isNull())
                child.loaded.insert(row.key.toString(), row.values);
    }
}

QString TInsertEditForm::derivedRefresh() const
{
    return QStringLiteral("select t.*, t.rdb$record_version as %1 from %2 t where t.%3 = ?")
        .arg(QuotedIdentifier(kVersionField), QuotedIdentifier(m_table), QuotedIdentifier(m_keyColumn));
}

QList<const TInsertEditForm::Binding*> TInsertEditForm::written(bool insert) const
{
    QList<const Binding*> list;
    for (const Binding& b : m_bindings) {
        const bool writes =
            b.write == Write::Always || (insert ? b.write == Write::InsertOnly : b.write == Write::UpdateOnly);
        if (writes && b.get && b.column.compare(m_keyColumn, Qt::CaseInsensitive) != 0)
            list << &b;
    }
    return list;
}

TInsertEditForm::RefusedField TInsertEditForm::fieldOf(const Binding& b)
{
    QWidget* editor = b.editor;
    return {b.caption.isEmpty() ? captionOf(editor) : b.caption, [editor] {
                if (editor)
                    editor->setFocus();
            }};
}

// The bound field a hand-written statement's parameter takes its value
// from, as bindParams finds it.
std::optional<TInsertEditForm::RefusedField> TInsertEditForm::fieldOfParam(const QString& name) const
{
    if (name.isEmpty() || extraParam(name).isValid())
        return std::nullopt;
    for (const Binding& b : m_bindings)
        if (b.get && b.column.compare(name, Qt::CaseInsensitive) == 0)
            return fieldOf(b);
    return std::nullopt;
}

bool TInsertEditForm::changed(const Binding& b) const { return !sameValue(b.get(), b.loaded); }

QString TInsertEditForm::derivedInsert() const
{
    QStringList columns;
    if (m_keySource != KeySource::Database)
        columns << m_keyColumn;
    for (const Binding* b : written(true))
        columns << b->column;
    QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QuotedIdentifier(m_table), columnList(columns), placeholders(columns.size()));
    if (m_keySource == KeySource::Database && !m_keyColumn.isEmpty())
        sql += QStringLiteral(" returning ") + QuotedIdentifier(m_keyColumn);
    return sql;
}

QString TInsertEditForm::derivedUpdate() const
{
    QStringList columns;
    for (const Binding* b : written(false))
        if (changed(*b))
            columns << b->column;
    if (columns.isEmpty())
        return {};
    return QStringLiteral("update %1 set %2 where %3 = ?")
        .arg(QuotedIdentifier(m_table), assignments(columns), QuotedIdentifier(m_keyColumn));
}

bool TInsertEditForm::validate()
{
    for (const Required& r : std::as_const(m_required)) {
        if (isEmptyValue(editorValue(r.editor))) {
            QString message = r.message;
            if (message.isEmpty()) {
                QString caption = captionOf(r.editor);
                for (const Binding& b : std::as_const(m_bindings))
                    if (b.editor == r.editor && !b.caption.isEmpty())
                        caption = b.caption;
                message = QString(RecordMessages::kRequired).arg(caption);
            }
            orv::ui::showError(message);
            r.editor->setFocus();
            return false;
        }
    }
    return checkEditors() && checkChildText();
}

// An editor that holds text it cannot read as its value (a number typed in
// another form) would save NULL; a character outside the database's code
// page would be stored as "?". Either refuses the save, naming the field.
bool TInsertEditForm::checkEditors()
{
    for (const Binding& b : std::as_const(m_bindings)) {
        if (!b.editor)
            continue;
        const QString caption = b.caption.isEmpty() ? captionOf(b.editor) : b.caption;
        const QVariant valid = b.editor->property("inputValid");
        if (valid.isValid() && !valid.toBool()) {
            const QLineEdit* line = textEditorOf(b.editor);
            orv::ui::showError(QString(RecordMessages::kUnreadable).arg(caption, line ? line->text() : QString()));
            b.editor->setFocus();
            return false;
        }
        const QVariant value = b.get();
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString text = value.toString();
        const qsizetype bad = orv::text::firstOutsideWin1254(text);
        if (bad >= 0) {
            orv::ui::showError(QString(RecordMessages::kCharacter).arg(orv::text::characterAt(text, bad), caption));
            b.editor->setFocus();
            return false;
        }
        // Memos have no length limit of their own; the column's is checked here.
        const int limit = columnLength(b.column);
        if (limit > 0 && text.size() > limit) {
            orv::ui::showError(QString(RecordMessages::kTooLong).arg(caption).arg(text.size()).arg(limit));
            b.editor->setFocus();
            return false;
        }
    }
    return true;
}

int TInsertEditForm::columnLength(const QString& column) const
{
    return m_table.isEmpty() ? 0 : ::columnLength(m_table, column);
}

bool TInsertEditForm::checkChildText()
{
    for (const ChildBinding& child : std::as_const(m_children)) {
        orv::ui::ChildRowGrid* grid = child.grid;
        const QList<orv::ui::GridColumn>& columns = grid->columns();
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int c = 0; c < columns.size(); ++c) {
                const QVariant value = grid->value(row, c);
                if (value.typeId() != QMetaType::QString)
                    continue;
                const QString text = value.toString();
                const qsizetype bad = orv::text::firstOutsideWin1254(text);
                if (bad < 0)
                    continue;
                orv::ui::showError(
                    QString(RecordMessages::kCharacter).arg(orv::text::characterAt(text, bad), columns[c].caption));
                grid->setCurrentRow(row, c);
                return false;
            }
        }
    }
    return true;
}

QVariant TInsertEditForm::extraParam(const QString&) const { return QVariant(); }

void TInsertEditForm::bindParams(orv::db::Query& q) const
{
    const QStringList names = q.paramNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        QVariant value = extraParam(name);
        bool found = value.isValid();
        for (const Binding& b : m_bindings) {
            if (!found && b.get && b.column.compare(name, Qt::CaseInsensitive) == 0) {
                value = b.get();
                found = true;
            }
        }
        if (!found
            && (name.compare(keyParam, Qt::CaseInsensitive) == 0
                || (!m_keyColumn.isEmpty() && name.compare(m_keyColumn, Qt::CaseInsensitive) == 0)))
            value = RecordKey;
        q.setParam(i, value);
    }
}

// A hand-written update cannot carry the version condition: the version is
// compared first, then the row is locked until the save ends.
void TInsertEditForm::checkRowAsLoaded()
{
    if (m_table.isEmpty() || m_keyColumn.isEmpty())
        return;
    const QVariant now = RecordVersion::read(m_table, m_keyColumn, RecordKey);
    if (now.isNull())
        throw RecordConflict(RecordConflict::Deleted);
    if (m_loadedVersion.isValid() && !sameValue(now, m_loadedVersion))
        throw RecordConflict(RecordConflict::Changed);
    if (!SQLStr.modify.isEmpty())
        RecordVersion::read(m_table, m_keyColumn, RecordKey, true);
}

void TInsertEditForm::save()
{
    if (m_readOnly || !validate())
        return;
    if (!m_prepared)
        prepareEditors();
    const int keyBefore = RecordKey;
    try {
        orv::db::UnitOfWork unit(DataModul->cnn);
        if (RecordMode == u'u')
            checkRowAsLoaded();
        writeRow();
        beforeChildRows();
        for (ChildBinding& child : m_children)
            saveChildren(child);
        saveDetails();
        unit.commit();
    } catch (const SaveStopped&) {
        RecordKey = keyBefore;
        return;
    } catch (const RecordConflict& e) {
        RecordKey = keyBefore;
        conflict(e);
        return;
    } catch (const FieldRefused& e) {
        // Refused before it was sent; the unit of work undoes the rest.
        RecordKey = keyBefore;
        orv::ui::showError(e.message());
        e.focus();
        return;
    } catch (const std::exception& e) {
        // Everything of this save is undone; the input stays for another try.
        RecordKey = keyBefore;
        // A lock conflict on an edited row: another workstation is changing
        // it right now. A new record has no row anyone else could change;
        // what it met is a row its writes touch that another workstation
        // holds, so it is told to try again.
        const auto* db = dynamic_cast<const orv::db::DbError*>(&e);
        if (saveFailed(e))
            return;
        if (db && db->isLockConflict() && RecordMode == u'u')
            conflict(RecordConflict(RecordConflict::Changed));
        else if (db && db->isLockConflict())
            orv::ui::showError(RecordMessages::kBusy);
        else
            AppException(e);
        return;
    }
    emit saved(RecordKey);
    accept();
}

void TInsertEditForm::conflict(const std::exception& error)
{
    const auto& c = static_cast<const RecordConflict&>(error);
    if (c.kind() == RecordConflict::Deleted) {
        orv::ui::showError(RecordMessages::kDeleted);
        setReadOnly(true);
        return;
    }
    if (orv::ui::ask(RecordMessages::kChanged, orv::ui::Buttons::YesNo) != orv::ui::Answer::Yes)
        return;
    guarded([&] { load(); });
}

void TInsertEditForm::writeRow()
{
    if (RecordMode == u'u') {
        if (!SQLStr.modify.isEmpty()) {
            qrCommand.setSql(SQLStr.modify);
            bindParams(qrCommand);
            executeTraced(qrCommand, [this](const orv::db::ValueRefused& e) { return fieldOfParam(e.paramName()); });
            requireOneRow(qrCommand);
        } else if (!m_table.isEmpty()) {
            updateRow();
        }
        return;
    }
    if (m_keySource == KeySource::NextId && !m_table.isEmpty()) {
        const QString pk = orv::db::tableInfo(DataModul->cnn, m_table).primaryKeyConstraint;
        InsertWithDrawnKey(
            pk, [this] { return NextId(m_table, m_keyColumn, m_keyStart); },
            [this](int key) {
                RecordKey = key;
                insertRow();
            },
            HoldDrawingOf(DataModul->cnn, m_table));
        return;
    }
    if (m_keySource == KeySource::Dialog) {
        m_drawKey([this](qint64 key) {
            RecordKey = int(key);
            insertRow();
        });
        return;
    }
    insertRow();
}

void TInsertEditForm::insertRow()
{
    if (!SQLStr.insert.isEmpty()) {
        qrCommand.setSql(SQLStr.insert);
        bindParams(qrCommand);
        executeTraced(qrCommand, [this](const orv::db::ValueRefused& e) { return fieldOfParam(e.paramName()); });
    } else {
        if (m_table.isEmpty())
            return;
        qrCommand.setSql(derivedInsert());
        QVariantList values;
        const int first = m_keySource == KeySource::Database ? 0 : 1;
        if (first)
            values << RecordKey;
        const QList<const Binding*> bindings = written(true);
        for (const Binding* b : bindings)
            values << b->get();
        qrCommand.setParams(values);
        executeTraced(qrCommand, [&](const orv::db::ValueRefused& e) -> std::optional<RefusedField> {
            const int at = e.paramIndex() - first;
            if (at < 0 || at >= bindings.size())
                return std::nullopt;
            return fieldOf(*bindings[at]);
        });
    }
    takeReturnedKey();
}

void TInsertEditForm::updateRow()
{
    const QString sql = derivedUpdate();
    if (sql.isEmpty())
        return;  // nothing changed; the row was checked
    QVariantList values;
    QList<const Binding*> bindings;
    for (const Binding* b : written(false)) {
        if (changed(*b)) {
            values << b->get();
            bindings << b;
        }
    }
    values << RecordKey;
    const bool versioned = m_loadedVersion.isValid();
    if (versioned)
        values << m_loadedVersion;
    qrCommand.setSql(versioned ? sql + QStringLiteral(" and rdb$record_version = ?") : sql);
    qrCommand.setParams(values);
    executeTraced(qrCommand, [&](const orv::db::ValueRefused& e) -> std::optional<RefusedField> {
        if (e.paramIndex() < 0 || e.paramIndex() >= bindings.size())
            return std::nullopt;
        return fieldOf(*bindings[e.paramIndex()]);
    });
    requireRowAsLoaded(qrCommand, m_table, m_keyColumn, RecordKey);
}

// An insert whose key the database assigns hands it back with RETURNING;
// the opener gets it instead of guessing the highest key.
void TInsertEditForm::takeReturnedKey()
{
    if (RecordMode == u'i' && m_keySource == KeySource::Database && qrCommand.fieldCount() > 0 && !qrCommand.isEmpty()
        && !qrCommand.isNull(0, 0))
        RecordKey = qrCommand.value(0, 0).toInt();
}

QString TInsertEditForm::derivedChildUpdate(const orv::ui::ChildRowGrid* grid, int row) const
{
    for (const ChildBinding& child : m_children) {
        if (child.grid != grid)
            continue;
        const orv::ui::ChildRowGrid::Row r = grid->rows().value(row);
        if (r.key.isNull())
            return {};
        const QList<StoredCell> cells = cellsToUpdate(storedCells(*grid, child.table), child.table, child.loaded, r);
        return cells.isEmpty() ? QString() : childUpdate(child.table, cells);
    }
    return {};
}

void TInsertEditForm::saveChildren(ChildBinding& child)
{
    orv::ui::ChildRowGrid& grid = *child.grid;
    if (!grid.postEdit())
        throw SaveStopped();
    const ChildTable& t = child.table;
    const QList<StoredCell> stored = storedCells(grid, t);
    QList<StoredCell> inserted;
    for (const StoredCell& s : stored)
        if (writes(s.write, true))
            inserted << s;
    const bool ownKey = t.keySource != KeySource::Database;
    QStringList insertColumns = ownKey ? QStringList{t.keyColumn} : QStringList();
    insertColumns << t.parentColumn;
    for (const auto& [column, value] : t.insertValues)
        insertColumns << column;
    for (const StoredCell& s : inserted)
        insertColumns << s.column;
    Query insert(DataModul->cnn,
                 QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(QuotedIdentifier(t.table), columnList(insertColumns), placeholders(insertColumns.size())));
    const QString pk =
        t.keySource == KeySource::NextId ? orv::db::tableInfo(DataModul->cnn, t.table).primaryKeyConstraint : QString();
    // A refused value names the grid's column and puts the cursor on its cell.
    auto cellOf = [&grid](int row, int column) -> std::optional<RefusedField> {
        if (column < 0 || column >= grid.columns().size())
            return std::nullopt;
        return RefusedField{grid.columns()[column].caption, [&grid, row, column] { grid.setCurrentRow(row, column); }};
    };
    // cells: the stored cell of each value, in order.
    auto write = [&](Query& q, QVariantList values, const QString& key, int row, const QList<StoredCell>& cells) {
        q.setParams(values << key << child.versions.value(key));
        executeTraced(q, [&](const orv::db::ValueRefused& e) {
            const int at = int(e.paramIndex());
            return cellOf(row, at >= 0 && at < cells.size() ? cells[at].cell : -1);
        });
        requireRowAsLoaded(q, t.table, t.keyColumn, key);
    };
    const auto& rows = grid.rows();
    for (int r = 0; r < rows.size(); ++r) {
        const orv::ui::ChildRowGrid::Row& row = rows[r];
        if (row.key.isNull()) {
            auto run = [&](const QVariantList& head) {
                QVariantList values;
                values.reserve(insertColumns.size());
                values << head << RecordKey;
                for (const auto& [column, value] : t.insertValues)
                    values << value();
                const int firstCell = int(values.size());
                for (const StoredCell& s : inserted)
                    values << s.valueIn(row);
                insert.setParams(values);
                executeTraced(insert, [&](const orv::db::ValueRefused& e) {
                    const int at = int(e.paramIndex()) - firstCell;
                    return cellOf(r, at >= 0 && at < inserted.size() ? inserted[at].cell : -1);
                });
            };
            if (t.keySource == KeySource::NextId)
                InsertWithDrawnKey(
                    pk, [&] { return NextId(t.table, t.keyColumn, t.keyStart); }, [&](int key) { run({key}); },
                    HoldDrawingOf(DataModul->cnn, t.table));
            else if (t.keySource == KeySource::Dialog)
                t.drawKey([&](qint64 key) { run({key}); });
            else
                run({});
            continue;
        }
        const QList<StoredCell> cells = cellsToUpdate(stored, t, child.loaded, row);
        if (cells.isEmpty())
            continue;
        QVariantList values;
        for (const StoredCell& s : cells)
            values << s.valueIn(row);
        Query update(DataModul->cnn, childUpdate(t, cells));
        write(update, values, row.key.toString(), r, cells);
    }
    Query del(DataModul->cnn, QStringLiteral("delete from %1 where %2 = ? and rdb$record_version = ?")
                                  .arg(QuotedIdentifier(t.table), QuotedIdentifier(t.keyColumn)));
    for (const QString& key : grid.removedKeys())
        write(del, {}, key, -1, {});
}

namespace {

bool takesTabFocus(const QWidget* w, const QWidget* window)
{
    return (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy();
}

// Tab leaves the grid: the cell being typed is posted like Enter posts it
// (a row that has to stay in edit keeps the focus after its message), then
// the control after (or before) the table in the dialog's tab order takes
// it, a button the window put beside the grid's navigator included.
void leaveGrid(orv::ui::ChildRowGrid& grid, int direction)
{
    if (!grid.postEdit())
        return;
    QWidget* table = grid.table();
    QWidget* window = grid.window();
    for (QWidget* w = direction > 0 ? table->nextInFocusChain() : table->previousInFocusChain(); w && w != table;
         w = direction > 0 ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (!table->isAncestorOf(w) && w->window() == window && takesTabFocus(w, window)) {
            w->setFocus(direction > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

// Watches a grid's table for Enter on a cell that is not being edited, and
// the table and its cell editors for Tab. The item view would take Tab for
// the next cell, and an open editor's delegate as well, so every editor is
// watched once it is shown, after the delegate's own filter.
class GridEnterFilter : public QObject {
public:
    explicit GridEnterFilter(orv::ui::ChildRowGrid* grid) : QObject(grid), m_grid(grid)
    {
        grid->table()->installEventFilter(this);
        grid->table()->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QTableWidget* table = m_grid->table();
        if (watched == table->viewport()) {
            if (event->type() == QEvent::ChildPolished)
                watchEditor(static_cast<QChildEvent*>(event)->child());
            return false;
        }
        // An editor may be polished before the view puts the delegate's
        // filter on it: coming first again once it has the focus, this
        // filter sees Esc and Tab before the delegate does.
        if (event->type() == QEvent::FocusIn && watched != table)
            watched->installEventFilter(this);
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int direction = tabDirection(key); direction != 0) {
            leaveGrid(*m_grid, direction);
            return true;
        }
        // Esc first gives up what is being typed in the grid: the open cell
        // and the row's changes not yet posted (a new row goes), whether
        // the cell the last Enter arrived in is open or not. Only an Esc
        // with nothing in edit reaches the dialog's "Vazgeç".
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && m_grid->isEditing()) {
            m_grid->cancelEdit();
            return true;
        }
        if (!isEnter(key))
            return false;  // Ctrl+Enter among them: a cell's own ("..." button)
        if (const auto* form = qobject_cast<const TInsertEditForm*>(table->window()); form && form->claimsEnter())
            return false;  // the dialog's own filter takes it (a code waiting to be captured)
        if (watched != table) {
            // Enter in an open cell editor, before the delegate sees it:
            // moving at once commits the editor before the next keystroke
            // can land in it. A lookup's completion list hands the key to
            // its box and may still queue the delegate's commit and close of
            // that box, which must not move a second time.
            m_movedFrom = editorOf(watched);
            advanceInGrid(*m_grid);
            return true;
        }
        // Enter on a cell, or from an editor not watched here: that
        // editor's delegate has queued its own commit and close, which must
        // then not move a second time.
        m_movedFrom = openEditor();
        advanceInGrid(*m_grid);
        return true;
    }

    // The delegate closed an editor after Enter: move on, unless the move
    // was made already when the key reached the table.
    void editorClosed(QWidget* editor)
    {
        if (editor && editor == m_movedFrom) {
            m_movedFrom.clear();
            return;
        }
        advanceInGrid(*m_grid);
    }

private:
    // The cell editor (a child of the viewport) w belongs to, if any.
    QWidget* editorOf(QObject* o) const
    {
        QWidget* viewport = m_grid->table()->viewport();
        auto* w = qobject_cast<QWidget*>(o);
        while (w && w->parentWidget() != viewport)
            w = w->parentWidget();
        return w;
    }
    // The cell editor holding the focus, if any.
    QWidget* openEditor() const { return editorOf(QApplication::focusWidget()); }

    void watchEditor(QObject* child)
    {
        auto* editor = qobject_cast<QWidget*>(child);
        if (!editor)
            return;
        editor->installEventFilter(this);  // after the delegate's filter, so Tab comes here first
        for (QWidget* inner : editor->findChildren<QWidget*>())
            inner->installEventFilter(this);
    }

    orv::ui::ChildRowGrid* m_grid;
    QPointer<QWidget> m_movedFrom;
};

}  // namespace

void enterMovesThroughCells(orv::ui::ChildRowGrid* grid)
{
    if (grid->table()->property("enterMovesThroughCells").toBool())
        return;
    grid->table()->setProperty("enterMovesThroughCells", true);
    auto* filter = new GridEnterFilter(grid);
    // Enter in an open cell editor commits it (the delegate's own handling)
    // and then moves on like Enter on the cell.
    QObject::connect(grid->table()->itemDelegate(), &QAbstractItemDelegate::closeEditor, filter,
                     [filter](QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
                         if (hint == QAbstractItemDelegate::SubmitModelCache)
                             filter->editorClosed(editor);
                     });
}

bool TInsertEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        QAbstractButton* save = btnKaydet->isVisible() && btnKaydet->isEnabled() ? btnKaydet : nullptr;
        if (DialogKeys::handle(watched, static_cast<QKeyEvent*>(event), m_body, save))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
