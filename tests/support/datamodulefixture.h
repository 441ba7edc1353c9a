#pragma once

#include <memory>

#include <QDir>

#include "core/data/dmodul.h"
#include "platform/uikit/messages.h"
#include "tests/support/testdb.h"

namespace orv::test {

// A data module connected to a throwaway database, with the program and
// working folders in a temporary folder and a scripted message sink.
class DataModuleFixture {
public:
    explicit DataModuleFixture(const QString& name = QStringLiteral("dm"));
    ~DataModuleFixture();

    bool available() const { return m_db.available(); }
    const QString& skipReason() const { return m_db.skipReason(); }

    // Creates the database with the tables the data module reads, then
    // connects the data module through ConnectDatabase. False on failure.
    bool connect();

    TestDatabase& database() { return m_db; }
    TDataModul& module() { return *m_module; }
    ui::ScriptedMessages& messages() { return *m_messages; }
    QString folder() const { return m_db.folder(); }

private:
    TestDatabase m_db;
    std::unique_ptr<TDataModul> m_module;
    std::shared_ptr<ui::ScriptedMessages> m_messages;
    std::shared_ptr<ui::MessageSink> m_previousSink;
    QString m_previousDir;
};

}  // namespace orv::test
