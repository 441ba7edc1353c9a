#pragma once

#include <firebird/Interface.h>

#include <QByteArray>
#include <QString>

#include "platform/db/connection.h"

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

    struct Fetched {
        qint64 rows = 0;
        unsigned messageLength = 0;
    };
    // Prepare, open, fetch every row into one buffer, count.
    Fetched fetchAll(const QByteArray& sql);
    void commitRetaining();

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

}  // namespace orv::bench
