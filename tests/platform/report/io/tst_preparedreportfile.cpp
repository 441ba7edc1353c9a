#include <QtTest>

#include "platform/report/io/preparedreportfile.h"

using namespace orv::report;

namespace {

QImage logo()
{
    QImage image(30, 12, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40, 180));
    image.setPixel(3, 4, qRgba(0, 0, 255, 255));
    return image;
}

// Two pages of a grouped list: every kind of item, Turkish texts, one logo
// on both pages and the groups of the outline.
PreparedReport fixture()
{
    const QImage shared = logo();
    PreparedReport report;
    report.name = QStringLiteral("Fuar Raporu — İstanbul");
    for (int p = 0; p < 2; ++p) {
        PreparedPage page;
        page.paperSize = p == 0 ? QSizeF(210, 297) : QSizeF(100.6, 76.6);
        PreparedItem text;
        text.objectName = QStringLiteral("Baslik");
        text.bandName = QStringLiteral("GH");
        text.rect = QRectF(10.25, 12.5, 80, 6);
        text.text = QStringLiteral("Kumaş Tanımı: Şile bezi %1").arg(p);
        text.font = FontSpec{QStringLiteral("DejaVu Sans"), 11.5, true, false, true, QColor(10, 20, 30)};
        text.hAlign = HAlign::Right;
        text.vAlign = VAlign::Center;
        text.wordWrap = true;
        text.frame = FrameSpec{true, false, true, false, 0.3, Qt::blue};
        text.fill = QColor(255, 255, 0, 128);
        PreparedItem line;
        line.kind = PreparedItem::Kind::Line;
        line.rect = QRectF(0, 20, 190, 0);
        line.lineWidth = 0.5;
        line.lineColor = Qt::red;
        PreparedItem picture;
        picture.kind = PreparedItem::Kind::Picture;
        picture.rect = QRectF(150, 5, 40, 16);
        picture.picture = shared;
        picture.keepAspect = false;
        PreparedItem code;
        code.kind = PreparedItem::Kind::Barcode;
        code.text = QStringLiteral("10025");
        code.symbology = Symbology::QrCode;
        code.showBarcodeText = false;
        PreparedItem tick;
        tick.kind = PreparedItem::Kind::CheckBox;
        tick.checked = true;
        page.items << text << line << picture << code << tick;
        page.outline << OutlineEntry{0, QStringLiteral("Depo %1").arg(p), 12.5}
                     << OutlineEntry{1, QStringLiteral("Örme"), 40.0};
        report.pages << page;
    }
    return report;
}

}  // namespace

class TstPreparedReportFile : public QObject {
    Q_OBJECT
private slots:
    void roundTripKeepsEverything()
    {
        const PreparedReport original = fixture();
        const QByteArray bytes = savePreparedReport(original);
        const PreparedReportLoad loaded = loadPreparedReport(bytes);
        QVERIFY2(loaded.ok, qPrintable(loaded.error));
        const PreparedReport& r = loaded.report;
        QCOMPARE(r.name, original.name);
        QCOMPARE(r.pages.size(), 2);
        QCOMPARE(r.pages[1].paperSize, QSizeF(100.6, 76.6));
        for (int p = 0; p < 2; ++p) {
            const PreparedPage& a = original.pages[p];
            const PreparedPage& b = r.pages[p];
            QCOMPARE(b.items.size(), a.items.size());
            for (int i = 0; i < a.items.size(); ++i) {
                const PreparedItem& x = a.items[i];
                const PreparedItem& y = b.items[i];
                QCOMPARE(y.kind, x.kind);
                QCOMPARE(y.objectName, x.objectName);
                QCOMPARE(y.bandName, x.bandName);
                QCOMPARE(y.rect, x.rect);
                QCOMPARE(y.text, x.text);
                QVERIFY(y.font == x.font);
                QCOMPARE(y.hAlign, x.hAlign);
                QCOMPARE(y.vAlign, x.vAlign);
                QCOMPARE(y.wordWrap, x.wordWrap);
                QVERIFY(y.frame == x.frame);
                QCOMPARE(y.fill, x.fill);
                QCOMPARE(y.lineWidth, x.lineWidth);
                QCOMPARE(y.lineColor, x.lineColor);
                QCOMPARE(y.keepAspect, x.keepAspect);
                QCOMPARE(y.symbology, x.symbology);
                QCOMPARE(y.showBarcodeText, x.showBarcodeText);
                QCOMPARE(y.checked, x.checked);
                QCOMPARE(y.picture.isNull(), x.picture.isNull());
                if (!x.picture.isNull())
                    QCOMPARE(y.picture.convertToFormat(QImage::Format_ARGB32), x.picture);
            }
            QCOMPARE(b.outline.size(), 2);
            QCOMPARE(b.outline[1].level, 1);
            QCOMPARE(b.outline[1].text, QStringLiteral("Örme"));
            QCOMPARE(b.outline[0].y, 12.5);
        }
        QVERIFY(!r.pages[0].items[0].fill.isValid() == !original.pages[0].items[0].fill.isValid());
        QVERIFY(!r.pages[0].items[1].fill.isValid());
        // One picture on many pages stays one picture (the PDF stores it once).
        QCOMPARE(r.pages[0].items[2].picture.cacheKey(), r.pages[1].items[2].picture.cacheKey());
        QCOMPARE(bytes.count(QByteArray("IHDR")), 1);
    }

    // Whatever the damage, the reader answers with a message and no report.
    void damagedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        const QByteArray good = savePreparedReport(fixture());
        QTest::newRow("empty") << QByteArray() << kNotAPreparedReport;
        QTest::newRow("other file") << QByteArray("%PDF-1.4 ...") << kNotAPreparedReport;
        QByteArray newer = good;
        newer[8] = 9;  // the version, little-endian after the 8-byte header
        QTest::newRow("newer version") << newer << kPreparedReportTooNew.arg(9);
        QTest::newRow("trailing bytes") << good + "x" << kPreparedReportDamaged.arg("dosyanın sonunda fazla veri var");
        // The picture count of a short file claims four billion pictures.
        QByteArray huge = good.left(10);
        const QByteArray name = good.mid(10, 4 + fixture().name.size() * 2);
        huge += name + QByteArray("\xff\xff\xff\xff", 4) + QByteArray(64, '\0');
        QTest::newRow("count beyond the file") << huge << kPreparedReportDamaged.arg("resim sayısı dosyaya sığmıyor");
        QByteArray nan = good;
        const qsizetype paper = nan.indexOf(QByteArray::fromRawData("\0\0\0\0\0\x40\x6a\x40", 8));  // 210.0
        QVERIFY(paper > 0);
        nan.replace(paper, 8, QByteArray("\0\0\0\0\0\0\xf8\x7f", 8));
        QTest::newRow("not a number") << nan << kPreparedReportDamaged.arg("kağıt genişliği geçersiz");
    }
    void damagedFilesAreRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const PreparedReportLoad loaded = loadPreparedReport(bytes);
        QVERIFY(!loaded.ok);
        QCOMPARE(loaded.error, error);
        QVERIFY(loaded.report.pages.isEmpty());
    }

    // A file cut short anywhere is refused, never read past its end.
    void everyTruncationIsRefused()
    {
        const QByteArray good = savePreparedReport(fixture());
        for (qsizetype n = 0; n < good.size(); ++n) {
            const PreparedReportLoad loaded = loadPreparedReport(good.left(n));
            QVERIFY2(!loaded.ok, qPrintable(QString::number(n)));
            QVERIFY(!loaded.error.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TstPreparedReportFile)
#include "tst_preparedreportfile.moc"
