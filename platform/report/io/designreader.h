#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include "platform/report/model/reportdesign.h"

namespace orv::report {

struct LoadProblem {
    QString path;  // element path, e.g. "/orvelaReport/page[1]/masterData[2]/text[1]"
    QString message;
};

struct DesignLoadResult {
    ReportDesign design;
    QVector<LoadProblem> problems;
    // False for empty input, input that is not well-formed XML or not a
    // design; the design is then empty. Problems inside a readable design
    // (an unknown element, a malformed value) leave ok true.
    bool ok = false;
};

DesignLoadResult loadDesign(const QByteArray& data);

}  // namespace orv::report
