#pragma once

#include <memory>

#include <QByteArray>
#include <QIODevice>

#include "platform/report/export/exportsink.h"

namespace orv::text {
class StagedFile;
}

namespace orv::report {

// A sink that writes one file. The file is staged beside its target and
// replaces it only in finish(), once the whole report went in: a failure
// midway leaves the previous file as it was and is reported.
class FileSink : public ExportSink {
public:
    explicit FileSink(QString fileName);
    ~FileSink() override;

    // Opens the file once; the report's name reaches started().
    void beginReport(const QString& name) final;
    // What has gone to disk so far; the target keeps its old contents until
    // the end.
    qint64 bytesWritten() const;

protected:
    virtual void started(const QString& name) {}

    // For addPage() and endReport(), which may come without beginReport():
    // opens the file when needed; false after any failure.
    bool ready();
    QIODevice& device();
    const QString& fileName() const { return m_fileName; }
    // Fails the sink on a short write.
    bool write(const QByteArray& bytes);
    void failWriting() { fail(kCannotWriteFile.arg(m_fileName)); }
    // Puts the finished file in place of the target.
    void finish();

private:
    QString m_fileName;
    std::unique_ptr<orv::text::StagedFile> m_file;
    bool m_begun = false;
};

}  // namespace orv::report
