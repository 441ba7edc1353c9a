#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QString>

namespace orv::db {

class StatementCache;
class Transaction;
namespace fb {
class Status;
}

// What one run of a statement sent to the server, for measuring the layer
// against the client library with exactly the same statements and values.
struct StatementRun {
    struct Param {
        unsigned type = 0;  // SQL_* as sent, with its nullable bit (the server converts)
        int subType = 0;
        unsigned length = 0;
        int scale = 0;
        unsigned charset = 0;
    };
    QByteArray text;     // as sent, in the connection's code page
    QByteArray message;  // the input message
    std::vector<Param> params;
    // The contents of the blob parameters, by position (empty for others):
    // a blob id in the message belongs to its transaction.
    std::vector<QByteArray> blobs;
    bool hasCursor = false;
};
using StatementRecorder = std::function<void(const StatementRun&)>;

struct ConnectParams {
    QString database;  // "server:path" over TCP, or a bare path for the embedded engine
    QString user;
    QString password;
    QString charset = QStringLiteral("WIN1254");
};

// One attachment to a Firebird database with its default transaction.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const ConnectParams& params);
    // Creates the database (dialect 3, default character set = params.charset)
    // and leaves the connection open on it.
    void create(const ConnectParams& params, int pageSize = 16384);
    void close();  // commits what is pending, then detaches
    void drop();   // removes the database file; the connection ends closed
    bool isOpen() const;
    const ConnectParams& params() const;

    Transaction& transaction();

    struct Handles;
    Handles& handles();
    // Changes whenever the attachment does; statements prepared on an older
    // attachment are prepared again.
    quint64 generation() const { return m_generation; }

    // Statements are kept prepared for reuse, at most this many idle ones
    // (the least recently used go first); 0 prepares every statement afresh.
    int statementCacheLimit() const;
    void setStatementCacheLimit(int limit);
    int cachedStatements() const;
    // Statements prepared on the attachment so far; reuses are not counted.
    quint64 statementsPrepared() const;
    // Frees the idle statements: one that is prepared holds its tables and
    // procedures in use, so a metadata change of this attachment would fail.
    void dropStatementCache();
    StatementCache& statementCache();

    // A server that was stopped or restarted leaves the attachment dead:
    // every call on it fails with the engine's network errors. Such a
    // failure marks the connection lost; the next statement or unit of work
    // begun outside any unit attaches again with the same parameters (the
    // lost transaction's work is gone, as its error said). Inside a unit
    // nothing is attached again, so no unit goes on in a new transaction
    // with half of its work missing.
    void noteFailure(const std::exception& error);
    bool isLost() const { return m_lost; }
    // Attaches again when the connection is lost and no unit is open; a
    // failure to do so is thrown, telling that the server is still away.
    void recover();

    // Every statement run is handed to the recorder until it is cleared.
    void setRecorder(StatementRecorder recorder) { m_recorder = std::move(recorder); }
    const StatementRecorder& recorder() const { return m_recorder; }

private:
    std::unique_ptr<Handles> m_h;
    std::unique_ptr<Transaction> m_transaction;
    ConnectParams m_params;
    quint64 m_generation = 0;
    bool m_lost = false;
    StatementRecorder m_recorder;
};

// The connection's one read-committed, record-version, no-wait transaction.
// It starts with the first statement and normally lives as long as the
// connection: writes end with a retaining commit that keeps its context.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();

    void start();
    bool isActive() const;
    void commitRetaining();
    void rollbackRetaining();
    void commit();
    void rollback();
    void abandon();  // forgets the handle without ending it (its attachment is gone)

    Connection& connection() { return m_connection; }
    void* handle();  // Firebird::ITransaction*, started on demand

    // Savepoint bookkeeping for units of work.
    int enterUnit() { return ++m_unitDepth; }
    void leaveUnit() { --m_unitDepth; }
    int unitDepth() const { return m_unitDepth; }

private:
    void check(fb::Status& st, const QString& context);

    Connection& m_connection;
    void* m_tra = nullptr;
    int m_unitDepth = 0;
};

// All-or-nothing group of statements on the shared transaction: a savepoint
// taken at construction, released by commit(), rolled back by the destructor
// when commit() was not reached. The outermost unit also commits (retaining).
class UnitOfWork {
public:
    explicit UnitOfWork(Connection& connection);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    void commit();
    void rollback();

private:
    void run(const char* statement);

    Transaction& m_transaction;
    QByteArray m_savepoint;
    bool m_done = false;
};

}  // namespace orv::db
