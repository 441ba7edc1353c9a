/*
 * Stages, checks and swaps in a new program file. The download goes into a private folder from
 * makeStagingFolder(); replace() then hashes the staged file through an open descriptor, gives it
 * the target's mode, flushes it and renames it into place. makeStagingFolder(),
 * digestOfDescriptor() and replace() report a failure by an empty string or false and write the
 * reason through error, which must not be null.
 */
#include "updater/programfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "updater/verifieddownload.h"

namespace programfile {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

const QString kStagingPrefix = QStringLiteral(".pelvane-");

struct CtxDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

}  // namespace

QString makeStagingFolder(const QString& folder, QString* error)
{
    // mkdtemp makes the folder with mode 0700 under a name nobody could
    // have prepared.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(kStagingPrefix + QStringLiteral("XXXXXX")));
    // mkdtemp() overwrites the six X in place, so name holds the real path afterwards.
    if (!::mkdtemp(name.data())) {
        *error = systemError();
        return {};
    }
    return QFile::decodeName(name);
}

void removeStagingFolder(const QString& path)
{
    // An empty path must stop here, because QDir takes it as the working directory.
    // TfrmUpdate::failed() passes one when no staging folder was made.
    if (!path.isEmpty())
        QDir(path).removeRecursively();
}

void removeLeftoverStagingFolders(const QString& folder)
{
    const QDir dir(folder);
    const QStringList found =
        dir.entryList({kStagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QString& name : found) {
        struct stat st {};
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        // lstat() looks at the entry itself and not at a link's target, so only real directories
        // of this user are removed.
        if (::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
            removeStagingFolder(dir.filePath(name));
    }
}

QString digestOfDescriptor(int fd, QString* error)
{
    std::unique_ptr<EVP_MD_CTX, CtxDeleter> ctx(EVP_MD_CTX_new());
    EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        // A signal that interrupts read() is no failure: the same read is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            *error = systemError();
            return {};
        }
        if (got == 0)
            break;
        EVP_DigestUpdate(ctx.get(), buffer.data(), size_t(got));
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &length);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), int(length)).toHex());
}

QString publishedDigest(const QByteArray& text)
{
    // simplified() folds line breaks and repeated blanks, so the digest is the word before the
    // first blank. Lower case makes it comparable with digestOfDescriptor().
    const QString word = QString::fromLatin1(text.simplified().split(' ').value(0)).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(word).hasMatch() ? word : QString();
}

bool replace(const QString& staged, const QString& target, const QString& digest, QString* error)
{
    const QByteArray stagedName = QFile::encodeName(staged);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat old {};
    // The old program must exist, since its mode is given to the new file below.
    if (::stat(targetName.constData(), &old) != 0) {
        *error = systemError();
        return false;
    }
    const int fd = ::open(stagedName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        *error = systemError();
        return false;
    }
    // The bytes that go in place are the bytes checked here, not the ones
    // the download saw: the file could have been changed since.
    struct stat own {};
    const bool regular = ::fstat(fd, &own) == 0 && S_ISREG(own.st_mode);
    const QString read = regular ? digestOfDescriptor(fd, error) : QString();
    // An empty read means that reading failed and error already holds the system's reason; only a
    // complete digest that differs gets the mismatch text.
    if (!regular || read != digest) {
        if (!regular)
            *error = VerifiedDownload::kNotSaved.arg(QStringLiteral("düzenli bir dosya değil"));
        else if (!read.isEmpty())
            *error = VerifiedDownload::kDigestMismatch;
        ::close(fd);
        return false;
    }
    // The new file takes the old one's mode, so it runs as the old one did;
    // it is on disk before its name changes, so a crash right after the
    // rename cannot leave an empty program file.
    const bool ready = ::fchmod(fd, old.st_mode & 07777) == 0 && ::fsync(fd) == 0;
    // The reason is taken before close(), which could change errno.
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
    // Syncing the folder puts the rename itself on disk. The new file is already in place, so a
    // folder that cannot be opened does not turn the result into a failure.
    if (const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace programfile
