#pragma once

#include <functional>

#include <QString>

#include "platform/db/connection.h"

// Runs an isql-style script on a connection: statements in order, metadata
// changes committed as they come (as isql's autoddl does), data changes at
// COMMIT and at the end. Throws DbError naming the script and line.
void RunSqlScript(orv::db::Connection& connection, const QString& script, const QString& scriptName);
