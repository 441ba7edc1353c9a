/*
 * Carries an edit dialog from opening to saving. The caller first sets mode, key, statements and
 * bindings; the first show then loads the record in mode 'u', and save() validates, writes the row
 * and its details in one unit of work, and accepts. RecordKey links these steps: it selects the
 * row to load, fills the key parameters, becomes the parent key of child rows and ends up in the
 * result of run().
 */
#include "core/ui/tinserteditform.h"

#include "core/data/dbroutines.h"
#include "core/ui/appexception.h"
#include "core/data/dmodul.h"
#include "platform/db/dberror.h"
#include "platform/uikit/grid/childrowgrid.h"
#include "platform/uikit/messages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Builds the band and hands its two labels back through the reference parameters, so the
// constructor can store them as members. The band owns the labels as their Qt parent.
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

// A text of blanks counts as empty, but 0 does not. An unticked check box yields "0", so it passes
// as a filled required field.
bool isEmptyValue(const QVariant& v)
{
    return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// A child row that has to stay in edit; its message has been shown.
struct SaveStopped : std::exception {
    const char* what() const noexcept override { return "save stopped"; }
};

// Multi-line editors need Enter for a line break and buttons react to it themselves, so both keep
// the key.
bool movesOnEnter(const QObject* o)
{
    return !qobject_cast<const QPlainTextEdit*>(o) && !qobject_cast<const QTextEdit*>(o)
        && !qobject_cast<const QAbstractButton*>(o);
}

}  // namespace

// Both queries are tied to DataModul->cnn here, so DataModul must exist before a form is
// constructed.
TInsertEditForm::TInsertEditForm(QWidget* parent)
    : QDialog(parent), qrSelect(DataModul->cnn), qrCommand(DataModul->cnn)
{
    // Closing deletes the object, so a form has to be created with new and never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(headerBand(this, LabelCaption, LabelKlavuz));
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("pnlBody"));
    layout->addWidget(m_body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addStretch(1);
    btnKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    btnKaydet->setObjectName(QStringLiteral("btnKaydet"));
    // Push buttons in a QDialog are auto-default, which lets Enter press one of them. Switching
    // that off on both buttons leaves Enter free for moving between fields.
    btnKaydet->setAutoDefault(false);
    btnVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    btnVazgec->setObjectName(QStringLiteral("btnVazgec"));
    btnVazgec->setAutoDefault(false);
    buttons->addWidget(btnKaydet);
    buttons->addWidget(btnVazgec);
    layout->addLayout(buttons);
    connect(btnKaydet, &QPushButton::clicked, this, &TInsertEditForm::save);
    connect(btnVazgec, &QPushButton::clicked, this, &QDialog::reject);
}

TInsertEditForm::~TInsertEditForm() = default;

void TInsertEditForm::Hazirla(const QString& FormBasligi, const QString& Mode, const QString& From, int Key,
                              const QString& KlavuzYazisi)
{
    setWindowTitle(FormBasligi);
    LabelCaption->setText(FormBasligi);
    // Only the first character counts: "update" gives 'u', and an empty mode means an insert.
    RecordMode = Mode.isEmpty() ? QChar(u'i') : Mode[0];
    RecordKey = Key;
    RecordFrom = From;
    LabelKlavuz->setText(KlavuzYazisi);
}

TInsertEditForm::Result TInsertEditForm::run()
{
    // The dialog frees itself on close, inside exec(): the result is taken
    // as it finishes, while it still exists.
    Result result;
    // A rejected dialog reports RecordKey too, so the key stands for a saved row only when
    // accepted is true.
    connect(this, &QDialog::finished, this, [this, &result](int code) { result = Result{code == Accepted, RecordKey}; });
    exec();
    return result;
}

// Changes the buttons only, not the editors; save() also tests m_readOnly and returns before it
// writes.
void TInsertEditForm::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    btnKaydet->setVisible(!readOnly);
    btnVazgec->setText(readOnly ? QStringLiteral("Tamam") : QStringLiteral("Vazgeç"));
}

// The editor is kept as a plain pointer and must live as long as the form uses it. Bind before the
// first show, because the record is loaded then.
void TInsertEditForm::bindColumn(const QString& column, QWidget* editor)
{
    m_bindings << Binding{column, editor};
}

void TInsertEditForm::requireField(QWidget* editor, const QString& message) { m_required << Required{editor, message}; }

// Setting a key table also turns off takeReturnedKey(), which works only while m_keyTable is
// empty.
void TInsertEditForm::setClientKey(const QString& table, const QString& keyColumn, int start)
{
    m_keyTable = table;
    m_keyColumn = keyColumn;
    m_keyStart = start;
}

// The order of the tests matters: a "value" property wins over the editor's Qt class. A combo box
// gives the data of its current item, or its text when there is none: an item "Ankara" with data 6
// yields 6, without data "Ankara".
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
        return memo->toPlainText();
    if (auto* date = qobject_cast<const QDateEdit*>(editor))
        return date->date();
    return mo->userProperty().read(editor);
}

// Counterpart of editorValue() and tests in the same order, so that a loaded value is read back
// from the same place.
void TInsertEditForm::setEditorValue(QWidget* editor, const QVariant& value)
{
    const QMetaObject* mo = editor->metaObject();
    const int custom = mo->indexOfProperty("value");
    if (custom >= 0) {
        mo->property(custom).write(editor, value);
    } else if (auto* check = qobject_cast<QCheckBox*>(editor)) {
        // A null column converts to 0 and leaves the box unticked.
        check->setChecked(value.toInt() == 1);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A value that matches no item's data is tried as text. An editable box then shows it as
        // typed; a fixed list selects the item with that text, or keeps its selection when there
        // is none.
        const int i = combo->findData(value);
        if (i >= 0)
            combo->setCurrentIndex(i);
        else
            combo->setCurrentText(value.toString());
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(value.toString());
    } else if (auto* date = qobject_cast<QDateEdit*>(editor)) {
        // A null or unreadable date leaves the editor on the date it already shows.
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
    // A dialog can be shown again after being hidden; loading a second time would overwrite what
    // the user has typed.
    if (m_loaded)
        return;
    m_loaded = true;
    // The filters are installed here and not in the constructor, because the body's controls are
    // added after it. Controls created after the first show get no filter.
    for (QWidget* w : m_body->findChildren<QWidget*>())
        w->installEventFilter(this);
    // Puts the middle of the dialog over the middle of the parent window: with that at (600, 400),
    // a 400 x 300 dialog has its own centre at (199, 149) and moves to (401, 251).
    if (parentWidget())
        move(parentWidget()->window()->geometry().center() - rect().center());
    if (RecordMode == u'u') {
        // An exception must not escape from a Qt event handler, so a failed load ends in a message
        // and the dialog stays open.
        try {
            loadRecord();
        } catch (const std::exception& e) {
            orv::ui::showError(QStringLiteral("Hata: ") + ErrorText(e));
        }
    }
}

void TInsertEditForm::loadRecord()
{
    if (SQLStr.refresh.isEmpty())
        return;
    qrSelect.setSql(SQLStr.refresh);
    // The key goes to the first parameter whatever its name; this method sets no other.
    if (qrSelect.paramCount() > 0)
        qrSelect.setParam(0, RecordKey);
    qrSelect.execute();
    if (qrSelect.isEmpty())
        return;
    for (const Binding& b : std::as_const(m_bindings)) {
        // A bound column that the refresh statement does not return is skipped, and its editor
        // keeps its content.
        const int column = qrSelect.fieldIndex(b.column);
        if (column >= 0)
            setEditorValue(b.editor, qrSelect.value(column));
    }
}

bool TInsertEditForm::validate()
{
    for (const Required& r : std::as_const(m_required)) {
        if (isEmptyValue(editorValue(r.editor))) {
            orv::ui::showError(r.message);
            r.editor->setFocus();
            return false;
        }
    }
    return true;
}

// An invalid variant means "not mine" and lets bindParams() look further; an override that wants
// to store NULL can return a typed null, which is valid.
QVariant TInsertEditForm::extraParam(const QString&) const { return QVariant(); }

// Looks for each parameter's value in a fixed order: extraParam(), then the first binding of that
// name, then RecordKey for the key names. A binding named like the key column therefore wins over
// RecordKey. A name found nowhere is set to an invalid variant.
void TInsertEditForm::bindParams(orv::db::Query& q) const
{
    const QStringList names = q.paramNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        QVariant value = extraParam(name);
        bool found = value.isValid();
        for (const Binding& b : m_bindings) {
            if (!found && b.column.compare(name, Qt::CaseInsensitive) == 0) {
                value = editorValue(b.editor);
                found = true;
            }
        }
        if (!found && (name.compare(keyParam, Qt::CaseInsensitive) == 0
                       || (!m_keyColumn.isEmpty() && name.compare(m_keyColumn, Qt::CaseInsensitive) == 0)))
            value = RecordKey;
        q.setParam(i, value);
    }
}

void TInsertEditForm::save()
{
    if (m_readOnly || !validate())
        return;
    // NextId() or a returned key may change RecordKey before a later step fails; restoring it
    // gives the next try the same starting point.
    const int keyBefore = RecordKey;
    try {
        // Comes before every statement of the save, since its constructor first recovers a lost
        // connection. If commit() is not reached, its destructor rolls back, and that has happened
        // by the time a catch block runs.
        orv::db::UnitOfWork unit(DataModul->cnn);
        if (RecordMode == u'i' && !m_keyTable.isEmpty())
            RecordKey = NextId(m_keyTable, m_keyColumn, m_keyStart);
        qrCommand.setSql(RecordMode == u'u' ? SQLStr.modify : SQLStr.insert);
        bindParams(qrCommand);
        qrCommand.execute();
        // Has to precede saveDetails(), because child rows take RecordKey as their parent key.
        takeReturnedKey();
        saveDetails();
        unit.commit();
    } catch (const SaveStopped&) {
        RecordKey = keyBefore;
        return;
    } catch (const std::exception& e) {
        // Everything of this save is undone; the input stays for another try.
        RecordKey = keyBefore;
        if (!saveFailed(e))
            AppException(e);
        return;
    }
    // Emitted after the commit, so a receiver that queries the database finds the row.
    emit saved(RecordKey);
    accept();
}

// An insert whose key the database assigns hands it back with RETURNING;
// the opener gets it instead of guessing the highest key.
void TInsertEditForm::takeReturnedKey()
{
    // An insert without RETURNING has no result fields and leaves RecordKey alone; one that
    // returns 812 sets it to 812.
    if (RecordMode == u'i' && m_keyTable.isEmpty() && qrCommand.fieldCount() > 0 && !qrCommand.isEmpty()
        && !qrCommand.isNull(0, 0))
        RecordKey = qrCommand.value(0, 0).toInt();
}

void TInsertEditForm::saveChildRows(orv::ui::ChildRowGrid& grid, const ChildRowSql& sql)
{
    // Takes over the cell still being edited. When the grid refuses, the exception undoes the
    // whole save, the parent row included, and save() shows no second message.
    if (!grid.postEdit())
        throw SaveStopped();
    // The two key parameters are tested before the grid's columns, so a column of the same name
    // cannot replace them.
    auto bindRow = [&](orv::db::Query& q, const orv::ui::ChildRowGrid::Row& row) {
        const QStringList names = q.paramNames();
        for (int i = 0; i < names.size(); ++i) {
            const QString& name = names[i];
            const int column = grid.columnOf(name);
            QVariant value;
            if (name.compare(sql.rowKeyParam, Qt::CaseInsensitive) == 0)
                value = row.key;
            else if (name.compare(sql.parentKeyParam, Qt::CaseInsensitive) == 0)
                value = RecordKey;
            else if (column >= 0)
                value = row.values.value(column);
            else
                value = extraParam(name);
            q.setParam(i, value);
        }
    };
    orv::db::Query update(DataModul->cnn);
    orv::db::Query insert(DataModul->cnn);
    if (!sql.update.isEmpty())
        update.setSql(sql.update);
    if (!sql.insert.isEmpty())
        insert.setSql(sql.insert);
    for (const orv::ui::ChildRowGrid::Row& row : grid.rows()) {
        // A null key marks a row that is not stored yet. In an insert dialog, too, a row that has
        // a key goes through the update statement.
        orv::db::Query& q = row.key.isNull() ? insert : update;
        bindRow(q, row);
        q.execute();
    }
    // Removed rows are deleted only in mode 'u'.
    if (RecordMode != u'u' || sql.deleteOne.isEmpty())
        return;
    orv::db::Query del(DataModul->cnn, sql.deleteOne);
    for (const QString& key : grid.removedKeys()) {
        del.setParams({key});
        del.execute();
    }
}

bool TInsertEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier
            && movesOnEnter(watched)) {
            // Moves on as Tab would. Returning true consumes the key, so neither the editor nor
            // QDialog reacts to it.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
