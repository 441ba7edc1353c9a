#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "platform/db/connection.h"
#include "platform/db/query.h"

// Free routines every window uses on the one connection of the data module.
// Each makes a short-lived statement, runs it and frees it.

orv::db::Connection& SharedDatabase();

// A table or column name as a quoted (case-sensitive) SQL identifier.
QString QuotedIdentifier(const QString& name);
orv::db::Transaction& SharedTransaction();

// Maximum of the key plus one, or start when the table is empty. Both names
// are quoted identifiers (case-sensitive).
int NextId(const QString& table, const QString& key, int start);
int MaxId(const QString& table, const QString& key);  // 0 when empty
int CountRecords(const QString& table);

// First field of the first row; a null QVariant when there is no row.
QVariant SelectValue(const QString& sql);
QVariant SelectValue(const QString& sql, const QVariantList& params);

QDate ServerDate();

// Runs one statement and commits (retaining). Returns "0", or the error text,
// which is also appended to the error log; never throws a database error.
// The text form sends the statement as it is (a colon is no parameter); the
// parameterised form binds ":name"/"?" markers by position.
QString ExecuteSQL(const QString& sql);
QString ExecuteSQL(const QString& sql, const QVariantList& params);
// Runs the lines as one statement, as ExecuteSQL does.
QString ExecuteScript(const QStringList& lines);

// Appends one entry to dberror.txt in the working folder; never fails.
void LogDbError(const QString& error, const QString& sql);

// Reopen a data set with new parameter values (by position) under the wait
// cursor; with keepPosition the current row (by its first field) stays
// current. Return the record count.
int ReopenQuery(orv::db::Query& query, const QVariantList& params, bool keepPosition);
int ReopenDataSet(orv::db::Query& dataSet, const QVariantList& params, bool keepPosition);
void RefreshDataSet(orv::db::Query& dataSet);
void CommitDataSet(orv::db::Query& dataSet);
void CommitSQL(orv::db::Query& statement);

bool ConfirmDelete();
bool ConfirmDeleteCount(int count);

// Text of an error for the user and the log; never empty, so an error can
// never read as the success result "0".
QString ErrorText(const std::exception& error);
