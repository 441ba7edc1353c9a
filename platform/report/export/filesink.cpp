/*
 * Opens a staged file on the first beginReport() or ready() call, takes the subclass's output
 * through device() or write(), and commits it in finish(). Once a failure is recorded, these steps
 * return early.
 */
#include "platform/report/export/filesink.h"

#include "platform/text/stagedfile.h"

namespace orv::report {

FileSink::FileSink(QString fileName) : m_fileName(std::move(fileName)) {}

// Defined here because the unique_ptr needs the complete StagedFile type to delete it.
FileSink::~FileSink() = default;

void FileSink::beginReport(const QString& name)
{
    if (m_begun || failed())
        return;
    // Set before started() runs, so a ready() call made from there doesn't open the file again.
    m_begun = true;
    m_file = std::make_unique<orv::text::StagedFile>(m_fileName);
    if (!m_file->open()) {
        failWriting();
        return;
    }
    started(name);
}

bool FileSink::ready()
{
    beginReport(QString());
    return !failed();
}

qint64 FileSink::bytesWritten() const { return m_file ? m_file->device().size() : 0; }

QIODevice& FileSink::device() { return m_file->device(); }

bool FileSink::write(const QByteArray& bytes)
{
    if (failed())
        return false;
    if (device().write(bytes) != bytes.size()) {
        failWriting();
        return false;
    }
    return true;
}

void FileSink::finish()
{
    if (!ready())
        return;
    if (!m_file->commit()) {
        failWriting();
        return;
    }
    addFile(m_fileName);
}

}  // namespace orv::report
