/*
 * Turns a design's XML into a prepared report without a database. The text of the design is
 * searched for the data sets and fields it mentions, an in-memory data set is built for each with
 * made-up values, and the report is prepared over them into a collecting sink. preparedSample()
 * runs the whole path; the other functions serve its steps, and fileBytes() supplies the XML to
 * callers.
 */
#pragma once

#include <memory>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/io/designreader.h"
#include "platform/report/prepare/reportpreparer.h"

// A built-in design prepared over sample rows of every data set it reads,
// with values of the kinds the fields hold in use: a roll's 12-digit
// barcode, a quality code with letters, a page address, Turkish texts,
// one small picture for every picture field; digits elsewhere.
namespace orv::test {

// A file that can't be opened gives the same empty array as an empty file, so callers that care
// have to check for it.
inline QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct DesignUses {
    QMap<QString, QStringList> fields;  // data set -> the fields the design reads of it
    // Keys of the form set.field, without quotes, as sampleValue() builds them for its lookup.
    QSet<QString> pictures;
};

inline DesignUses designUses(const QByteArray& xml)
{
    DesignUses uses;
    // Quotes inside attributes are escaped in XML; unescaping them first lets one pattern find
    // field references in attributes and in plain text alike.
    const QString text = QString::fromUtf8(xml).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    static const QRegularExpression field(QStringLiteral("\\b([A-Za-z_]\\w*)\\.\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : field.globalMatch(text)) {
        // Fields are kept once each, in order of first appearance. That position becomes the
        // column in the data set and the field number given to sampleValue().
        QStringList& list = uses.fields[m.captured(1)];
        if (!list.contains(m.captured(2)))
            list << m.captured(2);
    }
    static const QRegularExpression band(QStringLiteral("dataSet=\"(\\w+)\""));
    // operator[] adds an empty list for a new name and leaves a known one as it is, so a data set
    // that a band runs over without reading a field still gets its rows.
    for (const QRegularExpressionMatch& m : band.globalMatch(text))
        uses.fields[m.captured(1)];
    // The field name brings its own double quotes, so the pattern expects single quotes around the
    // attribute; [^>]* keeps the match within one tag.
    static const QRegularExpression picture(QStringLiteral("<picture [^>]*dataField='(\\w+)\\.\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : picture.globalMatch(text))
        uses.pictures << m.captured(1) + u'.' + m.captured(2);
    return uses;
}

// A care-symbol-like picture: a tub outline on white.
inline QByteArray samplePicture()
{
    QImage image(50, 50, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(Qt::black, 3));
    p.drawRect(8, 14, 34, 26);
    p.drawLine(8, 22, 42, 22);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The field's value is the encoded PNG bytes, not a QImage.
    image.save(&buffer, "png");
    return bytes;
}

// The first matching rule wins, and pictures are tested first, so a picture field gets an image
// whatever its name is.
inline QVariant sampleValue(const QString& set, int row, int field, const DesignUses& uses, const QString& name)
{
    if (uses.pictures.contains(set + u'.' + name))
        return samplePicture();
    if (name.compare(u"Tarih", Qt::CaseInsensitive) == 0)
        return QDate(2026, 3, 4);
    // Eight fixed digits and four from the row: row 0 gives 260000101234, row 1 gives
    // 260000102345. The length stays 12 up to row 7 (9011); row 8 would add a digit.
    if (name == u"Barkod")
        return QStringLiteral("26000010%1").arg(1234 + row * 1111);
    if (name == u"KALITE_KODU")
        return QStringLiteral("OR-%1").arg(2601 + row);
    if (name == u"URL")
        return QStringLiteral("https://ornek.com.tr/k.php?k=A1B2C3D4&n=%1").arg(10025 + row);
    if (name.contains(u"KUMAS", Qt::CaseInsensitive) || name.contains(u"Kumaş"))
        return QStringLiteral("Süprem Örgü Kumaş %1").arg(row + 1);
    // Row and column are both in the value, so cells can be told apart: row 0, field 0 gives 1110
    // and row 1, field 3 gives 1213.
    return QStringLiteral("1%1%2").arg(row + 1).arg(field + 10);
}

// A design that does not load gives an empty report, with no pages, rather than an error.
inline orv::report::PreparedReport preparedSample(const QByteArray& xml, int rows = 2)
{
    const orv::report::DesignLoadResult loaded = orv::report::loadDesign(xml);
    if (!loaded.ok)
        return {};
    const DesignUses uses = designUses(xml);
    // Owns the data sets until the report is prepared. Holding them by pointer keeps each object
    // at its address while the vector grows.
    std::vector<std::unique_ptr<orv::report::MemoryDataSet>> sets;
    orv::report::DataSets all;
    for (auto it = uses.fields.constBegin(); it != uses.fields.constEnd(); ++it) {
        QVector<orv::report::MemoryDataSet::Row> data;
        for (int r = 0; r < rows; ++r) {
            orv::report::MemoryDataSet::Row row;
            for (int f = 0; f < it.value().size(); ++f)
                row << sampleValue(it.key(), r, f, uses, it.value()[f]);
            data << row;
        }
        sets.push_back(std::make_unique<orv::report::MemoryDataSet>(it.key(), it.value(), data));
        all.add(*sets.back());
    }
    orv::report::CollectingSink sink;
    orv::report::prepareReport(loaded.design, all, sink);
    return std::move(sink.report());
}

}  // namespace orv::test
