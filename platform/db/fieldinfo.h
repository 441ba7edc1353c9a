#pragma once

#include <QString>

namespace orv::db {

enum class FieldType {
    SmallInt,
    Integer,
    BigInt,
    Float,
    Double,
    Numeric,
    Date,
    Time,
    Timestamp,
    Char,
    VarChar,
    TextBlob,
    Blob,
    Boolean,
    Other
};

struct FieldInfo {
    QString name;      // the select's label (alias)
    QString field;     // the column it comes from, if any
    QString relation;  // its table or view, if any
    FieldType type = FieldType::Other;
    int scale = 0;   // digits after the point of a numeric
    int length = 0;  // bytes in the message
    int charset = 0;
    int subType = 0;
    bool nullable = true;
};

}  // namespace orv::db
