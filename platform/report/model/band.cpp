/*
 * Builds bands and converts a band kind to its tag and back, with one table serving both
 * directions so that they cannot disagree.
 */
#include "platform/report/model/band.h"

#include <array>
#include <utility>

namespace orv::report {

namespace {

// The array size is written out, so adding a kind means raising 9 along with the new row.
constexpr std::array<std::pair<BandKind, const char*>, 9> kBandTags{{
    {BandKind::ReportTitle, "reportTitle"},
    {BandKind::PageHeader, "pageHeader"},
    {BandKind::ColumnHeader, "columnHeader"},
    {BandKind::MasterData, "masterData"},
    {BandKind::DetailData, "detailData"},
    {BandKind::GroupHeader, "groupHeader"},
    {BandKind::GroupFooter, "groupFooter"},
    {BandKind::PageFooter, "pageFooter"},
    {BandKind::Summary, "summary"},
}};

}  // namespace

Band Band::make(BandKind kind, const QString& name, double height, const QString& dataSet)
{
    Band band;
    band.kind = kind;
    band.name = name;
    band.height = height;
    band.dataSet = dataSet;
    return band;
}

// A kind without a row gives a null string.
QString bandKindTag(BandKind kind)
{
    for (const auto& [k, tag] : kBandTags) {
        if (k == kind)
            return QString::fromLatin1(tag);
    }
    return {};
}

// The match is exact and case-sensitive: "masterData" is found, "MasterData" gives nullopt.
std::optional<BandKind> bandKindFromTag(QStringView tag)
{
    for (const auto& [k, name] : kBandTags) {
        if (tag == QLatin1String(name))
            return k;
    }
    return std::nullopt;
}

}  // namespace orv::report
