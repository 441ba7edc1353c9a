#pragma once

#include <QImage>
#include <QStringList>
#include <QVector>

#include "platform/report/model/reportdesign.h"
#include "platform/report/prepare/expression.h"
#include "platform/report/prepare/picturecache.h"
#include "platform/report/prepare/texttemplate.h"

namespace orv::report {

// A design with every expression parsed once and its bands sorted into
// the parts the prepare step walks. Points into the design, which must
// outlive it.
struct CompiledObject {
    const ReportObject* object = nullptr;
    TextTemplate text;
    Expression visible;
    Expression dataField;
    QImage embedded;
};

struct CompiledBand {
    const Band* band = nullptr;
    QVector<CompiledObject> objects;
    Expression visible;
    Expression condition;  // group header
    QVector<const AggregateCall*> aggregates;
};

// A master band with the group headers before it (outermost first), their
// footers (-1 where a group has none) and its detail bands; band indexes.
struct DataUnit {
    int master = -1;
    QVector<int> groupHeaders;
    QVector<int> groupFooters;
    QVector<int> details;
};

struct CompiledPage {
    const DesignPage* page = nullptr;
    QVector<CompiledBand> bands;
    QVector<int> titles;
    QVector<int> pageHeaders;
    QVector<int> columnHeaders;
    QVector<int> pageFooters;
    QVector<int> summaries;
    QVector<DataUnit> units;

    int bandNamed(QStringView name) const;  // -1 when none
    int firstMaster() const { return units.isEmpty() ? -1 : units.first().master; }
};

struct CompiledDesign {
    QVector<CompiledPage> pages;
    bool usesTotalPages = false;
    QStringList problems;

    static CompiledDesign compile(const ReportDesign& design, PictureCache& pictures);
};

}  // namespace orv::report
