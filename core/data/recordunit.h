#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace orv::db {
class Query;
struct ColumnInfo;
}  // namespace orv::db

// One record of a table as a window edits it, without the window: the
// table, its key and how the key is drawn, the columns with their lengths
// and storage as the database describes them, and the child tables whose
// rows go with it. Values are read and written through the getters and
// setters the window binds, so the unit never knows a widget.
//
// The unit loads the row with its record version, derives the insert,
// update, refresh and delete statements (every value a parameter), checks
// values against their columns before anything is sent, and saves the row
// and its children as one unit of work: the key drawn, the row checked to
// be still as it was loaded, the locks taken in the order the window gives.
// A save that fails is undone whole and reported as a value (Failure) that
// the window turns into its message.
class RecordUnit {
public:
    enum class KeySource {
        NextId,    // NextId(table, key, start) on insert
        Database,  // a trigger assigns it; the insert returns it
        Dialog,    // the window's KeyDraw chooses it
    };
    // Runs insert with a key the window chooses and returns the key stored.
    using KeyDraw = std::function<qint64(const std::function<void(qint64 key)>& insert)>;
    // Which statements write a bound column.
    enum class Write { Always, InsertOnly, UpdateOnly, Never };

    // Hand-written statements, only where a window's statement differs from
    // the derived one. Parameters named after bound columns take their
    // values; the key parameter (keyParam) takes the key.
    struct Statements {
        QString modify;
        QString insert;
        QString refresh;
    };

    struct Column {
        QString name;
        QString caption;  // names the field in messages
        Write write = Write::Always;
        std::function<QVariant()> get;
        std::function<void(const QVariant&)> set;
        QVariant loaded;  // the value as loaded, to find what changed
    };

    // A child table's rows as the window holds them (a grid): each row's
    // key (null for a new row) and its values in the order of fields().
    struct ChildRow {
        QVariant key;
        QVariantList values;
    };
    class ChildRows {
    public:
        virtual ~ChildRows() = default;
        virtual QStringList fields() const = 0;
        virtual QStringList captions() const = 0;
        virtual QList<ChildRow> rows() const = 0;
        virtual QStringList removedKeys() const = 0;
        // Finishes the row in edit; false when it has to stay in edit (the
        // window told the user why).
        virtual bool post() = 0;
        virtual void load(const orv::db::Query& rows) = 0;
    };

    struct ChildColumn {
        ChildColumn(QString field, Write write = Write::Always, QString column = {},
                    std::function<QVariant(const QVariant&)> convert = {})
            : field(std::move(field)), write(write), column(std::move(column)), convert(std::move(convert))
        {}
        QString field;  // the window's
        Write write = Write::Always;
        QString column;  // the table's; empty: the field's name
        // The value as written; empty: as it is.
        std::function<QVariant(const QVariant&)> convert;
    };
    // Rows of table whose parentColumn holds this record's key, keyed by
    // keyColumn: loaded with the record, saved with it (new, changed and
    // removed rows); an update or delete that finds a row gone or changed
    // by another workstation undoes the whole save.
    struct ChildTable {
        ChildTable(QString table, QString keyColumn, QString parentColumn, KeySource keySource = KeySource::Database,
                   int keyStart = 0, QString orderBy = {})
            : table(std::move(table)),
              keyColumn(std::move(keyColumn)),
              parentColumn(std::move(parentColumn)),
              keySource(keySource),
              keyStart(keyStart),
              orderBy(std::move(orderBy))
        {}
        QString table;
        QString keyColumn;
        QString parentColumn;
        KeySource keySource = KeySource::Database;
        int keyStart = 0;
        // The rows' order: an expression over the table's columns (alias t),
        // declared in code, never taken from input; empty: the key.
        QString orderBy;
        // The fields the table stores; empty: every field, always. A field
        // not named here is only shown (filled by `loaded`).
        QList<ChildColumn> stored;
        // A saved row writes all its stored values, changed or not.
        bool wholeRows = false;
        KeyDraw drawKey;  // KeySource::Dialog
        // Columns an insert writes beside the row's values.
        QList<std::pair<QString, std::function<QVariant()>>> insertValues;
        // A load statement of the window's own for rows that show columns of
        // other tables: the key, the fields by name and the record version
        // as RecordVersion::kField; its one parameter is the record's key.
        QString select;
        // After the rows were loaded, before they are taken as loaded.
        std::function<void()> loaded;
    };
    // A field of a child row the child table stores: its index among the
    // row's values and the table's column.
    struct StoredCell {
        int cell;
        QString column;
        Write write;
        std::function<QVariant(const QVariant&)> convert;

        QVariant valueIn(const ChildRow& row) const;
    };

    // Why a save stored nothing; everything it wrote was undone.
    struct Failure {
        enum Kind {
            Changed,  // another workstation changed the row since it was loaded, or is changing it
            Deleted,  // the row is gone
            Busy,     // a new record met rows another workstation holds right now
            Refused,  // a value its column cannot take; message names the field
            Stopped,  // a child row had to stay in edit; its message was shown
            Error,    // any other error, in error
        };
        Kind kind = Error;
        QString message;
        int column = -1;  // Refused: the bound column's index, or -1
        int child = -1;   // Refused: the child table's index, or -1
        int row = -1;     // with child: the row and the field
        int cell = -1;
        // The error as thrown (Error, Busy, a Changed lock conflict, and
        // the data layer's refusal behind Refused).
        std::exception_ptr error;
    };
    // Steps of the window's inside the unit of work of a save.
    struct Steps {
        // After the row, before the child rows: the locks their writes need.
        std::function<void()> beforeChildRows;
        // After the row and the child rows.
        std::function<void()> details;
    };

    RecordUnit() = default;

    void setTable(const QString& table) { m_table = table; }
    void setKey(const QString& column, KeySource source, int start = 0);
    void setKey(const QString& column, KeyDraw draw);  // KeySource::Dialog
    const QString& table() const { return m_table; }
    const QString& keyColumn() const { return m_keyColumn; }
    KeySource keySource() const { return m_keySource; }
    // Where the key lives (the window's own member); without it the unit
    // keeps it itself.
    void bindKey(std::function<QVariant()> get, std::function<void(const QVariant&)> set);
    QVariant key() const;
    void setKeyValue(const QVariant& key);

    // Every column is loaded, and written while it changed since the load;
    // with whole rows the refresh reads only the bound columns and an update
    // writes them all.
    void setWholeRow(bool whole) { m_wholeRow = whole; }

    int addColumn(const QString& column, std::function<QVariant()> get, std::function<void(const QVariant&)> set,
                  Write write = Write::Always, const QString& caption = {});
    QList<Column>& columns() { return m_columns; }
    const QList<Column>& columns() const { return m_columns; }
    int addChild(ChildRows* rows, const ChildTable& table);
    const ChildTable& childTable(int child) const { return m_children[child].table; }
    QList<StoredCell> storedCells(int child) const;

    Statements statements;
    QString keyParam;  // the key's parameter in hand-written statements
    // Values of parameters of hand-written statements that are no column;
    // invalid for others.
    std::function<QVariant(const QString& name)> extraParam;

    // The database's description of a column of the table; null when unknown.
    const orv::db::ColumnInfo* columnInfo(const QString& column) const;
    const orv::db::ColumnInfo* childColumnInfo(int child, const QString& column) const;

    // Loading, in this order: begin, row, children, snapshot. With a
    // hand-written refresh the version is read before the row, so a change
    // in between makes the save refuse rather than overwrite.
    void beginLoad();
    // Runs the refresh into q and sets the columns from its row.
    void loadRow(orv::db::Query& q);
    void loadChildren();
    void takeSnapshot();
    // The row as a statement of the window's own read it: its key and
    // record version, the bound values showing it already.
    void take(const QVariant& key, const QVariant& version);
    const QVariant& version() const { return m_version; }
    // The version of the row now, taken as loaded (after a save that wrote it).
    void rereadVersion();

    // A value that would not be stored as typed: a character outside the
    // database's code page, a text longer than its column. The message
    // names the field by caption; empty when the value is fine.
    QString checkValue(int column, const QString& caption) const;
    // The first child value outside the code page, as a Refused failure.
    std::optional<Failure> checkChildText() const;

    // Saves the row (an update when existing, else an insert with its key
    // drawn), the window's steps and the child rows in one unit of work.
    std::optional<Failure> save(bool existing, const Steps& steps = {});

    // Deletes the row as loaded, the rows of its child tables first, in one
    // unit of work; a row gone or changed meanwhile is refused.
    std::optional<Failure> remove();

    QString derivedRefresh() const;
    QString derivedInsert() const;
    QString derivedDelete() const;
    QString derivedUpdate() const;  // the columns changed since the load; whole rows: all
    // A child row as it would be written; empty for a new or unchanged row.
    QString derivedChildUpdate(int child, int row) const;

    // update <table> set <assignments> where the row is as loaded, the
    // assignments' parameters first: throws RecordConflict when no row was
    // as loaded.
    static void updateAsLoaded(const QString& table, const QString& keyColumn, const QString& assignments,
                               QVariantList params, const QVariant& key, const QVariant& version);

private:
    struct Child {
        ChildRows* rows;
        ChildTable table;
        QHash<QString, QVariantList> loaded;  // row key as text -> values as loaded
        QHash<QString, QVariant> versions;    // row key as text -> record version
    };

    QList<int> written(bool insert) const;
    bool changed(const Column& c) const;
    QString update(bool versioned) const;
    void checkRowAsLoaded();
    void writeRow(bool existing);
    void insertRow();
    void updateRow();
    void saveChildren(int index);
    void executeHandWritten(orv::db::Query& q) const;
    void bindParams(orv::db::Query& q) const;
    std::optional<int> columnOfParam(const QString& name) const;
    void takeReturnedKey(const orv::db::Query& q);

    QString m_table;
    QString m_keyColumn;
    KeySource m_keySource = KeySource::Database;
    int m_keyStart = 0;
    KeyDraw m_drawKey;
    std::function<QVariant()> m_getKey;
    std::function<void(const QVariant&)> m_setKey;
    QVariant m_key;
    bool m_wholeRow = false;
    QList<Column> m_columns;
    QList<Child> m_children;
    QVariant m_version;
};
