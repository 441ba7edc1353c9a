#include "core/app/instanceguard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace {

// A folder another user could create or write would let that user hold the
// lock and so keep Orvela from starting: only a real directory (no link)
// owned by this user and closed to everybody else is used.
bool isPrivateFolder(const QString& folder)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

QString privateFolder(const QString& folder)
{
    ::mkdir(QFile::encodeName(folder).constData(), 0700);  // it may exist already
    return isPrivateFolder(folder) ? folder : QString();
}

QString cacheFolder()
{
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty())
        cache = QDir::home().filePath(QStringLiteral(".cache"));
    QDir().mkpath(cache);
    return QDir(cache).filePath(QStringLiteral("orvela"));
}

}  // namespace

InstanceGuard::~InstanceGuard()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QString InstanceGuard::lockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    const QString shared = privateFolder(QDir::temp().filePath(QStringLiteral("orvela-%1").arg(::getuid())));
    return shared.isEmpty() ? privateFolder(cacheFolder()) : shared;
}

QString InstanceGuard::lockPath()
{
    const QString folder = lockFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("orvela.lock"));
}

bool InstanceGuard::acquire()
{
    if (m_fd >= 0)
        return true;
    const QString lock = lockPath();
    if (lock.isEmpty())
        return true;  // no private place for a lock: never refuse to start over it
    const QByteArray path = QFile::encodeName(lock);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return true;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}
