#include "platform/db/query.h"

#include <cstring>
#include <ibase.h>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>

#include "platform/db/connection.h"
#include "platform/db/decimal.h"
#include "platform/db/fbclient.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlparams.h"
#include "platform/db/valuecodec.h"
#include "platform/text/win1254.h"

namespace orv::db {

using fb::Status;

namespace {

Firebird::ITransaction* traOf(Transaction& t) { return static_cast<Firebird::ITransaction*>(t.handle()); }

QString decodeName(const char* s) { return s ? text::fromWin1254(s, qstrlen(s)) : QString(); }

}  // namespace

struct Query::Impl {
    Connection& connection;
    Transaction* transaction;
    QString sql;
    ParamMode mode = ParamMode::Parse;
    ParsedSql parsed;
    QVariantList params;  // one per distinct name (or per position in raw mode)

    Firebird::IStatement* statement = nullptr;
    Firebird::IMessageMetadata* inDeclared = nullptr;
    Firebird::IMessageMetadata* outMeta = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<ColumnLayout> layout;
    std::vector<ColumnLayout> declaredInput;
    struct InputLayout {
        Firebird::IMessageMetadata* meta = nullptr;
        unsigned length = 0;
        std::vector<unsigned> offsets, nullOffsets;
    };
    QHash<QByteArray, InputLayout> inLayouts;
    bool affectedKnown = false;
    QHash<QString, int> byName;
    unsigned stmtType = 0;
    quint64 generation = 0;
    bool hasCursor = false;

    RowStore rows;
    bool open = false;
    int current = -1;
    qint64 affected = -1;
    mutable QHash<qint64, QVariant> blobCache;
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);

    Impl(Connection& c, Transaction* t) : connection(c), transaction(t ? t : &c.transaction()) {}
    ~Impl() { unprepare(); }

    Transaction& tra() { return *transaction; }
    Firebird::IAttachment* att() { return connection.handles().attachment; }

    void unprepare()
    {
        clearRows();
        for (const InputLayout& l : std::as_const(inLayouts))
            l.meta->release();
        inLayouts.clear();
        declaredInput.clear();
        if (inDeclared)
            inDeclared->release();
        if (outMeta)
            outMeta->release();
        inDeclared = outMeta = nullptr;
        if (statement) {
            if (generation == connection.generation()) {
                Status st;
                statement->free(&st);
                if (st.failed())
                    statement->release();
            } else {
                statement->release();  // its attachment is gone
            }
        }
        statement = nullptr;
        fields.clear();
        layout.clear();
        byName.clear();
    }

    void clearRows()
    {
        rows.reset(1);
        open = false;
        current = -1;
        blobCache.clear();
    }

    const QString& serverText() const { return mode == ParamMode::Parse ? parsed.sql : sql; }

    void prepare()
    {
        if (statement && generation != connection.generation())
            unprepare();
        if (statement)
            return;
        generation = connection.generation();
        // The connection's code page would turn any other character of a
        // literal into '?'.
        const qsizetype outside = text::firstOutsideWin1254(serverText());
        if (outside >= 0)
            throw DbError(Query::kStatementOutsideCodePageText.arg(text::characterAt(serverText(), outside)),
                          QStringLiteral("prepare"), sql);
        Status st;
        const QByteArray text = text::toWin1254(serverText());
        statement = att()->prepare(&st, traOf(tra()), text.size(), text.constData(), 3,
                                   Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        st.check(QStringLiteral("prepare"), sql);
        stmtType = statement->getType(&st);
        hasCursor = (statement->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        inDeclared = statement->getInputMetadata(&st);
        outMeta = statement->getOutputMetadata(&st);
        st.check(QStringLiteral("prepare"), sql);
        describeOutput();
        describeInput();
        if (mode == ParamMode::Raw) {
            const int n = int(inDeclared->getCount(&st));
            while (params.size() < n)
                params << QVariant();
        }
    }

    void describeOutput()
    {
        Status st;
        const unsigned n = outMeta->getCount(&st);
        fields.resize(n);
        layout.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            ColumnLayout& c = layout[i];
            c.type = outMeta->getType(&st, i) & ~1u;
            c.subType = outMeta->getSubType(&st, i);
            c.scale = outMeta->getScale(&st, i);
            c.length = outMeta->getLength(&st, i);
            c.charset = outMeta->getCharSet(&st, i);
            c.offset = outMeta->getOffset(&st, i);
            c.nullOffset = outMeta->getNullOffset(&st, i);
            FieldInfo& f = fields[i];
            f.name = decodeName(outMeta->getAlias(&st, i));
            f.field = decodeName(outMeta->getField(&st, i));
            f.relation = decodeName(outMeta->getRelation(&st, i));
            f.type = fieldTypeOf(c);
            f.scale = -c.scale;
            f.length = int(c.length);
            f.charset = int(c.charset);
            f.subType = c.subType;
            f.nullable = outMeta->isNullable(&st, i);
            if (!byName.contains(f.name))
                byName.insert(f.name, int(i));
            const QString upper = f.name.toUpper();
            if (!byName.contains(upper))
                byName.insert(upper, int(i));
        }
        st.check(QStringLiteral("describe"), sql);
    }

    void describeInput()
    {
        Status st;
        const unsigned n = inDeclared->getCount(&st);
        declaredInput.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            ColumnLayout& d = declaredInput[i];
            d.type = inDeclared->getType(&st, i) & ~1u;
            d.subType = inDeclared->getSubType(&st, i);
            d.scale = inDeclared->getScale(&st, i);
            d.length = inDeclared->getLength(&st, i);
            d.charset = inDeclared->getCharSet(&st, i);
        }
        st.check(QStringLiteral("describe"), sql);
    }

    QVariant paramForSlot(int position) const
    {
        if (mode == ParamMode::Raw)
            return position < params.size() ? params[position] : QVariant();
        const int index = position < parsed.markers.size() ? parsed.markers[position] : -1;
        return index >= 0 && index < params.size() ? params[index] : QVariant();
    }

    ValueRefused refusedAt(int position, const Refusal& r) const
    {
        int index = position;
        QString name;
        if (mode == ParamMode::Parse && position < parsed.markers.size()) {
            index = parsed.markers[position];
            name = parsed.names.value(index);
        }
        if (r.tooLong)
            return ValueRefused::tooLong(index, name, r.length, r.limit, r.inBytes, sql);
        return ValueRefused::outsideCodePage(index, name, r.character, sql);
    }

    // Builds the input message in types of our choosing; the server converts.
    // Message layouts are cached by their signature.
    Firebird::IMessageMetadata* buildInput(std::vector<char>& buffer)
    {
        const size_t n = declaredInput.size();
        if (n == 0)
            return nullptr;
        std::vector<WireParam> wires(n);
        QByteArray signature;
        signature.reserve(qsizetype(n * WireParam::kSignatureSize));
        for (size_t i = 0; i < n; ++i) {
            wires[i] = planParam(paramForSlot(int(i)), declaredInput[i]);
            if (wires[i].refusal)
                throw refusedAt(int(i), *wires[i].refusal);
            wires[i].appendSignature(signature);
        }
        auto it = inLayouts.find(signature);
        if (it == inLayouts.end())
            it = inLayouts.insert(signature, makeLayout(wires));
        const InputLayout& l = *it;
        buffer.assign(l.length, 0);
        for (size_t i = 0; i < n; ++i) {
            char* field = buffer.data() + l.offsets[i];
            auto* null = reinterpret_cast<short*>(buffer.data() + l.nullOffsets[i]);
            *null = wires[i].isNull ? -1 : 0;
            if (wires[i].isNull)
                continue;
            if (wires[i].type == SQL_BLOB) {
                ISC_QUAD id = writeBlob(wires[i].bytes);
                std::memcpy(field, &id, sizeof id);
            } else {
                writeWire(wires[i], field);
            }
        }
        return l.meta;
    }

    InputLayout makeLayout(const std::vector<WireParam>& wires)
    {
        Status st;
        const unsigned n = unsigned(wires.size());
        Firebird::IMetadataBuilder* b = fb::master()->getMetadataBuilder(&st, n);
        for (unsigned i = 0; i < n; ++i) {
            b->setType(&st, i, wires[i].type);
            b->setSubType(&st, i, wires[i].subType);
            b->setLength(&st, i, wires[i].length);
            b->setScale(&st, i, wires[i].scale);
            b->setCharSet(&st, i, wires[i].charset);
        }
        InputLayout l;
        l.meta = b->getMetadata(&st);
        b->release();
        st.check(QStringLiteral("bind"), sql);
        l.length = l.meta->getMessageLength(&st);
        for (unsigned i = 0; i < n; ++i) {
            l.offsets.push_back(l.meta->getOffset(&st, i));
            l.nullOffsets.push_back(l.meta->getNullOffset(&st, i));
        }
        st.check(QStringLiteral("bind"), sql);
        return l;
    }

    ISC_QUAD writeBlob(const QByteArray& bytes)
    {
        Status st;
        ISC_QUAD id{};
        Firebird::IBlob* blob = att()->createBlob(&st, traOf(tra()), &id, 0, nullptr);
        st.check(QStringLiteral("blob"), sql);
        constexpr qsizetype segment = 32768;
        for (qsizetype pos = 0; pos < bytes.size(); pos += segment) {
            const qsizetype len = qMin(segment, bytes.size() - pos);
            blob->putSegment(&st, unsigned(len), bytes.constData() + pos);
            if (st.failed()) {
                blob->cancel(&st);
                break;
            }
        }
        if (!st.failed())
            blob->close(&st);
        st.check(QStringLiteral("blob"), sql);
        return id;
    }

    QByteArray readBlob(const ISC_QUAD& id) const
    {
        Status st;
        auto* self = const_cast<Impl*>(this);
        Firebird::IBlob* blob = self->att()->openBlob(&st, traOf(self->tra()), const_cast<ISC_QUAD*>(&id), 0, nullptr);
        st.check(QStringLiteral("blob"), sql);
        QByteArray out;
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof buf, buf, &got);
            if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT) {
                out.append(buf, got);
                continue;
            }
            break;
        }
        if (st.failed()) {
            DbError e = fb::errorFromStatus(st.get(), QStringLiteral("blob"), sql);
            blob->release();
            throw e;
        }
        blob->close(&st);
        return out;
    }

    void execute()
    {
        // A cursor still open for this statement (one whose close was lost,
        // refused by the server or by the client library) stops the open; a
        // fresh statement is free of it.
        for (int attempt = 1;; ++attempt) {
            try {
                executeOnce();
                return;
            } catch (const DbError& e) {
                const bool cursorLeftOpen = e.hasCode(isc_dsql_cursor_open_err) || e.hasCode(isc_cursor_already_open);
                if (attempt > 1 || !cursorLeftOpen)
                    throw;
                unprepare();
            }
        }
    }

    void executeOnce()
    {
        prepare();
        clearRows();
        std::vector<char> input;
        Firebird::IMessageMetadata* inMeta = buildInput(input);
        Status st;
        Firebird::ITransaction* t = traOf(tra());
        const unsigned outLen = outMeta->getMessageLength(&st);
        rows.reset(outLen);
        if (hasCursor) {
            Firebird::IResultSet* rs = statement->openCursor(&st, t, inMeta, input.data(), outMeta, 0);
            st.check(QStringLiteral("open"), sql);
            try {
                fetchAll(rs);
            } catch (...) {
                closeCursor(rs);
                clearRows();
                throw;
            }
            if (const std::optional<DbError> e = closeCursor(rs)) {
                clearRows();
                throw *e;
            }
            affected = rows.count();
            affectedKnown = true;
        } else {
            const bool hasOutput = outMeta->getCount(&st) > 0;
            char* out = hasOutput ? rows.append() : nullptr;
            statement->execute(&st, t, inMeta, input.data(), hasOutput ? outMeta : nullptr, out);
            if (st.failed())
                rows.reset(outLen);
            st.check(QStringLiteral("execute"), sql);
            affectedKnown = false;  // asked for only when wanted: over TCP it is a round trip
        }
        open = true;
        current = rows.count() > 0 ? 0 : -1;
    }

    void fetchAll(Firebird::IResultSet* rs)
    {
        Status st;
        for (;;) {
            char* slot = rows.append();
            const int r = rs->fetchNext(&st, slot);
            if (r == Firebird::IStatus::RESULT_OK)
                continue;
            rows.dropLast();
            break;
        }
        st.check(QStringLiteral("fetch"), sql);
    }

    // Closes the server's cursor explicitly, whatever the fetch met: merely
    // releasing the result set can leave it open there, and the statement's
    // next open would be refused. A result set whose close failed is still
    // ours to release.
    std::optional<DbError> closeCursor(Firebird::IResultSet* rs)
    {
        Status st;
        rs->close(&st);
        if (!st.failed())
            return std::nullopt;
        DbError e = fb::errorFromStatus(st.get(), QStringLiteral("fetch"), sql);
        rs->release();
        return e;
    }

    QVariant value(int row, int column) const
    {
        if (column < 0 || column >= int(layout.size()))
            throw DbError(QStringLiteral("Alan numarası geçersiz: %1").arg(column), QStringLiteral("field"), sql);
        if (row < 0 || row >= rows.count())
            return QVariant();
        const ColumnLayout& c = layout[size_t(column)];
        const char* msg = rows.at(row);
        if (isNullAt(msg, c))
            return QVariant();
        if (c.type == SQL_BLOB) {
            const qint64 key = qint64(row) * 4096 + column;
            auto it = blobCache.constFind(key);
            if (it != blobCache.constEnd())
                return *it;
            ISC_QUAD id;
            std::memcpy(&id, msg + c.offset, sizeof id);
            const QByteArray bytes = readBlob(id);
            QVariant v = c.subType == isc_blob_text ? QVariant(decodeText(bytes.constData(), bytes.size(), c.charset))
                                                    : QVariant(bytes);
            blobCache.insert(key, v);
            return v;
        }
        return decodeValue(msg, c);
    }
};

Query::Query(Connection& connection, Transaction* transaction) : m(std::make_unique<Impl>(connection, transaction)) {}

Query::Query(Connection& connection, const QString& sql, ParamMode mode) : Query(connection) { setSql(sql, mode); }

Query::~Query() = default;

void Query::setSql(const QString& sql, ParamMode mode)
{
    m->unprepare();
    m->sql = sql;
    m->mode = mode;
    m->params.clear();
    if (mode == ParamMode::Parse) {
        m->parsed = parseParameters(sql);
        m->params.resize(m->parsed.names.size());
    } else {
        m->parsed = ParsedSql();
    }
}

const QString& Query::sql() const { return m->sql; }

int Query::paramCount() const { return int(m->params.size()); }

QStringList Query::paramNames() const { return m->parsed.names; }

void Query::setParam(int index, const QVariant& value)
{
    if (index < 0)
        throw DbError(QStringLiteral("Parametre numarası geçersiz: %1").arg(index), QStringLiteral("bind"), m->sql);
    if (index >= m->params.size()) {
        if (m->mode == ParamMode::Parse)
            throw DbError(QStringLiteral("Parametre numarası geçersiz: %1").arg(index), QStringLiteral("bind"), m->sql);
        m->params.resize(index + 1);
    }
    m->params[index] = value;
}

void Query::setParam(QStringView name, const QVariant& value)
{
    for (int i = 0; i < m->parsed.names.size(); ++i) {
        if (m->parsed.names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m->params[i] = value;
            return;
        }
    }
    throw DbError(QStringLiteral("Parametre bulunamadı: %1").arg(name), QStringLiteral("bind"), m->sql);
}

void Query::setParams(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        setParam(i, values[i]);
}

void Query::clearParams()
{
    for (QVariant& v : m->params)
        v = QVariant();
}

void Query::prepare() { m->prepare(); }
void Query::execute() { m->execute(); }
void Query::close() { m->clearRows(); }
bool Query::isOpen() const { return m->open; }
std::weak_ptr<const void> Query::lifetime() const { return m->alive; }

bool Query::isSelect() const
{
    m->prepare();
    return m->hasCursor;
}

bool Query::isDdl() const
{
    m->prepare();
    return m->stmtType == isc_info_sql_stmt_ddl;
}

qint64 Query::rowsAffected() const
{
    if (!m->affectedKnown && m->statement && m->open) {
        Status st;
        m->affected = qint64(m->statement->getAffectedRecords(&st));
        if (st.failed())
            m->affected = -1;
        m->affectedKnown = true;
    }
    return m->affected;
}
int Query::recordCount() const { return int(m->rows.count()); }
int Query::row() const { return m->current; }

bool Query::setRow(int row)
{
    if (row < 0 || row >= recordCount())
        return false;
    m->current = row;
    return true;
}

bool Query::next()
{
    if (m->current + 1 >= recordCount()) {
        m->current = recordCount();  // past the end: eof
        return false;
    }
    ++m->current;
    return true;
}

bool Query::prior()
{
    if (m->current <= 0) {
        m->current = -1;
        return false;
    }
    --m->current;
    return true;
}

bool Query::eof() const { return m->current >= recordCount() || recordCount() == 0; }
bool Query::bof() const { return m->current < 0 || recordCount() == 0; }

int Query::fieldCount() const { return int(m->fields.size()); }
const FieldInfo& Query::field(int index) const { return m->fields.at(size_t(index)); }

int Query::fieldIndex(QStringView name) const
{
    auto it = m->byName.constFind(name.toString());
    if (it == m->byName.constEnd())
        it = m->byName.constFind(name.toString().toUpper());
    return it == m->byName.constEnd() ? -1 : *it;
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const FieldInfo& f : m->fields)
        names << f.name;
    return names;
}

QVariant Query::value(int column) const { return m->value(m->current, column); }

QVariant Query::value(QStringView name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(name), QStringLiteral("field"), m->sql);
    return m->value(m->current, index);
}

QVariant Query::value(int row, int column) const { return m->value(row, column); }

bool Query::isNull(int column) const { return isNull(m->current, column); }

bool Query::isNull(int row, int column) const
{
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return true;
    return isNullAt(m->rows.at(row), m->layout[size_t(column)]);
}

bool Query::locate(QStringView fieldName, const QVariant& value)
{
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(fieldName), QStringLiteral("field"), m->sql);
    for (int r = 0; r < recordCount(); ++r) {
        if (valuesEqual(m->value(r, column), value)) {
            m->current = r;
            return true;
        }
    }
    return false;
}

int Query::reopen(bool keepPosition, QStringView keyField)
{
    QVariant key;
    int column = -1;
    if (keepPosition && m->open && m->current >= 0 && m->current < recordCount()) {
        column = keyField.isEmpty() ? 0 : fieldIndex(keyField);
        if (column >= 0)
            key = m->value(m->current, column);
    }
    m->execute();
    if (column >= 0 && key.isValid()) {
        for (int r = 0; r < recordCount(); ++r) {
            if (valuesEqual(m->value(r, column), key)) {
                m->current = r;
                break;
            }
        }
    }
    return recordCount();
}

Transaction& Query::transaction() { return m->tra(); }

qint64 Query::rowMemory() const { return m->rows.memory(); }

}  // namespace orv::db
