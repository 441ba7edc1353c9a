#include "bench/fetch/rawreplay.h"

#include <cstring>
#include <ibase.h>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QElapsedTimer>
#include <QSet>

#include "bench/benchoutput.h"
#include "bench/fetch/rawclient.h"
#include "platform/db/query.h"

namespace orv::bench {

using namespace Firebird;

Recording::~Recording() { stop(); }

void Recording::start()
{
    m_runs.clear();
    m_connection.dropStatementCache();
    if (!m_keep)
        return;
    m_clock.start();
    m_connection.setRecorder([this](const db::StatementRun& run) {
        m_lastNs = m_clock.nsecsElapsed();
        if (m_runs.empty())
            m_firstNs = m_lastNs;
        m_runs.push_back(run);
    });
}

void Recording::stop() { m_connection.setRecorder({}); }

int Recording::distinctTexts() const
{
    QSet<QByteArray> texts;
    for (const db::StatementRun& run : m_runs)
        texts.insert(run.text);
    return int(texts.size());
}

namespace {

QByteArray signatureOf(const db::StatementRun& run)
{
    QByteArray s;
    for (const db::StatementRun::Param& p : run.params)
        s += QByteArray::number(p.type) + ',' + QByteArray::number(p.subType) + ',' + QByteArray::number(p.length) + ','
             + QByteArray::number(p.scale) + ',' + QByteArray::number(p.charset) + ';';
    return s;
}

// The input message layouts the layer used, built before the clock starts
// as a raw program has its message structures compiled in.
IMessageMetadata* layoutOf(RawClient& raw, const db::StatementRun& run)
{
    ThrowStatusWrapper& st = raw.status();
    IMetadataBuilder* b = fb_get_master_interface()->getMetadataBuilder(&st, unsigned(run.params.size()));
    for (unsigned i = 0; i < unsigned(run.params.size()); ++i) {
        const db::StatementRun::Param& p = run.params[i];
        b->setType(&st, i, p.type);
        b->setSubType(&st, i, p.subType);
        b->setLength(&st, i, p.length);
        b->setScale(&st, i, p.scale);
        b->setCharSet(&st, i, p.charset);
    }
    IMessageMetadata* meta = b->getMetadata(&st);
    b->release();
    return meta;
}

// Blob parameters travel as ids of blobs created in the transaction: the
// reference writes the same contents as the layer did.
void writeBlobs(RawClient& raw, const db::StatementRun& run, IMessageMetadata* meta, QByteArray& message)
{
    ThrowStatusWrapper& st = raw.status();
    for (unsigned i = 0; i < unsigned(run.blobs.size()); ++i) {
        if ((run.params[i].type & ~1u) != SQL_BLOB)
            continue;
        const unsigned nullOffset = meta->getNullOffset(&st, i);
        if (*reinterpret_cast<const short*>(message.constData() + nullOffset) != 0)
            continue;
        ISC_QUAD id{};
        IBlob* blob = raw.attachment()->createBlob(&st, raw.transaction(), &id, 0, nullptr);
        const QByteArray& bytes = run.blobs[i];
        constexpr qsizetype segment = 32768;
        for (qsizetype pos = 0; pos < bytes.size(); pos += segment)
            blob->putSegment(&st, unsigned(qMin(segment, bytes.size() - pos)), bytes.constData() + pos);
        blob->close(&st);
        std::memcpy(message.data() + meta->getOffset(&st, i), &id, sizeof id);
    }
}

struct Prepared {
    IStatement* statement = nullptr;
    IMessageMetadata* out = nullptr;
    std::vector<unsigned char> buffer;
};

}  // namespace

ReplayTimes replayRaw(RawClient& raw, const std::vector<db::StatementRun>& runs)
{
    ThrowStatusWrapper& st = raw.status();
    std::map<QByteArray, IMessageMetadata*> layouts;
    std::vector<IMessageMetadata*> inputs;
    for (const db::StatementRun& run : runs) {
        IMessageMetadata* meta = nullptr;
        if (!run.params.empty()) {
            const QByteArray key = signatureOf(run);
            auto it = layouts.find(key);
            if (it == layouts.end())
                it = layouts.emplace(key, layoutOf(raw, run)).first;
            meta = it->second;
        }
        inputs.push_back(meta);
    }
    std::map<QByteArray, Prepared> statements;
    QElapsedTimer timer;
    timer.start();
    for (size_t i = 0; i < runs.size(); ++i) {
        const db::StatementRun& run = runs[i];
        Prepared& p = statements[run.text];
        if (!p.statement) {
            p.statement = raw.attachment()->prepare(&st, raw.transaction(), unsigned(run.text.size()),
                                                    run.text.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
            p.out = p.statement->getOutputMetadata(&st);
            p.buffer.resize(p.out->getMessageLength(&st));
        }
        QByteArray message = run.message;
        writeBlobs(raw, run, inputs[i], message);
        void* in = message.data();
        if (run.hasCursor) {
            IResultSet* cursor = p.statement->openCursor(&st, raw.transaction(), inputs[i], in, p.out, 0);
            while (cursor->fetchNext(&st, p.buffer.data()) == IStatus::RESULT_OK) {
            }
            cursor->close(&st);
        } else {
            const bool output = p.out->getCount(&st) > 0;
            p.statement->execute(&st, raw.transaction(), inputs[i], in, output ? p.out : nullptr,
                                 output ? p.buffer.data() : nullptr);
        }
    }
    const qint64 commitStart = timer.nsecsElapsed();
    raw.commitRetaining();
    const qint64 end = timer.nsecsElapsed();
    for (auto& [text, p] : statements) {
        p.out->release();
        p.statement->free(&st);
    }
    for (auto& [key, meta] : layouts)
        meta->release();
    return {double(end) / 1e6, double(end - commitStart) / 1e6};
}

void settle(db::Connection& connection, const QStringList& tables)
{
    for (const QString& table : tables) {
        db::Query count(connection, QStringLiteral("select count(*) from ") + table, db::ParamMode::Raw);
        count.execute();
    }
    connection.transaction().commitRetaining();
}

SaveComparison compareSave(db::Connection& connection, const QStringList& tables, int rounds,
                           const std::function<double(Recording&)>& save, const std::function<void()>& undo,
                           const std::function<void()>& lead)
{
    std::vector<double> layer;
    std::vector<double> reference;
    std::vector<double> referenceCommits;
    std::vector<double> spans;
    std::vector<double> leads;
    std::vector<db::StatementRun> recorded;
    SaveComparison result;
    const auto layerSave = [&](bool kept) {
        settle(connection, tables);
        Recording recording(connection, !kept);
        const double ms = save(recording);
        recording.stop();
        if (kept) {
            layer.push_back(ms);
        } else {
            recorded = recording.runs();
            spans.push_back(recording.spanMs());
            leads.push_back(recording.leadMs());
            result.statements = int(recorded.size());
            result.texts = recording.distinctTexts();
        }
        undo();
    };
    // One attachment for every round, as the layer has one: a fresh one
    // would spend the first round reading the metadata the save touches.
    std::optional<RawClient> raw;
    const auto rawSave = [&](bool kept) {
        settle(connection, tables);
        if (!raw)
            raw.emplace(connection.params());
        if (lead)
            lead();
        const ReplayTimes times = replayRaw(*raw, recorded);
        if (kept) {
            reference.push_back(times.ms);
            referenceCommits.push_back(times.commitMs);
        }
        undo();
    };
    // Each side saves twice and times the second: that one starts on the
    // pages the same side's save and clean-up left, as one save follows
    // another in use (right after the other side's, the engine may place the
    // rows on a new page and write three pages more at the commit, which
    // would measure the order of the rounds, not the save). The layer's
    // first save is the recorded one, so the timed one pays for no copying
    // of its statements.
    const auto layerSide = [&] {
        layerSave(false);
        layerSave(true);
    };
    const auto rawSide = [&] {
        rawSave(false);
        rawSave(true);
    };
    // Every other round the reference goes first (with the statements the
    // round before recorded), so drift on a shared machine favours neither.
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            rawSide();
            layerSide();
        } else {
            layerSide();
            rawSide();
        }
    }
    result.runs.ours.values = layer;
    result.runs.reference.values = reference;
    result.layerMs = percentile(layer, 0.5);
    result.rawMs = percentile(reference, 0.5);
    result.rawCommitMs = percentile(referenceCommits, 0.5);
    result.spanMs = percentile(spans, 0.5);
    result.leadMs = percentile(leads, 0.5);
    return result;
}

}  // namespace orv::bench
