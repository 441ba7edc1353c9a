#pragma once

#include <optional>

#include <QString>
#include <QStringView>
#include <QVector>

#include "platform/report/model/extraattributes.h"
#include "platform/report/model/reportobject.h"

namespace orv::report {

enum class BandKind {
    ReportTitle,
    PageHeader,
    ColumnHeader,  // repeated at the top of every page's data
    MasterData,
    DetailData,
    GroupHeader,
    GroupFooter,
    PageFooter,
    Summary,
};

// The XML tag of a band kind ("reportTitle", "masterData", ...).
QString bandKindTag(BandKind kind);
std::optional<BandKind> bandKindFromTag(QStringView tag);

// Band columns: the records of a data band placed side by side across the
// band's width, each in a cell of the given width, then the next row.
struct BandColumns {
    int count = 1;
    double width = 0.0;  // 0 = the column's width divided evenly
    double gap = 0.0;
    bool operator==(const BandColumns&) const = default;
};

struct Band {
    BandKind kind = BandKind::MasterData;
    QString name;
    double height = 10.0;  // millimetres
    bool stretch = false;  // grows to hold its stretching objects

    // Data bands: the user name of the data set whose rows the band prints.
    // A master band without a data set prints once.
    QString dataSet;
    // Detail bands: the name of the master band they belong to; empty = the
    // nearest master band before them on the page.
    QString master;
    // Group header: the expression whose change of value starts a group;
    // it applies to the first master band that follows it. A group footer
    // closes the group header of the same name, or the innermost open one.
    QString condition;
    QString groupHeader;  // group footer: the header it closes (optional)

    // Master band: each record on a new page; group header: each group.
    bool startNewPage = false;
    QString visibleExpr;
    BandColumns columns;

    bool printIfEmpty = false;       // data band: print once when no rows
    bool hideIfDetailEmpty = false;  // master band: skip rows whose details are all empty

    QVector<ReportObject> objects;
    ExtraAttributes extra;

    bool isData() const { return kind == BandKind::MasterData || kind == BandKind::DetailData; }
    static Band make(BandKind kind, const QString& name, double height, const QString& dataSet = {});
    bool operator==(const Band&) const = default;
};

}  // namespace orv::report
