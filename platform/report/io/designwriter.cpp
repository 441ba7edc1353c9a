/*
 * Writes a design as indented XML, walking pages, bands and objects in order and giving each its
 * tag, attributes and children or content. An attribute not marked as always written is left out
 * when its text equals that of a default object, so the defaults used here must be those the
 * reader starts from. Changing a default therefore changes what already saved files mean, because
 * they hold no value for it.
 */
#include "platform/report/io/designwriter.h"

#include <QXmlStreamWriter>

#include "platform/report/io/designschema.h"
#include "platform/report/model/itemregistry.h"

namespace orv::report {

namespace {

// A reader turns a raw CR LF into LF; written as a reference the CR stays.
void writeText(QXmlStreamWriter& xml, const QString& text)
{
    // "a\r\nb" splits into "a" and "\nb", and one reference goes between the parts. A leading CR
    // gives an empty first part, which writes no characters before its reference.
    const QStringList parts = text.split(u'\r');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference(QStringLiteral("#13"));
        if (!parts[i].isEmpty())
            xml.writeCharacters(parts[i]);
    }
}

template <class T>
void writeAttributes(QXmlStreamWriter& xml, const AttributeTable<T>& table, const T& value, const T& defaults)
{
    for (const auto& entry : table.entries()) {
        const QString text = entry.get(value);
        // Comparing the texts rather than the values needs no operator== and ignores differences
        // the format cannot show.
        if (entry.always || text != entry.get(defaults))
            xml.writeAttribute(entry.name, text);
    }
    // extra must not repeat a name from the table, or the element would carry one attribute twice
    // and no longer be well-formed.
    for (const ExtraAttribute& extra : value.extra)
        xml.writeAttribute(extra.name, extra.value);
}

void writeObject(QXmlStreamWriter& xml, const ReportObject& object)
{
    const ItemType* type = builtinItems().byKind(object.kind);
    xml.writeStartElement(type->tag);
    writeAttributes(xml, schema::objectAttributes(), object, type->prototype);
    if (object.kind == ReportObject::Kind::Picture) {
        if (!object.picture.isEmpty())
            xml.writeCharacters(QString::fromLatin1(object.picture.toBase64()));
    } else if (!object.text.isEmpty()) {
        writeText(xml, object.text);
    }
    xml.writeEndElement();
}

void writeBand(QXmlStreamWriter& xml, const Band& band)
{
    xml.writeStartElement(bandKindTag(band.kind));
    writeAttributes(xml, schema::bandAttributes(), band, Band{});
    for (const ReportObject& object : band.objects)
        writeObject(xml, object);
    xml.writeEndElement();
}

void writePage(QXmlStreamWriter& xml, const DesignPage& page)
{
    xml.writeStartElement(QLatin1String(schema::kPageTag));
    writeAttributes(xml, schema::pageAttributes(), page, DesignPage{});
    for (const Band& band : page.bands)
        writeBand(xml, band);
    xml.writeEndElement();
}

}  // namespace

QByteArray saveDesign(const ReportDesign& design)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The added whitespace lies between elements, where the reader's readNextStartElement() passes
    // over it.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QLatin1String(schema::kRootTag));
    writeAttributes(xml, schema::designAttributes(), design, ReportDesign{});
    if (!design.description.isEmpty()) {
        xml.writeStartElement(QLatin1String(schema::kDescriptionTag));
        for (const QString& line : design.description)
            xml.writeTextElement(QLatin1String(schema::kLineTag), line);
        xml.writeEndElement();
    }
    for (const DesignPage& page : design.pages)
        writePage(xml, page);
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

}  // namespace orv::report
