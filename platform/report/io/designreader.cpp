/*
 * Turns XML bytes into a ReportDesign by recursive descent: root, then description or pages, then
 * bands, then objects. Attributes go through the tables the writer also uses, so a new attribute
 * needs no change here. Unknown elements and malformed values are noted as problems and reading
 * goes on, while an XML error or a wrong root ends with an empty design. enter() and leave() must
 * pair up around each element, because they keep the path that problems are reported with.
 */
#include "platform/report/io/designreader.h"

#include <QHash>
#include <QXmlStreamReader>

#include "platform/report/io/designschema.h"
#include "platform/report/model/itemregistry.h"

namespace orv::report {

namespace {

class Reader {
public:
    explicit Reader(const QByteArray& data) : m_xml(data) {}

    DesignLoadResult read();

private:
    template <class T>
    void readAttributes(const AttributeTable<T>& table, T& value);
    void readDescription(ReportDesign& design);
    void readPage(DesignPage& page);
    void readBand(Band& band);
    void readObject(ReportObject& object);
    void unknownElement();
    void enter();
    void leave()
    {
        m_path.removeLast();
        m_siblings.removeLast();
    }
    void problem(const QString& message) { m_result.problems.push_back({m_path.join(QString()), message}); }

    QXmlStreamReader m_xml;
    DesignLoadResult m_result;
    QStringList m_path;
    // One counter table per open element, plus this first one for the root level, since enter()
    // counts in last() before it pushes.
    QVector<QHash<QString, int>> m_siblings{{}};
};

void Reader::enter()
{
    const QString tag = m_xml.name().toString();
    // Counts start at 1 and are kept per tag: after two page elements a third gives /page[3],
    // whatever other tags lie between.
    const int index = ++m_siblings.last()[tag];
    m_path.push_back(QStringLiteral("/%1[%2]").arg(tag).arg(index));
    m_siblings.push_back({});
}

template <class T>
void Reader::readAttributes(const AttributeTable<T>& table, T& value)
{
    for (const QXmlStreamAttribute& attribute : m_xml.attributes()) {
        const QString name = attribute.qualifiedName().toString();
        // A prefixed name needs its namespace declaration, which the model
        // does not keep: written back alone it would make a design no
        // reader accepts, so it is dropped here.
        if (!attribute.prefix().isEmpty()) {
            problem(QStringLiteral("attribute in a namespace dropped: %1").arg(name));
            continue;
        }
        const auto* entry = table.find(name);
        if (!entry) {
            // An unknown attribute is kept with its text, not reported, so that the writer can put
            // it back.
            value.extra.push_back({name, attribute.value().toString()});
        } else if (!entry->set(value, attribute.value())) {
            // One arg call fills both places, so a %1 or %2 within the file's own text stays as it
            // is.
            problem(QStringLiteral("malformed value of %1: \"%2\"").arg(name, attribute.value()));
        }
    }
}

void Reader::unknownElement()
{
    enter();
    problem(QStringLiteral("unknown element skipped"));
    m_xml.skipCurrentElement();
    leave();
}

DesignLoadResult Reader::read()
{
    if (!m_xml.readNextStartElement() || m_xml.name() != QLatin1String(schema::kRootTag)) {
        m_result.problems.push_back(
            {QString(), m_xml.hasError() ? m_xml.errorString() : QStringLiteral("not a report design")});
        return m_result;
    }
    enter();
    ReportDesign& design = m_result.design;
    readAttributes(schema::designAttributes(), design);
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String(schema::kDescriptionTag)) {
            readDescription(design);
        } else if (m_xml.name() == QLatin1String(schema::kPageTag)) {
            design.pages.push_back({});
            readPage(design.pages.last());
        } else {
            unknownElement();
        }
    }
    if (m_xml.hasError()) {
        // The error made the nested loops stop and run their leave(), so the path is down to the
        // root here.
        m_result.problems.push_back({m_path.join(QString()), m_xml.errorString()});
        m_result.design = {};
        return m_result;
    }
    leave();
    m_result.ok = true;
    return m_result;
}

void Reader::readDescription(ReportDesign& design)
{
    enter();
    while (m_xml.readNextStartElement()) {
        if (m_xml.name() == QLatin1String(schema::kLineTag))
            design.description.push_back(m_xml.readElementText(QXmlStreamReader::SkipChildElements));
        else
            unknownElement();
    }
    leave();
}

void Reader::readPage(DesignPage& page)
{
    enter();
    readAttributes(schema::pageAttributes(), page);
    while (m_xml.readNextStartElement()) {
        const std::optional<BandKind> kind = bandKindFromTag(m_xml.name());
        if (!kind) {
            unknownElement();
            continue;
        }
        Band band;
        band.kind = *kind;
        page.bands.push_back(band);
        readBand(page.bands.last());
    }
    leave();
}

void Reader::readBand(Band& band)
{
    enter();
    readAttributes(schema::bandAttributes(), band);
    while (m_xml.readNextStartElement()) {
        const ItemType* type = builtinItems().byTag(m_xml.name());
        if (!type) {
            unknownElement();
            continue;
        }
        // Starting from the prototype gives attributes absent in the file their registry value;
        // the writer leaves out just those that equal it.
        band.objects.push_back(type->prototype);
        readObject(band.objects.last());
    }
    leave();
}

void Reader::readObject(ReportObject& object)
{
    enter();
    readAttributes(schema::objectAttributes(), object);
    // Content replaces what the prototype held even when the element is empty, which matches the
    // writer leaving out empty text.
    const QString content = m_xml.readElementText(QXmlStreamReader::SkipChildElements);
    if (object.kind == ReportObject::Kind::Picture)
        object.picture = QByteArray::fromBase64(content.toLatin1());
    else
        object.text = content;
    leave();
}

}  // namespace

DesignLoadResult loadDesign(const QByteArray& data) { return Reader(data).read(); }

}  // namespace orv::report
