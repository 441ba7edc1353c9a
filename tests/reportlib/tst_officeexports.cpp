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
    const QStringList list =
        run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).split(QRegularExpression(QStringLiteral("\\s+")),
                                                                           Qt::SkipEmptyParts);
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
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), pdf, prefix});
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

}  // namespace

class TstOfficeExports : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void wordProcessorsShowWhatThePdfShows_data();
    void wordProcessorsShowWhatThePdfShows();
    void htmlPicturesSurviveImportAndPrint_data();
    void htmlPicturesSurviveImportAndPrint();

private:
    QTemporaryDir m_dir;
    QString m_converted;
    QList<Sample> m_samples;
};

void TstOfficeExports::initTestCase()
{
    for (const char* tool : {"soffice", "chromium", "pdftotext", "pdfinfo", "pdftoppm", "pdfimages", "zbarimg"})
        if (!haveTool(tool))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));

    QStringList files;
    for (const auto& [id, rows] : {std::pair{"RP1005R", 2}, std::pair{"RK0001", 3}, std::pair{"RP1001R", 3}}) {
        const PreparedReport report =
            orv::test::preparedSample(orv::test::fileBytes(QStringLiteral(FACTORY_REPORTS "/%1.xml").arg(id)), rows);
        QVERIFY2(!report.pages.isEmpty(), id);
        Sample sample{QLatin1String(id), m_dir.filePath(QLatin1String(id)), int(report.pages.size()), {}};
        for (const PreparedPage& page : report.pages)
            for (const PreparedItem& item : page.items)
                if (item.kind == PreparedItem::Kind::Barcode && !item.text.isEmpty())
                    sample.barcodes << item.text;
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
            QTest::newRow(qPrintable(m_samples[i].id + u' ' + QLatin1String(format))) << i << QString::fromLatin1(format);
}

void TstOfficeExports::wordProcessorsShowWhatThePdfShows()
{
    QFETCH(int, sample);
    QFETCH(QString, format);
    const Sample& s = m_samples[sample];
    const QString ours = s.base + QStringLiteral(".pdf");
    const QString theirs = m_converted + u'/' + s.id + u'_' + format + QStringLiteral(".pdf");
    QVERIFY2(QFileInfo::exists(theirs), "LibreOffice converted the file");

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

QTEST_MAIN(TstOfficeExports)
#include "tst_officeexports.moc"
