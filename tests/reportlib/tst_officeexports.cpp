#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/report/export/reportexport.h"
#include "tests/reportlib/sampledesign.h"

using namespace orv::report;

// Our DOCX, RTF and HTML of a knitted sample report, a label sheet and an
// order contract, read by the programs users open them with: LibreOffice
// (one headless run converts every file to PDF) and Chromium's print. What
// they show must be what our own PDF shows: the same pages of the same
// paper, every word, and barcodes that still scan.
struct Sample {
    QString id;
    QString base;  // path without suffix
    int pages = 0;
    QStringList barcodes;
    QVector<QVector<QRectF>> texts;  // each page's text boxes, where glyphs may be set differently
    bool sheet = false;              // labels side by side: a table in a word processor
};

namespace {

QString run(const QString& program, const QStringList& arguments, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, arguments);
    if (!p.waitForFinished(timeoutMs))
        p.kill();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool haveTool(const char* name) { return !QStandardPaths::findExecutable(QLatin1String(name)).isEmpty(); }

QSet<QString> words(const QString& pdf)
{
    const QStringList list = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                                 .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// Page sizes in whole points, in order.
QStringList pageSizes(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                         QStringLiteral("-l"), QStringLiteral("9999"), pdf});
    QStringList sizes;
    static const QRegularExpression size(QStringLiteral("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+)"));
    for (const QRegularExpressionMatch& m : size.globalMatch(info))
        sizes << QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
    return sizes;
}

QStringList decodedBarcodes(const QString& pdf, const QString& work)
{
    const QString prefix = work + u'/' + QFileInfo(pdf).completeBaseName();
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"), pdf, prefix});
    QStringList images;
    for (const QString& f : QDir(work).entryList({QFileInfo(prefix).fileName() + QStringLiteral("-*.png")}))
        images << work + u'/' + f;
    if (images.isEmpty())
        return {};
    return run(QStringLiteral("zbarimg"), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + images)
        .split(u'\n', Qt::SkipEmptyParts);
}

// Images drawn on the pages (their transparency masks not counted).
int imagesIn(const QString& pdf)
{
    int n = 0;
    for (const QString& line : run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split(u'\n')) {
        const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
        n += columns.size() > 2 && columns[2] == u"image";
    }
    return n;
}

// One page of a PDF as poppler draws it, in grey; each drawn once.
QImage pageImage(const QString& pdf, int page, int dpi, const QString& work)
{
    static QHash<QString, QImage> drawn;
    const QString key = QStringLiteral("%1|%2|%3").arg(pdf).arg(page).arg(dpi);
    if (auto it = drawn.constFind(key); it != drawn.constEnd())
        return it.value();
    const QString prefix = work + QStringLiteral("/page-%1").arg(drawn.size());
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                                     QString::number(page), QStringLiteral("-l"), QString::number(page), pdf, prefix});
    const QImage image = QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
    drawn.insert(key, image);
    return image;
}

bool dark(const QImage& image, int x, int y) { return image.constScanLine(y)[x] < 128; }

// The points where the other drawing has ink farther than radius pixels
// from any ink of ours, outside the areas where it sets texts (its glyphs
// may run a little wider there): a stroke of its own.
QList<QPoint> strayInk(const QImage& ours, const QImage& theirs, int radius, const QList<QRect>& texts)
{
    const int w = std::min(ours.width(), theirs.width());
    const int h = std::min(ours.height(), theirs.height());
    // Our ink grown by the radius, first along the rows, then the columns.
    std::vector<uchar> across(size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (dark(ours, x, y))
                for (int d = std::max(0, x - radius); d <= std::min(w - 1, x + radius); ++d)
                    across[size_t(y) * w + d] = 1;
    QList<QPoint> stray;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!dark(theirs, x, y)
                || std::any_of(texts.begin(), texts.end(), [&](const QRect& t) { return t.contains(x, y); }))
                continue;
            bool near = false;
            for (int d = std::max(0, y - radius); d <= std::min(h - 1, y + radius) && !near; ++d)
                near = across[size_t(d) * w + x];
            if (!near)
                stray << QPoint(x, y);
        }
    return stray;
}

// The width in pixels of the dark run that crosses the point along a row
// (or a column), looking up to reach pixels either way for it.
int runWidth(const QImage& image, QPoint at, bool alongRow, int reach)
{
    const auto isDark = [&](int d) {
        const QPoint p = alongRow ? QPoint(at.x() + d, at.y()) : QPoint(at.x(), at.y() + d);
        return image.rect().contains(p) && dark(image, p.x(), p.y());
    };
    int start = -reach;
    while (start <= reach && !isDark(start))
        ++start;
    if (start > reach)
        return 0;
    int end = start;
    while (isDark(end + 1))
        ++end;
    return end - start + 1;
}

// The folder beside the test programs where the pages drawn here are left
// for a person to look at (no window is shown, so no look to install).
QString pageFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

class TstOfficeExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wordProcessorsShowWhatThePdfShows_data();
    void wordProcessorsShowWhatThePdfShows();
    void htmlPicturesSurviveImportAndPrint_data();
    void htmlPicturesSurviveImportAndPrint();
    void touchingFramesShareOneLine_data();
    void touchingFramesShareOneLine();

private:
    QTemporaryDir m_dir;
    QString m_converted;
    QList<Sample> m_samples;
    PreparedPage m_framed;  // the shipment label's first page: framed cells that touch
};

void TstOfficeExports::initTestCase()
{
    for (const char* tool :
         {"soffice", "chromium", "pdftotext", "pdfinfo", "pdftoppm", "pdfimages", "zbarimg", "unzip"})
        if (!haveTool(tool))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));

    QStringList files;
    for (const auto& [id, rows] :
         {std::pair{"RP1005R", 2}, std::pair{"RK0001", 3}, std::pair{"RP1001R", 3}, std::pair{"RP1007", 1}}) {
        const PreparedReport report =
            orv::test::preparedSample(orv::test::fileBytes(QStringLiteral(FACTORY_REPORTS "/%1.xml").arg(id)), rows);
        QVERIFY2(!report.pages.isEmpty(), id);
        if (QLatin1String(id) == u"RP1007")
            m_framed = report.pages.first();
        Sample sample{QLatin1String(id),
                      m_dir.filePath(QLatin1String(id)),
                      int(report.pages.size()),
                      {},
                      {},
                      !report.pages.first().cells.isEmpty()};
        for (const PreparedPage& page : report.pages) {
            sample.texts.append(QVector<QRectF>());
            for (const PreparedItem& item : page.items) {
                if (item.kind == PreparedItem::Kind::Barcode && !item.text.isEmpty())
                    sample.barcodes << item.text;
                if (item.kind == PreparedItem::Kind::Text)
                    sample.texts.last() << item.rect;
            }
        }
        for (ExportFormat format : {ExportFormat::Pdf, ExportFormat::Docx, ExportFormat::Rtf, ExportFormat::Html}) {
            const QString suffix = exportSuffix(format);
            // Distinct names, so that one conversion run puts all PDFs in one folder.
            const QString file = format == ExportFormat::Pdf ? sample.base + QStringLiteral(".pdf")
                                                             : sample.base + u'_' + suffix + u'.' + suffix;
            const ExportResult result = exportReport(report, format, file);
            QVERIFY2(result.ok, qPrintable(result.error));
            if (format != ExportFormat::Pdf)
                files << file;
        }
        m_samples << sample;
    }

    // One LibreOffice for all files, with a profile of its own so that it
    // neither meets a running office nor leaves settings behind.
    m_converted = m_dir.filePath(QStringLiteral("lo"));
    QDir().mkpath(m_converted);
    const QString profile = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("profile"))).toString();
    run(QStringLiteral("soffice"),
        QStringList{QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--headless"),
                    QStringLiteral("--norestore"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), m_converted}
            + files,
        240000);

    // Chromium prints the HTML as a browser's print command does by default
    // (no backgrounds), to a PDF of the pages' paper.
    for (const Sample& sample : std::as_const(m_samples)) {
        run(QStringLiteral("chromium"),
            {QStringLiteral("--headless"), QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
             QStringLiteral("--no-pdf-header-footer"),
             QStringLiteral("--user-data-dir=") + m_dir.filePath(QStringLiteral("chromium")),
             QStringLiteral("--print-to-pdf=") + sample.base + QStringLiteral("_chromium.pdf"),
             QUrl::fromLocalFile(sample.base + QStringLiteral("_html.html")).toString()},
            120000);
    }
}

void TstOfficeExports::wordProcessorsShowWhatThePdfShows_data()
{
    QTest::addColumn<int>("sample");
    QTest::addColumn<QString>("format");
    for (int i = 0; i < m_samples.size(); ++i)
        for (const char* format : {"docx", "rtf"})
            QTest::newRow(qPrintable(m_samples[i].id + u' ' + QLatin1String(format)))
                << i << QString::fromLatin1(format);
}

void TstOfficeExports::wordProcessorsShowWhatThePdfShows()
{
    QFETCH(int, sample);
    QFETCH(QString, format);
    const Sample& s = m_samples[sample];
    const QString ours = s.base + QStringLiteral(".pdf");
    const QString theirs = m_converted + u'/' + s.id + u'_' + format + QStringLiteral(".pdf");
    QVERIFY2(QFileInfo::exists(theirs), "LibreOffice converted the file");
    // The label sheet is the word processor's table of labels, not frames.
    if (s.sheet) {
        const QString file = s.base + u'_' + format + u'.' + format;
        QVERIFY(format == u"docx"
                    ? run(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("word/document.xml")})
                          .contains(QStringLiteral("<w:tbl>"))
                    : orv::test::fileBytes(file).contains("\\trowd"));
    }

    const QStringList sizes = pageSizes(ours);
    QCOMPARE(sizes.size(), s.pages);
    QCOMPARE(pageSizes(theirs), sizes);

    const QSet<QString> expected = words(ours);
    QVERIFY(std::any_of(expected.begin(), expected.end(), [](const QString& w) {
        return std::any_of(w.begin(), w.end(), [](QChar c) { return c.unicode() > 0x7F; });
    }));  // Turkish letters among them
    QStringList missing = (expected - words(theirs)).values();
    missing.sort();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));

    const QStringList decoded = decodedBarcodes(theirs, m_dir.filePath(QString()));
    for (const QString& code : std::as_const(s.barcodes))
        QVERIFY2(decoded.contains(code), qPrintable(code + QStringLiteral(" not in ") + decoded.join(u',')));

    // Nothing drawn where our PDF has nothing: a line turned on its side
    // leaves a stroke across a frame's corner, out of the frame.
    for (int page = 1; page <= s.pages; ++page) {
        const QImage mine = pageImage(ours, page, 100, m_dir.path());
        const QImage other = pageImage(theirs, page, 100, m_dir.path());
        QVERIFY(!mine.isNull() && !other.isNull());
        if (page == 1) {
            other.save(pageFolder() + QStringLiteral("/officeexports_%1_%2.png").arg(s.id, format));
            mine.save(pageFolder() + QStringLiteral("/officeexports_%1_pdf.png").arg(s.id));
        }
        QList<QRect> texts;
        for (const QRectF& r : s.texts.value(page - 1))
            texts << QRect(QPoint(qRound(r.left() / 0.254), qRound(r.top() / 0.254)),
                           QPoint(qRound(r.right() / 0.254), qRound(r.bottom() / 0.254)));
        const QList<QPoint> stray = strayInk(mine, other, 4, texts);
        QVERIFY2(stray.isEmpty(), qPrintable(QStringLiteral("page %1: %2 stray pixels, the first at %3 x %4 mm")
                                                 .arg(page)
                                                 .arg(stray.size())
                                                 .arg(stray.value(0).x() * 0.254)
                                                 .arg(stray.value(0).y() * 0.254)));
    }
}

void TstOfficeExports::htmlPicturesSurviveImportAndPrint_data()
{
    QTest::addColumn<int>("sample");
    for (int i = 0; i < m_samples.size(); ++i)
        QTest::newRow(qPrintable(m_samples[i].id)) << i;
}

void TstOfficeExports::htmlPicturesSurviveImportAndPrint()
{
    QFETCH(int, sample);
    const Sample& s = m_samples[sample];
    const QString html = QString::fromUtf8(orv::test::fileBytes(s.base + QStringLiteral("_html.html")));
    const int pictures = int(html.count(QStringLiteral("<img ")));
    QVERIFY(pictures > 0);

    // LibreOffice's import keeps every picture.
    const QString imported = m_converted + u'/' + s.id + QStringLiteral("_html.pdf");
    QVERIFY2(QFileInfo::exists(imported), "LibreOffice converted the page");
    QCOMPARE(imagesIn(imported), pictures);

    // The browser prints them on the pages' paper, and the barcodes scan.
    const QString printed = s.base + QStringLiteral("_chromium.pdf");
    QVERIFY2(QFileInfo::exists(printed), "Chromium printed the page");
    QCOMPARE(pageSizes(printed), pageSizes(s.base + QStringLiteral(".pdf")));
    QCOMPARE(imagesIn(printed), pictures);
    const QStringList decoded = decodedBarcodes(printed, m_dir.filePath(QString()));
    for (const QString& code : std::as_const(s.barcodes))
        QVERIFY2(decoded.contains(code), qPrintable(code + QStringLiteral(" not in ") + decoded.join(u',')));
}

void TstOfficeExports::touchingFramesShareOneLine_data()
{
    QTest::addColumn<QString>("drawn");  // the PDF the other program made
    const QString base = m_converted + QStringLiteral("/RP1007_");
    QTest::newRow("docx in LibreOffice") << base + QStringLiteral("docx.pdf");
    QTest::newRow("rtf in LibreOffice") << base + QStringLiteral("rtf.pdf");
    QTest::newRow("html in Chromium's print") << m_dir.filePath(QStringLiteral("RP1007_chromium.pdf"));
}

// Two framed cells that touch share one line, as our PDF draws it: the
// edge between them is as thick as an outer edge, not two lines side by
// side.
void TstOfficeExports::touchingFramesShareOneLine()
{
    QFETCH(QString, drawn);
    QVERIFY2(QFileInfo::exists(drawn), qPrintable(drawn));
    const PreparedItem* label = nullptr;  // "Metraj / Meterage", its value right of it, the next row under both
    const PreparedItem* value = nullptr;
    for (const PreparedItem& item : std::as_const(m_framed.items)) {
        label = item.objectName == u"g0L" ? &item : label;
        value = item.objectName == u"g0" ? &item : value;
    }
    QVERIFY(label && value);
    QCOMPARE(label->rect.right(), value->rect.left());
    constexpr int dpi = 600;
    const auto px = [](double mm) { return qRound(mm / 25.4 * dpi); };
    const QImage ours = pageImage(m_dir.filePath(QStringLiteral("RP1007.pdf")), 1, dpi, m_dir.path());
    const QImage theirs = pageImage(drawn, 1, dpi, m_dir.path());
    QVERIFY(!ours.isNull() && !theirs.isNull());
    const int reach = px(0.5);
    const QRectF& r = label->rect;
    const int middle = px(r.center().y());
    const struct {
        const char* edge;
        QPoint at;
        bool alongRow;
    } edges[] = {
        {"shared left and right", {px(r.right()), middle}, true},
        {"outer left", {px(r.left()), middle}, true},
        {"shared top and bottom", {px(r.center().x()), px(r.bottom())}, false},
    };
    // A browser draws a border at least one of its pixels wide (0.26 mm):
    // there the shared edge is as wide as an outer one; the word processors
    // draw the frame's own width, as our PDF does.
    const bool browser = drawn.endsWith(QStringLiteral("_chromium.pdf"));
    const int outer = runWidth(theirs, edges[1].at, true, reach);
    for (const auto& e : edges) {
        const int mine = runWidth(ours, e.at, e.alongRow, reach);
        const int other = runWidth(theirs, e.at, e.alongRow, reach);
        const bool single = browser ? qAbs(other - outer) <= 1 : qAbs(other - mine) <= 1;
        QVERIFY2(mine > 0 && other > 0 && single,
                 qPrintable(QStringLiteral("%1 edge: %2 px, the outer edge %3 px, ours %4 px")
                                .arg(QLatin1String(e.edge))
                                .arg(other)
                                .arg(outer)
                                .arg(mine)));
    }
}

QTEST_MAIN(TstOfficeExports)
#include "tst_officeexports.moc"
