#pragma once

// Private to platform/db: conversion between QVariant and the client's
// message format.

#include <optional>

#include <QByteArray>
#include <QVariant>

#include "platform/db/dberror.h"
#include "platform/db/fieldinfo.h"

namespace orv::db {

struct ColumnLayout {
    unsigned type = 0;  // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;  // Firebird's: negative for digits after the point
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// Why a value may not travel; the caller adds which parameter it was.
struct Refusal {
    bool tooLong = false;  // otherwise: what the content says
    int length = 0;
    int limit = 0;
    bool inBytes = false;
    // A character outside the code page, a number outside its column's
    // range, or one that is not finite.
    ValueRefused::Content content;
};

// The longest VARCHAR a message field carries: 32,767 bytes less the two
// of its length prefix.
constexpr unsigned kMaxVaryingBytes = 32765;

// How one parameter travels to the server.
struct WireParam {
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    bool isNull = false;
    QByteArray bytes;    // text, binary or blob contents
    qint64 integer = 0;  // SQL_INT64 units, SQL_BOOLEAN, ISC_DATE, ISC_TIME, a timestamp's date
    unsigned time = 0;   // a timestamp's ISC_TIME
    double real = 0;
    std::optional<Refusal> refusal;  // set when the value must not be sent

    static constexpr int kSignatureSize = 20;
    // The message layout this parameter needs, kSignatureSize bytes at out.
    void writeSignature(char* out) const;
};

FieldType fieldTypeOf(const ColumnLayout& c);
bool isNullAt(const char* message, const ColumnLayout& c);
QVariant decodeValue(const char* message, const ColumnLayout& c);
QString decodeText(const char* data, qsizetype size, unsigned charset);
QByteArray encodeText(const QString& text, unsigned charset);

WireParam planParam(const QVariant& value, const ColumnLayout& declared);
// The same into a kept WireParam, whose text buffer is reused from run to run.
void planParam(const QVariant& value, const ColumnLayout& declared, WireParam& out);
void writeWire(const WireParam& wire, char* field);
// Writes a value straight into its field and null flag of a message laid
// out for `shape`, the parameter as it travelled in the run before: true
// when planning the value would give that shape and no refusal; otherwise
// false, with the message to be built afresh. A null goes in any shape.
bool writeInShape(const QVariant& value, const ColumnLayout& declared, const WireParam& shape, char* field, char* null);

bool valuesEqual(const QVariant& a, const QVariant& b);

}  // namespace orv::db
