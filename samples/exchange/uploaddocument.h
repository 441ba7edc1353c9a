#pragma once

#include <functional>

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace orv::db {
class Query;
}

// The JSON document of the web upload: {"items":[...]} with one object per
// sample, each with the same 26 members in a fixed order, every value a
// string in the fixed Turkish text form. The web service reads members in
// this order, so the document is written member by member, never through a
// map that sorts its keys.
namespace orv::samples {

class UploadDocument {
public:
    // The sample query: one row per sample, its columns in member order.
    static QString sampleSql();
    static constexpr int kMemberCount = 26;

    // The document for the rows of the opened sample query, without
    // whitespace between tokens; progress is told each row's index.
    static QByteArray write(orv::db::Query& samples, const std::function<void(int)>& progress = {});

    // A JSON string literal: quotes, backslashes and control characters
    // escaped, every other character as it stands (UTF-8 in the document).
    static QString quoted(QStringView text);
};

}  // namespace orv::samples
