#pragma once

#include <QString>
#include <QVector>

namespace orv::report {

// Attributes of a design element that this version does not know. They are
// kept in document order so a design written by a newer version survives
// being opened and saved here.
struct ExtraAttribute {
    QString name;
    QString value;
    bool operator==(const ExtraAttribute&) const = default;
};

using ExtraAttributes = QVector<ExtraAttribute>;

}  // namespace orv::report
