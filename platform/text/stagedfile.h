#pragma once

#include <QFileDevice>
#include <QString>
#include <QTemporaryFile>

namespace orv::text {

// A file written under a temporary name beside its target that takes the
// target's name only in commit(), by one rename: a write that fails or stops
// midway leaves the previous file as it was. Writers that open files
// themselves write to stagingName(); the others write to device(). Without
// commit() the temporary file is removed. (On Linux the file has no name in
// the folder until stagingName() or commit() asks for one, so a crash
// leaves nothing behind.)
class StagedFile {
public:
    explicit StagedFile(QString target);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // False when the target's folder cannot take a file.
    bool open();
    QFileDevice& device() { return m_temp; }
    const QFileDevice& device() const { return m_temp; }
    QString stagingName() const { return m_temp.fileName(); }
    const QString& target() const { return m_target; }

    // Closes the temporary file and renames it over the target. False when a
    // write to device() failed or the rename did not happen; the target is
    // then untouched.
    bool commit();
    const QString& errorString() const { return m_error; }

private:
    QString m_target;
    QTemporaryFile m_temp;
    QString m_error;
};

}  // namespace orv::text
