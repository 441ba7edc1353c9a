#include "core/data/appversion.h"

#include <QStringList>

QString AppVersion(bool withRelease, bool withBuild)
{
    QStringList parts = QStringLiteral(ORVELA_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");  // the build number, when the version names only three parts
    QStringList shown = parts.mid(0, 2);
    if (withRelease)
        shown << parts[2];
    if (withBuild)
        shown << parts[3];
    return shown.join(u'.');
}
