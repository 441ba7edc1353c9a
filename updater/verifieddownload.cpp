#include "updater/verifieddownload.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <openssl/evp.h>
#include <thread>

#include <QFile>

#include "platform/net/httpclient.h"
#include "updater/programfile.h"

namespace {

// Writes into the file and hands a copy of each chunk to a thread that
// computes the SHA-256 digest meanwhile, so hashing a large file adds next
// to nothing to the download. At most a few megabytes wait for the hasher.
class HashingFile : public QIODevice {
public:
    explicit HashingFile(QFile& file) : m_file(file), m_ctx(EVP_MD_CTX_new())
    {
        EVP_DigestInit_ex(m_ctx.get(), EVP_sha256(), nullptr);
        m_worker = std::thread([this] { hashLoop(); });
        open(QIODevice::WriteOnly);
    }
    ~HashingFile() override { finish(); }

    // The digest of everything written, as lower-case hexadecimal.
    QString finish()
    {
        if (m_worker.joinable()) {
            handOver();
            {
                std::lock_guard lock(m_mutex);
                m_closed = true;
            }
            m_changed.notify_all();
            m_worker.join();
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            EVP_DigestFinal_ex(m_ctx.get(), digest, &length);
            m_digest = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
        }
        return m_digest;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        if (m_file.write(data, size) != size) {
            setErrorString(m_file.errorString());
            return -1;
        }
        // curl hands over 16 KB at a time; the hasher takes a megabyte.
        m_pending.append(data, qsizetype(size));
        if (m_pending.size() >= kBatch)
            handOver();
        return size;
    }

private:
    static constexpr qint64 kMaxWaiting = 8 << 20;
    static constexpr qsizetype kBatch = 1 << 20;

    void handOver()
    {
        if (m_pending.isEmpty())
            return;
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_waiting < kMaxWaiting; });
        m_waiting += m_pending.size();
        m_queue.push_back(std::move(m_pending));
        m_pending = QByteArray();
        m_pending.reserve(kBatch + (64 << 10));
        lock.unlock();
        m_changed.notify_all();
    }
    struct CtxDeleter {
        void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
    };

    void hashLoop()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_closed; });
            if (m_queue.empty())
                return;
            const QByteArray chunk = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();
            EVP_DigestUpdate(m_ctx.get(), chunk.constData(), size_t(chunk.size()));
            lock.lock();
            m_waiting -= chunk.size();
            lock.unlock();
            m_changed.notify_all();
        }
    }

    QFile& m_file;
    std::unique_ptr<EVP_MD_CTX, CtxDeleter> m_ctx;
    std::thread m_worker;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_queue;
    QByteArray m_pending;
    qint64 m_waiting = 0;
    bool m_closed = false;
    QString m_digest;
};

}  // namespace

qint64 VerifiedDownload::programLimit(qint64 runningSize, qint64 outerLimit)
{
    return std::min(outerLimit, std::max(kMinProgramLimit, runningSize * kProgramGrowth));
}

QString VerifiedDownload::run(const QString& target, QString* digest) const
{
    orv::net::Options options;
    options.caFile = caFile;
    options.headers = {{"Accept", "text/html, */*"}};
    options.timeoutMs = limits.digestTimeoutMs;
    options.stallTimeoutMs = std::min(limits.stallTimeoutMs, limits.digestTimeoutMs);
    options.maxBodyBytes = kMaxDigestBytes;
    const orv::net::Result digestReply = orv::net::HttpClient(options).get(url + kDigestSuffix);
    const QString expected = digestReply.ok() ? programfile::publishedDigest(digestReply.body) : QString();
    if (expected.isEmpty())
        return kDigestMissing.arg(digestReply.ok() ? url + kDigestSuffix : digestReply.error);

    QFile file(target);
    // A new file of our own: never one that was put there beforehand.
    // Unbuffered, so a full disk fails the write that hit it, not a flush
    // long after.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return kNotSaved.arg(file.errorString());
    // A large file over a slow line: a generous limit on the whole exchange,
    // a tighter one on a transfer that crawls or stalls.
    options.timeoutMs = limits.timeoutMs;
    options.connectTimeoutMs = 15000;
    options.stallTimeoutMs = limits.stallTimeoutMs;
    options.lowSpeedBytesPerSecond = limits.lowSpeedBytesPerSecond;
    options.maxDownloadBytes = limits.maxFileBytes;
    options.progress = [this](orv::net::Direction d, qint64 total, qint64 done) {
        if (d == orv::net::Direction::Receive && onProgress)
            onProgress(total, done);
        return true;
    };
    HashingFile sink(file);
    const orv::net::Result reply = orv::net::HttpClient(options).download(url, sink);
    const QString actual = sink.finish();
    if (onTransferEnd)
        onTransferEnd();
    const bool flushed = file.flush();
    file.close();
    if (!reply.ok())
        return reply.error;
    if (!flushed || file.error() != QFileDevice::NoError)
        return kNotSaved.arg(file.errorString());
    if (actual != expected)
        return kDigestMismatch;
    if (digest)
        *digest = actual;
    return {};
}
