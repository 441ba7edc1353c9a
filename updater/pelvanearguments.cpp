/*
 * Turns three command-line arguments and the configuration file into a PelvaneArguments, or into
 * one carrying the first refusal met. The checks run in a fixed order: argument count, program
 * name, update host, download address. Fields filled before a refusal keep their values, which
 * matters for a refused address: app_file is set by then, so the old program can still be started
 * again.
 */
#include "updater/pelvanearguments.h"

#include <QDir>
#include <QFileInfo>

#include "platform/net/origin.h"
#include "platform/text/inifile.h"

PelvaneArguments PelvaneArguments::check(const QStringList& arguments, const QString& ownFolder)
{
    PelvaneArguments a;
    auto refuse = [&a](Outcome outcome, const QString& reason) {
        a.outcome = outcome;
        a.refusal = reason;
        return a;
    };
    if (arguments.size() != 3)
        return refuse(Outcome::WrongCount, QStringLiteral("%1").arg(arguments.size()));
    a.current_dir = QDir(ownFolder).absolutePath() + u'/';
    a.downfile = arguments[0];
    a.messagestr = arguments[2];

    // The program to replace is a file of this folder, named bare: no
    // argument can make Pelvane write anywhere else.
    const QString name = arguments[1];
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.contains(QLatin1String(".."))
        || name == u".")
        return refuse(Outcome::BadProgram, kBadProgramFile.arg(name));
    a.app_file = a.current_dir + name;
    const QFileInfo app(a.app_file);
    if (!app.isFile() || app.isSymLink())
        return refuse(Outcome::BadProgram, kBadProgramFile.arg(name));

    const orv::text::IniFile config(a.current_dir + kConfigFile);
    const QString host = config.readString(kConfigSection, kHostKey);
    const QString origin = orv::net::httpsOrigin(host);
    if (origin.isEmpty())
        return refuse(Outcome::AddressRefused, kNoUpdateHost.arg(host.trimmed()));
    if (!orv::net::isOnOrigin(a.downfile, origin))
        return refuse(Outcome::AddressRefused, kNotOnUpdateHost.arg(a.downfile));
    a.caFile = config.readString(kConfigSection, kCaFileKey).trimmed();
    // A relative CA path counts from Pelvane's own folder, not from the working directory:
    // "ca.pem" becomes current_dir + "ca.pem". An empty entry stays empty.
    if (!a.caFile.isEmpty() && QFileInfo(a.caFile).isRelative())
        a.caFile = a.current_dir + a.caFile;
    return a;
}
