#include "platform/db/connection.h"

#include <ibase.h>

#include "platform/db/decimal.h"
#include "platform/db/fbclient.h"
#include "platform/db/query.h"

namespace orv::db {

using fb::Status;

namespace {

// File names on this system are UTF-8. The tag tells the client (and over
// TCP the server) that the file name and every other text of the block are
// UTF-8; without it they are taken to be in the client's code page and a
// Turkish letter in a folder name cannot be transliterated.
QByteArray encoded(const QString& text) { return text.toUtf8(); }

Firebird::IXpbBuilder* connectionDpb(Status& st, const ConnectParams& params)
{
    Firebird::IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    dpb->insertString(&st, isc_dpb_user_name, encoded(params.user).constData());
    dpb->insertString(&st, isc_dpb_password, encoded(params.password).constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, params.charset.toLatin1().constData());
    st.check(QStringLiteral("connect"));
    return dpb;
}

}  // namespace

// NUMERIC and DECIMAL columns arrive as Decimal values: without their
// converters an editor or a cell that asks for text or a double gets nothing.
Connection::Connection() : m_h(std::make_unique<Handles>()), m_transaction(std::make_unique<Transaction>(*this))
{
    registerDecimalType();
}

Connection::~Connection()
{
    try {
        close();
    } catch (const DbError&) {
        // Nothing useful can be done with a failing detach at destruction.
    }
}

void Connection::open(const ConnectParams& params)
{
    close();
    Status st;
    Firebird::IXpbBuilder* dpb = connectionDpb(st, params);
    Firebird::IProvider* provider = fb::master()->getDispatcher();
    m_h->attachment = provider->attachDatabase(&st, encoded(params.database).constData(), dpb->getBufferLength(&st),
                                               dpb->getBuffer(&st));
    dpb->dispose();
    provider->release();
    st.check(QStringLiteral("connect"), params.database);
    m_params = params;
    m_lost = false;
    ++m_generation;
}

void Connection::create(const ConnectParams& params, int pageSize)
{
    close();
    Status st;
    Firebird::IXpbBuilder* dpb = connectionDpb(st, params);
    dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    dpb->insertString(&st, isc_dpb_set_db_charset, params.charset.toLatin1().constData());
    Firebird::IProvider* provider = fb::master()->getDispatcher();
    m_h->attachment = provider->createDatabase(&st, encoded(params.database).constData(), dpb->getBufferLength(&st),
                                               dpb->getBuffer(&st));
    dpb->dispose();
    provider->release();
    st.check(QStringLiteral("create database"), params.database);
    m_params = params;
    m_lost = false;
    ++m_generation;
}

void Connection::close()
{
    if (!m_h->attachment)
        return;
    m_h->statements.clear();
    ++m_generation;
    DbError pending;
    bool commitFailed = false;
    if (m_transaction->isActive()) {
        try {
            m_transaction->commit();
        } catch (const DbError& e) {
            // Detach anyway; the server rolls the transaction back.
            pending = e;
            commitFailed = true;
            m_transaction->abandon();
        }
    }
    Status st;
    m_h->attachment->detach(&st);
    if (st.failed()) {
        m_h->attachment->release();  // the handle is gone either way
        m_h->attachment = nullptr;
        st.check(QStringLiteral("disconnect"));
    }
    m_h->attachment = nullptr;
    if (commitFailed)
        throw pending;
}

void Connection::drop()
{
    if (!m_h->attachment)
        return;
    m_h->statements.clear();
    if (m_transaction->isActive())
        m_transaction->rollback();
    ++m_generation;
    Status st;
    m_h->attachment->dropDatabase(&st);
    if (st.failed()) {
        st.check(QStringLiteral("drop database"));
    }
    m_h->attachment = nullptr;
}

bool Connection::isOpen() const { return m_h->attachment != nullptr; }

void Connection::noteFailure(const std::exception& error)
{
    const auto* db = dynamic_cast<const DbError*>(&error);
    if (db && db->isConnectionLost() && (m_h->attachment || m_lost))
        m_lost = true;
}

void Connection::recover()
{
    if (!m_lost || m_transaction->unitDepth() > 0)
        return;
    // Nothing of the dead attachment can be freed on the server: its
    // statements and its transaction are only let go of here.
    m_h->statements.forget();
    m_transaction->abandon();
    if (m_h->attachment) {
        m_h->attachment->release();
        m_h->attachment = nullptr;
    }
    ++m_generation;
    try {
        open(m_params);
    } catch (const DbError& e) {
        DbError away = e;
        away.prefixMessage(DbError::kReconnectFailedText);
        throw away;
    }
    m_lost = false;
}

const ConnectParams& Connection::params() const { return m_params; }

Transaction& Connection::transaction() { return *m_transaction; }

int Connection::statementCacheLimit() const { return m_h->statements.limit(); }

void Connection::setStatementCacheLimit(int limit) { m_h->statements.setLimit(limit); }

int Connection::cachedStatements() const { return m_h->statements.size(); }

quint64 Connection::statementsPrepared() const { return m_h->statements.prepares(); }

void Connection::dropStatementCache() { m_h->statements.clear(); }

StatementCache& Connection::statementCache() { return m_h->statements; }

Connection::Handles& Connection::handles()
{
    if (!m_h->attachment)
        throw DbError(QStringLiteral("Veritabanı bağlantısı açık değil."), QStringLiteral("connection"));
    return *m_h;
}

// --- Transaction -----------------------------------------------------------

namespace {
Firebird::ITransaction* tra(void* p) { return static_cast<Firebird::ITransaction*>(p); }
}  // namespace

Transaction::Transaction(Connection& connection) : m_connection(connection) {}

Transaction::~Transaction()
{
    if (m_tra)
        tra(m_tra)->release();
}

void Transaction::abandon()
{
    if (m_tra)
        tra(m_tra)->release();
    m_tra = nullptr;
    m_unitDepth = 0;
}

void Transaction::start()
{
    if (m_tra)
        return;
    static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                        isc_tpb_nowait};
    Status st;
    m_tra = m_connection.handles().attachment->startTransaction(&st, sizeof tpb, tpb);
    check(st, QStringLiteral("start transaction"));
}

void Transaction::check(fb::Status& st, const QString& context)
{
    try {
        st.check(context);
    } catch (const DbError& e) {
        m_connection.noteFailure(e);
        throw;
    }
}

bool Transaction::isActive() const { return m_tra != nullptr; }

void* Transaction::handle()
{
    start();
    return m_tra;
}

void Transaction::commitRetaining()
{
    if (!m_tra)
        return;
    Status st;
    tra(m_tra)->commitRetaining(&st);
    check(st, QStringLiteral("commit"));
}

void Transaction::rollbackRetaining()
{
    if (!m_tra)
        return;
    Status st;
    tra(m_tra)->rollbackRetaining(&st);
    check(st, QStringLiteral("rollback"));
}

void Transaction::commit()
{
    if (!m_tra)
        return;
    Status st;
    tra(m_tra)->commit(&st);
    if (!st.failed())
        m_tra = nullptr;
    check(st, QStringLiteral("commit"));
}

void Transaction::rollback()
{
    if (!m_tra)
        return;
    Status st;
    tra(m_tra)->rollback(&st);
    if (!st.failed())
        m_tra = nullptr;
    check(st, QStringLiteral("rollback"));
}

// --- UnitOfWork ------------------------------------------------------------

// A unit's savepoint is named after its depth: units nest, so no two open
// ones share a name, and the few statements that take and end them are
// prepared once per attachment instead of parsed at every save.
UnitOfWork::UnitOfWork(Connection& connection) : m_transaction(connection.transaction())
{
    connection.recover();
    m_savepoint = "ORV_UNIT_" + QByteArray::number(m_transaction.unitDepth() + 1);
    run("SAVEPOINT %1");
    m_transaction.enterUnit();
}

UnitOfWork::~UnitOfWork()
{
    if (m_done)
        return;
    try {
        rollback();
    } catch (const DbError&) {
        // The connection is gone; the server undoes the transaction itself.
    }
}

void UnitOfWork::commit()
{
    if (m_done)
        return;
    run("RELEASE SAVEPOINT %1 ONLY");
    m_done = true;
    m_transaction.leaveUnit();
    if (m_transaction.unitDepth() == 0)
        m_transaction.commitRetaining();
}

void UnitOfWork::rollback()
{
    if (m_done)
        return;
    m_done = true;
    m_transaction.leaveUnit();
    run("ROLLBACK TO SAVEPOINT %1");
    run("RELEASE SAVEPOINT %1 ONLY");
}

void UnitOfWork::run(const char* statement)
{
    const QByteArray text = QByteArray(statement).replace("%1", m_savepoint);
    Connection& connection = m_transaction.connection();
    StatementCache& cache = connection.statementCache();
    auto* transaction = tra(m_transaction.handle());
    Status st;
    const auto fail = [&] {
        try {
            st.check(QStringLiteral("savepoint"), QString::fromLatin1(text));
        } catch (const DbError& e) {
            connection.noteFailure(e);
            throw;
        }
    };
    Firebird::IStatement* prepared = cache.own(text);
    if (!prepared) {
        Firebird::IAttachment* att = connection.handles().attachment;
        prepared = att->prepare(&st, transaction, unsigned(text.size()), text.constData(), 3, 0);
        if (st.failed())
            fail();
        cache.keepOwn(text, prepared);
    }
    prepared->execute(&st, transaction, nullptr, nullptr, nullptr, nullptr);
    if (st.failed()) {
        cache.dropOwn(text);
        fail();
    }
}

}  // namespace orv::db
