/*
 * Checks conversion between Unicode strings and the Windows-1254 code page in both directions. The
 * expected values come from a table and a switch kept here, apart from the converter under test,
 * so the two can disagree. One test walks through the 256 byte values, others cover text that does
 * not fit, and a last group moves non-ASCII bytes through strings of growing length. A character
 * that cannot be encoded becomes a question mark, while a byte without a character decodes to
 * U+FFFD.
 */
#include <QTest>

#include "platform/text/win1254.h"

using namespace orv::text;

namespace {

// Stands for a byte that has no character, both in the table below and in the decoded text.
constexpr char16_t kUndefined = 0xFFFD;

// 0x80..0x9F as published for the code page.
constexpr char16_t kHighHalf[32] = {
    0x20AC, kUndefined, 0x201A,     0x0192,     0x201E,     0x2026,     0x2020, 0x2021,     0x02C6,     0x2030, 0x0160,
    0x2039, 0x0152,     kUndefined, kUndefined, kUndefined, kUndefined, 0x2018, 0x2019,     0x201C,     0x201D, 0x2022,
    0x2013, 0x2014,     0x02DC,     0x2122,     0x0161,     0x203A,     0x0153, kUndefined, kUndefined, 0x0178,
};

// Answers from three sources: the six places where Turkish letters replace Latin-1 ones, the table
// for 0x80 to 0x9F, and otherwise the byte value itself. So 0xFE gives U+015F, 0x80 gives U+20AC
// from table index 0, and 0xE7 stays U+00E7.
char16_t expectedChar(int byte)
{
    switch (byte) {
        case 0xD0:
            return 0x011E;
        case 0xDD:
            return 0x0130;
        case 0xDE:
            return 0x015E;
        case 0xF0:
            return 0x011F;
        case 0xFD:
            return 0x0131;
        case 0xFE:
            return 0x015F;
    }
    return byte >= 0x80 && byte < 0xA0 ? kHighHalf[byte - 0x80] : char16_t(byte);
}

// The count of 1 matters for byte 0: the result is an array holding one zero byte, not an empty
// array.
QByteArray oneByte(int byte) { return QByteArray(1, char(byte)); }

}  // namespace

class TestWin1254 : public QObject {
    Q_OBJECT

private slots:
    void everyByte_data();
    void everyByte();
    void turkishLetters();
    void unencodable_data();
    void unencodable();
    void nonAsciiAtEveryOffset();
    void empty();
};

void TestWin1254::everyByte_data()
{
    QTest::addColumn<int>("byte");
    for (int b = 0; b < 256; ++b)
        QTest::addRow("0x%02X", b) << b;
}

void TestWin1254::everyByte()
{
    QFETCH(int, byte);
    const char16_t expected = expectedChar(byte);
    const QString decoded = fromWin1254(oneByte(byte));
    QCOMPARE(decoded, QString(QChar(expected)));
    // The round trip ends here for an undefined byte such as 0x81: it decodes to U+FFFD, which
    // encodes to a question mark and not back to 0x81.
    if (expected == kUndefined) {
        QVERIFY(!fitsWin1254(decoded));
        QCOMPARE(toWin1254(decoded), QByteArray("?"));
    } else {
        QVERIFY(fitsWin1254(decoded));
        QCOMPARE(toWin1254(decoded), oneByte(byte));
    }
}

void TestWin1254::turkishLetters()
{
    const QString letters = QStringLiteral("ğüşıöçĞÜŞİÖÇ");
    const QByteArray bytes = QByteArray::fromHex("F0FCFEFDF6E7D0DCDEDDD6C7");
    QCOMPARE(toWin1254(letters), bytes);
    QCOMPARE(fromWin1254(bytes), letters);
    QVERIFY(fitsWin1254(letters));
}

void TestWin1254::unencodable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<QString>("first");  // the first character the code page lacks

    QTest::newRow("ascii") << QStringLiteral("Kumaş 100%") << QByteArray("Kuma\xFE 100%") << true << QString();
    QTest::newRow("euro and quotes") << QStringLiteral("€ “x”") << QByteArray("\x80 \x93x\x94") << true << QString();
    // Latin-1 letters whose places the Turkish letters took.
    QTest::newRow("eth thorn y acute") << QStringLiteral("ÐÝÞðýþ") << QByteArray("??????") << false
                                       << QStringLiteral("Ð");
    // Byte 0x81 is undefined in the code page, so the control character with the same number must
    // not slip through as that byte.
    QTest::newRow("C1 control") << QString(QChar(0x0081)) << QByteArray("?") << false << QString(QChar(0x0081));
    QTest::newRow("cjk") << QStringLiteral("a日本b") << QByteArray("a??b") << false << QStringLiteral("日");
    // The emoji takes two UTF-16 units but must give one question mark, and the character reported
    // must be the whole pair, not its first half.
    QTest::newRow("emoji is one char") << QStringLiteral("a😀b") << QByteArray("a?b") << false << QStringLiteral("😀");
    // A surrogate without its partner counts as one character of its own; the b after it must not
    // be swallowed as the second half.
    QTest::newRow("lone high surrogate") << (u'a' + QString(QChar(0xD83D)) + u'b') << QByteArray("a?b") << false
                                         << QString(QChar(0xD83D));
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QByteArray("?") << false << QString(QChar(0xDE00));
    QTest::newRow("replacement char") << QString(QChar(kUndefined)) << QByteArray("?") << false
                                      << QString(QChar(kUndefined));
}

void TestWin1254::unencodable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    QFETCH(QString, first);
    QCOMPARE(toWin1254(text), bytes);
    QCOMPARE(fitsWin1254(text), fits);
    // For text that fits, first is empty, so the position returned must be one at which
    // characterAt finds nothing.
    QCOMPARE(characterAt(text, firstOutsideWin1254(text)), first);
}

// The decoder and encoder skip over ASCII in whole words; a non-ASCII byte
// at any offset, and the tail after it, must still be converted.
void TestWin1254::nonAsciiAtEveryOffset()
{
    for (int length = 1; length <= 40; ++length) {
        for (int at = 0; at < length; ++at) {
            QByteArray bytes(length, 'x');
            bytes[at] = '\xFE';
            // When at is the last place, both writes hit the same byte and the first letter has to
            // win. With length 5 and at 2 the bytes are x x FE x F0, decoded as xxşxğ; with at 4
            // only the ending FE remains.
            bytes[length - 1] = at == length - 1 ? '\xFE' : '\xF0';
            QString expected(length, u'x');
            expected[at] = u'ş';
            expected[length - 1] = at == length - 1 ? u'ş' : u'ğ';
            const QString decoded = fromWin1254(bytes);
            QCOMPARE(decoded, expected);
            QCOMPARE(toWin1254(decoded), bytes);
        }
    }
}

void TestWin1254::empty()
{
    QVERIFY(fromWin1254(QByteArray()).isEmpty());
    QVERIFY(toWin1254(QString()).isEmpty());
    QVERIFY(fitsWin1254(QString()));
}

QTEST_GUILESS_MAIN(TestWin1254)
#include "tst_win1254.moc"
