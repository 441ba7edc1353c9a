#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace orv::db {

class Connection;

// One column of a table as the database describes it.
struct ColumnInfo {
    QString name;
    int fieldType = 0;        // RDB$FIELD_TYPE
    int characterLength = 0;  // characters of a CHAR/VARCHAR column; 0 for other types
    int charset = -1;         // RDB$CHARACTER_SET_ID; -1 when the column has none
    bool nullable = true;

    bool isText() const { return characterLength > 0; }
};

struct TableInfo {
    QString table;
    QList<ColumnInfo> columns;
    QString primaryKeyConstraint;  // empty when the table has none

    bool exists() const { return !columns.isEmpty(); }
    // Case-sensitive first (quoted names), then without case.
    const ColumnInfo* column(QStringView name) const;
};

// The table's columns and primary-key constraint, read from the system
// tables once per table and attachment (a changed schema is seen after a
// reconnect, or after forgetTableInfo).
const TableInfo& tableInfo(Connection& connection, const QString& table);
void forgetTableInfo(Connection& connection);

}  // namespace orv::db
