#include "updater/programfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace programfile {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

}  // namespace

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
