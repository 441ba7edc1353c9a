/*
 * Maps a table of key names and member pointers onto one section of an ini file, so that loading
 * and saving walk the same list. Loading starts from the defaults in the struct and writes them
 * out first when there is no file. Saving narrows the permissions before any value is written and
 * again afterwards.
 */
#include "core/data/installconfig.h"

#include <QFile>

#include "core/data/locations.h"
#include "platform/text/inifile.h"

namespace {

constexpr QStringView kSection = u"Kurulum";

struct Key {
    QStringView name;
    QString InstallConfig::*member;
};

// A field that is not listed here is neither read nor written.
const Key kKeys[] = {
    {u"DbAdminUser", &InstallConfig::dbAdminUser},     {u"DbAdminPassword", &InstallConfig::dbAdminPassword},
    {u"UpdateHost", &InstallConfig::updateHost},       {u"ExchangeRateUrl", &InstallConfig::exchangeRateUrl},
    {u"WebServiceUrl", &InstallConfig::webServiceUrl}, {u"InitialUserPassword", &InstallConfig::initialUserPassword},
    {u"HelpUrl1", &InstallConfig::helpUrl1},           {u"HelpUrl2", &InstallConfig::helpUrl2},
    {u"UpdateCaFile", &InstallConfig::updateCaFile},   {u"RaporErisimKodu", &InstallConfig::reportAccessCode},
};

void restrictToOwner(const QString& path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace

InstallConfig InstallConfig::load(const QString& path)
{
    InstallConfig config;
    orv::text::IniFile ini(path);
    if (!ini.exists()) {
        // The defaults are returned whether or not this write succeeds.
        config.save(path);
        return config;
    }
    // The member's default goes in as the fallback, so a key absent from the file keeps it, such
    // as SYSDBA for DbAdminUser.
    for (const Key& k : kKeys)
        config.*k.member = ini.readString(kSection, k.name, config.*k.member);
    // A password file readable by others is tightened rather than trusted as is.
    if (QFile::permissions(path)
        & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther))
        restrictToOwner(path);
    return config;
}

InstallConfig InstallConfig::load() { return load(InstallConfigPath()); }

bool InstallConfig::save(const QString& path) const
{
    {
        // Create the file empty and owner-only before any secret goes in.
        QFile f(path);
        if (!f.exists()) {
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.close();
        }
        restrictToOwner(path);
    }
    orv::text::IniFile ini(path);
    for (const Key& k : kKeys)
        ini.writeString(kSection, k.name, this->*k.member);
    const bool ok = ini.save();
    // Repeated in case ini.save() left the file with another mode; the result reports the write
    // alone.
    restrictToOwner(path);
    return ok;
}
