#include "core/data/appversion.h"

#include <QStringList>

// Set by the build for this file alone (core/data/CMakeLists.txt).
#ifndef ORVELA_BUILD_NUMBER
#define ORVELA_BUILD_NUMBER "0"
#endif

QString AppVersion(bool withRelease, bool withBuild)
{
    QStringList parts = QStringLiteral(ORVELA_VERSION).split(u'.');
    // The project names three parts; the fourth is the build number.
    if (parts.size() < 4)
        parts << QStringLiteral(ORVELA_BUILD_NUMBER);
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    QStringList shown = parts.mid(0, 2);
    if (withRelease)
        shown << parts[2];
    if (withBuild)
        shown << parts[3];
    return shown.join(u'.');
}
