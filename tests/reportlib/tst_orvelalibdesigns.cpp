/*
 * Checks the built-in report designs from the XML file to a drawn page. For each row of the data
 * table the test loads the design, checks its page setup and geometry, and compares the data sets
 * named in the XML text with the expected list. It then fills those data sets with made-up rows,
 * prepares the report and looks for a value of the first set on the first page, which is saved as
 * a picture. The scan of the XML also decides which fields the made-up rows have.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "platform/report/data/datasets.h"
#include "platform/report/data/memorydataset.h"
#include "platform/report/io/designreader.h"
#include "platform/report/prepare/reportpreparer.h"
#include "platform/report/render/pageimage.h"
#include "tests/support/designgeometry.h"

using orv::report::MemoryDataSet;

namespace {

// ORVELALIB_DESIGNS must be a string literal, as it is joined with the rest at compile time. A
// file that cannot be opened gives empty bytes, which the test rejects when it looks for the XML
// header.
QByteArray designBytes(const QString& id)
{
    QFile file(QStringLiteral(ORVELALIB_DESIGNS "/%1.xml").arg(id));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data sets a design reads, each with the fields it reads of it, and
// the fields shown as pictures.
struct Uses {
    QMap<QString, QStringList> fields;
    QSet<QString> pictures;
};

// Works on the text and not on the loaded design. The &quot; entities are replaced first, so that
// one pattern finds a field however its quotes were written.
Uses usesOf(const QByteArray& xml)
{
    Uses uses;
    const QString text = QString::fromUtf8(xml).replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // Matches a set name, a dot and a quoted field: rpMain."Tarih" gives rpMain and Tarih. A field
    // is listed once, in order of first appearance, and that order becomes the column order of the
    // sample rows.
    static const QRegularExpression field(QStringLiteral("\\b([A-Za-z_]\\w*)\\.\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : field.globalMatch(text)) {
        QStringList& list = uses.fields[m.captured(1)];
        if (!list.contains(m.captured(2)))
            list << m.captured(2);
    }
    // A band may name a data set without any field being read from it. The bare lookup in the loop
    // adds such a set with an empty list.
    static const QRegularExpression band(QStringLiteral("dataSet=\"(\\w+)\""));
    for (const QRegularExpressionMatch& m : band.globalMatch(text))
        uses.fields[m.captured(1)];
    static const QRegularExpression picture(QStringLiteral("<picture [^>]*dataField='(\\w+)\\.\"([^\"]+)\""));
    for (const QRegularExpressionMatch& m : picture.globalMatch(text))
        uses.pictures << m.captured(1) + u'.' + m.captured(2);
    return uses;
}

// Digits only, so that every barcode kind (Code 128C too) takes them; each
// value tells its data set, row and field.
QVariant sampleValue(const QString& set, int setIndex, int row, int field, const Uses& uses, const QString& name)
{
    // A picture field gets a null value, because the digits used elsewhere are not image data.
    if (uses.pictures.contains(set + u'.' + name))
        return {};
    if (name.compare(u"Tarih", Qt::CaseInsensitive) == 0)
        return QDate(2026, 3, 4);
    // Set 0, row 0, field 0 gives "1110"; set 1, row 2, field 3 gives "2313". Adding 10 keeps the
    // field part at two digits for up to 90 fields.
    return QStringLiteral("%1%2%3").arg(setIndex + 1).arg(row + 1).arg(field + 10);
}

// Writes below the folder of the test program. QVERIFY returns from this helper only, though it
// marks the test as failed, so a caller with further steps would go on.
void saveScreenshot(const orv::report::PreparedPage& page, const QString& name)
{
    QDir dir(QCoreApplication::applicationDirPath());
    dir.mkpath(QStringLiteral("screenshots"));
    QVERIFY(orv::report::renderPageImage(page, 100).save(dir.filePath(QStringLiteral("screenshots/") + name)));
}

}  // namespace

class TstOrvelaLibDesigns : public QObject {
    Q_OBJECT
private slots:
    void designsPrepare_data();
    void designsPrepare();
};

// The first name in each list has a special part: its values are the ones looked for on the first
// page.
void TstOrvelaLibDesigns::designsPrepare_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QStringList>("dataSets");
    QTest::addColumn<bool>("landscape");
    const QStringList visitor{"rpMain", "rpNumune", "rpLogo"};
    QTest::newRow("RN0001") << "RN0001" << QStringList{"dbMain", "dbIplik", "dbBoya", "rpLogo"} << false;
    QTest::newRow("RZ0001") << "RZ0001" << visitor << false;
    QTest::newRow("RF0001") << "RF0001" << QStringList{"rpMain2", "rpNumune2", "rpLogo"} << true;
    QTest::newRow("RK0001") << "RK0001" << QStringList{"rpMain"} << false;
    QTest::newRow("RZ0002") << "RZ0002" << visitor << false;
    QTest::newRow("RF0002") << "RF0002" << QStringList{"rpMain", "rpLogo"} << false;
    QTest::newRow("RK0002") << "RK0002" << QStringList{"rpMain"} << false;
    QTest::newRow("RZ0003") << "RZ0003" << visitor << false;
    QTest::newRow("RZ0004") << "RZ0004" << visitor << false;
    QTest::newRow("RN0002") << "RN0002" << QStringList{"dbMain", "dbRenk", "rpLogo"} << false;
    QTest::newRow("RK0003") << "RK0003" << QStringList{"rpMain", "rpCareSym"} << true;
    QTest::newRow("RK0004") << "RK0004" << QStringList{"rpMainS"} << true;
}

// Each design reads exactly the data sets its callers provide, opens without
// a problem and lays out pages over sample rows of them.
void TstOrvelaLibDesigns::designsPrepare()
{
    QFETCH(QString, id);
    QFETCH(QStringList, dataSets);
    QFETCH(bool, landscape);
    const QByteArray xml = designBytes(id);
    QVERIFY2(xml.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>"), qPrintable(id));
    const orv::report::DesignLoadResult loaded = orv::report::loadDesign(xml);
    QVERIFY(loaded.ok);
    QVERIFY2(loaded.problems.isEmpty(),
             qPrintable(loaded.problems.value(0).path + u' ' + loaded.problems.value(0).message));
    QCOMPARE(loaded.design.pages.size(), 1);
    QCOMPARE(loaded.design.pages.first().setup.landscape, landscape);
    orv::test::checkDesignGeometry(loaded.design, id);
    // A check that fails inside checkDesignGeometry does not leave this function, so the test
    // stops here itself.
    QVERIFY(!QTest::currentTestFailed());

    const Uses uses = usesOf(xml);
    QStringList used = uses.fields.keys();
    QStringList expected = dataSets;
    // QCOMPARE on lists depends on order, so both are sorted. dataSets itself stays unsorted,
    // because its first entry is needed below.
    used.sort(Qt::CaseInsensitive);
    expected.sort(Qt::CaseInsensitive);
    QCOMPARE(used, expected);

    // Owns the data sets until the test ends. The pointers keep each object at its address while
    // the vector grows, so a reference to one stays valid through prepareReport.
    std::vector<std::unique_ptr<MemoryDataSet>> sets;
    orv::report::DataSets all;
    QStringList values;
    for (int s = 0; s < dataSets.size(); ++s) {
        const QString& name = dataSets[s];
        const QStringList fields = uses.fields.value(name);
        QVector<MemoryDataSet::Row> rows;
        for (int r = 0; r < 3; ++r) {
            MemoryDataSet::Row row;
            for (int f = 0; f < fields.size(); ++f)
                row << sampleValue(name, s, r, f, uses, fields[f]);
            rows << row;
        }
        // Keeps only the texts of the first row. Dates and null pictures are left out, as they
        // have no fixed text to search for.
        if (s == 0)
            for (const QVariant& v : std::as_const(rows.first()))
                if (v.typeId() == QMetaType::QString)
                    values << v.toString();
        sets.push_back(std::make_unique<MemoryDataSet>(name, fields, rows));
        all.add(*sets.back());
    }
    orv::report::CollectingSink sink;
    const orv::report::PrepareResult result = orv::report::prepareReport(loaded.design, all, sink);
    QVERIFY2(result.problems.isEmpty(), qPrintable(result.problems.join(QStringLiteral("; "))));
    QVERIFY(result.pageCount >= 1);
    const orv::report::PreparedPage& page = sink.report().pages.first();
    // One value found within any item is enough; contains allows for other text around it.
    bool shown = false;
    for (const orv::report::PreparedItem& item : page.items)
        for (const QString& v : std::as_const(values))
            shown = shown || item.text.contains(v);
    QVERIFY2(shown, "the first data set's values are on the first page");
    saveScreenshot(page, QStringLiteral("orvelalib-%1.png").arg(id));
}

QTEST_MAIN(TstOrvelaLibDesigns)
#include "tst_orvelalibdesigns.moc"
