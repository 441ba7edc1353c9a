#include "stock/rolls/tbkstools.h"

#include <cmath>

#include "core/data/dbroutines.h"
#include "core/data/locations.h"
#include "platform/text/formats.h"
#include "platform/text/inifile.h"

namespace TBKSTools {

namespace {
constexpr QStringView kSection = u"Ayarlar";

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}
}  // namespace

QString unitText(const QString& birim) { return birim == kUnitKg ? QStringLiteral("Kg") : QStringLiteral("Metre"); }

QString MiktarToBarkod(double miktar)
{
    QString whole = QString::number(static_cast<qint64>(std::trunc(miktar)));
    const QString shown = orv::text::formatFloat(miktar, u"#,##0.00");
    const QString decimals = shown.right(2);
    if (whole.size() == 1)
        whole.prepend(u'0');
    else if (whole.size() > 2)
        whole = QStringLiteral("??");
    return whole + decimals;
}

std::optional<double> BarkodToMiktar(const QString& code)
{
    if (code.size() != 4 || !allDigits(code))
        return std::nullopt;
    return code.left(2).toInt() + code.mid(2, 2).toInt() * 0.01;
}

QString styleOneBarcode(const QString& stokCode, double miktar, const QString& birim)
{
    return stokCode + MiktarToBarkod(miktar) + birim;
}

qint64 nextRollNumber(const QVariant& highest)
{
    qint64 next = highest.isNull() ? 10001 : highest.toLongLong() + 1;
    if (next < 10000)
        next += 10000;
    return next;
}

QString SonrakiTopNo(const QString& stokCode)
{
    const QVariant highest =
        SelectValue(QStringLiteral("select max(TOP_NO) from CEKILIST_STOK where STOKCODE = ?"), {stokCode});
    return QString::number(nextRollNumber(highest));
}

QString StokKoduUret()
{
    orv::text::IniFile ini(ProgramIniPath());
    QString prefix = ini.readString(kSection, kPrefixKey, QStringLiteral("0")).left(1);
    if (prefix == u"0") {
        ini.writeString(kSection, kPrefixKey, u"1");
        ini.save();
        prefix = QStringLiteral("1");
    }
    const QVariant number = SelectValue(QStringLiteral("select STOKCODE from SP_TBKS_CREATE_STOKCODE"));
    return prefix + QString::number(number.toLongLong());
}

}  // namespace TBKSTools
