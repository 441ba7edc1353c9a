#include "bench/fetch/rawclient.h"

#include <ibase.h>
#include <vector>

#include "platform/text/win1254.h"

namespace orv::bench {

using namespace Firebird;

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
        m_transaction->commit(&m_status);
        m_attachment->detach(&m_status);
    } catch (const FbException&) {
        // A benchmark database is dropped right after; nothing to keep.
    }
    m_status.dispose();
}

RawClient::Fetched RawClient::fetchAll(const QByteArray& sql)
{
    IStatement* statement =
        m_attachment->prepare(&m_status, m_transaction, 0, sql.constData(), 3, IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata* meta = statement->getOutputMetadata(&m_status);
    Fetched result;
    result.messageLength = meta->getMessageLength(&m_status);
    std::vector<unsigned char> buffer(result.messageLength);
    IResultSet* cursor = statement->openCursor(&m_status, m_transaction, nullptr, nullptr, meta, 0);
    while (cursor->fetchNext(&m_status, buffer.data()) == IStatus::RESULT_OK)
        ++result.rows;
    cursor->close(&m_status);
    meta->release();
    statement->free(&m_status);
    return result;
}

void RawClient::commitRetaining() { m_transaction->commitRetaining(&m_status); }

QString RawClient::describe(const FbException& error)
{
    char text[1024];
    fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text, error.getStatus());
    return text::fromWin1254(text, qstrlen(text));
}

}  // namespace orv::bench
