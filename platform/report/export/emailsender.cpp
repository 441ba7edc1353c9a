/*
 * Turns a prepared report into a PDF in a temporary directory of its own and passes the path to a
 * launcher, by default a detached process. send() stops at the first failing step and returns its
 * error, so the launcher runs only once the PDF is complete.
 */
#include "platform/report/export/emailsender.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report/export/pdfsink.h"
#include "platform/report/export/reportexport.h"

namespace orv::report {

EmailSender::EmailSender()
    : m_launcher([](const QString& program, const QStringList& arguments) {
          // Arguments as a list: the report name never passes through a shell.
          return QProcess::startDetached(program, arguments);
      })
{}

QString EmailSender::attachmentName(const QString& reportName)
{
    QString name = reportName.trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    // Replaced one for one, so "A/B: 1" becomes "A_B_ 1" and can't point into another directory.
    for (QChar& c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = u'_';
    }
    // Keeps the name from being empty or hidden: "" gives "Rapor.pdf" and ".x" gives
    // "Rapor.x.pdf".
    if (name.isEmpty() || name.startsWith(u'.'))
        name.prepend(QStringLiteral("Rapor"));
    return name + QStringLiteral(".pdf");
}

ExportResult EmailSender::send(const PreparedReport& report) const
{
    QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("orvela-eposta-XXXXXX")));
    if (!dir.isValid()) {
        ExportResult failed;
        failed.ok = false;
        failed.error = kCannotWriteFile.arg(QDir::tempPath());
        return failed;
    }
    // From here the directory outlives this object, so a failed export has to remove it
    // explicitly.
    dir.setAutoRemove(false);
    const QString file = dir.filePath(attachmentName(report.name));

    PdfSink sink(file, report.creator);
    ExportResult result = writeReport(report, sink);
    if (!result.ok) {
        dir.remove();
        return result;
    }
    QStringList arguments;
    if (!report.name.isEmpty())
        arguments << QStringLiteral("--subject") << report.name;
    arguments << QStringLiteral("--attach") << file;
    if (!m_launcher(kMailProgram, arguments)) {
        result.ok = false;
        result.error = kMailStartFailed.arg(kMailProgram);
    }
    return result;
}

}  // namespace orv::report
