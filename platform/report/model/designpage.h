#pragma once

#include <QString>
#include <QVector>

#include "platform/report/model/band.h"
#include "platform/report/model/extraattributes.h"
#include "platform/report/model/pagesetup.h"

namespace orv::report {

// A design page: a page setup and its bands in design order. Bands of the
// same kind print in that order; the prepare step places them by kind.
struct DesignPage {
    QString name;
    PageSetup setup;
    QVector<Band> bands;
    ExtraAttributes extra;

    bool operator==(const DesignPage&) const = default;
};

}  // namespace orv::report
