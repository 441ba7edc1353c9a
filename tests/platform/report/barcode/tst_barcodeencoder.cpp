/*
 * Checks the barcode encoder on its symbols, without drawing them: which data a symbology accepts,
 * which modules are dark and how they join into bars. Linear codes are read along their first row,
 * while a QR code is a square matrix. The cached form of the encoder is tested for handing out one
 * shared symbol for equal input.
 */
#include <QtTest>

#include "platform/report/barcode/barcodeencoder.h"

using namespace orv::report;

// Lets the enum travel in a QVariant, which the columns of a QtTest table and QFETCH need.
Q_DECLARE_METATYPE(orv::report::Symbology)

class TestBarcodeEncoder : public QObject {
    Q_OBJECT

private:
    // Reads the first row only, which is enough for a linear code. The range has to lie within the
    // columns. Kept out of the slots so that QtTest does not run it as a test.
    static QString modulesOfRow(const BarcodeSymbol& s, int from, int count)
    {
        QString bits;
        for (int c = from; c < from + count; ++c)
            bits += s.dark(0, c) ? u'1' : u'0';
        return bits;
    }

private slots:
    void acceptsOnlyWhatTheSymbologyCarries_data()
    {
        QTest::addColumn<Symbology>("symbology");
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("ok");

        QTest::newRow("128 mixed") << Symbology::Code128 << "ID:10025 abc" << true;
        QTest::newRow("128 latin-1 letter") << Symbology::Code128 << "Ümit" << true;
        QTest::newRow("128C digit pairs") << Symbology::Code128C << "123456789012" << true;
        // Subset C packs two digits into one symbol, so a fifth digit would be left without a
        // partner.
        QTest::newRow("128C odd digit count") << Symbology::Code128C << "12345" << false;
        QTest::newRow("128C letters") << Symbology::Code128C << "AB1234" << false;
        QTest::newRow("39 upper and signs") << Symbology::Code39 << "ABC-12.$/+% Z" << true;
        QTest::newRow("39 lower case") << Symbology::Code39 << "abc" << false;
        QTest::newRow("39 turkish capital") << Symbology::Code39 << "ŞEKER" << false;
        QTest::newRow("39 star") << Symbology::Code39 << "A*B" << false;
        QTest::newRow("QR turkish url") << Symbology::QrCode << "https://ornek.com.tr/kartela?ad=ŞĞİıÜÖÇ" << true;
        QTest::newRow("empty") << Symbology::Code128 << "" << false;
    }

    void acceptsOnlyWhatTheSymbologyCarries()
    {
        QFETCH(Symbology, symbology);
        QFETCH(QString, data);
        QFETCH(bool, ok);

        const BarcodeSymbol s = barcode::encode(symbology, data);
        QCOMPARE(s.ok, ok);
        // Refused data has to give a reason and no modules, so that nothing half encoded can be
        // printed.
        if (!ok) {
            QVERIFY(!s.error.isEmpty());
            QVERIFY(s.modules.isEmpty());
            return;
        }
        QVERIFY(s.rows > 0 && s.columns > 0);
        QCOMPARE(s.modules.size(), s.rows * s.columns);
        QCOMPARE(s.matrix, symbology == Symbology::QrCode);
        if (s.matrix)
            QCOMPARE(s.rows, s.columns);
        else
            QCOMPARE(s.humanText, data);
    }

    // A woven fabric code with a Turkish capital beyond ISO 8859-1: Code 128
    // cannot give it back as typed, so it prints as a QR code of the same
    // text (read back by zbar in the product report's test), the text under it.
    void code128BeyondLatin1BecomesAQrCode_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("Ş") << "DŞ-5002";
        QTest::newRow("İ and ğ") << "İĞNE-ğ";
    }
    void code128BeyondLatin1BecomesAQrCode()
    {
        QFETCH(QString, data);
        const BarcodeSymbol s = barcode::encode(Symbology::Code128, data);
        QVERIFY2(s.ok, qPrintable(s.error));
        QVERIFY(s.matrix);
        QCOMPARE(s.rows, s.columns);
        QCOMPARE(s.humanText, data);
        const BarcodeSymbol qr = barcode::encode(Symbology::QrCode, data);
        // The fallback has to match a QR code made directly from the same text, module for module.
        QCOMPARE(s.modules, qr.modules);
    }

    void code128cUsesSubsetCThroughout()
    {
        const BarcodeSymbol s = barcode::encode(Symbology::Code128C, QStringLiteral("123456789012"));
        QVERIFY(s.ok);
        // Start C (value 105), then six pairs, a check symbol and the stop pattern.
        QCOMPARE(modulesOfRow(s, 0, 11), QStringLiteral("11010011100"));
        // That is 11 + 66 + 11 + 13 = 101 modules. A change of subset on the way would add a
        // symbol of 11 more.
        QCOMPARE(s.columns, 11 + 6 * 11 + 11 + 13);
    }

    void barsAreTheDarkRuns()
    {
        const BarcodeSymbol s = barcode::encode(Symbology::Code128C, QStringLiteral("12"));
        QVERIFY(s.ok);
        const QVector<BarcodeSymbol::Bar> bars = s.bars();
        QVERIFY(!bars.isEmpty());
        QCOMPARE(bars.first().start, 0);
        QCOMPARE(bars.first().width, 2);  // "11" of Start C
        int dark = 0;
        for (const auto& b : bars)
            dark += b.width;
        // The widths of the bars together have to equal the number of dark modules, so no run is
        // missed or counted twice.
        QCOMPARE(dark, int(std::count(s.modules.begin(), s.modules.end(), true)));
        QCOMPARE(bars.last().start + bars.last().width, s.columns);  // stop pattern ends dark
    }

    void cacheReturnsTheSameSymbolForTheSameData()
    {
        auto a = barcode::encodeCached(Symbology::QrCode, QStringLiteral("10025"));
        auto b = barcode::encodeCached(Symbology::QrCode, QStringLiteral("10025"));
        auto c = barcode::encodeCached(Symbology::Code128, QStringLiteral("10025"));
        // The pointers are compared while all three symbols are still held, so equal addresses
        // mean one shared object. The symbology belongs to the key as well: the same digits as
        // Code 128 give another symbol.
        QCOMPARE(a.get(), b.get());
        QVERIFY(a.get() != c.get());
        QVERIFY(!c->matrix);
    }
};

QTEST_GUILESS_MAIN(TestBarcodeEncoder)
#include "tst_barcodeencoder.moc"
