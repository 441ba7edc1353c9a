#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/model/preparedreport.h"

namespace orv::report {

// What an export left behind: the files written, or why it stopped.
struct ExportResult {
    bool ok = true;
    QString error;
    QStringList files;
};

// A page sink that writes a file format. After a failure further pages are
// ignored and result() carries the reason.
class ExportSink : public PageSink {
public:
    const ExportResult& result() const { return m_result; }
    bool failed() const { return !m_result.ok; }

protected:
    void fail(const QString& error)
    {
        if (m_result.ok) {
            m_result.ok = false;
            m_result.error = error;
        }
    }
    void addFile(const QString& file)
    {
        if (!m_result.files.contains(file))
            m_result.files << file;
    }

private:
    ExportResult m_result;
};

inline const QString kCannotWriteFile = QStringLiteral("Dosya yazılamadı: %1");

}  // namespace orv::report
