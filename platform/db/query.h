#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/db/fieldinfo.h"

namespace orv::db {

class Connection;
class Transaction;

enum class ParamMode {
    Parse,  // ":name" and "?" markers are parameters
    Raw,    // the text goes to the server as it is (DDL, PSQL bodies, fixed scripts)
};

// A prepared statement and, for a select, all of its rows held in memory in
// the client's own message format; values are decoded on access.
class Query {
public:
    static inline const QString kStatementOutsideCodePageText =
        QStringLiteral("Komut veritabanına gönderilemez: \"%1\" karakteri Türkçe kod sayfasında yok.");

    explicit Query(Connection& connection, Transaction* transaction = nullptr);
    Query(Connection& connection, const QString& sql, ParamMode mode = ParamMode::Parse);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    // Expires when the query is destroyed: a view that can outlive it (a
    // grid torn down after its window's members) checks it before reading.
    std::weak_ptr<const void> lifetime() const;

    void setSql(const QString& sql, ParamMode mode = ParamMode::Parse);
    const QString& sql() const;

    int paramCount() const;
    QStringList paramNames() const;
    void setParam(int index, const QVariant& value);
    void setParam(QStringView name, const QVariant& value);
    void setParams(const QVariantList& values);  // by position, first to last
    void clearParams();

    void prepare();
    // A select (or anything with a cursor) is opened and every row fetched;
    // any other statement is executed and its output row, if any, kept as
    // the single row.
    void execute();
    void open() { execute(); }
    void close();
    bool isOpen() const;
    bool isSelect() const;
    bool isDdl() const;  // metadata changes take effect at the next commit
    qint64 rowsAffected() const;

    int recordCount() const;
    int row() const;
    bool setRow(int row);
    bool first() { return setRow(0); }
    bool last() { return setRow(recordCount() - 1); }
    bool next();
    bool prior();
    bool eof() const;
    bool bof() const;
    bool isEmpty() const { return recordCount() == 0; }

    int fieldCount() const;
    const FieldInfo& field(int index) const;
    int fieldIndex(QStringView name) const;  // -1 when there is no such field
    QStringList fieldNames() const;

    QVariant value(int column) const;
    QVariant value(QStringView name) const;  // throws DbError on an unknown name
    QVariant value(int row, int column) const;
    bool isNull(int column) const;
    bool isNull(int row, int column) const;

    // Moves to the first row whose field equals the value; false if none.
    bool locate(QStringView fieldName, const QVariant& value);
    // Runs the select again with the current parameters. With keepPosition the
    // row whose key field (default: the first field) matches the current row's
    // is made current again; when it is gone the first row is.
    int reopen(bool keepPosition, QStringView keyField = {});

    Transaction& transaction();

    // Bytes the held rows occupy (for the benchmark and the grid's budget).
    qint64 rowMemory() const;

    struct Impl;

private:
    std::unique_ptr<Impl> m;
};

}  // namespace orv::db
