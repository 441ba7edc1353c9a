/*
 * Checks writing and reading of a small XML row format through writeXmlRows and readXmlRows. One
 * sample document serves both the byte-for-byte layout test and the round trips, which put a
 * difficult value into it, write it, read it back and compare the parts. Reading is also tried on
 * hand-written XML with uneven rows. Input that must be refused has to come back with ok false and
 * an error containing the expected words.
 */
#include <QTest>

#include "platform/text/xmlrows.h"

using namespace orv::text;

class TestXmlRows : public QObject {
    Q_OBJECT

private slots:
    void writesTheExactLayout();
    void roundTrip_data();
    void roundTrip();
    void readsByPosition();
    void refused_data();
    void refused();
};

namespace {

// The root name is not set here, so the layout test also fixes the default, XML. The first row
// brings an ampersand and Turkish letters to encode; the second has a null field, which is written
// as an empty element.
XmlRows sample()
{
    XmlRows document;
    document.attributes = {{QStringLiteral("Date"), QStringLiteral("16.12.2026 21:40:00")},
                           {QStringLiteral("Validate"), QStringLiteral("ABC123")}};
    document.fields = {QStringLiteral("ID"), QStringLiteral("Ad"), QStringLiteral("Miktar")};
    document.rows = {{QStringLiteral("1"), QStringLiteral("Çağrı & Şükrü"), QStringLiteral("12,5")},
                     {QStringLiteral("2"), QString(), QStringLiteral("0")}};
    return document;
}

}  // namespace

void TestXmlRows::writesTheExactLayout()
{
    // The literal is broken after \x87 because a hex escape takes in as many hex digits as follow,
    // and the next letter, a, is one.
    const QByteArray expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<XML Date=\"16.12.2026 21:40:00\" Validate=\"ABC123\">\r\n"
        "  <row>\r\n"
        "    <ID>1</ID>\r\n"
        "    <Ad>\xc3\x87"
        "a\xc4\x9fr\xc4\xb1 &amp; \xc5\x9e\xc3\xbckr\xc3\xbc</Ad>\r\n"
        "    <Miktar>12,5</Miktar>\r\n"
        "  </row>\r\n"
        "  <row>\r\n"
        "    <ID>2</ID>\r\n"
        "    <Ad/>\r\n"
        "    <Miktar>0</Miktar>\r\n"
        "  </row>\r\n"
        "</XML>\r\n";
    QCOMPARE(writeXmlRows(sample(), {.crlf = true}), expected);
}

void TestXmlRows::roundTrip_data()
{
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QString>("value");
    QTest::newRow("markup") << false << QStringLiteral("<a href=\"x\">'y'</a> & ;");
    QTest::newRow("turkish") << true << QStringLiteral("İĞÜŞÖÇ ığüşöç");
    // The line breaks of the layout are CR LF here, but a lone line feed inside a value must come
    // back as it was.
    QTest::newRow("line feed, crlf file") << true << QStringLiteral("satır 1\nsatır 2");
    // An XML parser turns a literal CR LF or CR into a line feed, so the writer has to carry
    // carriage returns in another form for the value to survive.
    QTest::newRow("carriage return") << true << QStringLiteral("a\r\nb\rc");
    QTest::newRow("blanks kept") << false << QStringLiteral("  iki boşluk  ");
}

void TestXmlRows::roundTrip()
{
    QFETCH(bool, crlf);
    QFETCH(QString, value);
    XmlRows document = sample();
    // Replaces the null field of the second row, so the value stands between two ordinary
    // neighbours that would show any shift.
    document.rows[1][1] = value;
    const XmlRowsRead read = readXmlRows(writeXmlRows(document, {.crlf = crlf}));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.document.root, document.root);
    QCOMPARE(read.document.attributes, document.attributes);
    QCOMPARE(read.document.fields, document.fields);
    QCOMPARE(read.document.rows, document.rows);
}

void TestXmlRows::readsByPosition()
{
    // Neither the element name of a row nor equal field counts are required: kayit is read as a
    // row with one value. The empty element B still takes its place, or 3 would move into the
    // second column.
    const XmlRowsRead read = readXmlRows("<XML><row><A>1</A><B/><C>3</C></row><kayit><X>4</X></kayit></XML>");
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.document.rows.size(), 2);
    QCOMPARE(read.document.rows[0], QStringList({QStringLiteral("1"), QString(), QStringLiteral("3")}));
    QCOMPARE(read.document.rows[1], QStringList({QStringLiteral("4")}));
    // The field names come from the first row; X of the second row adds nothing.
    QCOMPARE(read.document.fields, QStringList({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

void TestXmlRows::refused_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("errorPart");
    QTest::newRow("doctype with entity") << QByteArray(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE XML [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>\n"
        "<XML><row><A>&e;</A></row></XML>")
                                         << QStringLiteral("DOCTYPE");
    // The error must name the field that holds the nested element, quotes included, so the user
    // can find it.
    QTest::newRow("nested field") << QByteArray("<XML><row><A><B>1</B></A></row></XML>") << QStringLiteral("\"A\"");
    QTest::newRow("not xml") << QByteArray("ID;Ad\n1;x\n") << QStringLiteral("XML");
    QTest::newRow("cut off") << QByteArray("<XML><row><A>1</A>") << QStringLiteral("XML");
    QTest::newRow("undeclared entity") << QByteArray("<XML><row><A>&x;</A></row></XML>") << QStringLiteral("XML");
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestXmlRows::refused()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, errorPart);
    const XmlRowsRead read = readXmlRows(data);
    QVERIFY(!read.ok);
    // Rows may be left over from the part read before the failure, but then an error text must
    // come with them.
    QVERIFY(read.document.rows.isEmpty() || !read.error.isEmpty());
    QVERIFY2(read.error.contains(errorPart), qPrintable(read.error));
}

QTEST_GUILESS_MAIN(TestXmlRows)
#include "tst_xmlrows.moc"
