#include "updater/programfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace programfile {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

struct MdDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

QString sha256(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, MdDeleter> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(chunk.data(), chunk.size());
        if (n < 0) {
            *error = file.errorString();
            return {};
        }
        if (n == 0)
            break;
        EVP_DigestUpdate(ctx.get(), chunk.constData(), size_t(n));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QString publishedDigest(const QByteArray& text)
{
    const QString word = QString::fromLatin1(text.simplified().split(' ').value(0)).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(word).hasMatch() ? word : QString();
}

bool replace(const QString& staged, const QString& target, QString* error)
{
    const QByteArray stagedName = QFile::encodeName(staged);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    if (::stat(targetName.constData(), &old) != 0) {
        *error = systemError();
        return false;
    }
    const int fd = ::open(stagedName.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    // The new file takes the old one's mode, so it runs as the old one did;
    // it is on disk before its name changes, so a crash right after the
    // rename cannot leave an empty program file.
    const bool ready = ::fchmod(fd, old.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    if (!ready)
        *error = systemError();
    ::close(fd);
    if (!ready)
        return false;
    if (::rename(stagedName.constData(), targetName.constData()) != 0) {
        *error = systemError();
        return false;
    }
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace programfile
