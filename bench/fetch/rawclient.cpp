/*
 * Talks to Firebird straight through its OO API: one class holds the connection, the other
 * prepares a select on it and fetches its rows. A RawClient owns the attachment, one long-lived
 * transaction and the status object; a RawSelect borrows all three, so it has to be destroyed
 * before its client. The status is a ThrowStatusWrapper, so a failed call surfaces as an exception
 * and no call here tests a result for errors.
 */
#include "bench/fetch/rawclient.h"

#include <ibase.h>

#include "platform/text/win1254.h"

namespace orv::bench {

using namespace Firebird;

// The catch block cleans up by itself because the destructor does not run for a constructor that
// throws.
RawClient::RawClient(const db::ConnectParams& params)
    : m_master(fb_get_master_interface()), m_status(m_master->getStatus())
{
    IXpbBuilder* dpb = m_master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&m_status, isc_dpb_user_name, text::toWin1254(params.user).constData());
    dpb->insertString(&m_status, isc_dpb_password, text::toWin1254(params.password).constData());
    dpb->insertString(&m_status, isc_dpb_lc_ctype, params.charset.toLatin1().constData());
    IProvider* provider = m_master->getDispatcher();
    try {
        m_attachment = provider->attachDatabase(&m_status, text::toWin1254(params.database).constData(),
                                                dpb->getBufferLength(&m_status), dpb->getBuffer(&m_status));
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_nowait};
        m_transaction = m_attachment->startTransaction(&m_status, sizeof tpb, tpb);
    } catch (...) {
        dpb->dispose();
        provider->release();
        // Still null when attachDatabase threw; set when only startTransaction failed.
        if (m_attachment)
            m_attachment->release();
        m_status.dispose();
        throw;
    }
    dpb->dispose();
    provider->release();
}

RawClient::~RawClient()
{
    try {
        // Commit goes first because an attachment with an open transaction refuses to detach.
        m_transaction->commit(&m_status);
        m_attachment->detach(&m_status);
    } catch (const FbException&) {
        // A benchmark database is dropped right after; nothing to keep.
    }
    m_status.dispose();
}

// The transaction stays open under the same pointer, so statements using it can go on after the
// commit.
void RawClient::commitRetaining() { m_transaction->commitRetaining(&m_status); }

RawClient::PageCounts RawClient::pageCounts()
{
    const unsigned char items[] = {isc_info_reads, isc_info_fetches, isc_info_end};
    unsigned char buffer[64] = {};
    m_attachment->getInfo(&m_status, sizeof items, items, sizeof buffer, buffer);
    PageCounts counts;
    // The reply is a run of entries: one item byte, a two-byte length with the low byte first,
    // then a value of that length. A four-byte count thus takes 1 + 2 + 4 = 7 bytes, and p has to
    // pass all of them to land on the next item.
    for (const unsigned char* p = buffer; *p != isc_info_end && p < buffer + sizeof buffer - 3;) {
        const unsigned char item = *p++;
        const short length = short(isc_portable_integer(p, 2));
        p += 2;
        const qint64 value = isc_portable_integer(p, length);
        p += length;
        if (item == isc_info_reads)
            counts.reads = value;
        else if (item == isc_info_fetches)
            counts.fetches = value;
    }
    return counts;
}

QString RawClient::describe(const FbException& error)
{
    char text[1024];
    fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
    return text::fromWin1254(text, qstrlen(text));
}

RawSelect::RawSelect(RawClient& client, const QByteArray& sql) : m_client(client)
{
    ThrowStatusWrapper& st = client.status();
    // A length of 0 makes prepare read the SQL up to its terminating null; 3 is the SQL dialect.
    m_statement = client.attachment()->prepare(&st, client.transaction(), 0, sql.constData(), 3,
                                               IStatement::PREPARE_PREFETCH_METADATA);
    m_output = m_statement->getOutputMetadata(&st);
    m_messageLength = m_output->getMessageLength(&st);
}

RawSelect::~RawSelect()
{
    try {
        m_output->release();
        m_statement->free(&m_client.status());
    } catch (const FbException&) {
        // The benchmark's database is dropped right after.
    }
}

qint64 RawSelect::fetchAll(db::RowStore& rows)
{
    ThrowStatusWrapper& st = m_client.status();
    rows.reset(m_messageLength);
    IResultSet* cursor = m_statement->openCursor(&st, m_client.transaction(), nullptr, nullptr, m_output, 0);
    // The slot is appended before the fetch can tell whether a row is left, so the final call
    // leaves one unused slot for dropLast() to remove: three rows take four appends.
    while (cursor->fetchNext(&st, rows.append()) == IStatus::RESULT_OK) {
    }
    rows.dropLast();
    cursor->close(&st);
    rows.trim();
    return rows.count();
}

}  // namespace orv::bench
