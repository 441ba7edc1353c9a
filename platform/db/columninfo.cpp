/*
 * Describes tables from Firebird's system tables and keeps the answers in one static cache.
 * tableInfo() finds the map of the current attachment, then the table in it, and queries only on a
 * miss. forgetTableInfo() drops every table of that attachment at once.
 */
#include "platform/db/columninfo.h"

#include <QHash>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace orv::db {

namespace {

// The generation separates attachments of one Connection object: closing and reopening raises it
// by two, so older entries no longer match.
struct CacheKey {
    const Connection* connection;
    quint64 generation;
    QString database;
    bool operator==(const CacheKey&) const = default;
};

// Must hash no field that operator== ignores, or equal keys could miss each other.
size_t qHash(const CacheKey& key, size_t seed = 0)
{
    return qHashMulti(seed, quintptr(key.connection), key.generation, key.database);
}

// Only the GUI thread opens edit dialogs, so the cache needs no lock.
QHash<CacheKey, QHash<QString, TableInfo>>& cache()
{
    static QHash<CacheKey, QHash<QString, TableInfo>> tables;
    return tables;
}

CacheKey keyOf(Connection& connection) { return {&connection, connection.generation(), connection.params().database}; }

// An unknown table gives no rows, so its columns stay empty and exists() is false.
TableInfo readTableInfo(Connection& connection, const QString& table)
{
    TableInfo info;
    info.table = table;
    // RDB$ names are CHAR(63) padded with blanks; the table name is
    // compared after trimming so that a name with trailing blanks is no
    // other table.
    Query columns(
        connection,
        QStringLiteral("select trim(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH,"
                       " f.RDB$CHARACTER_SET_ID, coalesce(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0)"
                       " from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE"
                       " where trim(rf.RDB$RELATION_NAME) = ? order by rf.RDB$FIELD_POSITION"));
    columns.setParams({table});
    columns.execute();
    for (int row = 0; row < columns.recordCount(); ++row) {
        ColumnInfo c;
        c.name = columns.value(row, 0).toString();
        c.fieldType = columns.value(row, 1).toInt();
        const int type = c.fieldType;
        const bool text = type == 14 || type == 37;  // CHAR, VARCHAR
        c.characterLength = text ? columns.value(row, 2).toInt() : 0;
        // 0 is a real character set id, so a missing one becomes -1.
        c.charset = columns.isNull(row, 3) ? -1 : columns.value(row, 3).toInt();
        // The column's own flag comes before its domain's: unset on the column and 1 on the domain
        // gives 1, not nullable.
        c.nullable = columns.value(row, 4).toInt() == 0;
        info.columns << c;
    }
    Query pk(connection, QStringLiteral("select trim(RDB$CONSTRAINT_NAME) from RDB$RELATION_CONSTRAINTS"
                                        " where trim(RDB$RELATION_NAME) = ? and RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"));
    pk.setParams({table});
    pk.execute();
    if (!pk.isEmpty())
        info.primaryKeyConstraint = pk.value(0, 0).toString();
    return info;
}

}  // namespace

// With columns "Ad" and "AD", the name "AD" finds the second, while "ad" has no exact match and
// finds the first.
const ColumnInfo* TableInfo::column(QStringView name) const
{
    for (const ColumnInfo& c : columns)
        if (c.name == name)
            return &c;
    for (const ColumnInfo& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The reference points into the cache; use it before another call adds a table or
// forgetTableInfo() runs. A table that does not exist is cached as well, and stays absent after it
// is created until the entry is forgotten.
const TableInfo& tableInfo(Connection& connection, const QString& table)
{
    QHash<QString, TableInfo>& tables = cache()[keyOf(connection)];
    auto it = tables.find(table);
    if (it == tables.end())
        it = tables.insert(table, readTableInfo(connection, table));
    return it.value();
}

void forgetTableInfo(Connection& connection) { cache().remove(keyOf(connection)); }

}  // namespace orv::db
