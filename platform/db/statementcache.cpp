/*
 * Keeps prepared statements between queries: take hands one out and gives up ownership, put brings
 * it back to the front of a list, and trim frees from the back while there are more than the
 * limit. m_index finds the list entry by text, so the list and the index must change together.
 * Whether the attachment is still open decides how a handle is given up, and that flag is passed
 * down to freeStatement; put, setLimit and dropOwn take it to be open.
 */
#include "platform/db/statementcache.h"

#include "platform/db/fbclient.h"

namespace orv::db {

PreparedStatement::~PreparedStatement() { dispose(false); }

namespace {

void freeStatement(Firebird::IStatement* statement, bool attachmentAlive)
{
    // A successful free also gives up the interface, so release is called only when free failed;
    // after a success it would be one release too many.
    if (attachmentAlive) {
        fb::Status st;
        statement->free(&st);
        if (st.failed())
            statement->release();
    } else {
        statement->release();
    }
}

}  // namespace

// Leaves all handles null, so a second call, such as the one from the destructor, releases nothing
// twice.
void PreparedStatement::dispose(bool attachmentAlive)
{
    for (const InputLayout& l : std::as_const(inLayouts))
        l.meta->release();
    inLayouts.clear();
    // It points into inLayouts, which has just been emptied.
    lastLayout = nullptr;
    lastSignature.clear();
    messageInShape = false;
    if (inDeclared)
        inDeclared->release();
    if (outMeta)
        outMeta->release();
    inDeclared = outMeta = nullptr;
    if (!statement)
        return;
    freeStatement(statement, attachmentAlive);
    statement = nullptr;
}

StatementCache::~StatementCache() { forget(); }

std::unique_ptr<PreparedStatement> StatementCache::take(const QByteArray& text)
{
    const auto found = m_index.constFind(text);
    if (found == m_index.constEnd())
        return nullptr;
    // The iterator is copied and the statement moved out before the entry is erased, which would
    // otherwise destroy the statement.
    const Entries::iterator entry = *found;
    std::unique_ptr<PreparedStatement> statement = std::move(*entry);
    m_entries.erase(entry);
    m_index.erase(found);
    return statement;
}

void StatementCache::put(std::unique_ptr<PreparedStatement> statement)
{
    if (m_limit <= 0 || m_index.contains(statement->text)) {
        // One idle statement per text is enough for the next user.
        statement->dispose(true);
        return;
    }
    m_entries.push_front(std::move(statement));
    // List iterators stay valid while other entries come and go, so the index can hold them.
    m_index.insert(m_entries.front()->text, m_entries.begin());
    trim();
}

void StatementCache::clear() { release(true); }

void StatementCache::forget() { release(false); }

void StatementCache::release(bool attachmentAlive)
{
    for (std::unique_ptr<PreparedStatement>& s : m_entries)
        s->dispose(attachmentAlive);
    m_entries.clear();
    m_index.clear();
    for (Firebird::IStatement* s : std::as_const(m_own))
        freeStatement(s, attachmentAlive);
    m_own.clear();
}

void StatementCache::keepOwn(const QByteArray& text, Firebird::IStatement* statement)
{
    // An earlier statement of the same text is freed first, otherwise the insert would lose its
    // handle.
    dropOwn(text);
    m_own.insert(text, statement);
}

void StatementCache::dropOwn(const QByteArray& text)
{
    if (Firebird::IStatement* s = m_own.take(text))
        freeStatement(s, true);
}

void StatementCache::setLimit(int limit)
{
    // A negative limit counts as 0, which frees all idle statements now and makes put free each
    // one it is given.
    m_limit = qMax(0, limit);
    trim();
}

void StatementCache::trim()
{
    while (int(m_index.size()) > m_limit)
        removeOldest();
}

void StatementCache::removeOldest()
{
    std::unique_ptr<PreparedStatement>& oldest = m_entries.back();
    // The key is read from the entry, so the index goes first and the entry last.
    m_index.remove(oldest->text);
    oldest->dispose(true);
    m_entries.pop_back();
}

}  // namespace orv::db
