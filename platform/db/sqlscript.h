#pragma once

#include <QString>
#include <QStringList>

namespace orv::db {

// One statement of a script in the form isql reads.
struct ScriptStatement {
    QString sql;
    int line = 0;  // where it starts, 1-based
    bool isCommit = false;
};

// Splits an isql-style script: statements end with the current terminator,
// which "SET TERM x ;" changes; comments and literals are respected. SET
// commands of isql itself (SET TERM, SET SQL DIALECT, SET NAMES,
// SET AUTODDL …) are not statements and are dropped; COMMIT [WORK] is kept
// and marked.
QList<ScriptStatement> splitScript(const QString& script);

}  // namespace orv::db
