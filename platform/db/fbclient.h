#pragma once

// Private to platform/db: access to the Firebird client's interfaces.

#include <firebird/Interface.h>

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/statementcache.h"

namespace orv::db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();

// One status object per call site: reset, call, throw on error.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const;
    // Throws DbError built from the status vector when the last call failed.
    void check(const QString& context, const QString& sqlText = {});

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

DbError errorFromStatus(Firebird::IStatus* status, const QString& context, const QString& sqlText);

}  // namespace orv::db::fb

namespace orv::db {

struct Connection::Handles {
    Firebird::IAttachment* attachment = nullptr;
    StatementCache statements;
};

}  // namespace orv::db
