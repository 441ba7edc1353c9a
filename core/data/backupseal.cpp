#include "core/data/backupseal.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <QFile>
#include <QHash>
#include <QLocale>

namespace orv::backup::seal {

namespace {

const QByteArray kMagic = QByteArrayLiteral("ORVELA-YEDEK-OZETI\n");

// The part size of the chunked digest this version writes.
constexpr qint64 kChunk = 16 << 20;

// Reads of this size keep the disk streaming and the digest busy; the
// buffer is one allocation for the whole file.
constexpr size_t kReadSize = 4 << 20;

struct FileCloser {
    void operator()(int* fd) const
    {
        ::close(*fd);
        delete fd;
    }
};
using FileHandle = std::unique_ptr<int, FileCloser>;

FileHandle openForReading(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Read ahead generously: the whole file is read once, front to back.
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return FileHandle(new int(fd));
}

struct DigestFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

using Digest = std::array<unsigned char, 32>;

// SHA-256 of the bytes [from, from + length) of the file.
std::optional<Digest> digestOfRange(int fd, qint64 from, qint64 length, std::vector<unsigned char>& buffer)
{
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return std::nullopt;
    for (qint64 at = from, end = from + length; at < end;) {
        const size_t want = size_t(std::min<qint64>(end - at, qint64(buffer.size())));
        const ssize_t got = ::pread(fd, buffer.data(), want, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt;
        EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(got));
        at += got;
    }
    Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1 || size != digest.size())
        return std::nullopt;
    return digest;
}

QByteArray hex(const Digest& digest)
{
    return QByteArray(reinterpret_cast<const char*>(digest.data()), int(digest.size())).toHex();
}

// The whole file as one SHA-256, as blocks of earlier versions carry it.
QByteArray linearDigest(int fd, qint64 length)
{
    std::vector<unsigned char> buffer(kReadSize);
    const std::optional<Digest> digest = digestOfRange(fd, 0, length, buffer);
    return digest ? hex(*digest) : QByteArray();
}

// The SHA-256 of the SHA-256 digests of the file's parts of chunk bytes
// each (the last one shorter), in their order. The parts are hashed on
// several cores at once: one SHA-256 runs on one core only, and over a
// backup of some hundred megabytes it would take seconds.
QByteArray chunkedDigest(int fd, qint64 length, qint64 chunk)
{
    const qint64 parts = std::max<qint64>(1, (length + chunk - 1) / chunk);
    std::vector<Digest> digests(static_cast<size_t>(parts));
    std::atomic<qint64> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        std::vector<unsigned char> buffer(kReadSize);
        for (qint64 part; !failed && (part = next++) < parts;) {
            const qint64 from = part * chunk;
            const std::optional<Digest> digest = digestOfRange(fd, from, std::min(chunk, length - from), buffer);
            if (digest)
                digests[size_t(part)] = *digest;
            else
                failed = true;
        }
    };
    const qint64 workers = std::min<qint64>({parts, qint64(std::max(1u, std::thread::hardware_concurrency())), 8});
    std::vector<std::thread> threads;
    for (qint64 i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    if (failed)
        return {};
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    Digest whole{};
    unsigned int size = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1
        || EVP_DigestUpdate(ctx.get(), digests.data(), digests.size() * sizeof(Digest)) != 1
        || EVP_DigestFinal_ex(ctx.get(), whole.data(), &size) != 1)
        return {};
    return hex(whole);
}

QByteArray lastBlock(int fd, qint64 size)
{
    QByteArray block(kBlock, '\0');
    const ssize_t got = ::pread(fd, block.data(), size_t(kBlock), size - kBlock);
    return got == kBlock ? block : QByteArray();
}

qint64 sizeOf(int fd)
{
    const off_t end = ::lseek(fd, 0, SEEK_END);
    return end < 0 ? -1 : qint64(end);
}

}  // namespace

bool append(const QString& path, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        reason = file.errorString();
        return false;
    }
    const qint64 length = file.size();
    ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
    const QByteArray digest = chunkedDigest(file.handle(), length, kChunk);
    if (digest.isEmpty()) {
        reason = QStringLiteral("dosya okunamadı");
        return false;
    }
    QByteArray block = kMagic + "sha256-parcali=" + digest + "\nparca=" + QByteArray::number(kChunk)
                       + "\nuzunluk=" + QByteArray::number(length) + "\n";
    block.resize(kBlock, '\0');
    if (!file.seek(length) || file.write(block) != block.size() || !file.flush()) {
        reason = file.errorString();
        return false;
    }
    return true;
}

// A file that does not begin as a backup is not for the block to judge:
// the engine names what it is not.
State check(const QString& path)
{
    const FileHandle fd = openForReading(path);
    if (!fd || readHeader(path).databaseFile.isEmpty())
        return State::Unsealed;
    const qint64 size = sizeOf(*fd);
    if (size < 0)
        return State::Unsealed;
    if (size % kBlock != 0)
        return State::Broken;
    if (size < 2 * kBlock)
        return State::Unsealed;
    const QByteArray block = lastBlock(*fd, size);
    if (!block.startsWith(kMagic))
        return State::Unsealed;
    QHash<QByteArray, QByteArray> fields;
    for (const QByteArray& line : block.mid(kMagic.size()).split('\n')) {
        const qsizetype eq = line.indexOf('=');
        if (eq > 0)
            fields.insert(line.left(eq), line.mid(eq + 1));
    }
    bool lengthOk = false;
    const qint64 length = fields.value("uzunluk").toLongLong(&lengthOk);
    if (!lengthOk || length != size - kBlock)
        return State::Broken;
    if (fields.contains("sha256-parcali")) {
        bool chunkOk = false;
        const qint64 chunk = fields.value("parca").toLongLong(&chunkOk);
        if (!chunkOk || chunk < kBlock || chunk > (qint64(1) << 30))
            return State::Broken;
        return chunkedDigest(*fd, length, chunk) == fields.value("sha256-parcali") ? State::Sound : State::Broken;
    }
    const QByteArray expected = fields.value("sha256");
    if (expected.isEmpty())
        return State::Broken;
    return linearDigest(*fd, length) == expected ? State::Sound : State::Broken;
}

// The first record: its type (0), then attributes as code, length and
// bytes up to code 0; 1 is the engine's time stamp in the form of C's
// ctime(), 7 the database file's name.
Header readHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kBlock);
    if (bytes.isEmpty() || bytes.at(0) != '\0')
        return {};
    Header header;
    for (qsizetype at = 1; at + 1 < bytes.size();) {
        const int code = uchar(bytes.at(at));
        if (code == 0)
            return header;
        const int length = uchar(bytes.at(at + 1));
        const QByteArray value = bytes.mid(at + 2, length);
        if (code == 7)
            header.databaseFile = QString::fromUtf8(value);
        else if (code == 1)
            header.made = QLocale::c().toDateTime(QString::fromLatin1(value).simplified(),
                                                  QStringLiteral("ddd MMM d HH:mm:ss yyyy"));
        at += 2 + length;
    }
    return {};
}

}  // namespace orv::backup::seal
