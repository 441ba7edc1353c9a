/*
 * Feeds arbitrary bytes to IniFile through a scratch file, then writes a key, saves, and compares
 * what a second reader of the file sees.
 */
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include <QByteArray>
#include <QFile>

#include "platform/text/inifile.h"
#include "tests/fuzz/fuzz_check.h"

using orv::text::IniFile;

namespace {

QString scratchPath()
{
    // The process id keeps fuzzers running side by side from overwriting each other's file.
    static const QString path = QStringLiteral("/tmp/fuzz_inifile-%1.ini").arg(::getpid());
    return path;
}

}  // namespace

// Any bytes as an INI file: reading never fails, and a key written and saved
// reads back as written while another key keeps its value.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        // The block closes the file, and so flushes it, before IniFile opens the path.
        QFile f(scratchPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    IniFile ini(scratchPath());
    // A missing key gives "yok" here and after the reload, so the comparison works whether or not
    // the input has it.
    const QString other = ini.readString(u"options", u"DKI_ITEM_CODE_EK", QStringLiteral("yok"));
    ini.readInteger(u"Ayarlar", u"FILTER_N_TURU", 0);
    ini.readBool(u"Ayarlar", u"AktifEtiket", false);
    ini.readFloat(u"Ayarlar", u"TBKS_SKODU_ILK", 0.0);

    const QString value = QStringLiteral("Değer ğüşiöç 1");
    ini.writeString(u"Ayarlar", u"AktifEtiket", value);
    FUZZ_CHECK(ini.readString(u"Ayarlar", u"AktifEtiket") == value);
    if (ini.save()) {
        IniFile again(scratchPath());
        FUZZ_CHECK(again.readString(u"Ayarlar", u"AktifEtiket") == value);
        FUZZ_CHECK(again.readString(u"options", u"DKI_ITEM_CODE_EK", QStringLiteral("yok")) == other);
    }
    return 0;
}
