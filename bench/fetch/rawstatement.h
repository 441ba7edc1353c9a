#pragma once

#include <firebird/Interface.h>
#include <vector>

#include <QByteArray>
#include <QVariant>

namespace orv::bench {

class RawClient;

// One statement prepared once through the raw API, executed with messages
// in its own declared input format (no conversion left to the server).
class RawStatement {
public:
    using Message = std::vector<unsigned char>;

    RawStatement(RawClient& client, const QByteArray& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    Message encode(const QVariantList& values);
    void execute(const Message& message);

private:
    RawClient& m_client;
    Firebird::IStatement* m_statement = nullptr;
    Firebird::IMessageMetadata* m_input = nullptr;
};

}  // namespace orv::bench
