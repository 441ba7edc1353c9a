#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "platform/report/model/designpage.h"
#include "platform/report/model/extraattributes.h"

namespace orv::report {

// A report design: what the XML holds and what a window can also build in
// code. Design pages are prepared one after the other into one report.
struct ReportDesign {
    QString name;
    QStringList description;
    QVector<DesignPage> pages;
    ExtraAttributes extra;

    bool operator==(const ReportDesign&) const = default;
};

}  // namespace orv::report
