/*
 * Loads, checks and saves one database row with its child rows, deriving the SQL from the
 * registered columns unless hand-written statements are set. Loading fetches values and row
 * versions; takeSnapshot then keeps what later counts as unchanged. Saving runs in one unit of
 * work: the row is compared with its loaded version, written, and followed by its children, and an
 * exception before the commit undoes it all and becomes a Failure. Statements and their values are
 * built separately, so both must walk the columns in the same order.
 */
#include "core/data/recordunit.h"

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "core/data/drawnkey.h"
#include "core/data/recordmessages.h"
#include "core/data/recordversion.h"
#include "platform/db/columninfo.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/formats.h"
#include "platform/text/win1254.h"

using orv::db::Query;

namespace {

// A child row that has to stay in edit; its message has been shown.
struct SaveStopped : std::exception {
    const char* what() const noexcept override { return "save stopped"; }
};

// Values of different types count as equal when their text agrees, such as the number 5 and the
// text "5", so a control that hands back another type than the database did does not make its
// field look changed. A null variant differs from any that is not null, an empty text included.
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
    // n has to be the size of the column list the marks stand for, since values are bound by
    // position.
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

bool writes(RecordUnit::Write write, bool insert)
{
    using Write = RecordUnit::Write;
    // A column marked Always takes part in both statements, the other two marks in one each. An
    // InsertOnly value is thus left out of derived updates.
    return write == Write::Always || write == (insert ? Write::InsertOnly : Write::UpdateOnly);
}

// The values of a saved row that differ from the row as loaded; every value
// of a row that was not loaded.
QList<int> changedCells(const QHash<QString, QVariantList>& loadedRows, const RecordUnit::ChildRow& row)
{
    QList<int> cells;
    // Looked up by the key's text, the form under which takeSnapshot files the rows.
    const auto loaded = loadedRows.constFind(row.key.toString());
    for (int c = 0; c < row.values.size(); ++c)
        if (loaded == loadedRows.cend() || !sameValue(loaded->value(c), row.values[c]))
            cells << c;
    return cells;
}

// The stored values an update of a saved row writes: those that differ from
// the row as loaded, or all of them for a table saved in whole rows.
QList<RecordUnit::StoredCell> cellsToUpdate(const QList<RecordUnit::StoredCell>& stored,
                                            const RecordUnit::ChildTable& t,
                                            const QHash<QString, QVariantList>& loadedRows,
                                            const RecordUnit::ChildRow& row)
{
    const QList<int> changed = changedCells(loadedRows, row);
    QList<RecordUnit::StoredCell> cells;
    // The order of the stored cells is kept, because the SET list in childUpdate and the values
    // bound in saveChildren both follow it.
    for (const RecordUnit::StoredCell& s : stored)
        if (writes(s.write, false) && (t.wholeRows || changed.contains(s.cell)))
            cells << s;
    return cells;
}

QString childUpdate(const RecordUnit::ChildTable& t, const QList<RecordUnit::StoredCell>& cells)
{
    QStringList columns;
    for (const RecordUnit::StoredCell& s : cells)
        columns << s.column;
    // The condition takes the key and then the version, so those two are bound after the cell
    // values.
    return QStringLiteral("update %1 set %2 where %3")
        .arg(QuotedIdentifier(t.table), assignments(columns), RecordVersion::condition(t.keyColumn));
}

// Where a value the data layer refused came from.
struct Location {
    QString caption;
    // -1 means that the index does not apply: a field of the main row sets column alone, while a
    // child's cell sets child, row and cell.
    int column = -1;
    int child = -1;
    int row = -1;
    int cell = -1;
};

// A value the data layer refused before sending it, worded for the field
// it came from; the save stops and nothing of it is kept.
class FieldRefused : public std::exception {
public:
    FieldRefused(QString message, Location at, std::exception_ptr error)
        : m_message(std::move(message)), m_at(std::move(at)), m_error(std::move(error))
    {}
    const char* what() const noexcept override { return "value refused"; }
    RecordUnit::Failure failure() const
    {
        RecordUnit::Failure f;
        f.kind = RecordUnit::Failure::Refused;
        f.message = m_message;
        f.column = m_at.column;
        f.child = m_at.child;
        f.row = m_at.row;
        f.cell = m_at.cell;
        f.error = m_error;
        return f;
    }

private:
    QString m_message;
    Location m_at;
    // The data layer's own exception, handed on in Failure::error beside the worded message.
    std::exception_ptr m_error;
};

// The stored form ("-1234567.5") as the editors show numbers ("-1.234.567,5").
QString turkishNumber(const QString& plain)
{
    QString integer = plain.section(u'.', 0, 0);
    const QString fraction = plain.section(u'.', 1);
    // A number in exponent form gets no thousands separators, only the decimal one: 1.5e+20
    // becomes 1,5e+20.
    if (plain.contains(u'e', Qt::CaseInsensitive))
        return integer + (fraction.isEmpty() ? QString() : orv::text::kDecimalSeparator + fraction);
    // The sign is taken off so that only digits are counted in threes; otherwise -123 would turn
    // into -.123.
    const bool negative = integer.startsWith(u'-');
    if (negative)
        integer.remove(0, 1);
    // Going from the right keeps the positions still to come valid: 1234567 gets a separator at 4
    // and then at 1, which gives 1.234.567.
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
    // A reason without a wording of its own keeps the data layer's message.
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
        // trace gives nothing for a parameter that stands for no field, such as the key or the
        // version. The bare throw then sends the original exception on unchanged.
        const std::optional<Location> at = trace(e);
        if (!at)
            throw;
        throw FieldRefused(refusalMessage(e, at->caption), *at, std::current_exception());
    }
}

void requireOneRow(const Query& q)
{
    // Used after a hand-written update, where no affected row is taken to mean that the row is
    // gone. More than one affected row is accepted.
    if (q.rowsAffected() == 0)
        throw RecordConflict(RecordConflict::Deleted);
}

}  // namespace

QVariant RecordUnit::StoredCell::valueIn(const ChildRow& row) const
{
    // value() gives an empty variant for a cell the row does not have, and convert then receives
    // that.
    const QVariant v = row.values.value(cell);
    return convert ? convert(v) : v;
}

void RecordUnit::setKey(const QString& column, KeySource source, int start)
{
    m_keyColumn = column;
    m_keySource = source;
    m_keyStart = start;
}

void RecordUnit::setKey(const QString& column, KeyDraw draw)
{
    // With this source writeRow hands the callback a function that inserts the row under a given
    // key. The callback chooses the key and has to call that function, or nothing is inserted.
    setKey(column, KeySource::Dialog);
    m_drawKey = std::move(draw);
}

void RecordUnit::bindKey(std::function<QVariant()> get, std::function<void(const QVariant&)> set)
{
    m_getKey = std::move(get);
    m_setKey = std::move(set);
}

// The key lives behind the bound accessors or, without them, in m_key. Both accessors belong
// together: with just one of them, key() and setKeyValue() would work on different places.
QVariant RecordUnit::key() const { return m_getKey ? m_getKey() : m_key; }

void RecordUnit::setKeyValue(const QVariant& key)
{
    if (m_setKey)
        m_setKey(key);
    else
        m_key = key;
}

int RecordUnit::addColumn(const QString& column, std::function<QVariant()> get,
                          std::function<void(const QVariant&)> set, Write write, const QString& caption)
{
    m_columns << Column{column, caption, write, std::move(get), std::move(set), {}};
    // The position in m_columns is also the number that Failure::column reports, which lets a
    // window find the control that was refused.
    return int(m_columns.size()) - 1;
}

int RecordUnit::addChild(ChildRows* rows, const ChildTable& table)
{
    // The pointer is kept and used by later loads, checks and saves, so the rows object has to
    // live as long as this unit is in use.
    m_children << Child{rows, table, {}, {}};
    return int(m_children.size()) - 1;
}

QList<RecordUnit::StoredCell> RecordUnit::storedCells(int child) const
{
    const Child& c = m_children[child];
    const QStringList fields = c.rows->fields();
    QList<StoredCell> cells;
    // Without a stored list each field is a column of the same name, written by inserts and
    // updates alike.
    if (c.table.stored.isEmpty()) {
        for (int i = 0; i < fields.size(); ++i)
            cells << StoredCell{i, fields[i], Write::Always, {}};
        return cells;
    }
    for (const ChildColumn& s : c.table.stored) {
        // The position is searched in fields(), because StoredCell::cell indexes a row's values
        // and not the stored list.
        int i = -1;
        for (int f = 0; f < fields.size() && i < 0; ++f)
            if (fields[f].compare(s.field, Qt::CaseInsensitive) == 0)
                i = f;
        // A field the rows lack stops a debug build. Where assertions are compiled out, the column
        // is left out of the statements.
        Q_ASSERT_X(i >= 0, "storedCells", "a stored field the rows lack");
        if (i >= 0)
            cells << StoredCell{i, s.column.isEmpty() ? s.field : s.column, s.write, s.convert};
    }
    return cells;
}

const orv::db::ColumnInfo* RecordUnit::columnInfo(const QString& column) const
{
    // Without a table there is nothing to look up; checkValue takes the null as no length limit.
    return m_table.isEmpty() ? nullptr : orv::db::tableInfo(SharedDatabase(), m_table).column(column);
}

const orv::db::ColumnInfo* RecordUnit::childColumnInfo(int child, const QString& column) const
{
    return orv::db::tableInfo(SharedDatabase(), m_children[child].table.table).column(column);
}

// ---- loading

void RecordUnit::beginLoad()
{
    // A derived refresh brings the version along in the same select as the row. A hand-written one
    // need not, so the version is read here, ahead of the row: a change that falls between the two
    // reads then shows as a conflict on saving instead of being overwritten.
    const bool derived = statements.refresh.isEmpty() && !m_table.isEmpty();
    // Cleared first so that the version of an earlier row cannot stay behind.
    m_version = QVariant();
    if (!derived && !m_table.isEmpty() && !m_keyColumn.isEmpty())
        m_version = RecordVersion::read(m_table, m_keyColumn, key());
}

void RecordUnit::loadRow(Query& q)
{
    const bool derived = statements.refresh.isEmpty();
    if (derived && m_table.isEmpty())
        return;
    q.setSql(derived ? derivedRefresh() : statements.refresh);
    // A hand-written refresh may do without parameters; if it has any, the first one takes the
    // key.
    if (q.paramCount() > 0)
        q.setParam(0, key());
    q.execute();
    // The bound values stay as they are when no row is found. For a unit with a table and a key
    // column, checkRowAsLoaded then reports the row as deleted on saving.
    if (q.isEmpty())
        return;
    if (derived)
        m_version = q.value(0, q.fieldIndex(RecordVersion::kField));
    for (const Column& c : std::as_const(m_columns)) {
        // Fields are matched by name, so a hand-written select may list its columns in any order
        // and leave some out.
        const int at = q.fieldIndex(c.name);
        if (at >= 0 && c.set)
            c.set(q.value(0, at));
    }
}

void RecordUnit::loadChildren()
{
    for (int i = 0; i < m_children.size(); ++i) {
        Child& child = m_children[i];
        const ChildTable& t = child.table;
        const QStringList fields = child.rows->fields();
        // The key column comes first, and a column whose name differs from its field is selected
        // under the field's name.
        QStringList columns{QuotedIdentifier(t.keyColumn)};
        for (const StoredCell& s : storedCells(i)) {
            const QString& field = fields[s.cell];
            columns << QuotedIdentifier(s.column)
                           + (s.column == field ? QString() : QStringLiteral(" as ") + QuotedIdentifier(field));
        }
        const QString derived =
            QStringLiteral("select %1, %2 from %3 t where %4 = ? order by %5")
                .arg(columns.join(QStringLiteral(", ")), RecordVersion::selected(u"t"), QuotedIdentifier(t.table),
                     QuotedIdentifier(t.parentColumn), t.orderBy.isEmpty() ? QuotedIdentifier(t.keyColumn) : t.orderBy);
        // A hand-written select has to take the owner's key as its one parameter. It should also
        // return the key column and the version field, as both are looked up by name below.
        Query q(SharedDatabase(), t.select.isEmpty() ? derived : t.select);
        q.setParams({key()});
        q.execute();
        child.rows->load(q);
        const int keyAt = q.fieldIndex(t.keyColumn);
        const int versionAt = q.fieldIndex(RecordVersion::kField);
        // Versions are filed by the key's text, which is how saveChildren finds them for its
        // updates and deletes.
        child.versions.clear();
        for (int row = 0; row < q.recordCount(); ++row)
            child.versions.insert(q.value(row, keyAt).toString(), q.value(row, versionAt));
        if (t.loaded)
            t.loaded();
    }
}

void RecordUnit::takeSnapshot()
{
    // The values are read back from the getters and not taken from the query, so what a control
    // does to a value on display does not count as a change by the user. This has to run after the
    // controls are filled.
    for (Column& c : m_columns)
        c.loaded = c.get ? c.get() : QVariant();
    for (Child& child : m_children) {
        child.loaded.clear();
        // Rows without a key are not in the database yet and have nothing to be compared with.
        for (const ChildRow& row : child.rows->rows())
            if (!row.key.isNull())
                child.loaded.insert(row.key.toString(), row.values);
    }
}

void RecordUnit::take(const QVariant& key, const QVariant& version)
{
    // Key and version are set together because a version belongs to one row; kept beside another
    // key it would raise a conflict that is none.
    setKeyValue(key);
    m_version = version;
}

// Once the row has been written, the version from loading no longer matches, and without a fresh
// one the next save would report a conflict.
void RecordUnit::rereadVersion() { m_version = RecordVersion::read(m_table, m_keyColumn, key()); }

// ---- statements

QString RecordUnit::derivedRefresh() const
{
    QString columns = QStringLiteral("t.*");
    // A unit that writes whole rows selects just its bound columns. Otherwise the full row is
    // fetched and loadRow picks the fields by name. The version is added in both cases.
    if (m_wholeRow) {
        QStringList listed;
        for (const Column& c : m_columns)
            listed << QStringLiteral("t.") + QuotedIdentifier(c.name);
        columns = listed.join(QStringLiteral(", "));
    }
    return QStringLiteral("select %1, %2 from %3 t where t.%4 = ?")
        .arg(columns, RecordVersion::selected(u"t"), QuotedIdentifier(m_table), QuotedIdentifier(m_keyColumn));
}

QList<int> RecordUnit::written(bool insert) const
{
    QList<int> list;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column& c = m_columns[i];
        // The key is left out because inserts put it in front themselves and updates need it only
        // in their condition. A column without a getter has no value to send. The order of this
        // list fixes the order of both placeholders and values.
        if (writes(c.write, insert) && c.get && c.name.compare(m_keyColumn, Qt::CaseInsensitive) != 0)
            list << i;
    }
    return list;
}

// The getter is called without a test, so this is meant for columns that come from written(),
// which have one.
bool RecordUnit::changed(const Column& c) const { return m_wholeRow || !sameValue(c.get(), c.loaded); }

QString RecordUnit::derivedInsert() const
{
    QStringList columns;
    // The key leads unless the database assigns it, and insertRow binds its value in the same
    // place. Apart from the quoting, key ID and column NAME give insert into T (ID, NAME) values
    // (?, ?).
    if (m_keySource != KeySource::Database)
        columns << m_keyColumn;
    for (int i : written(true))
        columns << m_columns[i].name;
    QString sql = QStringLiteral("insert into %1 (%2) values (%3)")
                      .arg(QuotedIdentifier(m_table), columnList(columns), placeholders(columns.size()));
    if (m_keySource == KeySource::Database && !m_keyColumn.isEmpty())
        sql += QStringLiteral(" returning ") + QuotedIdentifier(m_keyColumn);
    return sql;
}

QString RecordUnit::derivedDelete() const
{
    // Takes the key and then the version, as remove() binds them.
    return QStringLiteral("delete from %1 where %2")
        .arg(QuotedIdentifier(m_table), RecordVersion::condition(m_keyColumn));
}

QString RecordUnit::derivedUpdate() const { return update(false); }

QString RecordUnit::update(bool versioned) const
{
    QStringList columns;
    for (int i : written(false))
        if (changed(m_columns[i]))
            columns << m_columns[i].name;
    // The empty text tells updateRow that there is nothing to send.
    if (columns.isEmpty())
        return {};
    // With the version in the condition two values follow those of the columns, without it just
    // the key.
    return QStringLiteral("update %1 set %2 where %3")
        .arg(
            QuotedIdentifier(m_table), assignments(columns),
            versioned ? RecordVersion::condition(m_keyColumn) : QuotedIdentifier(m_keyColumn) + QStringLiteral(" = ?"));
}

QString RecordUnit::derivedChildUpdate(int child, int row) const
{
    const Child& c = m_children[child];
    // value() gives a default row for an index out of range; its key is null, so it is answered
    // like a new row, with an empty text.
    const ChildRow r = c.rows->rows().value(row);
    if (r.key.isNull())
        return {};
    const QList<StoredCell> cells = cellsToUpdate(storedCells(child), c.table, c.loaded, r);
    return cells.isEmpty() ? QString() : childUpdate(c.table, cells);
}

// ---- checks

// A character outside the database's code page would be stored as "?"; a
// text longer than its column (memos have no limit of their own) would fail
// the whole save on the server.
QString RecordUnit::checkValue(int column, const QString& caption) const
{
    const Column& c = m_columns[column];
    // The column needs a getter, as it is called here without a test.
    const QVariant value = c.get();
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    const qsizetype bad = orv::text::firstOutsideWin1254(text);
    if (bad >= 0)
        return QString(RecordMessages::kCharacter).arg(orv::text::characterAt(text, bad), caption);
    const orv::db::ColumnInfo* info = columnInfo(c.name);
    // 0 stands for no limit: the column is unknown, is no text, or has no length of its own.
    const int limit = info && info->isText() ? info->characterLength : 0;
    // Every character that passed the check above takes one UTF-16 unit and one byte of the code
    // page, so size() can be compared with the column's length directly.
    if (limit > 0 && text.size() > limit)
        return QString(RecordMessages::kTooLong).arg(caption).arg(text.size()).arg(limit);
    return {};
}

// Checks the code page alone and stops at the first hit, going by child table, row and cell. A
// child text that is too long is refused later by the data layer, during save(), and worded by
// refusalMessage.
std::optional<RecordUnit::Failure> RecordUnit::checkChildText() const
{
    for (int i = 0; i < m_children.size(); ++i) {
        const QStringList captions = m_children[i].rows->captions();
        const QList<ChildRow> rows = m_children[i].rows->rows();
        for (int row = 0; row < rows.size(); ++row) {
            for (int c = 0; c < rows[row].values.size(); ++c) {
                const QVariant& value = rows[row].values[c];
                if (value.typeId() != QMetaType::QString)
                    continue;
                const QString text = value.toString();
                const qsizetype bad = orv::text::firstOutsideWin1254(text);
                if (bad < 0)
                    continue;
                Failure f;
                f.kind = Failure::Refused;
                // value() leaves the caption empty when there are fewer captions than cells.
                f.message =
                    QString(RecordMessages::kCharacter).arg(orv::text::characterAt(text, bad), captions.value(c));
                f.child = i;
                f.row = row;
                f.cell = c;
                return f;
            }
        }
    }
    return std::nullopt;
}

// ---- saving

std::optional<RecordUnit::Failure> RecordUnit::save(bool existing, const Steps& steps)
{
    // An insert that fails later may already have stored a newly drawn key. Each failure path puts
    // the old one back, so that a new record does not keep the key of a row that was rolled back.
    const QVariant keyBefore = key();
    auto failed = [&](Failure::Kind kind) {
        setKeyValue(keyBefore);
        Failure f;
        f.kind = kind;
        return f;
    };
    try {
        orv::db::UnitOfWork unit(SharedDatabase());
        // Runs even when no column has changed, so a save that touches just the children still
        // notices that the main row was changed or deleted.
        if (existing)
            checkRowAsLoaded();
        writeRow(existing);
        // The row is written by now, so a key that was drawn or returned is in place for this step
        // and for the children. Both steps run inside the unit of work, and an exception from
        // either undoes the whole save.
        if (steps.beforeChildRows)
            steps.beforeChildRows();
        for (int i = 0; i < m_children.size(); ++i)
            saveChildren(i);
        if (steps.details)
            steps.details();
        unit.commit();
    } catch (const SaveStopped&) {
        // SaveStopped, RecordConflict and FieldRefused derive from std::exception, so their
        // handlers have to stay ahead of the general one.
        return failed(Failure::Stopped);
    } catch (const RecordConflict& e) {
        return failed(e.kind() == RecordConflict::Deleted ? Failure::Deleted : Failure::Changed);
    } catch (const FieldRefused& e) {
        // Refused before it was sent; the unit of work undoes the rest.
        setKeyValue(keyBefore);
        return e.failure();
    } catch (const std::exception& e) {
        // A lock conflict on an edited row: another workstation is changing
        // it right now. A new record has no row anyone else could change;
        // what it met is a row its writes touch that another workstation
        // holds, so it is told to try again.
        const auto* db = dynamic_cast<const orv::db::DbError*>(&e);
        const bool lock = db && db->isLockConflict();
        Failure f = failed(!lock ? Failure::Error : existing ? Failure::Changed : Failure::Busy);
        f.error = std::current_exception();
        return f;
    }
    return std::nullopt;
}

std::optional<RecordUnit::Failure> RecordUnit::remove()
{
    try {
        orv::db::UnitOfWork unit(SharedDatabase());
        // Children go first because a foreign key can forbid deleting a row they still refer to.
        // They are picked by the owner's key without a look at their versions; the version of the
        // main row decides below whether the whole removal stands.
        for (const Child& child : std::as_const(m_children)) {
            Query rows(SharedDatabase(),
                       QStringLiteral("delete from %1 where %2 = ?")
                           .arg(QuotedIdentifier(child.table.table), QuotedIdentifier(child.table.parentColumn)));
            rows.setParams({key()});
            rows.execute();
        }
        Query row(SharedDatabase(), derivedDelete());
        row.setParams({key(), m_version});
        row.execute();
        // A delete that matches no row is no database error, so the conflict has to be raised
        // here. As this happens before the commit, the children come back too.
        requireRowAsLoaded(row, m_table, m_keyColumn, key());
        unit.commit();
    } catch (const RecordConflict& e) {
        Failure f;
        f.kind = e.kind() == RecordConflict::Deleted ? Failure::Deleted : Failure::Changed;
        return f;
    } catch (const std::exception& e) {
        const auto* db = dynamic_cast<const orv::db::DbError*>(&e);
        Failure f;
        // A lock conflict means that another workstation is working on one of these rows right
        // now, so it is reported as a change.
        f.kind = db && db->isLockConflict() ? Failure::Changed : Failure::Error;
        f.error = std::current_exception();
        return f;
    }
    return std::nullopt;
}

// A hand-written update cannot carry the version condition: the version is
// compared first, then the row is locked until the save ends.
void RecordUnit::checkRowAsLoaded()
{
    // Without a table and a key column there is no version to compare.
    if (m_table.isEmpty() || m_keyColumn.isEmpty())
        return;
    const QVariant now = RecordVersion::read(m_table, m_keyColumn, key());
    // A null version means that no row has this key any more.
    if (now.isNull())
        throw RecordConflict(RecordConflict::Deleted);
    // When no version was read on loading, the check ends with the row's existence.
    if (m_version.isValid() && !sameValue(now, m_version))
        throw RecordConflict(RecordConflict::Changed);
    if (!statements.modify.isEmpty())
        RecordVersion::read(m_table, m_keyColumn, key(), true);
}

void RecordUnit::writeRow(bool existing)
{
    if (existing) {
        // A hand-written statement takes precedence over the derived update and works without a
        // table. With neither, the unit has no row of its own to update.
        if (!statements.modify.isEmpty()) {
            Query q(SharedDatabase(), statements.modify);
            executeHandWritten(q);
            requireOneRow(q);
        } else if (!m_table.isEmpty()) {
            updateRow();
        }
        return;
    }
    if (m_keySource == KeySource::NextId && !m_table.isEmpty()) {
        const QString pk = orv::db::tableInfo(SharedDatabase(), m_table).primaryKeyConstraint;
        InsertWithDrawnKey(
            pk, [this] { return NextId(m_table, m_keyColumn, m_keyStart); },
            [this](int key) {
                // The key has to be stored before the insert, because insertRow and hand-written
                // statements fetch it through key().
                setKeyValue(key);
                insertRow();
            },
            HoldDrawingOf(SharedDatabase(), m_table));
        return;
    }
    if (m_keySource == KeySource::Dialog) {
        // m_drawKey is called without a test, so this source needs the setKey() overload that
        // takes a callback.
        m_drawKey([this](qint64 key) {
            setKeyValue(int(key));
            insertRow();
        });
        return;
    }
    // Reached when the database assigns the key, and also for a NextId key when no table is set,
    // where a hand-written insert does the work.
    insertRow();
}

void RecordUnit::insertRow()
{
    Query q(SharedDatabase());
    if (!statements.insert.isEmpty()) {
        q.setSql(statements.insert);
        executeHandWritten(q);
    } else {
        // With neither a statement nor a table there is no row to insert, and the save goes on
        // with the children.
        if (m_table.isEmpty())
            return;
        q.setSql(derivedInsert());
        QVariantList values;
        // The number of values ahead of the columns: 1 for the key, 0 when the database assigns
        // it. With a key in front, refused parameter 3 belongs to columns[2].
        const int first = m_keySource == KeySource::Database ? 0 : 1;
        if (first)
            values << key();
        const QList<int> columns = written(true);
        for (int i : columns)
            values << m_columns[i].get();
        q.setParams(values);
        executeTraced(q, [&](const orv::db::ValueRefused& e) -> std::optional<Location> {
            // The key itself comes out as -1. It belongs to no field, so its refusal goes on as it
            // came.
            const int at = e.paramIndex() - first;
            if (at < 0 || at >= columns.size())
                return std::nullopt;
            return Location{m_columns[columns[at]].caption, columns[at]};
        });
    }
    takeReturnedKey(q);
}

void RecordUnit::updateRow()
{
    // A row loaded by a statement of the window's own may have no version:
    // the key alone picks it. A whole row is only ever written as loaded.
    const bool versioned = m_version.isValid() || m_wholeRow;
    const QString sql = update(versioned);
    if (sql.isEmpty())
        return;  // nothing changed; the row was checked
    QVariantList values;
    QList<int> columns;
    // Uses the same filter and order as update(), so each value meets its own placeholder. Two
    // changed columns give the values first, second, key and, if versioned, version.
    for (int i : written(false)) {
        if (changed(m_columns[i])) {
            values << m_columns[i].get();
            columns << i;
        }
    }
    values << key();
    if (versioned)
        values << m_version;
    Query q(SharedDatabase(), sql);
    q.setParams(values);
    executeTraced(q, [&](const orv::db::ValueRefused& e) -> std::optional<Location> {
        // Indexes past the columns are the key and the version, which name no field.
        if (e.paramIndex() < 0 || e.paramIndex() >= columns.size())
            return std::nullopt;
        return Location{m_columns[columns[e.paramIndex()]].caption, columns[e.paramIndex()]};
    });
    // An update whose condition matches no row raises no database error; this check is what turns
    // it into a conflict.
    requireRowAsLoaded(q, m_table, m_keyColumn, key());
}

void RecordUnit::updateAsLoaded(const QString& table, const QString& keyColumn, const QString& assignments,
                                QVariantList params, const QVariant& key, const QVariant& version)
{
    // assignments goes into the statement as it stands, so it has to be SQL with one ? for each
    // entry of params. Key and version are appended behind them. For "A = ?, B = ?" that makes
    // four values in all.
    Query q(SharedDatabase(), QStringLiteral("update %1 set %2 where %3")
                                  .arg(QuotedIdentifier(table), assignments, RecordVersion::condition(keyColumn)));
    q.setParams(params << key << version);
    q.execute();
    requireRowAsLoaded(q, table, keyColumn, key);
}

// An insert whose key the database assigns hands it back with RETURNING;
// the opener gets it instead of guessing the highest key.
void RecordUnit::takeReturnedKey(const Query& q)
{
    // A hand-written insert without RETURNING yields no field and leaves the key as it is.
    if (m_keySource == KeySource::Database && q.fieldCount() > 0 && !q.isEmpty() && !q.isNull(0, 0))
        setKeyValue(q.value(0, 0).toInt());
}

void RecordUnit::saveChildren(int index)
{
    Child& child = m_children[index];
    // Has to come before rows() is read, so that a row still in edit is part of the save. If it
    // cannot be posted, the whole save ends as Stopped.
    if (!child.rows->post())
        throw SaveStopped();
    const ChildTable& t = child.table;
    const QStringList captions = child.rows->captions();
    const QList<StoredCell> stored = storedCells(index);
    QList<StoredCell> inserted;
    for (const StoredCell& s : stored)
        if (writes(s.write, true))
            inserted << s;
    const bool ownKey = t.keySource != KeySource::Database;
    // The order is the row's own key unless the database assigns it, the owner's key, the fixed
    // values and then the cells. run() below has to bind its values in exactly this order.
    QStringList insertColumns = ownKey ? QStringList{t.keyColumn} : QStringList();
    insertColumns << t.parentColumn;
    for (const auto& [column, value] : t.insertValues)
        insertColumns << column;
    for (const StoredCell& s : inserted)
        insertColumns << s.column;
    Query insert(SharedDatabase(),
                 QStringLiteral("insert into %1 (%2) values (%3)")
                     .arg(QuotedIdentifier(t.table), columnList(insertColumns), placeholders(insertColumns.size())));
    const QString pk = t.keySource == KeySource::NextId
                           ? orv::db::tableInfo(SharedDatabase(), t.table).primaryKeyConstraint
                           : QString();
    // A refused value names the row's field and where it stands.
    auto cellOf = [&](int row, int cell) -> std::optional<Location> {
        if (cell < 0 || cell >= captions.size())
            return std::nullopt;
        return Location{captions[cell], -1, index, row, cell};
    };
    // cells: the stored cell of each value, in order.
    auto write = [&](Query& q, QVariantList values, const QString& key, int row, const QList<StoredCell>& cells) {
        // The key's text also finds the version read by loadChildren. Both go behind the cell
        // values, where the conditions of update and delete expect them.
        q.setParams(values << key << child.versions.value(key));
        executeTraced(q, [&](const orv::db::ValueRefused& e) {
            // A parameter behind the cells is the key or the version. Cell -1 then makes cellOf
            // return nothing, and the original exception goes on.
            const int at = int(e.paramIndex());
            return cellOf(row, at >= 0 && at < cells.size() ? cells[at].cell : -1);
        });
        requireRowAsLoaded(q, t.table, t.keyColumn, key);
    };
    const QList<ChildRow> rows = child.rows->rows();
    for (int r = 0; r < rows.size(); ++r) {
        const ChildRow& row = rows[r];
        // A null key marks a row that is not in the table yet.
        if (row.key.isNull()) {
            auto run = [&](const QVariantList& head) {
                // Built anew on each call, so the function can be run again with another key.
                QVariantList values;
                values.reserve(insertColumns.size());
                // head holds the row's own key, or nothing when the database assigns it. key() is
                // the owner's key, which writeRow has set by now.
                values << head << key();
                // The function is called for each inserted row, so the value may differ from row
                // to row.
                for (const auto& [column, value] : t.insertValues)
                    values << value();
                // With a key, the owner's key and one fixed value this is 3, so refused parameter
                // 4 belongs to inserted[1].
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
                    HoldDrawingOf(SharedDatabase(), t.table));
            else if (t.keySource == KeySource::Dialog)
                t.drawKey([&](qint64 key) { run({key}); });
            else
                run({});
            continue;
        }
        const QList<StoredCell> cells = cellsToUpdate(stored, t, child.loaded, row);
        // An unchanged row sends nothing, so another workstation's change to it is no conflict.
        // Tables saved in whole rows are the exception, as all their updatable cells are listed.
        if (cells.isEmpty())
            continue;
        QVariantList values;
        for (const StoredCell& s : cells)
            values << s.valueIn(row);
        Query update(SharedDatabase(), childUpdate(t, cells));
        write(update, values, row.key.toString(), r, cells);
    }
    Query del(SharedDatabase(), QStringLiteral("delete from %1 where %2")
                                    .arg(QuotedIdentifier(t.table), RecordVersion::condition(t.keyColumn)));
    // A delete has no cells, so a refusal is not traced to a field, and -1 stands for no row. The
    // version still applies: a row changed since loading stops the save instead of being deleted.
    for (const QString& key : child.rows->removedKeys())
        write(del, {}, key, -1, {});
}

// A refused value of a hand-written statement names the column whose value
// its parameter took.
void RecordUnit::executeHandWritten(Query& q) const
{
    bindParams(q);
    executeTraced(q, [this](const orv::db::ValueRefused& e) -> std::optional<Location> {
        // Goes by name and not by position, since a hand-written statement sets its own order of
        // parameters.
        const std::optional<int> at = columnOfParam(e.paramName());
        if (!at)
            return std::nullopt;
        return Location{m_columns[*at].caption, *at};
    });
}

void RecordUnit::bindParams(Query& q) const
{
    const QStringList names = q.paramNames();
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names[i];
        // extraParam is asked first, then the bound columns, then the key. Validity decides, so a
        // typed null from extraParam counts as an answer and is bound as such.
        QVariant value = extraParam ? extraParam(name) : QVariant();
        bool found = value.isValid();
        for (const Column& c : m_columns) {
            // The first match wins, as in columnOfParam, so a refusal names the column whose value
            // was bound.
            if (!found && c.get && c.name.compare(name, Qt::CaseInsensitive) == 0) {
                value = c.get();
                found = true;
            }
        }
        // The key answers to keyParam and to the name of its column, unless a bound column with a
        // getter has that name already.
        if (!found
            && (name.compare(keyParam, Qt::CaseInsensitive) == 0
                || (!m_keyColumn.isEmpty() && name.compare(m_keyColumn, Qt::CaseInsensitive) == 0)))
            value = key();
        // A name that nothing answers to is still bound, with an empty variant.
        q.setParam(i, value);
    }
}

// The bound column a hand-written statement's parameter takes its value
// from, as bindParams finds it.
std::optional<int> RecordUnit::columnOfParam(const QString& name) const
{
    // extraParam is asked a second time here, so it should answer the same names on each call;
    // otherwise a refused value could be blamed on the wrong field.
    if (name.isEmpty() || (extraParam && extraParam(name).isValid()))
        return std::nullopt;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].get && m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    // The key taken by bindParams also ends up here, as it is no bound column.
    return std::nullopt;
}
