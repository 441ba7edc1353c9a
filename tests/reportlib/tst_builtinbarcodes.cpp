#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pageimage.h"
#include "tests/reportlib/sampledesign.h"

using orv::report::PreparedItem;

// Every barcode and QR code of the built-in labels and reports, drawn by our
// painter at the resolutions users print and export at (150 dpi: the JPEG
// export; 203 and 300 dpi: thermal label printers; 600 dpi: office
// printers), is read back by zbar as the data it was given.
namespace {

struct Crop {
    QString file;
    QString expected;
    QString where;
};

// zbarimg over many files at once (one process for the whole test), the
// texts it found in each.
QHash<QString, QStringList> decodeAll(const QString& zbar, const QStringList& files)
{
    QProcess p;
    p.start(zbar, QStringList{QStringLiteral("--xml"), QStringLiteral("-q")} + files);
    p.waitForFinished(120000);
    QHash<QString, QStringList> found;
    QXmlStreamReader xml(p.readAllStandardOutput());
    QString source;
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == u"source")
            source = xml.attributes().value(QStringLiteral("href")).toString();
        else if (xml.name() == u"data")
            found[source] << xml.readElementText();
    }
    return found;
}

}  // namespace

class TstBuiltinBarcodes : public QObject {
    Q_OBJECT
private slots:
    void everyBarcodeDecodesAtPrinterResolutions();
    void rollLabelCodeHasTwoDotsPerModuleOnAThermalPrinter();
};

// The roll label goes to 203 dpi thermal printers: its 12-digit code gets
// modules of two dots, and ten modules of quiet zone on both sides stay
// clear of the texts beside it.
void TstBuiltinBarcodes::rollLabelCodeHasTwoDotsPerModuleOnAThermalPrinter()
{
    const orv::report::PreparedPage page =
        orv::test::preparedSample(orv::test::fileBytes(QStringLiteral(FACTORY_REPORTS "/RK0002.xml"))).pages.value(0);
    const PreparedItem* code = nullptr;
    for (const PreparedItem& item : page.items)
        if (item.kind == PreparedItem::Kind::Barcode)
            code = &item;
    QVERIFY(code);
    QCOMPARE(code->text.size(), 12);
    const double dpi = 203;
    const QImage image = orv::report::renderPageImage(page, dpi);
    // A row through the bars, above the digits under them.
    const int y = orv::report::mmToPixels(code->rect.top() + code->rect.height() / 3, dpi);
    QVector<int> dark;
    for (int x = 0; x < orv::report::mmToPixels(code->rect.right(), dpi); ++x)
        if (qGray(image.pixel(x, y)) < 128)
            dark << x;
    QVERIFY(!dark.isEmpty());
    int narrowest = INT_MAX;
    for (int i = 1, run = 1; i <= dark.size(); ++i) {
        if (i < dark.size() && dark[i] == dark[i - 1] + 1) {
            ++run;
            continue;
        }
        narrowest = std::min(narrowest, run);
        run = 1;
    }
    QCOMPARE(narrowest, 2);
    const int modules = 101;
    QCOMPARE(dark.last() - dark.first() + 1, modules * 2);  // from the start bar to the stop bar
    QVERIFY2(dark.first() >= 20, qPrintable(QString::number(dark.first())));
    // Nothing else dark in the quiet zone right of the code, over the code's height.
    const int quietEnd = dark.last() + 20;
    for (int yy = orv::report::mmToPixels(code->rect.top(), dpi);
         yy < orv::report::mmToPixels(code->rect.bottom(), dpi); ++yy)
        for (int x = dark.last() + 1; x <= quietEnd && x < image.width(); ++x)
            QVERIFY2(qGray(image.pixel(x, yy)) >= 128, qPrintable(QStringLiteral("%1,%2").arg(x).arg(yy)));
}

void TstBuiltinBarcodes::everyBarcodeDecodesAtPrinterResolutions()
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty())
        QSKIP("zbarimg is not installed");

    // RK0005 prints the RK0001 designs; RK0001 and RK0003 in their three
    // sheet layouts. The report library ships designs of its own.
    const QStringList factory{"RK0001",  "RK0001_2", "RK0001_3", "RK0002",  "RK0003", "RK0003_2",
                              "RK0003_3", "RN0002",   "RP1005R",  "RP1007", "RP1008"};
    QStringList paths;
    for (const QString& id : factory)
        paths << QStringLiteral(FACTORY_REPORTS "/%1.xml").arg(id);
    for (const char* id : {"RK0001", "RK0002", "RK0003", "RN0001", "RN0002"})
        paths << QStringLiteral(ORVELALIB_DESIGNS "/%1.xml").arg(id);

    QTemporaryDir dir;
    QVector<Crop> crops;
    int qrCodes = 0;
    for (const QString& path : std::as_const(paths)) {
        const QByteArray xml = orv::test::fileBytes(path);
        QVERIFY2(!xml.isEmpty(), qPrintable(path));
        const orv::report::PreparedPage page = orv::test::preparedSample(xml).pages.value(0);
        QVector<const PreparedItem*> symbols;
        for (const PreparedItem& item : page.items)
            if (item.kind == PreparedItem::Kind::Barcode && !item.text.isEmpty())
                symbols << &item;
        const QString name = QFileInfo(path).dir().dirName() + u'/' + QFileInfo(path).baseName();
        QVERIFY2(!symbols.isEmpty(), qPrintable(name + QStringLiteral(": no barcode on the page")));

        for (double dpi : {150.0, 203.0, 300.0, 600.0}) {
            const QImage image = orv::report::renderPageImage(page, dpi);
            for (const PreparedItem* item : std::as_const(symbols)) {
                qrCodes += item->symbology == orv::report::Symbology::QrCode && dpi == 150.0;
                // The symbol with a little of the page around it, as a
                // scanner's window sees it.
                const QRectF around = item->rect.adjusted(-3, -3, 3, 3);
                const QRect pixels(QPoint(orv::report::mmToPixels(around.left(), dpi),
                                          orv::report::mmToPixels(around.top(), dpi)),
                                   QPoint(orv::report::mmToPixels(around.right(), dpi),
                                          orv::report::mmToPixels(around.bottom(), dpi)));
                const QString file = dir.filePath(QStringLiteral("%1.png").arg(crops.size()));
                QVERIFY(image.copy(pixels.intersected(image.rect()))
                            .convertToFormat(QImage::Format_Grayscale8)
                            .save(file));
                crops << Crop{file, item->text, QStringLiteral("%1 %2 at %3 dpi").arg(name, item->objectName).arg(dpi)};
            }
        }
    }
    QVERIFY2(qrCodes >= 6, "the knitted and woven labels carry their QR codes");

    QStringList files;
    for (const Crop& crop : std::as_const(crops))
        files << crop.file;
    const QHash<QString, QStringList> found = decodeAll(zbar, files);
    QStringList unread;
    for (const Crop& crop : std::as_const(crops))
        if (!found.value(crop.file).contains(crop.expected))
            unread << crop.where + QStringLiteral(" (\"%1\" read as \"%2\")")
                                       .arg(crop.expected, found.value(crop.file).join(QStringLiteral("\", \"")));
    QVERIFY2(unread.isEmpty(), qPrintable(unread.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TstBuiltinBarcodes)
#include "tst_builtinbarcodes.moc"
