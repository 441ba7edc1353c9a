#pragma once

// Private to platform/db: statements kept prepared on an attachment.

#include <firebird/Interface.h>
#include <list>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>

#include "platform/db/fieldinfo.h"
#include "platform/db/valuecodec.h"

namespace orv::db {

// A statement prepared on the attachment together with what the layer reads
// from its description: a reused statement costs neither a prepare nor a
// describe.
struct PreparedStatement {
    struct InputLayout {
        Firebird::IMessageMetadata* meta = nullptr;
        unsigned length = 0;
        std::vector<unsigned> offsets, nullOffsets;
    };

    PreparedStatement() = default;
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    // Frees the server's statement when its attachment is still there,
    // otherwise only lets go of the handle.
    void dispose(bool attachmentAlive);

    QByteArray text;  // as sent to the server
    quint64 generation = 0;
    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* inDeclared = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    unsigned type = 0;  // isc_info_sql_stmt_*
    bool hasCursor = false;
    unsigned outLength = 0;
    std::vector<FieldInfo> fields;
    std::vector<ColumnLayout> layout;
    std::vector<ColumnLayout> declaredInput;
    QHash<QString, int> byName;
    // Input messages in the types the parameters travel in, by signature.
    QHash<QByteArray, InputLayout> inLayouts;

    // Kept from run to run, so that a run allocates nothing: the parameters
    // as they travel, the input message, and the layout of the last run
    // with its signature (rows of one statement mostly share it).
    std::vector<WireParam> wires;
    std::vector<char> input;
    QByteArray signature;
    QByteArray lastSignature;
    const InputLayout* lastLayout = nullptr;
    // The message holds a whole run laid out as lastLayout, the wires its
    // shapes: the next run may write its values in place.
    bool messageInShape = false;
};

// The idle prepared statements of one attachment, at most one per text, the
// least recently used freed first past the limit. A statement in use
// belongs to its query alone; a second query of the same text meanwhile
// prepares its own.
class StatementCache {
public:
    static constexpr int kDefaultLimit = 64;

    StatementCache() = default;
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The idle statement of this text, taken out of the cache; null when
    // there is none.
    std::unique_ptr<PreparedStatement> take(const QByteArray& text);
    // Keeps the statement for the next query of its text.
    void put(std::unique_ptr<PreparedStatement> statement);
    // Frees every idle statement (the attachment is still open).
    void clear();
    // The attachment is gone: lets go of the handles without a server call.
    void forget();

    int size() const { return int(m_index.size()); }
    int limit() const { return m_limit; }
    void setLimit(int limit);

    // Statements prepared on the attachment, reused ones not counted.
    quint64 prepares() const { return m_prepares; }
    void countPrepare() { ++m_prepares; }

    // The layer's own statements without parameters or rows (the
    // savepoints of units of work), kept apart from the queries' statements:
    // never freed for the limit, not counted, but dropped with them.
    Firebird::IStatement* own(const QByteArray& text) const { return m_own.value(text); }
    void keepOwn(const QByteArray& text, Firebird::IStatement* statement);
    void dropOwn(const QByteArray& text);

private:
    using Entries = std::list<std::unique_ptr<PreparedStatement>>;

    void release(bool attachmentAlive);
    void trim();
    void removeOldest();

    Entries m_entries;  // most recently used first
    QHash<QByteArray, Entries::iterator> m_index;
    int m_limit = kDefaultLimit;
    quint64 m_prepares = 0;
    QHash<QByteArray, Firebird::IStatement*> m_own;
};

}  // namespace orv::db
