#pragma once

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

#include "platform/db/connection.h"
#include "platform/db/rowstore.h"

namespace orv::bench {

// The reference the data layer is measured against: the Firebird OO API used
// directly, with one status object and one transaction of the same kind as
// the layer's (read committed, record version, no wait).
class RawClient {
public:
    explicit RawClient(const db::ConnectParams& params);
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    void commitRetaining();
    // The database's page reads from the file and page fetches from its
    // cache so far (the engine's counters, for every attachment).
    struct PageCounts {
        qint64 reads = 0;
        qint64 fetches = 0;
    };
    PageCounts pageCounts();

    Firebird::IAttachment* attachment() { return m_attachment; }
    Firebird::ITransaction* transaction() { return m_transaction; }
    Firebird::ThrowStatusWrapper& status() { return m_status; }

    // The status vector of a failed call as the client formats it.
    static QString describe(const Firebird::FbException& error);

private:
    Firebird::IMaster* m_master;
    Firebird::ThrowStatusWrapper m_status;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
};

// A select prepared once, each run fetching every row into the store the
// caller keeps: what the data layer's fetch does, with nothing in between.
class RawSelect {
public:
    RawSelect(RawClient& client, const QByteArray& sql);
    ~RawSelect();
    RawSelect(const RawSelect&) = delete;
    RawSelect& operator=(const RawSelect&) = delete;

    // Open, fetch to the end, close; returns the rows fetched.
    qint64 fetchAll(db::RowStore& rows);
    unsigned messageLength() const { return m_messageLength; }

private:
    RawClient& m_client;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_output = nullptr;
    unsigned m_messageLength = 0;
};

}  // namespace orv::bench
