/*
 * Tests how records are read from a terminal on a serial port, from single helpers up to whole
 * sessions. The first tests give plain values to the helpers that map port names, join bytes into
 * lines and split the directory text. The later ones run readFirstFile and deleteFirstFile through
 * a SerialTerminal against a ScriptedTerminal, which supplies the port path and logs the commands
 * it receives. That log lets the tests check the order of the conversation as well as its result.
 */
#include <QtTest>

#include "platform/terminal/serialterminal.h"
#include "platform/terminal/terminalline.h"
#include "platform/terminal/terminalread.h"
#include "tests/support/scriptedterminal.h"

using namespace orv::terminal;
using orv::test::ScriptedTerminal;
using orv::test::terminalEntry;

namespace {

QString entry(const QString& name, const QString& count) { return terminalEntry(name, count); }

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it runs first and fills the table for the slot it is named after.
class TstSerialTerminal : public QObject {
    Q_OBJECT
private slots:
    void portDevices_data();
    void portDevices();
    void linesInPieces_data();
    void linesInPieces();
    void directory_data();
    void directory();
    void reads_data();
    void reads();
    void portThatDoesNotExist();
    void noAnswer();
    void deleteAfterwards();
};

void TstSerialTerminal::portDevices_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << "COM1"
                          << "/dev/ttyS0";
    // COM numbers start at 1 and ttyS numbers at 0, so com6 becomes ttyS5. Letter case does not
    // matter.
    QTest::newRow("com6") << "com6"
                          << "/dev/ttyS5";
    // The mapping does not reach COM7, which comes back unchanged as a device name.
    QTest::newRow("COM7 is a name") << "COM7"
                                    << "COM7";
    QTest::newRow("device path") << " /dev/ttyUSB0 "
                                 << "/dev/ttyUSB0";
}

void TstSerialTerminal::portDevices()
{
    QFETCH(QString, setting);
    QFETCH(QString, device);
    QCOMPARE(portDevice(setting), device);
}

void TstSerialTerminal::linesInPieces_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QStringList>("lines");
    // The CR ends one piece and the LF opens the next. They must still count as one line end, or
    // an empty line would appear between the two expected ones.
    QTest::newRow("CR LF split between reads")
        << QList<QByteArray>{"FIE", "LD 1002", "5\r", "\nEND\r\n"} << QStringList{"FIELD 10025", "END"};
    QTest::newRow("lone LF, empty line") << QList<QByteArray>{"OK\n\nOK\n"} << QStringList{"OK", "", "OK"};
    QTest::newRow("no line end yet") << QList<QByteArray>{"DATA FUAR"} << QStringList{};
    // Ü is the two bytes C3 9C in UTF-8. Decoding each piece by itself would break the letter, so
    // bytes have to be joined before they are decoded.
    QTest::newRow("UTF-8 letter split") << QList<QByteArray>{"FIELD \xC3", "\x9C\r\n"} << QStringList{"FIELD Ü"};
}

void TstSerialTerminal::linesInPieces()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QStringList, lines);
    LineBuffer buffer;
    QStringList got;
    for (const QByteArray& piece : pieces) {
        buffer.append(piece);
        // One piece can finish several lines, so the buffer is drained after each append. The loop
        // tests the optional and not the text, because an empty line is a valid result and must
        // not end it.
        while (std::optional<QString> line = buffer.takeLine())
            got << *line;
    }
    QCOMPARE(got, lines);
}

void TstSerialTerminal::directory_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("firstCount");
    QTest::newRow("one file") << entry("0", "3") << QStringList{"0"} << "00003";
    // The NUL ends the directory, so the "xx" behind it does not become a third name.
    QTest::newRow("two files, NUL after")
        << entry("FUAR1", "12") + entry("F2", "1") + QChar(0) + "xx" << QStringList{"FUAR1", "F2"} << "00012";
    // Seventeen blanks fill the place of one whole entry. The list ends there, although a valid
    // entry for CD follows.
    QTest::newRow("stops at a blank name")
        << entry("AB", "1") + QString(17, u' ') + entry("CD", "2") << QStringList{"AB"} << "00001";
    // 0xA0 is code 160. With the 16 blanks it again has the width of one entry, but its first
    // character ends the list.
    QTest::newRow("stops above code 128")
        << entry("AB", "1") + QChar(0xA0) + QString(16, u' ') << QStringList{"AB"} << "00001";
    QTest::newRow("empty") << QString() << QStringList{} << QString();
}

void TstSerialTerminal::directory()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    QFETCH(QString, firstCount);
    const QList<DirectoryEntry> entries = parseDirectory(text);
    QStringList got;
    for (const DirectoryEntry& e : entries)
        got << e.name;
    QCOMPARE(got, names);
    // The "empty" row yields no entries, and first() must not be called on an empty list.
    if (!entries.isEmpty()) {
        QCOMPARE(entries.first().count, firstCount);
        QCOMPARE(entries.first().field, QStringLiteral("ID"));
    }
}

void TstSerialTerminal::reads_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("read");
    QTest::newRow("3 of 3") << entry("FUAR", "3") << QStringList{"10025", " 10026 ", "99999"}
                            << int(ReadResult::Complete) << QStringList{"10025", "10026", "99999"};
    // The directory promises three records and the device holds two. What did arrive is still
    // delivered, with Partial as the status.
    QTest::newRow("2 of 3") << entry("FUAR", "3") << QStringList{"10025", "10026"} << int(ReadResult::Partial)
                            << QStringList{"10025", "10026"};
    QTest::newRow("no file") << QString() << QStringList{} << int(ReadResult::NoRecords) << QStringList{};
    // parseDirectory accepts the name "0", but readFirstFile treats such a file as having no
    // records, whatever its count says.
    QTest::newRow("name of one character")
        << entry("0", "3") << QStringList{"1"} << int(ReadResult::NoRecords) << QStringList{};
    QTest::newRow("zero records") << entry("FUAR", "0") << QStringList{} << int(ReadResult::NoRecords) << QStringList{};
    QTest::newRow("count no number") << QStringLiteral("FUAR    12X45 ID ") << QStringList{"1"}
                                     << int(ReadResult::BadCount) << QStringList{};
}

void TstSerialTerminal::reads()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, records);
    QFETCH(int, status);
    QFETCH(QStringList, read);
    ScriptedTerminal device(directory, records);
    QVERIFY(!device.device().isEmpty());
    SerialTerminal terminal(1000);
    // Stays at -1 unless the start callback runs, which a count of 0 could not show.
    int started = -1;
    QStringList got;
    QStringList progress;
    const ReadResult result = readFirstFile(
        terminal, device.device(), [&](int n) { started = n; },
        [&](const QString& text, int i, int n) {
            got << text;
            progress << QStringLiteral("%1/%2").arg(i).arg(n);
        });
    QCOMPARE(int(result.status), status);
    QCOMPARE(got, read);
    QCOMPARE(result.read, int(read.size()));
    // The rows with these two statuses both announce three records. The total stays the announced
    // one, so the partial row ends its progress at "2/3".
    if (status == ReadResult::Complete || status == ReadResult::Partial) {
        QCOMPARE(started, 3);
        QCOMPARE(progress.last(), QStringLiteral("%1/3").arg(read.size()));
    } else {
        QCOMPARE(started, -1);
    }
    // Reading never deletes: the file goes only after the request is saved.
    QVERIFY(!device.commands().contains(QStringLiteral("DELETE 0")));
    // The directory and the upload each have their own ONLINE and OFFLINE pair. Three records take
    // four FIELD requests before FINISH.
    if (status == ReadResult::Complete)
        QCOMPARE(device.commands(), (QStringList{"ONLINE", "GET RX", "OFFLINE", "ONLINE", "UPLOAD 0", "FIELD", "FIELD",
                                                 "FIELD", "FIELD", "FINISH", "OFFLINE"}));
}

void TstSerialTerminal::portThatDoesNotExist()
{
    SerialTerminal terminal(200);
    int records = 0;
    const ReadResult result = readFirstFile(
        terminal, QStringLiteral("/dev/orvela-no-such-port"), [](int) {}, [&](const QString&, int, int) { ++records; });
    QCOMPARE(int(result.status), int(ReadResult::PortError));
    QCOMPARE(records, 0);
}

void TstSerialTerminal::noAnswer()
{
    // With false as the last argument the device gets the commands but sends no reply. The port
    // itself opens, which sets NoAnswer apart from PortError.
    ScriptedTerminal device(entry("FUAR", "3"), {"1"}, false);
    SerialTerminal terminal(200);
    const ReadResult result = readFirstFile(
        terminal, device.device(), [](int) {}, [](const QString&, int, int) {});
    QCOMPARE(int(result.status), int(ReadResult::NoAnswer));
    QVERIFY(device.commands().contains(QStringLiteral("GET RX")));
}

void TstSerialTerminal::deleteAfterwards()
{
    ScriptedTerminal device(entry("FUAR", "1"), {"10025"});
    SerialTerminal terminal(1000);
    QVERIFY(deleteFirstFile(terminal, device.device()));
    // The device may log the last command only after deleteFirstFile has returned, so the
    // comparison is retried for a while instead of made once.
    QTRY_COMPARE(device.commands(), (QStringList{"ONLINE", "DELETE 0", "OFFLINE"}));
    SerialTerminal other(200);
    QVERIFY(!deleteFirstFile(other, QStringLiteral("/dev/orvela-no-such-port")));
}

// Runs on a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TstSerialTerminal)
#include "tst_serialterminal.moc"
