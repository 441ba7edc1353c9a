#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QString>

#include "platform/uikit/look.h"

namespace orv::test {

// The folder beside the test programs where tests leave pictures of their
// windows for a person to look at; made when missing. The pictures show the
// program's own look.
inline QString screenshotFolder()
{
    orv::ui::installLook();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace orv::test
