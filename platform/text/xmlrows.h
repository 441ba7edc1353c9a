#pragma once

#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The exchange files that carry rows to another installation: a root element
// with its attributes in a fixed order and one element per row, whose child
// elements hold the values in a fixed order. Readers take a row's values by
// position, never by element name, so the names only matter when writing.
// Values are text; the callers turn numbers and dates into the fixed Turkish
// forms of formats.h.
namespace orv::text {

struct XmlRows {
    QString root = QStringLiteral("XML");
    QList<std::pair<QString, QString>> attributes;  // written in this order
    QString rowElement = QStringLiteral("row");
    QStringList fields;       // a row's element names, for writing
    QList<QStringList> rows;  // the values of each row, by position
};

struct XmlRowsWriteOptions {
    bool crlf = false;  // CR LF line ends instead of LF
    int indent = 2;     // spaces per nesting level
};

// UTF-8 with the declaration `<?xml version="1.0" encoding="utf-8"?>`,
// indented; an empty value is written as an empty element. A row with fewer
// values than fields gets empty elements for the rest.
QByteArray writeXmlRows(const XmlRows& document, const XmlRowsWriteOptions& options = {});

struct XmlRowsRead {
    bool ok = false;
    QString error;     // Turkish text for the user; empty when ok
    qint64 line = 0;   // line of the file where reading stopped, 0 if none
    XmlRows document;  // fields: the element names of the first row
};

// Every child element of the root is a row; the text of each of its child
// elements is one value. A document type declaration is refused outright, so
// no entity the file declares is ever expanded and nothing outside the file
// is read; a field that holds elements is refused too.
XmlRowsRead readXmlRows(const QByteArray& data);

}  // namespace orv::text
