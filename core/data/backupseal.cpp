#include "core/data/backupseal.h"

#include <memory>
#include <vector>

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <QFile>
#include <QLocale>

namespace orv::backup::seal {

namespace {

const QByteArray kMagic = QByteArrayLiteral("ORVELA-YEDEK-OZETI\n");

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

QByteArray digestOfOpen(int fd, qint64 length)
{
    std::unique_ptr<EVP_MD_CTX, DigestFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1)
        return {};
    std::vector<unsigned char> buffer(kReadSize);
    for (qint64 at = 0; at < length;) {
        const size_t want = size_t(std::min<qint64>(length - at, qint64(buffer.size())));
        const ssize_t got = ::pread(fd, buffer.data(), want, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(got));
        at += got;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1)
        return {};
    return QByteArray(reinterpret_cast<const char*>(digest), int(size)).toHex();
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

QByteArray digestOf(const QString& path, qint64 length)
{
    const FileHandle fd = openForReading(path);
    return fd ? digestOfOpen(*fd, length) : QByteArray();
}

bool append(const QString& path, QString& reason)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        reason = file.errorString();
        return false;
    }
    const qint64 length = file.size();
    const QByteArray digest = digestOfOpen(file.handle(), length);
    if (digest.isEmpty()) {
        reason = QStringLiteral("okunamadı");
        return false;
    }
    QByteArray block = kMagic + "sha256=" + digest + "\nuzunluk=" + QByteArray::number(length) + "\n";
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
    const QList<QByteArray> fields = block.mid(kMagic.size()).split('\n');
    const QByteArray expected = fields.value(0).startsWith("sha256=") ? fields.value(0).mid(7) : QByteArray();
    const qint64 length = fields.value(1).startsWith("uzunluk=") ? fields.value(1).mid(8).toLongLong() : -1;
    if (length != size - kBlock || expected.isEmpty())
        return State::Broken;
    return digestOfOpen(*fd, length) == expected ? State::Sound : State::Broken;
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
