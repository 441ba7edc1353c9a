/*
 * Renders small prepared pages at a chosen resolution and judges the result by its pixels, not by
 * calls made to the painter. Each test places items in millimetres, draws the page with
 * renderPageImage() and measures the dark or red pixels. The helpers convert between millimetres
 * and pixels, find the box around matching pixels, count them, or split a pixel row into bars and
 * spaces. Barcode data is also read back with an outside scanner where one is installed.
 */
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/report/render/millimetres.h"
#include "platform/report/render/pageimage.h"
#include "platform/report/render/pagepainter.h"

using namespace orv::report;

// Lets HAlign be a column type in textFollowsItsAlignment_data(). The macro has to stand at global
// scope, before that use.
Q_DECLARE_METATYPE(orv::report::HAlign)

namespace {

// The font size applies to the caption under the bars, which stays at its default setting unless a
// test turns it off.
PreparedItem barcodeItem(Symbology symbology, const QString& data, QRectF rect)
{
    PreparedItem item;
    item.kind = PreparedItem::Kind::Barcode;
    item.symbology = symbology;
    item.text = data;
    item.rect = rect;
    item.font.pointSize = 8;
    return item;
}

PreparedItem textItem(const QString& text, QRectF rect)
{
    PreparedItem item;
    item.kind = PreparedItem::Kind::Text;
    item.text = text;
    item.rect = rect;
    return item;
}

// QRect's corners are both inclusive, hence the minus one: 0 to 25.4 mm at 200 dpi gives pixels 0
// to 199, and a rectangle starting at 25.4 mm begins at pixel 200.
QRect pixelRect(QRectF mm, double dpi)
{
    return QRect(QPoint(mmToPixels(mm.left(), dpi), mmToPixels(mm.top(), dpi)),
                 QPoint(mmToPixels(mm.right(), dpi) - 1, mmToPixels(mm.bottom(), dpi) - 1));
}

// Bounding box, in millimetres, of the pixels in the area that match.
template <typename Match>
QRectF matchingBox(const QImage& image, QRectF areaMm, double dpi, Match match)
{
    // Clipped to the image, so pixelColor() is not asked for a point outside it.
    const QRect area = pixelRect(areaMm, dpi).intersected(image.rect());
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!match(image.pixelColor(x, y)))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // No pixel matched, so right still has its starting value. The null rectangle returned lets
    // callers tell this from a real box.
    if (right < 0)
        return {};
    const double mm = kMmPerInch / dpi;
    // The plus one counts both end pixels. At 254 dpi a pixel is 0.1 mm, so columns 10 to 19 give
    // a left edge of 1 mm and a width of 1 mm.
    return QRectF(left * mm, top * mm, (right - left + 1) * mm, (bottom - top + 1) * mm);
}

// Pure red lies about in the middle of the lightness scale, right at this limit. It has to stay on
// the light side, because framesAndFillsDrawOnlyTheirSides() looks for a dark line next to a red
// fill.
bool isDark(const QColor& c) { return c.lightness() < 128; }
// Strict enough to leave out the pale pixels where red blends into white.
bool isRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

int countMatching(const QImage& image, QRectF areaMm, double dpi, bool (*match)(const QColor&))
{
    const QRect area = pixelRect(areaMm, dpi).intersected(image.rect());
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += match(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Lengths of the alternating dark and light runs along one pixel row,
// from the first dark pixel to the last.
QVector<int> runsAlong(const QImage& image, int y)
{
    QVector<int> runs;
    // The first pass finds the outer dark pixels, so the white margins do not become runs. In a
    // row without dark pixels first stays -1 and the result is empty.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (isDark(image.pixelColor(x, y))) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    for (int x = first; first >= 0 && x <= last; ++x) {
        const bool dark = isDark(image.pixelColor(x, y));
        // Runs at even indices are dark, so an odd size means the current run is dark; a pixel of
        // the other shade opens a new run. Two dark, one light and one dark pixel give 2, 1, 1.
        if (runs.isEmpty() || (runs.size() % 2 == 1) != dark)
            runs << 0;
        ++runs.last();
    }
    return runs;
}

}  // namespace

class TestPagePainter : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the test of the same name once for each row added here.
    void symbolsDecodeBackToTheirData_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::newRow("300 dpi") << 300.0;
        QTest::newRow("150 dpi") << 150.0;  // the JPEG export's resolution
    }

    void symbolsDecodeBackToTheirData()
    {
        QFETCH(double, dpi);
        const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbar.isEmpty())
            QSKIP("zbarimg is not installed");

        const QStringList data = {
            QStringLiteral("ID:10025"),
            QStringLiteral("RP1005-A/7"),
            QStringLiteral("123456789012"),
            QStringLiteral("https://ornek.com.tr/kartela?id=10025&ad=Kumaş Tanımı"),
        };
        PreparedPage page;
        page.paperSize = QSizeF(150, 130);
        // The items take their data by index, so the order of the list above matters. The gaps
        // between the rectangles keep the codes apart for the scanner.
        page.items << barcodeItem(Symbology::Code128, data[0], QRectF(10, 10, 60, 15))
                   << barcodeItem(Symbology::Code39, data[1], QRectF(80, 10, 60, 15))
                   << barcodeItem(Symbology::Code128C, data[2], QRectF(10, 40, 50, 15))
                   << barcodeItem(Symbology::QrCode, data[3], QRectF(80, 40, 40, 40));

        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("page.png"));
        QVERIFY(renderPageImage(page, dpi).save(png));

        QProcess p;
        // With --raw the scanner prints the bare data, one symbol a line, without the name of the
        // symbology.
        p.start(zbar, {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        QVERIFY(p.waitForFinished(30000));
        QStringList decoded = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // The scanner reports symbols in an order of its own, so both lists are sorted before they
        // are compared.
        decoded.sort();
        QStringList expected = data;
        expected.sort();
        QCOMPARE(decoded, expected);
    }

    // A roll label's Code 128C in its box at the resolutions of label
    // printers and exports: every bar and space a whole number of dots of
    // one module width, the largest that fits, so the start symbol reads
    // 2-1-1-2-3-2 exactly.
    void barsAreWholeDotsOfOneModule_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("boxWidth");
        // Four resolutions by two widths make eight rows.
        for (double dpi : {150.0, 203.0, 300.0, 600.0})
            for (double width : {22.0, 31.0})
                QTest::addRow("%g dpi, %g mm", dpi, width) << dpi << width;
    }

    void barsAreWholeDotsOfOneModule()
    {
        QFETCH(double, dpi);
        QFETCH(double, boxWidth);
        const QRectF rect(4.3, 5, boxWidth, 12);  // an edge off the dot grid
        PreparedItem item = barcodeItem(Symbology::Code128C, QStringLiteral("123456789012"), rect);
        // Without the caption only bars and spaces can lie in the row measured below.
        item.showBarcodeText = false;
        PreparedPage page;
        page.paperSize = QSizeF(60, 30);
        page.items << item;
        const QImage image = renderPageImage(page, dpi);

        // The start and check symbols take 11 modules each, the six digit pairs 66 and the stop
        // 13, which makes 101.
        const int modules = 101;  // start, six pairs, check, stop (13)
        // A box of 31 mm at 600 dpi has about 732 dots, so 7 per module. The tightest row, 22 mm
        // at 150 dpi, has about 130 dots and still gives 1, so the modulo below does not divide by
        // zero.
        const int dot = int(std::floor(boxWidth / kMmPerInch * dpi / modules));
        const QVector<int> runs = runsAlong(image, mmToPixels(rect.center().y(), dpi));
        int total = 0;
        for (int run : runs) {
            QVERIFY2(run % dot == 0, qPrintable(QStringLiteral("run of %1 dots, module %2").arg(run).arg(dot)));
            total += run;
        }
        // The symbol starts and ends with a bar, so the runs cover its full length. A module width
        // smaller than the largest that fits fails here, even if its runs are whole multiples.
        QCOMPARE(total, modules * dot);
        // Even entries are bars and odd ones spaces; together these six make the 11 modules of the
        // start symbol.
        QCOMPARE(runs.mid(0, 6), (QVector<int>{2 * dot, dot, dot, 2 * dot, 3 * dot, 2 * dot}));
    }

    void qrModulesAreWholeSquareDots()
    {
        const double dpi = 203;
        const QRectF rect(3.3, 3.3, 19, 19);
        PreparedPage page;
        page.paperSize = QSizeF(30, 30);
        page.items << barcodeItem(Symbology::QrCode, QStringLiteral("https://ornek.com.tr/k.php?k=A1B2&n=10025"),
                                  rect);
        const QImage image = renderPageImage(page, dpi);
        // The finder pattern's top row: seven dark modules, then light.
        const QRectF ink = matchingBox(image, QRectF(0, 0, 30, 30), dpi, isDark);
        // The top edge of the ink converts back to its first pixel row, which crosses the upper
        // two finder patterns.
        const int top = mmToPixels(ink.top(), dpi);
        const QVector<int> horizontal = runsAlong(image, top);
        QVERIFY(!horizontal.isEmpty() && horizontal.first() % 7 == 0);
        // The module width is taken from the picture itself, seven modules in the first run, and
        // then has to divide the other runs.
        const int dot = horizontal.first() / 7;
        QVERIFY(dot >= 2);
        for (int run : horizontal)
            QVERIFY2(run % dot == 0, qPrintable(QString::number(run)));
        // Turning the box back into whole pixels avoids comparing fractions of a millimetre.
        QCOMPARE(qRound(ink.width() / kMmPerInch * dpi), qRound(ink.height() / kMmPerInch * dpi));
    }

    // Where not even one dot per module fits, paper gets the error mark, not
    // a code no scanner reads; the screen still shows the code.
    void codeThatDoesNotFitPrintsTheErrorMark()
    {
        const QRectF rect(2, 2, 10, 10);  // 80 dots at 203 dpi for 101 modules
        PreparedPage page;
        page.paperSize = QSizeF(15, 15);
        page.items << barcodeItem(Symbology::Code128C, QStringLiteral("123456789012"), rect);

        QVERIFY(countMatching(renderPageImage(page, 203), rect, 203, isRed) > 20);
        // At 300 dpi the same 10 mm have about 118 dots, enough for one per module, so the mark
        // must be gone.
        QVERIFY(countMatching(renderPageImage(page, 300), rect, 300, isRed) == 0);

        // Painting on a pixmap with PagePainter takes the screen's way, where renderPageImage()
        // takes the way of paper.
        QPixmap screen(pagePixels(page.paperSize, 203));
        // A new pixmap has undefined content, and leftover dark or red pixels would spoil the
        // counts.
        screen.fill(Qt::white);
        QPainter painter(&screen);
        scaleToMillimetres(painter, 203, 203);
        PagePainter(painter).paintPage(page);
        // The painter has to finish before the pixmap is read.
        painter.end();
        const QImage shown = screen.toImage();
        QCOMPARE(countMatching(shown, rect, 203, isRed), 0);
        QVERIFY(countMatching(shown, rect, 203, isDark) > 100);
    }

    void unencodableDataShowsTheErrorMark_data()
    {
        // Passed as an int, so Symbology needs no metatype declaration.
        QTest::addColumn<int>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("error");

        // Set C encodes pairs of digits only, and plain Code 39 has capitals but no lower case or
        // Turkish letters.
        QTest::newRow("128C with letters") << int(Symbology::Code128C) << "AB1234" << true;
        QTest::newRow("39 with turkish letters") << int(Symbology::Code39) << "ŞĞİ" << true;
        QTest::newRow("39 lower case") << int(Symbology::Code39) << "abc" << true;
        QTest::newRow("valid 128C") << int(Symbology::Code128C) << "1234" << false;
    }

    void unencodableDataShowsTheErrorMark()
    {
        QFETCH(int, symbology);
        QFETCH(QString, data);
        QFETCH(bool, error);

        const QRectF rect(5, 5, 40, 15);
        PreparedPage page;
        page.paperSize = QSizeF(50, 25);
        page.items << barcodeItem(Symbology(symbology), data, rect);
        const QImage image = renderPageImage(page, 200);

        const int red = countMatching(image, rect, 200, isRed);
        if (error)
            QVERIFY2(red > 200, qPrintable(QString::number(red)));
        else
            QCOMPARE(red, 0);
        QVERIFY(countMatching(image, rect, 200, isDark) > 0);  // never blank
    }

    void textFollowsItsAlignment_data()
    {
        QTest::addColumn<HAlign>("align");
        QTest::newRow("left") << HAlign::Left;
        QTest::newRow("center") << HAlign::Center;
        QTest::newRow("right") << HAlign::Right;
    }

    void textFollowsItsAlignment()
    {
        QFETCH(HAlign, align);
        const QRectF rect(10, 10, 80, 10);
        PreparedItem item = textItem(QStringLiteral("Kumaş"), rect);
        item.hAlign = align;
        item.vAlign = VAlign::Center;
        PreparedPage page;
        page.paperSize = QSizeF(100, 30);
        page.items << item;

        // At 200 dpi one pixel is about 0.13 mm, well below the tolerances used here.
        const QRectF ink = matchingBox(renderPageImage(page, 200), rect, 200, isDark);
        QVERIFY(!ink.isNull());
        const double leftGap = ink.left() - rect.left();
        const double rightGap = rect.right() - ink.right();
        // The box is 80 mm wide and the word short, so an aligned word nearly touches one side and
        // leaves more than 50 mm at the other.
        if (align == HAlign::Left)
            QVERIFY(leftGap < 1.5 && rightGap > 50);
        else if (align == HAlign::Right)
            QVERIFY(rightGap < 1.5 && leftGap > 50);
        else
            QVERIFY(qAbs(leftGap - rightGap) < 1.0);
        QVERIFY(qAbs(ink.center().y() - rect.center().y()) < 1.0);
    }

    void textHasTheSameSizeAtEveryResolution()
    {
        // 10 pt Arial (Liberation Sans): "Kumaş Tanımı" is about 23 mm wide.
        const QRectF rect(5, 5, 90, 10);
        PreparedPage page;
        page.paperSize = QSizeF(100, 20);
        page.items << textItem(QStringLiteral("Kumaş Tanımı"), rect);

        const double at96 = matchingBox(renderPageImage(page, 96), rect, 96, isDark).width();
        const double at300 = matchingBox(renderPageImage(page, 300), rect, 300, isDark).width();
        QVERIFY2(at300 > 18 && at300 < 28, qPrintable(QString::number(at300)));
        // A pixel at 96 dpi is about 0.26 mm, so the 1 mm allowed covers rounding at the edges but
        // not a font sized in pixels.
        QVERIFY2(qAbs(at96 - at300) < 1.0, qPrintable(QStringLiteral("%1 %2").arg(at96).arg(at300)));
    }

    // A text longer or taller than its box is cut at the box, on screen and on paper.
    void overflowingTextIsCutAtItsBox()
    {
        // Both too narrow and too low for the text: 14 points are about 4.9 mm, and the box is 2.5
        // mm high.
        const QRectF rect(5, 5, 12, 2.5);
        PreparedItem item = textItem(QStringLiteral("Pamuk Elastan Polyester Viskon Karışımı"), rect);
        item.font.pointSize = 14;
        PreparedPage page;
        page.paperSize = QSizeF(60, 20);
        page.items << item;

        const QImage image = renderPageImage(page, 200);
        // Searches the whole page, not just the box, or text running over the edge would go
        // unseen. The margin of 0.15 mm below is little more than one pixel.
        const QRectF ink = matchingBox(image, QRectF(0, 0, 60, 20), 200, isDark);
        QVERIFY(!ink.isEmpty());
        QVERIFY2(
            rect.adjusted(-0.15, -0.15, 0.15, 0.15).contains(ink),
            qPrintable(QStringLiteral("%1 %2 %3 %4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    }

    void wrappedTextStaysInsideItsWidth()
    {
        const QRectF rect(5, 5, 25, 30);
        PreparedItem item = textItem(QStringLiteral("Pamuk Elastan Polyester Viskon Karışımı"), rect);
        item.wordWrap = true;
        PreparedPage page;
        page.paperSize = QSizeF(60, 40);
        page.items << item;

        const QImage image = renderPageImage(page, 200);
        const QRectF ink = matchingBox(image, QRectF(0, 0, 60, 40), 200, isDark);
        QVERIFY(rect.contains(ink));
        // About three lines of 10 point text at 3.5 mm each, so the ink must be more than 10.5 mm
        // high.
        QVERIFY2(ink.height() > 3 * 3.5, "expected several lines");
    }

    void pictureKeepsItsAspectWhenAsked_data()
    {
        QTest::addColumn<bool>("keepAspect");
        QTest::addColumn<QRectF>("expected");
        // A picture twice as wide as high fills the 50 mm width and gets 25 mm of height. The
        // other 25 mm are split evenly, so its top is at 10 + 12.5 = 22.5.
        QTest::newRow("keep") << true << QRectF(10, 22.5, 50, 25);
        QTest::newRow("stretch") << false << QRectF(10, 10, 50, 50);
    }

    void pictureKeepsItsAspectWhenAsked()
    {
        QFETCH(bool, keepAspect);
        QFETCH(QRectF, expected);
        QImage picture(200, 100, QImage::Format_RGB32);
        picture.fill(Qt::red);
        PreparedItem item;
        item.kind = PreparedItem::Kind::Picture;
        item.rect = QRectF(10, 10, 50, 50);
        item.picture = picture;
        item.keepAspect = keepAspect;
        PreparedPage page;
        page.paperSize = QSizeF(70, 70);
        page.items << item;

        const QRectF red = matchingBox(renderPageImage(page, 100), QRectF(0, 0, 70, 70), 100, isRed);
        // In millimetres, a little over two pixels at 100 dpi.
        const double tolerance = 0.6;
        QVERIFY2(qAbs(red.left() - expected.left()) < tolerance && qAbs(red.top() - expected.top()) < tolerance
                     && qAbs(red.width() - expected.width()) < tolerance
                     && qAbs(red.height() - expected.height()) < tolerance,
                 qPrintable(
                     QStringLiteral("%1 %2 %3 %4").arg(red.left()).arg(red.top()).arg(red.width()).arg(red.height())));
    }

    void checkBoxShowsATickOnlyWhenChecked()
    {
        PreparedItem box;
        box.kind = PreparedItem::Kind::CheckBox;
        box.rect = QRectF(5, 5, 6, 6);
        PreparedItem ticked = box;
        ticked.rect = QRectF(15, 5, 6, 6);
        ticked.checked = true;
        PreparedPage page;
        page.paperSize = QSizeF(30, 15);
        page.items << box << ticked;

        const QImage image = renderPageImage(page, 300);
        // Lies 1 mm inside the box on each side, so the frame is not counted as a tick. Moved by
        // 10 mm it covers the same part of the ticked box.
        const QRectF inside(6, 6, 4, 4);
        QCOMPARE(countMatching(image, inside, 300, isDark), 0);
        QVERIFY(countMatching(image, inside.translated(10, 0), 300, isDark) > 100);
        QVERIFY(countMatching(image, box.rect, 300, isDark) > 100);  // the empty box is still framed
    }

    void framesAndFillsDrawOnlyTheirSides()
    {
        // The text is empty, so any dark pixel must come from the frame.
        PreparedItem item = textItem(QString(), QRectF(10, 10, 30, 10));
        item.frame.bottom = true;
        item.frame.width = 0.5;
        item.fill = Qt::red;
        PreparedPage page;
        page.paperSize = QSizeF(50, 30);
        page.items << item;

        const QImage image = renderPageImage(page, 200);
        const QRectF dark = matchingBox(image, QRectF(0, 0, 50, 30), 200, isDark);
        // The item's lower edge is at 20 mm. A line on another side would stretch the dark box
        // upwards and fail this check or the next.
        QVERIFY(qAbs(dark.center().y() - 20) < 0.4);
        QVERIFY(dark.height() < 1.0);
        QVERIFY(countMatching(image, QRectF(12, 12, 26, 6), 200, isRed) > 0);
    }
};

// The application object created here must exist before the tests draw text or make a pixmap.
QTEST_MAIN(TestPagePainter)
#include "tst_pagepainter.moc"
