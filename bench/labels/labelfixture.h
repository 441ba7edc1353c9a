#pragma once

#include <QString>

#include "platform/db/connection.h"

namespace orv::bench {

// The knitted samples the label benchmark prints, shaped like the stored
// label report: a table of samples with their tolerances and address, and
// the knitted care-symbol catalogue their six symbol columns point into.
class LabelFixture {
public:
    // Creates the database at path with the given number of samples.
    static void create(const QString& path, int samples);
    static db::ConnectParams params(const QString& path);

    // One row per label, ordered by ID; the first field is the sample ID.
    static QString labelQuery();
    // The six care-symbol pictures (SYM1..SYM6) of the sample in :ID, the
    // detail the report manager reopens after each label row.
    static QString symbolQuery();
};

}  // namespace orv::bench
