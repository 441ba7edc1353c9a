/*
 * Runs SQL statements on a Firebird attachment and keeps their rows in memory, with Query
 * forwarding to its Impl. Setting the SQL parses out the parameters; a run then takes a prepared
 * statement from the connection's cache or prepares one, packs the values into an input message,
 * and fetches the whole result into a row store. Values are decoded when asked for, and a blob's
 * content is read from the server at its first access. Setting the SQL resets the parameters, so
 * values are set after it. A statement goes back to the cache unless its last run failed, its kind
 * is not reusable, or the attachment has changed since it was prepared.
 */
#include "platform/db/query.h"

#include <cstring>
#include <ibase.h>
#include <iberror.h>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QHash>

#include "platform/db/connection.h"
#include "platform/db/decimal.h"
#include "platform/db/fbclient.h"
#include "platform/db/rowstore.h"
#include "platform/db/sqlparams.h"
#include "platform/db/statementcache.h"
#include "platform/db/valuecodec.h"
#include "platform/text/win1254.h"

namespace orv::db {

using fb::Status;

namespace {

Firebird::ITransaction* traOf(Transaction& t) { return static_cast<Firebird::ITransaction*>(t.handle()); }

QString decodeName(const char* s) { return s ? text::fromWin1254(s, qstrlen(s)) : QString(); }

// Statement kinds kept for reuse: the ones programs run over and over.
// Anything else (metadata changes above all) is prepared for its one use.
bool reusable(unsigned type)
{
    switch (type) {
        case isc_info_sql_stmt_select:
        case isc_info_sql_stmt_insert:
        case isc_info_sql_stmt_update:
        case isc_info_sql_stmt_delete:
        case isc_info_sql_stmt_exec_procedure:
        case isc_info_sql_stmt_select_for_upd:
            return true;
        default:
            return false;
    }
}

// The engine refusing a statement prepared before a metadata change: a
// fresh prepare sees the new metadata.
bool metadataChanged(const DbError& e) { return e.hasCode(isc_obj_in_use) || e.hasCode(isc_obsolete_metadata); }

// A value the kept statement's parameter formats refuse: another attachment
// may have widened the column since the statement was prepared.
bool formatRefused(const DbError& e)
{
    // Refusals of this class are raised on the client by refusedAt(), before anything is run.
    // Those about length or range depend on the column's declared format, which may be out of
    // date; other reasons do not count as a stale format.
    if (const auto* refused = dynamic_cast<const ValueRefused*>(&e))
        return refused->reason() == ValueRefused::Reason::TooLong
               || refused->reason() == ValueRefused::Reason::OutOfRange;
    // The same kinds of refusal when they come from the server, which converts the message's types
    // to the declared ones.
    return e.hasCode(isc_string_truncation) || e.hasCode(isc_arith_except) || e.hasCode(isc_convert_error);
}

// A cursor still open for the statement (one whose close was lost, refused
// by the server or by the client library) stops the open; a fresh
// statement is free of it.
bool cursorLeftOpen(const DbError& e)
{
    return e.hasCode(isc_dsql_cursor_open_err) || e.hasCode(isc_cursor_already_open);
}

}  // namespace

// Holds one query's text, parameters, prepared statement and rows. The connection is held by
// reference and used again in the destructor to give the statement back, so it must outlive the
// query.
struct Query::Impl {
    using InputLayout = PreparedStatement::InputLayout;

    Connection& connection;
    Transaction* transaction;
    QString sql;
    ParamMode mode = ParamMode::Parse;
    ParsedSql parsed;
    QVariantList params;  // one per distinct name (or per position in raw mode)

    // Null until prepare(), and again after unprepare() or discard(). While it is set, prepare()
    // keeps it as long as the attachment is the one it was prepared on.
    std::unique_ptr<PreparedStatement> prepared;
    // Set by a failed run: the statement is freed rather than kept for
    // reuse, whatever state the failure left it in.
    bool failed = false;
    // Prepared for this query and not yet run: nothing stale about it.
    bool fresh = false;
    // False after a run without a cursor; rowsAffected() then asks the server once and sets it.
    bool affectedKnown = false;

    RowStore rows;
    bool open = false;
    // The cursor position: -1 is before the first row, and recordCount() is past the last. With 3
    // rows it ranges from -1 to 3.
    int current = -1;
    qint64 affected = -1;
    // Decoded blobs by row and column. Mutable because value() is const and fills it on first
    // access.
    mutable QHash<qint64, QVariant> blobCache;
    // lifetime() hands out a weak pointer to this, which expires when the query is destroyed.
    std::shared_ptr<const bool> alive = std::make_shared<const bool>(true);
    // Kept from run to run, so executeOnce() must reset it before each use.
    Status runStatus;

    Impl(Connection& c, Transaction* t) : connection(c), transaction(t ? t : &c.transaction()) {}
    ~Impl() { unprepare(); }

    Transaction& tra() { return *transaction; }
    Firebird::IAttachment* att() { return connection.handles().attachment; }

    // Accessors of the prepared statement; valid after prepare().
    PreparedStatement& ps() const { return *prepared; }
    const std::vector<FieldInfo>& fields() const
    {
        // An empty list to refer to while nothing is prepared, so that callers get a valid
        // reference and a count of 0.
        static const std::vector<FieldInfo> none;
        return prepared ? prepared->fields : none;
    }
    const std::vector<ColumnLayout>& layout() const
    {
        static const std::vector<ColumnLayout> none;
        return prepared ? prepared->layout : none;
    }

    // The generation is stamped on the statement in prepareFresh(). A different number now means
    // that the statement belongs to an earlier attachment, and so can be neither run nor put back
    // in the cache.
    bool attachmentAlive() const { return prepared && prepared->generation == connection.generation(); }

    // Gives the statement back to the connection for the next query of its
    // text, or frees it when it must not be reused.
    void unprepare()
    {
        clearRows();
        if (!prepared)
            return;
        if (attachmentAlive() && !failed && reusable(prepared->type))
            connection.statementCache().put(std::move(prepared));
        else
            discard();
        // The flag described the statement just given up; left set, it would keep the next one out
        // of the cache.
        failed = false;
    }

    void discard()
    {
        // Tells the statement whether its attachment still stands, since server handles of an
        // earlier attachment are no longer there to be freed.
        if (prepared)
            prepared->dispose(attachmentAlive());
        prepared.reset();
    }

    void clearRows()
    {
        rows.clear();
        forgetRows();
    }

    // The rows of the last run go; their memory serves this run.
    void startRun(unsigned rowSize)
    {
        rows.reset(rowSize);
        forgetRows();
    }

    void forgetRows()
    {
        open = false;
        current = -1;
        // The keys are row and column numbers, which mean other blobs after the next run.
        blobCache.clear();
    }

    const QString& serverText() const { return mode == ParamMode::Parse ? parsed.sql : sql; }

    void prepare()
    {
        // A statement from before a reconnect is dropped here, so the code below takes or prepares
        // one for the present attachment.
        if (prepared && !attachmentAlive())
            discard();
        if (!prepared) {
            const QByteArray text = serverBytes();
            prepared = connection.statementCache().take(text);
            // True when the cache had nothing for this text. It stays true through further
            // prepare() calls until a run succeeds, which is how execute() tells a new statement
            // from a kept one.
            fresh = !prepared;
            if (!prepared)
                prepared = prepareFresh(text);
        }
        // Raw text has no parsed names, so the number of parameters is known from the server's
        // description alone. With 3 declared inputs and 1 value set, two empty values are added;
        // surplus values are left in the list unused.
        if (mode == ParamMode::Raw) {
            const int n = int(ps().declaredInput.size());
            while (params.size() < n)
                params << QVariant();
        }
    }

    QByteArray serverBytes() const
    {
        // The connection's code page would turn any other character of a
        // literal into '?'.
        const qsizetype outside = text::firstOutsideWin1254(serverText());
        if (outside >= 0)
            throw DbError(Query::kStatementOutsideCodePageText.arg(text::characterAt(serverText(), outside)),
                          QStringLiteral("prepare"), sql);
        return text::toWin1254(serverText());
    }

    std::unique_ptr<PreparedStatement> prepareFresh(const QByteArray& text)
    {
        auto p = std::make_unique<PreparedStatement>();
        p->text = text;
        p->generation = connection.generation();
        Status st;
        // The 3 is the SQL dialect. Prefetching brings the statement's type, flags and both
        // metadata descriptions along with the prepare, sparing the calls below a round trip each.
        p->statement = att()->prepare(&st, traOf(tra()), unsigned(p->text.size()), p->text.constData(), 3,
                                      Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        st.check(QStringLiteral("prepare"), sql);
        connection.statementCache().countPrepare();
        p->type = p->statement->getType(&st);
        p->hasCursor = (p->statement->getFlags(&st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
        p->inDeclared = p->statement->getInputMetadata(&st);
        p->outMeta = p->statement->getOutputMetadata(&st);
        st.check(QStringLiteral("prepare"), sql);
        p->outLength = p->outMeta->getMessageLength(&st);
        st.check(QStringLiteral("prepare"), sql);
        describeOutput(*p);
        describeInput(*p);
        // A statement kept prepared holds the objects it names in use, and
        // this attachment's own metadata change would fail on them at commit.
        if (p->type == isc_info_sql_stmt_ddl)
            connection.statementCache().clear();
        return p;
    }

    void describeOutput(PreparedStatement& p)
    {
        Status st;
        Firebird::IMessageMetadata* outMeta = p.outMeta;
        const unsigned n = outMeta->getCount(&st);
        p.fields.resize(n);
        p.layout.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            ColumnLayout& c = p.layout[i];
            // The lowest bit of a Firebird type code marks a nullable column, as in 520 and 521
            // for a blob. It is removed so that the type can be compared with constants such as
            // SQL_BLOB.
            c.type = outMeta->getType(&st, i) & ~1u;
            c.subType = outMeta->getSubType(&st, i);
            c.scale = outMeta->getScale(&st, i);
            c.length = outMeta->getLength(&st, i);
            c.charset = outMeta->getCharSet(&st, i);
            c.offset = outMeta->getOffset(&st, i);
            c.nullOffset = outMeta->getNullOffset(&st, i);
            FieldInfo& f = p.fields[i];
            f.name = decodeName(outMeta->getAlias(&st, i));
            f.field = decodeName(outMeta->getField(&st, i));
            f.relation = decodeName(outMeta->getRelation(&st, i));
            f.type = fieldTypeOf(c);
            // The server gives the scale as a power of ten: -2 for a NUMERIC(9,2) becomes 2 digits
            // after the point.
            f.scale = -c.scale;
            f.length = int(c.length);
            f.charset = int(c.charset);
            f.subType = c.subType;
            f.nullable = outMeta->isNullable(&st, i);
            // The first column with a label keeps it: of two columns labelled ID at positions 0
            // and 1, the name finds 0, and the second is reached by its index. The upper-case key
            // serves lookups in other letter case.
            if (!p.byName.contains(f.name))
                p.byName.insert(f.name, int(i));
            const QString upper = f.name.toUpper();
            if (!p.byName.contains(upper))
                p.byName.insert(upper, int(i));
        }
        st.check(QStringLiteral("describe"), sql);
    }

    void describeInput(PreparedStatement& p)
    {
        Status st;
        const unsigned n = p.inDeclared->getCount(&st);
        p.declaredInput.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            ColumnLayout& d = p.declaredInput[i];
            // No offsets are taken here: these are the declared formats that values are planned
            // against, while the message sent has its own layout from makeLayout().
            d.type = p.inDeclared->getType(&st, i) & ~1u;
            d.subType = p.inDeclared->getSubType(&st, i);
            d.scale = p.inDeclared->getScale(&st, i);
            d.length = p.inDeclared->getLength(&st, i);
            d.charset = p.inDeclared->getCharSet(&st, i);
        }
        st.check(QStringLiteral("describe"), sql);
    }

    const QVariant& paramForSlot(int position) const
    {
        static const QVariant none;
        if (mode == ParamMode::Raw)
            return position < params.size() ? params[position] : none;
        // The markers map each place in the server's text to a distinct parameter. For :a, :b, :a
        // they are 0, 1, 0, so position 2 reads the same value as position 0. A position without a
        // parameter gives an invalid QVariant.
        const int index = position < parsed.markers.size() ? parsed.markers[position] : -1;
        return index >= 0 && index < params.size() ? params[index] : none;
    }

    ValueRefused refusedAt(int position, const Refusal& r) const
    {
        int index = position;
        QString name;
        // The error should name the caller's parameter and not the place in the server's text, so
        // the position is mapped back through the markers. In raw mode the two are the same and
        // the name stays empty.
        if (mode == ParamMode::Parse && position < parsed.markers.size()) {
            index = parsed.markers[position];
            name = parsed.names.value(index);
        }
        if (r.tooLong)
            return ValueRefused::tooLong(index, name, r.length, r.limit, r.inBytes, sql);
        return ValueRefused::ofContent(index, name, r.content, sql);
    }

    // Builds the input message in types of our choosing; the server converts.
    // Message layouts are cached by their signature; the buffers are the
    // statement's own, kept from run to run.
    Firebird::IMessageMetadata* buildInput()
    {
        PreparedStatement& p = ps();
        const std::vector<ColumnLayout>& declaredInput = p.declaredInput;
        const size_t n = declaredInput.size();
        if (n != 0 && writeInPlace(p))
            return p.lastLayout->meta;
        // Cleared before planning starts. If a value is refused or a blob fails halfway, the next
        // run must not write into a message that was left incomplete.
        p.messageInShape = false;
        p.input.clear();
        if (n == 0)
            return nullptr;
        p.wires.resize(n);
        // The signature is one fixed-size piece per parameter, laid end to end, so parameter 2
        // starts at twice kSignatureSize. Equal signatures share one message layout.
        p.signature.resize(qsizetype(n * WireParam::kSignatureSize));
        char* signature = p.signature.data();
        for (size_t i = 0; i < n; ++i) {
            WireParam& wire = p.wires[i];
            planParam(paramForSlot(int(i)), declaredInput[i], wire);
            // Every value is planned before the message is filled or a blob is sent, so a refusal
            // in this loop leaves no blob created by this call.
            if (wire.refusal)
                throw refusedAt(int(i), *wire.refusal);
            wire.writeSignature(signature + i * WireParam::kSignatureSize);
        }
        const InputLayout& l = layoutFor(p);
        // Starts from zeros, so padding and the fields of nulls hold no bytes from an earlier row.
        p.input.assign(l.length, 0);
        for (size_t i = 0; i < n; ++i) {
            WireParam& wire = p.wires[i];
            char* field = p.input.data() + l.offsets[i];
            // The null indicator is a short of its own in the message: -1 for null, 0 for a value.
            auto* null = reinterpret_cast<short*>(p.input.data() + l.nullOffsets[i]);
            *null = wire.isNull ? -1 : 0;
            if (wire.isNull)
                continue;
            // A blob does not travel in the message. Its content is written to the server first
            // and the field holds the id that came back.
            if (wire.type == SQL_BLOB) {
                ISC_QUAD id = writeBlob(wire.bytes);
                std::memcpy(field, &id, sizeof id);
                wire.bytes = QByteArray();  // a picture is not kept with the statement
            } else {
                writeWire(wire, field);
            }
        }
        p.messageInShape = true;
        return l.meta;
    }

    // The rows of a statement mostly travel in the shapes of the row before
    // (a null in any): their values go straight into the message that row
    // left. False, with that message partly overwritten, when one needs
    // planning; buildInput then builds it afresh.
    bool writeInPlace(PreparedStatement& p) const
    {
        // The flag also vouches for lastLayout and wires, which the last complete buildInput()
        // left describing this message.
        if (!p.messageInShape)
            return false;
        const InputLayout& l = *p.lastLayout;
        char* message = p.input.data();
        for (size_t i = 0; i < p.wires.size(); ++i) {
            if (!writeInShape(paramForSlot(int(i)), p.declaredInput[i], p.wires[i], message + l.offsets[i],
                              message + l.nullOffsets[i]))
                return false;
        }
        return true;
    }

    const InputLayout& layoutFor(PreparedStatement& p)
    {
        // Successive runs mostly repeat the same shapes, so comparing with the last signature
        // often spares the lookup.
        if (p.lastLayout && p.signature == p.lastSignature)
            return *p.lastLayout;
        auto it = p.inLayouts.find(p.signature);
        if (it == p.inLayouts.end())
            it = p.inLayouts.insert(p.signature, makeLayout(p.wires));
        p.lastSignature = p.signature;
        // Points into inLayouts, and is set again after every lookup or insert, so an insert that
        // moves entries cannot leave it pointing at an old place.
        p.lastLayout = &*it;
        return *it;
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
        // The builder is done once the metadata is made, and is released before the check so that
        // a throw does not leak it.
        b->release();
        st.check(QStringLiteral("bind"), sql);
        l.length = l.meta->getMessageLength(&st);
        for (unsigned i = 0; i < n; ++i) {
            // The library decides the alignment of the fields, so the offsets are asked for and
            // not added up from the lengths.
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
        // Content goes out in pieces: 70000 bytes are sent as 32768, 32768 and 4464. An empty
        // array sends no piece but still creates a blob, so it stays distinct from null.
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
        // Reading a value is const to the caller, but opening the blob needs the non-const
        // attachment and transaction.
        auto* self = const_cast<Impl*>(this);
        Firebird::IBlob* blob = self->att()->openBlob(&st, traOf(self->tra()), const_cast<ISC_QUAD*>(&id), 0, nullptr);
        st.check(QStringLiteral("blob"), sql);
        QByteArray out;
        char buf[32768];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof buf, buf, &got);
            // RESULT_SEGMENT means that the buffer was too small for the rest of the segment. Both
            // results bring bytes, and the next call goes on from there; the end of the blob and
            // an error leave the loop, and the status below tells them apart.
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

    // A statement the engine refuses for its own state (a cursor left open,
    // metadata changed since it was prepared) is prepared again and run once
    // more, and so is a kept one whose parameter formats refused a value
    // (failed statements change nothing). A statement that failed is never
    // kept for reuse.
    void execute()
    {
        // At most two attempts. If the first meets obsolete metadata, the cache is emptied and the
        // statement discarded, so the second prepares anew; whatever the second throws goes to the
        // caller.
        for (int attempt = 1;; ++attempt) {
            // Stays false if prepare() itself throws, so that its errors are not put down to a
            // kept statement's formats.
            bool kept = false;
            try {
                prepare();
                kept = !fresh;
                executeOnce();
                failed = false;
                fresh = false;
                return;
            } catch (const DbError& e) {
                failed = true;
                // A failed run keeps neither rows nor the memory of the last.
                clearRows();
                // A format refusal counts for a kept statement alone: one just prepared already
                // has the current formats and would refuse the value again.
                const bool stale = metadataChanged(e) || (kept && formatRefused(e));
                if (attempt > 1 || !(stale || cursorLeftOpen(e)))
                    throw;
                // Other kept statements may rest on the same old metadata, so the whole cache goes
                // and not just this entry. A cursor left open concerns this statement alone.
                if (stale)
                    connection.statementCache().clear();
                discard();
                failed = false;
            }
        }
    }

    void executeOnce()
    {
        prepare();
        PreparedStatement& p = ps();
        const unsigned outLen = p.outLength;
        // The old rows go before the values are bound, so a refused value also leaves the query
        // without rows.
        startRun(outLen);
        Firebird::IMessageMetadata* inMeta = buildInput();
        std::vector<char>& input = p.input;
        void* in = inMeta ? input.data() : nullptr;
        // Recorded after the message is built and before the run, so a run that the server refuses
        // is recorded too.
        if (connection.recorder())
            record(inMeta, input);
        Status& st = runStatus;
        st.get()->init();
        Firebird::ITransaction* t = traOf(tra());
        // A statement with a cursor is fetched to its end and closed here, so that no server
        // cursor stays open behind the rows. Any other statement gives at most one row, which
        // execute() writes straight into the store.
        if (p.hasCursor) {
            Firebird::IResultSet* rs = p.statement->openCursor(&st, t, inMeta, in, p.outMeta, 0);
            st.check(QStringLiteral("open"), sql);
            try {
                fetchAll(rs);
            } catch (...) {
                // The error from closing is dropped here on purpose: the one that stopped the
                // fetch is the one to report.
                closeCursor(rs);
                clearRows();
                throw;
            }
            // A failed close fails the run even though the rows have arrived, so that execute()
            // discards the statement or leaves it marked as failed.
            if (const std::optional<DbError> e = closeCursor(rs)) {
                clearRows();
                throw *e;
            }
            rows.trim();
            affected = rows.count();
            affectedKnown = true;
        } else {
            const bool hasOutput = !p.layout.empty();
            char* out = hasOutput ? rows.append() : nullptr;
            p.statement->execute(&st, t, inMeta, in, hasOutput ? p.outMeta : nullptr, out);
            // The row was added before the call for the server to fill, so after a failure it must
            // go or it would count as a result.
            if (st.failed())
                rows.reset(outLen);
            st.check(QStringLiteral("execute"), sql);
            affectedKnown = false;  // asked for only when wanted: over TCP it is a round trip
        }
        // Open also after a statement without rows, such as an update; the position is then -1.
        open = true;
        current = rows.count() > 0 ? 0 : -1;
    }

    void record(Firebird::IMessageMetadata* inMeta, const std::vector<char>& input)
    {
        StatementRun run;
        run.text = ps().text;
        run.hasCursor = ps().hasCursor;
        run.message = QByteArray(input.data(), qsizetype(input.size()));
        Status st;
        const unsigned n = inMeta ? inMeta->getCount(&st) : 0;
        for (unsigned i = 0; i < n; ++i) {
            StatementRun::Param p;
            p.type = inMeta->getType(&st, i);
            p.subType = inMeta->getSubType(&st, i);
            p.length = inMeta->getLength(&st, i);
            p.scale = inMeta->getScale(&st, i);
            p.charset = inMeta->getCharSet(&st, i);
            const bool blob = (p.type & ~1u) == SQL_BLOB;
            // The message holds just a blob's id, and buildInput() has let go of the bytes, so the
            // value is planned again to get them. Other parameters add an empty entry, which keeps
            // blobs and params in step by index.
            run.blobs.push_back(blob ? planParam(paramForSlot(int(i)), ps().declaredInput[i]).bytes : QByteArray());
            run.params.push_back(p);
        }
        connection.recorder()(run);
    }

    void fetchAll(Firebird::IResultSet* rs)
    {
        Status st;
        for (;;) {
            // Each row is fetched directly into its place in the store, so the place is added
            // before it is known whether a row comes. For 3 rows, 4 places are added and the last
            // is dropped, as it is after an error.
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
        // Returned and not thrown, because executeOnce() also calls this while handling a fetch
        // error.
        DbError e = fb::errorFromStatus(st.get(), QStringLiteral("fetch"), sql);
        rs->release();
        return e;
    }

    QVariant value(int row, int column) const
    {
        const std::vector<ColumnLayout>& layout = this->layout();
        // A wrong column is a programming error and throws, while a row outside the result reads
        // as an invalid QVariant, so reading before the first or past the last row is harmless.
        if (column < 0 || column >= int(layout.size()))
            throw DbError(QStringLiteral("Alan numarası geçersiz: %1").arg(column), QStringLiteral("field"), sql);
        if (row < 0 || row >= rows.count())
            return QVariant();
        const ColumnLayout& c = layout[size_t(column)];
        const char* msg = rows.at(row);
        if (isNullAt(msg, c))
            return QVariant();
        if (c.type == SQL_BLOB) {
            // Leaves room for 4096 columns per row: row 2, column 5 gives 8197.
            const qint64 key = qint64(row) * 4096 + column;
            auto it = blobCache.constFind(key);
            if (it != blobCache.constEnd())
                return *it;
            ISC_QUAD id;
            std::memcpy(&id, msg + c.offset, sizeof id);
            // Read when first asked for and not during the fetch, so the attachment and the
            // transaction must still be there at that time.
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

// Defined here and not in the header because destroying the unique_ptr needs the complete Impl.
Query::~Query() = default;

void Query::setSql(const QString& sql, ParamMode mode)
{
    // Must happen on a change of text, since prepare() keeps a statement that is already there and
    // would run the old one.
    m->unprepare();
    m->sql = sql;
    m->mode = mode;
    m->params.clear();
    if (mode == ParamMode::Parse) {
        m->parsed = parseParameters(sql);
        m->params.resize(m->parsed.names.size());
    } else {
        // Drops the names of an earlier text, so that raw mode has none and setting by name
        // throws.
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
        // Raw mode accepts an index before the server has told the count: setting index 3 on an
        // empty list makes 4 values, the first three empty.
        m->params.resize(index + 1);
    }
    m->params[index] = value;
}

void Query::setParam(QStringView name, const QVariant& value)
{
    for (int i = 0; i < m->parsed.names.size(); ++i) {
        // Letter case is ignored, and one assignment serves every place in the text where the name
        // stands.
        if (m->parsed.names[i].compare(name, Qt::CaseInsensitive) == 0) {
            m->params[i] = value;
            return;
        }
    }
    throw DbError(QStringLiteral("Parametre bulunamadı: %1").arg(name), QStringLiteral("bind"), m->sql);
}

void Query::setParams(const QVariantList& values)
{
    // A save sets a whole row per run: a list that replaces every value is
    // shared rather than copied value by value.
    const bool whole =
        values.size() == m->params.size() || (m->mode == ParamMode::Raw && values.size() > m->params.size());
    if (whole) {
        m->params = values;
        return;
    }
    // A shorter list sets the leading parameters and leaves the rest as they were. In parse mode a
    // longer one throws at the first surplus index, after the valid ones have been set.
    for (int i = 0; i < values.size(); ++i)
        setParam(i, values[i]);
}

void Query::clearParams()
{
    for (QVariant& v : m->params)
        v = QVariant();
}

// A lost connection is attached again before a statement of a new unit of
// work (or of none), and noted when a statement finds it lost.
namespace {
template <class Step>
void runOnConnection(Connection& connection, Step step)
{
    // Comes first because attaching again changes the generation, by which prepare() sees that its
    // statement is out of date.
    connection.recover();
    try {
        step();
    } catch (const DbError& e) {
        connection.noteFailure(e);
        throw;
    }
}
}  // namespace

void Query::prepare()
{
    runOnConnection(m->connection, [this] { m->prepare(); });
}

void Query::execute()
{
    runOnConnection(m->connection, [this] { m->execute(); });
}

// Drops the rows but keeps the prepared statement and the parameters, so the query can run again.
void Query::close() { m->clearRows(); }
bool Query::isOpen() const { return m->open; }
std::weak_ptr<const void> Query::lifetime() const { return m->alive; }

bool Query::isSelect() const
{
    // Prepares if need be, so merely asking can reach the server and throw.
    m->prepare();
    return m->ps().hasCursor;
}

bool Query::isDdl() const
{
    m->prepare();
    return m->ps().type == isc_info_sql_stmt_ddl;
}

qint64 Query::rowsAffected() const
{
    // The count belongs to the statement's last run on the server, so it is asked for while that
    // run is still open. The answer, or -1 on failure, is kept for later calls.
    if (!m->affectedKnown && m->prepared && m->open) {
        Status st;
        m->affected = qint64(m->prepared->statement->getAffectedRecords(&st));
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
        // Stops one past the last row however often it is called, so that prior() from there
        // returns to the last row.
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

// With no rows, eof() and bof() are both true, whatever the position.
bool Query::eof() const { return m->current >= recordCount() || recordCount() == 0; }
bool Query::bof() const { return m->current < 0 || recordCount() == 0; }

int Query::fieldCount() const { return int(m->fields().size()); }
const FieldInfo& Query::field(int index) const { return m->fields().at(size_t(index)); }

int Query::fieldIndex(QStringView name) const
{
    // Names are known from the prepared statement, and this does not prepare one. A run is not
    // needed.
    if (!m->prepared)
        return -1;
    const QHash<QString, int>& byName = m->prepared->byName;
    auto it = byName.constFind(name.toString());
    if (it == byName.constEnd())
        it = byName.constFind(name.toString().toUpper());
    return it == byName.constEnd() ? -1 : *it;
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const FieldInfo& f : m->fields())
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
    // A position outside the result counts as null and does not throw, unlike value() with a wrong
    // column.
    if (row < 0 || row >= recordCount() || column < 0 || column >= fieldCount())
        return true;
    return isNullAt(m->rows.at(row), m->layout()[size_t(column)]);
}

bool Query::locate(QStringView fieldName, const QVariant& value)
{
    const int column = fieldIndex(fieldName);
    if (column < 0)
        throw DbError(QStringLiteral("Alan bulunamadı: %1").arg(fieldName), QStringLiteral("field"), m->sql);
    // Searches from the first row and not from the current one. When nothing matches, the position
    // stays where it was.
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
        // Without a key field the first column serves as the key. An unknown name gives -1, and
        // the position is then not restored.
        column = keyField.isEmpty() ? 0 : fieldIndex(keyField);
        if (column >= 0)
            key = m->value(m->current, column);
    }
    m->execute();
    if (column >= 0 && key.isValid()) {
        // execute() has already moved to the first row, and the position stays there if the key is
        // gone from the new result.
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
