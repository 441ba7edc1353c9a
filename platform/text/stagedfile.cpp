#include "platform/text/stagedfile.h"

#include <filesystem>
#include <system_error>

#include <QFileInfo>

namespace orv::text {

namespace {

std::filesystem::path nativePath(const QString& name) { return std::filesystem::path(name.toStdU16String()); }

}  // namespace

StagedFile::StagedFile(QString target) : m_target(std::move(target))
{
    // Beside the target, so that the rename never crosses file systems; the
    // leading dot keeps it out of the user's file lists while it is written.
    const QFileInfo info(m_target);
    m_temp.setFileTemplate(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
}

StagedFile::~StagedFile() = default;

bool StagedFile::open()
{
    if (m_temp.open())
        return true;
    m_error = m_temp.errorString();
    return false;
}

bool StagedFile::commit()
{
    if (!m_temp.isOpen()) {
        m_error = QStringLiteral("not open");
        return false;
    }
    const bool flushed = m_temp.flush() && m_temp.error() == QFileDevice::NoError;
    m_temp.close();
    if (!flushed || m_temp.error() != QFileDevice::NoError) {
        m_error = m_temp.errorString();
        return false;
    }
    // A temporary file is private to its owner; the export takes the
    // permissions of the file it replaces, or those of an ordinary new file.
    const QFileInfo old(m_target);
    m_temp.setPermissions(old.exists() ? old.permissions()
                                       : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser
                                             | QFile::ReadGroup | QFile::ReadOther);
    std::error_code error;
    std::filesystem::rename(nativePath(m_temp.fileName()), nativePath(m_target), error);
    if (error) {
        m_error = QString::fromStdString(error.message());
        return false;
    }
    m_temp.setAutoRemove(false);
    return true;
}

}  // namespace orv::text
