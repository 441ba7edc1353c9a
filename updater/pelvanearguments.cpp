#include "updater/pelvanearguments.h"

#include <QDir>
#include <QFileInfo>

#include "platform/net/httpclient.h"
#include "platform/text/inifile.h"

PelvaneArguments PelvaneArguments::check(const QStringList& arguments, const QString& ownFolder)
{
    PelvaneArguments a;
    if (arguments.size() != 3) {
        a.refusal = QStringLiteral("not three arguments");
        return a;
    }
    a.current_dir = QDir(ownFolder).absolutePath() + u'/';
    a.downfile = arguments[0];
    a.messagestr = arguments[2];

    // The program to replace is a file of this folder, named bare: no
    // argument can make Pelvane write anywhere else.
    const QString name = arguments[1];
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String(".."))
        || name == u".") {
        a.refusal = QStringLiteral("not a bare file name: ") + name;
        return a;
    }
    a.app_file = a.current_dir + name;
    const QFileInfo app(a.app_file);
    if (!app.isFile() || app.isSymLink()) {
        a.refusal = QStringLiteral("no such program file: ") + a.app_file;
        return a;
    }

    const orv::text::IniFile config(a.current_dir + kConfigFile);
    const QString origin = orv::net::httpsOrigin(config.readString(kConfigSection, kHostKey));
    if (origin.isEmpty() || !orv::net::isOnOrigin(a.downfile, origin)) {
        a.refusal = QStringLiteral("not an https address on the update host: ") + a.downfile;
        return a;
    }
    a.caFile = config.readString(kConfigSection, kCaFileKey).trimmed();
    if (!a.caFile.isEmpty() && QFileInfo(a.caFile).isRelative())
        a.caFile = a.current_dir + a.caFile;
    return a;
}
