#pragma once

#include <functional>

#include <QStringList>

#include "platform/report/export/exportsink.h"

namespace orv::report {

inline const QString kMailProgram = QStringLiteral("xdg-email");
inline const QString kMailStartFailed = QStringLiteral("E-posta programı başlatılamadı (%1).");

// Hands a report to the desktop's mail client as a PDF attachment. The PDF
// is written to a directory of its own that only this user can read, and is
// left there: the mail client reads it after we return.
class EmailSender {
public:
    // Starts a program detached; false when it could not be started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    EmailSender();
    explicit EmailSender(Launcher launcher) : m_launcher(std::move(launcher)) {}

    ExportResult send(const PreparedReport& report) const;

    static QString attachmentName(const QString& reportName);

private:
    Launcher m_launcher;
};

}  // namespace orv::report
