#include "platform/text/xmlrows.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace orv::text {

namespace {

const QString kNotXml = QStringLiteral("Dosya okunamadı, geçerli bir XML belgesi değil: %1");
const QString kDoctypeRefused = QStringLiteral("Belge türü tanımı (DOCTYPE) içeren dosyalar kabul edilmez.");
const QString kNestedField = QStringLiteral("%1. kayıttaki \"%2\" alanı metin yerine öğe içeriyor.");
const QString kNoRoot = QStringLiteral("Dosyada kök öğe yok.");

// QXmlStreamWriter ends lines with LF. A line feed inside a value is written
// as it stands and read back as LF whatever the line ends are, because XML
// readers fold CR LF to LF; a CR in a value is written as a character
// reference (see writeValue), so it survives that folding.
QByteArray withCrLf(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.count('\n'));
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The writer leaves a CR in text as it is, and every reader would turn it
// into LF: it goes out as "&#13;" instead.
void writeValue(QXmlStreamWriter& writer, const QString& name, const QString& value)
{
    writer.writeStartElement(name);
    const QStringList pieces = value.split(u'\r');
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        if (!pieces[i].isEmpty())
            writer.writeCharacters(pieces[i]);
    }
    writer.writeEndElement();
}

XmlRowsRead failure(const QString& error, qint64 line)
{
    XmlRowsRead result;
    result.error = error;
    result.line = line;
    return result;
}

}  // namespace

QByteArray writeXmlRows(const XmlRows& document, const XmlRowsWriteOptions& options)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The declaration is written by hand: the writer would spell the
    // encoding "UTF-8", and the files have always said "utf-8".
    buffer.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(options.indent);
    writer.writeStartElement(document.root);
    for (const auto& [name, value] : document.attributes)
        writer.writeAttribute(name, value);
    for (const QStringList& row : document.rows) {
        writer.writeStartElement(document.rowElement);
        for (qsizetype i = 0; i < document.fields.size(); ++i) {
            const QString value = i < row.size() ? row[i] : QString();
            if (value.isEmpty())
                writer.writeEmptyElement(document.fields[i]);
            else
                writeValue(writer, document.fields[i], value);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return options.crlf ? withCrLf(bytes) : bytes;
}

XmlRowsRead readXmlRows(const QByteArray& data)
{
    QXmlStreamReader reader(data);
    XmlRowsRead result;
    bool inRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD)
            return failure(kDoctypeRefused, reader.lineNumber());
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!inRoot) {
            inRoot = true;
            result.document.root = reader.name().toString();
            result.document.attributes.clear();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                result.document.attributes.append({attribute.qualifiedName().toString(), attribute.value().toString()});
            continue;
        }
        // A row: every child element is one value, taken by position.
        const bool firstRow = result.document.rows.isEmpty();
        if (firstRow)
            result.document.rowElement = reader.name().toString();
        QStringList values;
        while (reader.readNextStartElement()) {
            if (firstRow)
                result.document.fields.append(reader.name().toString());
            const QString name = reader.name().toString();
            const QString value = reader.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (reader.hasError()) {
                if (reader.error() == QXmlStreamReader::UnexpectedElementError)
                    return failure(kNestedField.arg(result.document.rows.size() + 1).arg(name), reader.lineNumber());
                break;
            }
            values.append(value);
        }
        if (reader.hasError())
            break;
        result.document.rows.append(values);
    }
    if (reader.hasError())
        return failure(kNotXml.arg(reader.errorString()), reader.lineNumber());
    if (!inRoot)
        return failure(kNoRoot, 0);
    result.ok = true;
    return result;
}

}  // namespace orv::text
