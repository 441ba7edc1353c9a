#include "core/data/settings.h"

#include "core/data/dbroutines.h"
#include "core/data/locations.h"
#include "platform/text/inifile.h"

using orv::db::Query;

namespace {
constexpr QStringView kSection = u"Ayarlar";
}

QString GetSetting(const QString& key)
{
    const QVariant v = SelectValue(QStringLiteral("select \"Ayar\" from \"ayar\" where \"AyarStr\" = :key"), {key});
    return v.isNull() ? QString() : v.toString();
}

void SetSetting(const QString& key, const QString& value)
{
    const QVariant count =
        SelectValue(QStringLiteral("select count(*) as KS from \"ayar\" where \"AyarStr\" = :key"), {key});
    if (count.toInt() == 0) {
        Query insert(SharedDatabase(),
                     QStringLiteral("insert into \"ayar\" (\"AyarStr\", \"Ayar\") values (:key, :value)"));
        insert.setParams({key, value});
        insert.execute();
        SharedTransaction().commitRetaining();
    }
    Query update(SharedDatabase(), QStringLiteral("update \"ayar\" set \"Ayar\" = :value where \"AyarStr\" = :key"));
    update.setParam(u"value", value);
    update.setParam(u"key", key);
    update.execute();
    SharedTransaction().commitRetaining();
}

QVariant ReadIniSetting(const QString& key)
{
    const orv::text::IniFile ini(ProgramIniPath());
    if (key == u"AktifEtiket")
        return ini.readInteger(kSection, key, 100);
    if (key == u"FILTER_N_TURU")
        return ini.readString(kSection, key, QString());
    return QVariant();
}

void WriteIniSetting(const QString& key, const QVariant& value)
{
    if (key != u"AktifEtiket" && key != u"FILTER_N_TURU")
        return;
    orv::text::IniFile ini(ProgramIniPath());
    if (key == u"AktifEtiket")
        ini.writeInteger(kSection, key, value.toInt());
    else
        ini.writeString(kSection, key, value.toString());
    ini.save();
}
