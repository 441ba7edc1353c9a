/*
 * Exports small prepared reports to PDF, HTML, RTF, JPEG and DOCX and checks the files that come
 * out. Helper functions build the reports, and most tests pass them to exportReport with a target
 * in a temporary folder. Where the state between two pages matters, a test drives a sink by hand
 * instead: beginReport, addPage, then endReport or none. Results are read back from outside, with
 * poppler and unzip tools, an XML reader, an image reader or plain byte searches, and a test whose
 * tool is not installed skips itself. The ZIP writer and the mail sender are tested directly. No
 * state passes from one test to the next.
 */
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "platform/report/export/emailsender.h"
#include "platform/report/export/jpegsink.h"
#include "platform/report/export/pdfsink.h"
#include "platform/report/export/reportexport.h"
#include "platform/report/export/rtfsink.h"
#include "platform/report/export/zipwriter.h"

using namespace orv::report;

// Lets the data tables carry ExportFormat as a column type. The macro has to stand at global
// scope, hence the fully qualified name.
Q_DECLARE_METATYPE(orv::report::ExportFormat)

namespace {

// Letters such as Ş, Ğ, İ and ı lie outside Latin-1, so an export that loses the encoding on the
// way cannot match this string.
const QString kTurkish = QStringLiteral("ŞĞİıÜÖÇşğüöç Kumaş Tanımı");

// Leaves the kind at its default, which the exporters write as text.
PreparedItem text(const QString& s, QRectF rect)
{
    PreparedItem item;
    item.text = s;
    item.rect = rect;
    return item;
}

PreparedItem picture(const QImage& image, QRectF rect)
{
    PreparedItem item;
    item.kind = PreparedItem::Kind::Picture;
    item.picture = image;
    item.rect = rect;
    return item;
}

// Two pages of different paper: an A4 sheet and a thermal label.
PreparedReport fixture()
{
    // The first page sets no paper size: the tests rely on the default being A4, 210 x 297 mm.
    PreparedReport report;
    report.name = QStringLiteral("Etiket");
    PreparedPage a4;
    a4.items << text(kTurkish, QRectF(10, 10, 120, 8)) << text(QStringLiteral("A<B & C"), QRectF(10, 20, 50, 8));
    PreparedItem code;
    // No symbology is set here, so the default applies. In DOCX and RTF this one item comes out
    // twice over, as a picture of the bars and as the digits in text, and the counts in the tests
    // depend on that.
    code.kind = PreparedItem::Kind::Barcode;
    code.text = QStringLiteral("10025");
    code.rect = QRectF(10, 40, 40, 15);
    a4.items << code;
    PreparedPage label;
    // The fractions matter: 100.6 mm is 5703 twips, while a width rounded to 101 mm would give
    // 5726 and fail the DOCX and RTF checks.
    label.paperSize = QSizeF(100.6, 76.6);
    label.items << text(QStringLiteral("KALİTE-10025"), QRectF(5, 5, 60, 8));
    report.pages << a4 << label;
    return report;
}

PreparedItem code(Symbology symbology, const QString& data, QRectF rect)
{
    PreparedItem item;
    item.kind = PreparedItem::Kind::Barcode;
    item.symbology = symbology;
    item.text = data;
    item.rect = rect;
    return item;
}

// Declared ahead of its definition because labelSheet needs it for the care symbols.
QImage noise(int side);

// Labels of 90 x 40 in two columns 5 apart, filled down: six under a
// heading on the first page, one on the second. Each holds its code and
// fabric, a Code 128 under them, a QR code beside them and two care
// symbols side by side; the last one also a note over its code.
PreparedReport labelSheet()
{
    // The generator in noise has a fixed seed, so the two symbols get different sides to be
    // different pictures. All seven labels share them, which lets the DOCX test expect their strip
    // to be stored once.
    const QImage washing = noise(8);
    const QImage ironing = noise(9);
    PreparedReport report;
    report.name = QStringLiteral("Etiketler");
    // Runs on across both pages, so the ids go from 100001 to 100006 on the first and 100007 falls
    // on the second. No two labels share a code picture.
    int n = 0;
    for (int count : {6, 1}) {
        PreparedPage page;
        if (report.pages.isEmpty())
            page.items << text(QStringLiteral("Örme etiketleri"), QRectF(10, 2, 100, 6));
        for (int i = 0; i < count; ++i) {
            // Division picks the column and remainder the row. Label i = 4 is in column 1, row 1,
            // at (10 + 95, 10 + 45) = (105, 55). The steps of 95 and 45 are the label's 90 x 40
            // plus a gap of 5.
            const QPointF at(10 + (i / 3) * 95, 10 + (i % 3) * 45);
            // Turns coordinates inside the label into page coordinates.
            const auto place = [&](double x, double y, double w, double h) {
                return QRectF(at + QPointF(x, y), QSizeF(w, h));
            };
            const QString id = QString::number(100001 + n++);
            // A cell names its items by the index of the first and their count, so a label's items
            // must be added in one unbroken run. On the first page the heading takes index 0, so
            // the cells start at 1, 7, 13 and so on with 6 items each. The second page's cell
            // starts at 0 and has 7.
            const int first = int(page.items.size());
            page.items << text(QStringLiteral("ÖR-") + id, place(2, 2, 55, 7))
                       << text(QStringLiteral("Süprem Örme"), place(2, 9, 55, 5))
                       << code(Symbology::Code128, id, place(2, 16, 50, 10))
                       << code(Symbology::QrCode, QStringLiteral("https://numune.example/k/") + id,
                               place(62, 2, 24, 24))
                       << picture(washing, place(2, 29, 9, 9)) << picture(ironing, place(13, 29, 9, 9));
            if (count == 1)
                page.items << text(QStringLiteral("Numune"), place(30, 3, 20, 5));
            page.cells.push_back({place(0, 0, 90, 40), first, int(page.items.size()) - first});
        }
        report.pages << page;
    }
    return report;
}

// The elements of a document.xml: each start tag's name, in order, with
// the texts of its w:t elements.
struct WordElements {
    QStringList names;
    QStringList texts;
    QStringList tableTexts;  // the texts inside tables
    int count(const QString& name) const { return int(names.count(name)); }
};

// Walks the document once and keeps a depth of open tables, so a text counts as a table text
// wherever it sits below a tbl element. Names are compared without their namespace prefix: "tbl"
// stands for w:tbl.
WordElements wordElements(const QString& document)
{
    WordElements e;
    QXmlStreamReader xml(document);
    int tables = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"tbl")
            --tables;
        if (token != QXmlStreamReader::StartElement)
            continue;
        e.names << xml.name().toString();
        tables += xml.name() == u"tbl";
        if (xml.name() == u"t") {
            // readElementText also consumes the closing tag, so the loop goes on after the text
            // element.
            e.texts << xml.readElementText();
            if (tables > 0)
                e.tableTexts << e.texts.last();
        }
    }
    // A parse error is added as the last name. Callers must look at names.last() before they trust
    // the counts, since a broken document yields only the elements up to the break.
    if (xml.hasError())
        e.names << QStringLiteral("error: ") + xml.errorString();
    return e;
}

// Noise does not compress, so each stored copy of it shows in the file size.
QImage noise(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    // The fixed seed makes each call with the same side return the same pixels, so sizes and
    // comparisons are repeatable between runs.
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, random.generate() | 0xFF000000u);
    return image;
}

// Waits at most 30 seconds and returns standard output decoded as UTF-8, as the tests compare
// Turkish text in it. A program that crashed gives the exit code -1, so a caller comparing with 0
// fails.
QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(30000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool haveTool(const char* name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); }

// A file that cannot be opened gives an empty array, the same as an empty file, so callers check
// the content or the size.
QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed check in here marks the running test as failed but returns only from this helper; the
// test function itself goes on.
void writeFile(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Hidden files too: a staged file left behind starts with a dot.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the test of the same name, which then runs once per row.
class TestReportExport : public QObject {
    Q_OBJECT

private slots:
    void pdfHoldsTheTextAndEachPagesPaper()
    {
        if (!haveTool("pdftotext") || !haveTool("pdfinfo"))
            QSKIP("poppler-utils are not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.pdf"));
        const ExportResult result = exportReport(fixture(), ExportFormat::Pdf, file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.files, QStringList{file});

        // The dash makes pdftotext write to standard output instead of a file beside the PDF.
        const QString extracted = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        QVERIFY2(extracted.contains(kTurkish), qPrintable(extracted));
        QVERIFY(extracted.contains(QStringLiteral("KALİTE-10025")));

        // With a page range pdfinfo prints a size line for each page in it, which the two size
        // checks below need.
        const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("2"), file});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Etiket\\n"))));
        // 210 x 297 mm and 100.6 x 76.6 mm in points.
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12]"))));
        // 100.6 mm / 25.4 x 72 is 285.2 points and 76.6 mm is 217.1. The pattern leaves room for a
        // writer that rounds down.
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+28[45](\\.\\d+)? x 21[67]"))));
    }

    void pdfStoresARepeatedPictureOnce()
    {
        const QImage image = noise(200);
        PreparedReport one;
        PreparedPage page;
        page.items << picture(image, QRectF(10, 10, 30, 30));
        one.pages << page;
        // The fifty pages are copies of one page, so they all hold the same image.
        PreparedReport fifty;
        for (int i = 0; i < 50; ++i)
            fifty.pages << page;

        QTemporaryDir dir;
        const QString a = dir.filePath(QStringLiteral("one.pdf"));
        const QString b = dir.filePath(QStringLiteral("fifty.pdf"));
        QVERIFY(exportReport(one, ExportFormat::Pdf, a).ok);
        QVERIFY(exportReport(fifty, ExportFormat::Pdf, b).ok);
        const qint64 single = QFileInfo(a).size();
        // Guards the comparison below: if the picture were a small part of the file, fifty stored
        // copies might still stay under twice the size.
        QVERIFY(single > 30000);  // the picture dominates the file
        QVERIFY2(QFileInfo(b).size() < 2 * single, qPrintable(QString::number(QFileInfo(b).size())));
    }

    void pdfWritesPagesAsTheyArrive()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("akis.pdf"));
        PdfSink sink(file);
        sink.beginReport(QStringLiteral("Etiket"));
        for (int i = 0; i < 10; ++i) {
            PreparedPage page;
            // Noise has the same pixels on each call, so flipping and scaling make the ten
            // pictures differ. Page 3, for example, is flipped both ways and scaled to 197 pixels.
            // Equal pictures could be stored once and would then add nothing to the bytes written.
            page.items << picture(noise(200).mirrored(i % 2, i / 2 % 2).scaled(200 - i, 200 - i),
                                  QRectF(10, 10, 30, 30));
            sink.addPage(page);
        }
        // Ten different pictures are already on disk before the file is
        // finished, in the staged file that takes the target's name at the end.
        QVERIFY(!QFileInfo::exists(file));
        const qint64 written = sink.bytesWritten();
        // Five pictures' worth is asked for though ten were added, which leaves room for data
        // still held in buffers.
        QVERIFY2(written > 5 * 30000, qPrintable(QString::number(written)));
        sink.endReport();
        QVERIFY(sink.result().ok);
        // Shows that the staged file was renamed, not copied: nothing but the target is left in
        // the folder.
        QCOMPARE(filesIn(dir.path()), QStringList{QStringLiteral("akis.pdf")});
        QVERIFY(QFileInfo(file).size() >= written);
    }

    void jpegWritesOneFilePerPageOfThePagesSize()
    {
        QTemporaryDir dir;
        const QString base = dir.filePath(QStringLiteral("etiket.jpg"));
        ExportOptions options;
        // At 100 dpi 210 mm becomes 826.8 pixels, so 827, and 297 mm becomes 1169. The label's
        // 100.6 x 76.6 mm gives 396 x 302.
        options.imageDpi = 100;
        const ExportResult result = exportReport(fixture(), ExportFormat::Jpeg, base, options);
        QVERIFY2(result.ok, qPrintable(result.error));
        // The first page under the name typed, the next ones numbered from 2.
        const QStringList expected = {base, dir.filePath(QStringLiteral("etiket_2.jpg"))};
        QCOMPARE(result.files, expected);
        QCOMPARE(filesIn(dir.path()), (QStringList{QStringLiteral("etiket.jpg"), QStringLiteral("etiket_2.jpg")}));
        QCOMPARE(QImageReader(expected[0]).size(), QSize(827, 1169));
        QCOMPARE(QImageReader(expected[1]).size(), QSize(396, 302));
        // A report of one page keeps the name as typed, even one that ends in digits.
        PreparedReport single = fixture();
        single.pages.resize(1);
        const QString one = dir.filePath(QStringLiteral("RK0002.jpg"));
        QCOMPARE(exportReport(single, ExportFormat::Jpeg, one, options).files, QStringList{one});
        QCOMPARE(QImageReader(one).format(), QByteArray("jpeg"));
        // The suffix is added when missing, and the page number goes before a suffix that is
        // there, whose spelling is kept.
        QCOMPARE(JpegSink::pageFileName(QStringLiteral("/x/rapor"), 1), QStringLiteral("/x/rapor.jpg"));
        QCOMPARE(JpegSink::pageFileName(QStringLiteral("/x/rapor"), 3), QStringLiteral("/x/rapor_3.jpg"));
        QCOMPARE(JpegSink::pageFileName(QStringLiteral("/x/RAPOR.JPEG"), 2), QStringLiteral("/x/RAPOR_2.JPEG"));
    }

    void htmlHoldsTheTextsAndEmbedsPicturesOnce()
    {
        PreparedReport report = fixture();
        const QImage image = noise(20);
        for (PreparedPage& page : report.pages)
            page.items << picture(image, QRectF(60, 40, 20, 20));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.html"));
        const ExportResult result = exportReport(report, ExportFormat::Html, file);
        QVERIFY2(result.ok, qPrintable(result.error));

        const QString html = QString::fromUtf8(readAll(file));
        QVERIFY(html.contains(kTurkish));
        // The text's own markup characters must come out escaped, or a browser would read "<B" as
        // a tag.
        QVERIFY(html.contains(QStringLiteral("A&lt;B &amp; C")));
        QVERIFY(html.contains(QStringLiteral("width:100.60mm;height:76.60mm")));
        // Pictures are image elements (browsers print no backgrounds by
        // default): the photo on both pages with the same data, the barcode.
        QCOMPARE(html.count(QStringLiteral("<img ")), 3);
        QVERIFY(!html.contains(QStringLiteral("background-image")));
        static const QRegularExpression jpeg(QStringLiteral("src=\"(data:image/jpeg;base64,[^\"]+)\""));
        QStringList photos;
        // Captures the whole data address of each JPEG. The barcode is a PNG and does not match,
        // so two results mean the photo on each page.
        for (const QRegularExpressionMatch& m : jpeg.globalMatch(html))
            photos << m.captured(1);
        QCOMPARE(photos.size(), 2);
        QCOMPARE(photos[0], photos[1]);
        QVERIFY(html.contains(QStringLiteral("src=\"data:image/png;base64,")));  // the barcode
        QVERIFY(html.contains(QStringLiteral("@page p2{size:100.60mm 76.60mm;margin:0}")));
        QVERIFY(html.trimmed().endsWith(QStringLiteral("</html>")));
    }

    // Texts are text (searchable, editable), each page a section of its
    // paper, and a picture used on both pages is stored once.
    void docxHoldsTextAndStoresEachPictureOnce()
    {
        if (!haveTool("unzip"))
            QSKIP("unzip is not installed");
        PreparedReport report = fixture();
        const QImage image = noise(20);
        for (PreparedPage& page : report.pages)
            page.items << picture(image, QRectF(60, 40, 20, 20));
        // The top margin of 12 mm comes back below as 680 twips (12 / 25.4 x 1440). The text added
        // next is split into two literals because a hex escape takes all hex digits that follow:
        // written in one piece, the 1 would become part of \x0b.
        report.pages[0].margins = QMarginsF(10, 12, 10, 12);
        // A vertical tab pasted from a spreadsheet: not allowed in XML.
        report.pages[1].items << text(QStringLiteral("Satır\x0b"
                                                     "1\tA"),
                                      QRectF(5, 20, 60, 8));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.docx"));
        const ExportResult result = exportReport(report, ExportFormat::Docx, file);
        QVERIFY2(result.ok, qPrintable(result.error));

        int code = -1;
        // Tests the checksum of each entry without extracting anything; exit code 0 means the
        // archive is sound.
        run(QStringLiteral("unzip"), {QStringLiteral("-tq"), file}, &code);
        QCOMPARE(code, 0);
        // Lists the entry names alone, one a line, so the filter can count the stored pictures.
        QStringList media = run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file}).split(u'\n');
        media = media.filter(QStringLiteral("word/media/"));
        QCOMPARE(media.size(), 2);  // the photo once, the barcode's bars

        const QString document =
            run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")});
        QXmlStreamReader xml(document);
        int sections = 0;
        int blips = 0;
        QStringList widths, topMargins, texts;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"sectPr")
                ++sections;
            else if (xml.name() == u"pgSz")
                widths << xml.attributes().value(QStringLiteral("w:w")).toString();
            else if (xml.name() == u"pgMar")
                topMargins << xml.attributes().value(QStringLiteral("w:top")).toString();
            else if (xml.name() == u"blip")
                ++blips;
            else if (xml.name() == u"t")
                texts << xml.readElementText();
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(sections, 2);
        // Widths are in twips, 1440 to the inch: 210 mm gives 11905.5, written as 11906, and 100.6
        // mm gives 5703.
        QCOMPARE(widths, (QStringList{QStringLiteral("11906"), QStringLiteral("5703")}));
        QCOMPARE(topMargins, (QStringList{QStringLiteral("680"), QStringLiteral("0")}));
        // Three references to two stored pictures: the photo on each page and the barcode.
        QCOMPARE(blips, 3);
        // Document order counts here. The barcode's digits follow the texts before it, the
        // vertical tab is dropped and the ordinary tab stays.
        QCOMPARE(texts, (QStringList{kTurkish, QStringLiteral("A<B & C"), QStringLiteral("10025"),
                                     QStringLiteral("KALİTE-10025"), QStringLiteral("Satır1\tA")}));
    }

    // A word processor lays labels out as a table: one per page, the
    // labels' texts and pictures paragraphs in its cells, and only what
    // does not flow (the heading, a note over a code) in frames of its own.
    void docxLaysALabelSheetOutAsATable()
    {
        if (!haveTool("unzip"))
            QSKIP("unzip is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("etiket.docx"));
        PreparedReport report = labelSheet();
        QVERIFY(exportReport(report, ExportFormat::Docx, file).ok);
        const QString document =
            run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")});
        WordElements e = wordElements(document);
        QVERIFY2(!e.names.last().startsWith(u"error"), qPrintable(e.names.last()));
        QCOMPARE(e.count(QStringLiteral("tbl")), 2);
        QCOMPARE(e.count(QStringLiteral("txbx")), 2);  // the heading and the note
        QCOMPARE(e.count(QStringLiteral("anchor")), 2);
        QCOMPARE(e.count(QStringLiteral("inline")), 7 * 3);  // each label's two codes and its symbols as one
        // Fourteen different codes, two a label, and one strip of care symbols shared by all
        // labels.
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), file}).count(QStringLiteral("word/media/")),
                 7 * 2 + 1);
        QStringList expected;
        // Three texts a label: the number, the fabric and the digits of the Code 128. The QR code
        // adds no text.
        for (int i = 0; i < 7; ++i)
            expected << QStringLiteral("ÖR-%1").arg(100001 + i) << QStringLiteral("Süprem Örme")
                     << QString::number(100001 + i);
        // Both lists are sorted, so the check covers which texts are in the tables and not the
        // order of the cells.
        e.tableTexts.sort();
        expected.sort();
        QCOMPARE(e.tableTexts, expected);
        QVERIFY(e.texts.contains(QStringLiteral("Örme etiketleri")) && e.texts.contains(QStringLiteral("Numune")));
        // Under the labels' texts, as a label's background must be.
        QVERIFY(!document.contains(QStringLiteral("behindDoc=\"0\"")));
        // The first page: label, gap, label across (each label cut beside
        // its QR code); two rows of each label and the gaps between them.
        QCOMPARE(e.count(QStringLiteral("gridCol")), 2 + 1 + 2 + 2);
        QCOMPARE(e.count(QStringLiteral("tr")), 3 * 2 + 2 + 2);
        // Matches the first table only. Its columns must add up to the sheet's width, 90 + 5 + 90
        // = 185 mm, or 10488 twips.
        static const QRegularExpression grid(QStringLiteral("<w:tblGrid>(.*?)</w:tblGrid>"));
        long width = 0;
        static const QRegularExpression column(QStringLiteral("w:w=\"(\\d+)\""));
        for (const QRegularExpressionMatch& m : column.globalMatch(grid.match(document).captured(1)))
            width += m.captured(1).toLong();
        QCOMPARE(width, std::lround(185 / 25.4 * 1440));

        // Labels of unequal sizes are no sheet: their page keeps its frames.
        report.pages[0].cells[0].rect.setHeight(39);
        QVERIFY(exportReport(report, ExportFormat::Docx, file).ok);
        e = wordElements(
            run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")}));
        QCOMPARE(e.count(QStringLiteral("tbl")), 1);
        // The first page falls back to frames: the heading and three texts for each of six labels.
        // The second page is still a table, and its note adds the last frame, 20 in all.
        QCOMPARE(e.count(QStringLiteral("txbx")), 1 + 6 * 3 + 1);
    }

    // A sheet's codes are stored as bars on white, one bit of grey a pixel
    // (a word processor writes such a picture many times faster than one
    // with a transparent background), except where they lie over something
    // that must show through: a filled box under a label's QR code.
    void labelSheetCodesAreOpaqueGreyUnlessOverSomething()
    {
        if (!haveTool("unzip"))
            QSKIP("unzip is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("etiket.docx"));
        PreparedReport report = labelSheet();
        PreparedItem box;
        box.kind = PreparedItem::Kind::Rectangle;
        // The box spans 70 to 98 across and 10 to 38 down, so it encloses the QR code, which spans
        // 72 to 96 and 12 to 36.
        box.rect = QRectF(10 + 60, 10, 28, 28);  // under the first label's QR code
        box.fill = QColor(255, 240, 200);
        report.pages[0].items.insert(report.pages[0].cells[0].first, box);
        for (PreparedCell& c : report.pages[0].cells)
            c.first += c.first > 0 ? 1 : 0;
        report.pages[0].cells[0].count += 1;
        QVERIFY(exportReport(report, ExportFormat::Docx, file).ok);
        // No shell is involved, so the pattern reaches unzip as written and unzip itself matches
        // the entries.
        run(QStringLiteral("unzip"), {QStringLiteral("-q"), file, QStringLiteral("word/media/*"), QStringLiteral("-d"),
                                      dir.path()});
        int grey = 0;
        int transparent = 0;
        const QDir media(dir.filePath(QStringLiteral("word/media")));
        for (const QString& name : media.entryList(QDir::Files)) {
            const QImage image(media.filePath(name));
            QVERIFY2(!image.isNull(), qPrintable(name));
            if (image.width() < 100)
                continue;  // the symbols' strips
            if (image.hasAlphaChannel()) {
                ++transparent;
                continue;
            }
            ++grey;
            // Black bars on white: a code begins with a bar (the QR code
            // with its finder's corner), and the middle row crosses white.
            QVERIFY(image.allGray());
            QCOMPARE(qGray(image.pixel(0, 0)), 0);
            bool white = false;
            for (int x = 0; x < image.width() && !white; ++x)
                white = qGray(image.pixel(x, image.height() / 2)) == 255;
            QVERIFY(white);
        }
        QCOMPARE(transparent, 1);   // the QR code over the box
        // Fourteen codes less the one over the box leaves 13.
        QCOMPARE(grey, 7 * 2 - 1);  // every other code
    }

    void rtfLaysALabelSheetOutAsATable()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("etiket.rtf"));
        QVERIFY(exportReport(labelSheet(), ExportFormat::Rtf, file).ok);
        const QByteArray rtf = readAll(file);
        // The same row count as in the DOCX test: three label rows of two and two gaps on the
        // first page, then two rows for the single label.
        QCOMPARE(rtf.count("\\trowd"), 3 * 2 + 2 + 2);
        QCOMPARE(rtf.count("\\absw"), 2);  // the heading and the note
        // Unlike DOCX, the strip of symbols is written again in each label, so the count is three
        // pictures for each of seven labels.
        QCOMPARE(rtf.count("\\pngblip"), 7 * 3);
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        for (int i = 0; i < 7; ++i) {
            const QByteArray label = RtfSink::escaped(QStringLiteral("ÖR-%1").arg(100001 + i));
            const qsizetype at = rtf.indexOf(label);
            QVERIFY2(at > 0, label.constData());
            // Finds the last paragraph start before the label's text and requires it to be one
            // marked as inside a table. A label set in a frame would have a plain \pard there.
            QVERIFY(rtf.lastIndexOf("\\pard", at) == rtf.lastIndexOf("\\pard\\plain\\intbl", at));
        }
    }

    void rtfHoldsTextInFramesOnItsPages()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.rtf"));
        const ExportResult result = exportReport(fixture(), ExportFormat::Rtf, file);
        QVERIFY2(result.ok, qPrintable(result.error));
        const QByteArray rtf = readAll(file);
        QVERIFY(rtf.startsWith("{\\rtf1"));
        QCOMPARE(rtf.count("\\pngblip"), 1);  // the barcode's bars; its digits are text
        // The break stands between sections, so two pages have one.
        QCOMPARE(rtf.count("\\sect\\sectd"), 1);
        QCOMPARE(rtf.count("\\absw"), 5);  // four texts and the picture
        QVERIFY(rtf.contains(RtfSink::escaped(kTurkish)));
        QVERIFY(rtf.contains("\\pgwsxn5703"));
        QCOMPARE(rtf.count('{'), rtf.count('}'));
        // Ş is U+015E, 350 in decimal; the question mark is what a reader without Unicode shows
        // instead. Braces are escaped because they delimit RTF groups, and a newline becomes
        // \line.
        QCOMPARE(RtfSink::escaped(QStringLiteral("Şa{b}\nc")), QByteArray("\\u350?a\\{b\\}\\line c"));
    }

    void formats_data()
    {
        // The column's name and type must match the QFETCH in the tests that use this table.
        QTest::addColumn<ExportFormat>("format");
        QTest::newRow("pdf") << ExportFormat::Pdf;
        QTest::newRow("html") << ExportFormat::Html;
        QTest::newRow("rtf") << ExportFormat::Rtf;
        QTest::newRow("jpeg") << ExportFormat::Jpeg;
        QTest::newRow("docx") << ExportFormat::Docx;
    }

    void unwritableFileFails_data() { formats_data(); }
    void unwritableFileFails()
    {
        QFETCH(ExportFormat, format);
        const QString file = QStringLiteral("/nonexistent-orvela-dir/rapor.") + exportSuffix(format);
        const ExportResult result = exportReport(fixture(), format, file);
        QVERIFY(!result.ok);
        // Only the folder is compared, as the file name in the message may depend on the format.
        QVERIFY(result.error.contains(QStringLiteral("/nonexistent-orvela-dir/")));
        QVERIFY(result.files.isEmpty());
    }

    // An export stopped midway (an exception, a crash of the run) leaves the
    // previous file whole and no half-written file beside it.
    void exportStoppedMidwayKeepsThePreviousFile_data() { formats_data(); }
    void exportStoppedMidwayKeepsThePreviousFile()
    {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.") + exportSuffix(format));
        // JPEG finishes a file with each page, so the first page is already in place when the
        // export stops. The old file therefore stands under the second page's name, which is never
        // reached.
        const QString target = format == ExportFormat::Jpeg ? JpegSink::pageFileName(file, 2) : file;
        writeFile(target, "önceki rapor");
        {
            // The sink is destroyed at the end of this block without endReport, which stands for
            // the interrupted run. The folder is checked only after that, since the clean-up
            // happens on destruction.
            const std::unique_ptr<ExportSink> sink = makeExportSink(format, file);
            const PreparedReport report = fixture();
            sink->beginReport(report.name);
            sink->addPage(report.pages.first());
            QVERIFY(!sink->failed());
        }
        QCOMPARE(readAll(target), QByteArray("önceki rapor"));
        QStringList expected{QFileInfo(target).fileName()};
        if (format == ExportFormat::Jpeg)
            expected.prepend(QFileInfo(JpegSink::pageFileName(file, 1)).fileName());
        QCOMPARE(filesIn(dir.path()), expected);
    }

    void finishedExportReplacesTheFileAndKeepsItsPermissions_data() { formats_data(); }
    void finishedExportReplacesTheFileAndKeepsItsPermissions()
    {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.") + exportSuffix(format));
        const QString first = format == ExportFormat::Jpeg ? JpegSink::pageFileName(file, 1) : file;
        // The old content is 13 bytes long, so a size above 100 later proves that the file was
        // replaced.
        writeFile(first, "önceki rapor");
        const QFile::Permissions shared = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
        QVERIFY(QFile::setPermissions(first, shared));

        const ExportResult result = exportReport(fixture(), format, file);
        QVERIFY2(result.ok, qPrintable(result.error));
        QVERIFY(readAll(first).size() > 100);
        // Qt also reports what the current user may do, which was not part of the permissions set,
        // so those flags are masked out before comparing.
        QCOMPARE(QFileInfo(first).permissions() & ~(QFile::ReadUser | QFile::WriteUser), shared);
        // As many files as reported, two for JPEG and one otherwise, so no staged file remains.
        QCOMPARE(filesIn(dir.path()).size(), result.files.size());
    }

    // The finished file cannot take the target's name: reported, never success.
    void targetThatCannotBeReplacedFails_data() { formats_data(); }
    void targetThatCannotBeReplacedFails()
    {
        QFETCH(ExportFormat, format);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("rapor.") + exportSuffix(format));
        const QString target = format == ExportFormat::Jpeg ? JpegSink::pageFileName(file, 1) : file;
        // A folder with something in it takes the target's name, so the finished file cannot be
        // renamed onto it.
        QVERIFY(QDir().mkpath(target + QStringLiteral("/dolu")));
        const ExportResult result = exportReport(fixture(), format, file);
        QVERIFY(!result.ok);
        QCOMPARE(result.error, kCannotWriteFile.arg(target));
        QVERIFY(result.files.isEmpty());
        // Only the blocking folder is left: the staged file is removed, and for JPEG no second
        // page is written either.
        QCOMPARE(filesIn(dir.path()), QStringList{QFileInfo(target).fileName()});
    }

    // Past 4 GB or 65,535 entries the classic fields overflow; forcing the
    // ZIP64 form on small entries shows that readers accept it.
    void zipTakesTheZip64FormBeyondTheClassicFields()
    {
        if (!haveTool("unzip"))
            QSKIP("unzip is not installed");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("buyuk.zip"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The low limit brings out the ZIP64 form with an entry of just 300 bytes.
        ZipWriter zip(100);
        QVERIFY(zip.open(&out));
        const QByteArray big(300, 'x');
        QVERIFY(zip.add(QStringLiteral("küçük.txt"), "kısa"));
        QVERIFY(zip.add(QStringLiteral("word/büyük.bin"), big));
        QVERIFY(zip.add(QStringLiteral("son.txt"), "son"));
        QVERIFY(zip.close());
        // Closed before unzip runs, so that buffered bytes are on disk. The archive's own close
        // must come first, as it still writes to this file.
        out.close();

        int code = -1;
        const QString test = run(QStringLiteral("unzip"), {QStringLiteral("-t"), file}, &code);
        QVERIFY2(code == 0, qPrintable(test));
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("son.txt")}),
                 QStringLiteral("son"));
        QCOMPARE(run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/büyük.bin")}).size(),
                 300);
        QVERIFY(readAll(file).contains(QByteArray("\x50\x4b\x06\x06", 4)));  // the ZIP64 end record
    }

    void emailHandsAPrivatePdfToTheMailClient()
    {
        QString program;
        QStringList arguments;
        // The launcher is replaced by a function that records the call, so no mail client starts.
        EmailSender sender([&](const QString& p, const QStringList& a) {
            program = p;
            arguments = a;
            return true;
        });
        PreparedReport report = fixture();
        report.name = QStringLiteral("Sipariş 12/2026");
        const ExportResult result = sender.send(report);
        QVERIFY2(result.ok, qPrintable(result.error));

        QCOMPARE(program, QStringLiteral("xdg-email"));
        const int at = arguments.indexOf(QStringLiteral("--attach"));
        QVERIFY(at >= 0 && at + 1 < arguments.size());
        const QFileInfo pdf(arguments.at(at + 1));
        QVERIFY(pdf.isAbsolute() && pdf.exists() && pdf.size() > 0);
        // The slash in the report's name cannot be part of a file name and becomes an underscore,
        // while the subject keeps the name unchanged.
        QCOMPARE(pdf.fileName(), QStringLiteral("Sipariş 12_2026.pdf"));
        QVERIFY(readAll(pdf.filePath()).startsWith("%PDF"));
        // The folder holding the PDF must not be readable by the group or others.
        QCOMPARE(QFileInfo(pdf.path()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
        QCOMPARE(arguments.mid(0, 2), (QStringList{QStringLiteral("--subject"), report.name}));
        // After a successful start the PDF stays, because the mail client reads it later. The test
        // therefore removes the folder itself.
        QDir(pdf.path()).removeRecursively();

        // Plays a mail program that does not start. The attachment is the last argument, and its
        // folder is removed here, where its path is known, so the test leaves nothing behind.
        EmailSender failing([](const QString&, const QStringList& a) {
            QDir(QFileInfo(a.last()).path()).removeRecursively();
            return false;
        });
        const ExportResult failed = failing.send(report);
        QVERIFY(!failed.ok);
        QCOMPARE(failed.error, kMailStartFailed.arg(kMailProgram));
    }
};

// Supplies main and runs the tests. The generated moc code is included below because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
