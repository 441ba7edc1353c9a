#pragma once

// Private to platform/db: conversion between QVariant and the client's
// message format.

#include "platform/db/fieldinfo.h"

#include <QByteArray>
#include <QVariant>

namespace orv::db {

struct ColumnLayout {
    unsigned type = 0;  // SQL_* without the nullable bit
    int subType = 0;
    int scale = 0;      // Firebird's: negative for digits after the point
    unsigned length = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// How one parameter travels to the server.
struct WireParam {
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = 0;
    bool isNull = false;
    QByteArray bytes;      // text, binary or blob contents
    qint64 integer = 0;    // SQL_INT64 units, SQL_BOOLEAN
    double real = 0;
    QVariant temporal;

    static constexpr int kSignatureSize = 20;
    void appendSignature(QByteArray& out) const;
};

FieldType fieldTypeOf(const ColumnLayout& c);
bool isNullAt(const char* message, const ColumnLayout& c);
QVariant decodeValue(const char* message, const ColumnLayout& c);
QString decodeText(const char* data, qsizetype size, unsigned charset);
QByteArray encodeText(const QString& text, unsigned charset);

WireParam planParam(const QVariant& value, const ColumnLayout& declared);
void writeWire(const WireParam& wire, char* field);

bool valuesEqual(const QVariant& a, const QVariant& b);

}  // namespace orv::db
