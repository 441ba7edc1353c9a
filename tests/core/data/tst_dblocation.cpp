/*
 * Exercises the fixed-size record file that holds the database server and path in one scrambled
 * slot among many filler slots. A typical test lets LoadDbLocation create the file in an empty
 * temporary folder, stores a location with WriteDbLocation, and checks the outcome both through
 * ReadDbLocation and in the raw bytes. Error cases plant a wrong file or pass a text that cannot
 * be stored, then compare the DbLocationError message and what is left on disk. The file name is
 * relative, so the current folder set by init decides which file the tests and the tested
 * functions touch.
 */
#include <memory>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "core/data/dblocation.h"
#include "core/data/locations.h"
#include "platform/text/win1254.h"

using namespace orv::dblocation;

namespace {

// Opens the file anew on each call, so it shows what is on disk and not what the module holds in
// memory. A file that cannot be opened gives an empty array, the same as a file of zero bytes.
QByteArray fileBytes()
{
    QFile f(kFileName.toString());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray slotBytes(const QByteArray& record, int slot) { return record.mid(slot * kSlotSize, kSlotSize); }

// The first byte of a slot is its text length. Without the quint8 cast a length of 200 would come
// out as -56 where char is signed.
int slotLength(const QByteArray& record, int slot) { return quint8(record[slot * kSlotSize]); }

// Resolved against the current folder at the time of the call, so it gives the right path only
// after init has entered the temporary folder.
QString fullPath() { return QDir::current().absoluteFilePath(kFileName.toString()); }

QString expectedText(QStringView text) { return text.toString().arg(fullPath()); }

// Every character of the code page once, in code order.
QString allCodePageCharacters()
{
    QString text;
    // Code 0 is left out. Codes without a character decode to the replacement character and are
    // skipped too, because they could not be turned back into the same byte.
    for (int code = 1; code < 256; ++code) {
        const QString c = orv::text::fromWin1254(QByteArray(1, char(code)));
        if (c != QString(QChar::ReplacementCharacter))
            text += c;
    }
    return text;
}

}  // namespace

// Qt Test calls a _data function before init, and then runs init and cleanup around each of its
// rows. Rows therefore start in an empty folder of their own, and a _data function must not use
// the temporary folder. DbServer and DbPath are globals that init does not reset.
class TstDbLocation : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void newFileHasTheGoldenLayout();
    void saveChangesOnlyTheLocationSlot();
    void storedLocation_data();
    void storedLocation();
    void scrambleRoundTrip_data();
    void scrambleRoundTrip();
    void scramblerMatchesTheFixedVector();
    void badFileIsReportedAndLeftAlone_data();
    void badFileIsReportedAndLeftAlone();
    void damagedContentIsReported_data();
    void damagedContentIsReported();
    void unstorableLocationIsRefused_data();
    void unstorableLocationIsRefused();
    void readingWithoutFileCreatesNothing();
    void failedWriteKeepsTheFile();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

// Moves into a fresh folder, so that the relative file name cannot reach a real location file. The
// previous folder has to be noted before the switch, because cleanup returns to it.
void TstDbLocation::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QDir::setCurrent(m_dir->path());
    setProgramFolder(m_dir->filePath(QStringLiteral("program")));
}

// Leaves the temporary folder before deleting it: Windows refuses to remove a folder that is some
// process's current one.
void TstDbLocation::cleanup()
{
    QDir::setCurrent(m_previousDir);
    setProgramFolder(QString());
    m_dir.reset();
}

// Pins the layout of a newly created file: 1705 slots of 256 bytes make 436480. The two empty
// slots, the fixed-length ranges, the two short slots and the location slot 1353 together cover
// slots 0 to 1704 without a gap.
void TstDbLocation::newFileHasTheGoldenLayout()
{
    QVERIFY(!QFile::exists(kFileName.toString()));
    LoadDbLocation();
    const QByteArray record = fileBytes();
    QCOMPARE(record.size(), 436480);

    for (int slot : {451, 1604})
        QCOMPARE(slotBytes(record, slot), QByteArray(256, '\0'));
    struct Range {
        int first, last, length;
    };
    const Range fixedLengths[] = {{0, 199, 200},    {201, 450, 180},   {452, 851, 150},
                                  {853, 1352, 170}, {1354, 1603, 199}, {1605, 1704, 150}};
    for (const Range& r : fixedLengths)
        for (int slot = r.first; slot <= r.last; ++slot)
            QVERIFY2(slotLength(record, slot) == r.length, qPrintable(QString::number(slot)));
    // These two slots have no fixed length, so only the bounds 1 to 6 can be checked.
    for (int slot : {200, 852}) {
        QVERIFY(slotLength(record, slot) >= 1);
        QVERIFY(slotLength(record, slot) <= 6);
    }

    // An empty server is stored as a path with a leading @. Only the length byte and the scrambled
    // text are compared, since the rest of the slot has no value this test could predict.
    const QString location = u'@' + DefaultDatabasePath();
    const QByteArray scrambled = ScrambleText(location, kLocationKey);
    QCOMPARE(slotBytes(record, 1353).left(1 + scrambled.size()), char(scrambled.size()) + scrambled);
    QCOMPARE(DbServer, QString());
    QCOMPARE(DbPath, DefaultDatabasePath());
    QCOMPARE(ReadDbLocation(), DefaultDatabasePath());
}

// Saving must patch the record and not build a new one: the filler around the location slot has to
// stay byte for byte the same.
void TstDbLocation::saveChangesOnlyTheLocationSlot()
{
    LoadDbLocation();
    const QByteArray before = fileBytes();
    WriteDbLocation(JoinServerPath(QStringLiteral("sunucu"), QStringLiteral("/veri/ndb.gdb")));
    const QByteArray after = fileBytes();

    QCOMPARE(after.size(), before.size());
    // The slot covers bytes 346368 to 346623. The comparisons below check the bytes before it and
    // those from 346624 on.
    const qsizetype slotStart = 1353 * kSlotSize;
    QCOMPARE(after.left(slotStart), before.left(slotStart));
    QCOMPARE(after.mid(slotStart + kSlotSize), before.mid(slotStart + kSlotSize));
    QVERIFY(slotBytes(after, 1353) != slotBytes(before, 1353));
    QCOMPARE(ReadDbLocation(), QStringLiteral("sunucu:/veri/ndb.gdb"));
    // The single entry shows that saving leaves no temporary file beside the real one.
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList{kFileName.toString()});

    // A second save starts from the record as it was read, filler included.
    WriteDbLocation(JoinServerPath(QString(), QStringLiteral("/veri/ndb.gdb")));
    const QByteArray again = fileBytes();
    QCOMPARE(again.left(slotStart), before.left(slotStart));
    QCOMPARE(again.mid(slotStart + kSlotSize), before.mid(slotStart + kSlotSize));
}

// Each row gives the raw server and path, the joined text as stored, the two parts after loading,
// and the name ReadDbLocation returns: the bare path without a server, otherwise server:path.
void TstDbLocation::storedLocation_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("dbServer");
    QTest::addColumn<QString>("dbPath");
    QTest::addColumn<QString>("databaseName");

    QTest::newRow("empty server: bare path") << ""
                                             << "/veri/ndb.gdb"
                                             << "@/veri/ndb.gdb"
                                             << ""
                                             << "/veri/ndb.gdb"
                                             << "/veri/ndb.gdb";
    QTest::newRow("blank server: bare path") << "   "
                                             << "/veri/ndb.gdb"
                                             << "@/veri/ndb.gdb"
                                             << ""
                                             << "/veri/ndb.gdb"
                                             << "/veri/ndb.gdb";
    QTest::newRow("server") << "192.168.1.10"
                            << "/veri/ndb.gdb"
                            << "192.168.1.10@/veri/ndb.gdb"
                            << "192.168.1.10"
                            << "/veri/ndb.gdb"
                            << "192.168.1.10:/veri/ndb.gdb";
    QTest::newRow("trimmed") << "  sunucu "
                             << " /veri/ndb.gdb  "
                             << "sunucu@/veri/ndb.gdb"
                             << "sunucu"
                             << "/veri/ndb.gdb"
                             << "sunucu:/veri/ndb.gdb";
    // The stored text must be split at its first @. Splitting at the last one would make
    // "sunucu@/veri/a" the server here.
    QTest::newRow("@ in path") << "sunucu"
                               << "/veri/a@b/ndb.gdb"
                               << "sunucu@/veri/a@b/ndb.gdb"
                               << "sunucu"
                               << "/veri/a@b/ndb.gdb"
                               << "sunucu:/veri/a@b/ndb.gdb";
    QTest::newRow("@ in path, empty server") << ""
                                             << "/veri/a@b.gdb"
                                             << "@/veri/a@b.gdb"
                                             << ""
                                             << "/veri/a@b.gdb"
                                             << "/veri/a@b.gdb";
    QTest::newRow("turkish path") << ""
                                  << "/veri/Şirket Ğüİçö.gdb"
                                  << "@/veri/Şirket Ğüİçö.gdb"
                                  << ""
                                  << "/veri/Şirket Ğüİçö.gdb"
                                  << "/veri/Şirket Ğüİçö.gdb";
    const QString longPath = u'/' + QString(300, u'a');
    // The length byte allows 255 characters, and "sunucu@" takes 7 of them, so 248 characters of
    // the 301-character path remain. The cut falls on the end of the path and leaves the server
    // whole.
    const QString cut = longPath.left(255 - 7);
    QTest::newRow("cut to 255") << "sunucu" << longPath << "sunucu@" + cut << "sunucu" << cut << "sunucu:" + cut;
}

// The first load creates the record that WriteDbLocation then changes. The second load reads that
// file back, so DbServer and DbPath are checked against stored data and not against the defaults
// of the first load.
void TstDbLocation::storedLocation()
{
    QFETCH(QString, server);
    QFETCH(QString, path);
    QFETCH(QString, joined);
    QFETCH(QString, dbServer);
    QFETCH(QString, dbPath);
    QFETCH(QString, databaseName);

    QCOMPARE(JoinServerPath(server, path), joined);
    QVERIFY(joined.size() <= 255);
    LoadDbLocation();
    WriteDbLocation(joined);
    QCOMPARE(ReadDbLocation(), databaseName);
    LoadDbLocation();
    QCOMPARE(DbServer, dbServer);
    QCOMPARE(DbPath, dbPath);
}

void TstDbLocation::scrambleRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");

    const QString all = allCodePageCharacters();
    QString longest;
    // One pass over the code page can give at most 255 characters and gives fewer when codes are
    // skipped, so it is repeated and then cut to exactly 255, the longest text a slot can hold.
    while (longest.size() < 255)
        longest += all;
    longest.truncate(255);

    QTest::newRow("empty") << "" << int(kLocationKey);
    QTest::newRow("one character, key 0") << "a" << 0;
    QTest::newRow("turkish") << "ĞÜŞİÖÇğüşıöç @:\\/" << int(kLocationKey);
    QTest::newRow("whole code page") << all << 65535;
    QTest::newRow("255 characters") << longest << int(kLocationKey);
    QTest::newRow("255 characters, random key range") << longest << 999998;
}

void TstDbLocation::scrambleRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    const QByteArray scrambled = ScrambleText(text, key);
    // Scrambling yields one byte per character. The slot layout depends on this, as the length
    // byte counts both.
    QCOMPARE(scrambled.size(), text.size());
    QCOMPARE(UnscrambleText(scrambled, key), text);
}

// Records the multiplier, addend and location key: a change to any of them
// makes every existing location file unreadable, and breaks this test.
void TstDbLocation::scramblerMatchesTheFixedVector()
{
    // A round trip alone would still pass if both directions changed together, so the exact bytes
    // are fixed here for a location without a server and for one with a server and a Turkish
    // letter.
    const QByteArray local = QByteArray::fromHex("9ebe44d790598aaa86f5f22633a1");
    QCOMPARE(ScrambleText(u"@/veri/ndb.gdb", kLocationKey), local);
    QCOMPARE(UnscrambleText(local, kLocationKey), QStringLiteral("@/veri/ndb.gdb"));

    const QByteArray remote = QByteArray::fromHex("ad6952404715ef711587214aa70e806d47158bd8e6bfd8");
    QCOMPARE(ScrambleText(u"sunucu@/veri/Şirket.gdb", kLocationKey), remote);
    QCOMPARE(UnscrambleText(remote, kLocationKey), QStringLiteral("sunucu@/veri/Şirket.gdb"));

    QCOMPARE(ScrambleText(u"Orvela", 0), QByteArray::fromHex("4f8f8c8597ca"));
    QCOMPARE(ScrambleText(u"Orvela", 999998), QByteArray::fromHex("cb33f4b39db4"));
    // Only the low 16 bits of the key count: 999998 & 0xFFFF is 16958, and both keys give the same
    // bytes.
    QCOMPARE(ScrambleText(u"Orvela", 999998 & 0xFFFF), QByteArray::fromHex("cb33f4b39db4"));

    // Filler has the requested length in bytes and must differ from one call to the next.
    const QByteArray filler = RandomText(200);
    QCOMPARE(filler.size(), 200);
    QVERIFY(filler != RandomText(200));
}

// The size must match exactly, so one byte either way is an error, and an existing empty file is
// not treated as a missing one. The texts stay unfilled here because the full path is not known
// until init has run.
void TstDbLocation::badFileIsReportedAndLeftAlone_data()
{
    QTest::addColumn<int>("size");  // -1: a folder in place of the file
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << 0 << kTextWrongSize.toString();
    QTest::newRow("short") << 1000 << kTextWrongSize.toString();
    QTest::newRow("one byte short") << int(kRecordSize - 1) << kTextWrongSize.toString();
    QTest::newRow("one byte long") << int(kRecordSize + 1) << kTextWrongSize.toString();
    QTest::newRow("unreadable") << -1 << kTextUnreadable.toString();
}

void TstDbLocation::badFileIsReportedAndLeftAlone()
{
    QFETCH(int, size);
    QFETCH(QString, text);
    if (size < 0) {
        // A folder under the file's name cannot be opened as a file, which gives a read error
        // without relying on file permissions.
        QVERIFY(QDir::current().mkdir(kFileName.toString()));
    } else {
        // The file object ends with this block, which flushes and closes the file before
        // LoadDbLocation reads it.
        QFile f(kFileName.toString());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(size, 'x'));
    }
    const QString expected = expectedText(text);

    // A marker value: a load that fails must not have touched the globals.
    DbServer = QStringLiteral("önceki");
    try {
        LoadDbLocation();
        QFAIL("LoadDbLocation accepted a bad file");
    } catch (const DbLocationError& e) {
        QCOMPARE(e.message(), expected);
        // The connection routine reports errors by their UTF-8 what().
        QCOMPARE(QString::fromUtf8(e.what()), expected);
    }
    QCOMPARE(DbServer, QStringLiteral("önceki"));
    QVERIFY_THROWS_EXCEPTION(DbLocationError, ReadDbLocation());

    if (size >= 0)
        QCOMPARE(fileBytes(), QByteArray(size, 'x'));
    else
        QVERIFY(QFileInfo(kFileName.toString()).isDir());
}

// These records have the right size, so they pass the size check and can only be refused for their
// content.
void TstDbLocation::damagedContentIsReported_data()
{
    QTest::addColumn<int>("slot");  // -1: the whole record
    QTest::addColumn<QByteArray>("bytes");

    QByteArray noise(kSlotSize, Qt::Uninitialized);
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    QRandomGenerator random(1254);
    for (char& b : noise)
        b = char(random.bounded(256));
    // Sets the length byte to 200, so the slot claims a long text made of noise.
    noise[0] = char(200);
    QTest::newRow("right size, no record") << -1 << QByteArray(kRecordSize, 'x');
    QTest::newRow("noise in the location slot") << kLocationSlot << noise;
    // The path has 13 characters and is cut to 12 to agree with the length byte. The slot is well
    // formed except that its text has no @ to split at.
    QTest::newRow("location without @") << kLocationSlot
                                        << char(12) + ScrambleText(u"/veri/ndb.gdb", kLocationKey).left(12);
    QTest::newRow("empty slot filled") << 451 << noise;
    QTest::newRow("last empty slot filled") << 1604 << noise;
}

// Starts from a valid file and overwrites only the bytes under test. The replacement takes out as
// many bytes as it puts in, so the record keeps its size.
void TstDbLocation::damagedContentIsReported()
{
    QFETCH(int, slot);
    QFETCH(QByteArray, bytes);
    LoadDbLocation();
    QByteArray record = fileBytes();
    if (slot < 0)
        record = bytes;
    else
        record.replace(slot * kSlotSize, bytes.size(), bytes);
    QFile f(kFileName.toString());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(record), kRecordSize);
    f.close();

    DbServer = QStringLiteral("önceki");
    try {
        LoadDbLocation();
        QFAIL("LoadDbLocation accepted a damaged file");
    } catch (const DbLocationError& e) {
        QCOMPARE(e.message(), expectedText(kTextDamaged));
    }
    QCOMPARE(DbServer, QStringLiteral("önceki"));
    QVERIFY_THROWS_EXCEPTION(DbLocationError, ReadDbLocation());
    QCOMPARE(fileBytes(), record);
}

// The text with 256 characters is one more than the length byte can count. The other rows hold a
// character outside the code page or a control character, and the message names the offending
// character only in the first case.
void TstDbLocation::unstorableLocationIsRefused_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("message");

    const QString tooLong = u'@' + QString(255, u'a');
    QTest::newRow("one over the slot") << tooLong << kTextLocationTooLong.toString().arg(256);
    QTest::newRow("cyrillic") << QStringLiteral("@/veri/Дом.gdb")
                              << kTextLocationCharacter.toString().arg(kLocationPart, QStringLiteral("Д"));
    QTest::newRow("tab") << QStringLiteral("@/veri/a\tb.gdb") << kTextLocationControl.toString().arg(kLocationPart);
    // The emoji is a surrogate pair in a QString, so the message must show both halves together
    // and not a lone one.
    QTest::newRow("emoji") << QStringLiteral("sunucu@/veri/\U0001F600.gdb")
                           << kTextLocationCharacter.toString().arg(kLocationPart, QStringLiteral("\U0001F600"));
}

// A refused location must leave the file as it was and the module usable: the last step stores @
// plus 254 letters, exactly 255, and reads them back.
void TstDbLocation::unstorableLocationIsRefused()
{
    QFETCH(QString, location);
    QFETCH(QString, message);
    LoadDbLocation();
    const QByteArray before = fileBytes();
    try {
        WriteDbLocation(location);
        QFAIL("WriteDbLocation stored what the slot cannot hold");
    } catch (const DbLocationError& e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(fileBytes(), before);
    WriteDbLocation(u'@' + QString(254, u'ş'));  // exactly the slot
    QCOMPARE(ReadDbLocation(), QString(254, u'ş'));
}

// Only LoadDbLocation creates a missing file; ReadDbLocation reports it and leaves the folder
// empty.
void TstDbLocation::readingWithoutFileCreatesNothing()
{
    try {
        ReadDbLocation();
        QFAIL("ReadDbLocation read a missing file");
    } catch (const DbLocationError& e) {
        QCOMPARE(e.message(), expectedText(kTextMissing));
    }
    QVERIFY(!QFile::exists(kFileName.toString()));
}

// Puts a folder in the file's place after loading, so the save fails although the record in memory
// is good.
void TstDbLocation::failedWriteKeepsTheFile()
{
    LoadDbLocation();
    const QByteArray before = fileBytes();
    QVERIFY(QFile::remove(kFileName.toString()));
    QVERIFY(QDir::current().mkdir(kFileName.toString()));
    try {
        WriteDbLocation(JoinServerPath(QStringLiteral("sunucu"), QStringLiteral("/veri/ndb.gdb")));
        QFAIL("WriteDbLocation wrote over a folder");
    } catch (const DbLocationError& e) {
        QCOMPARE(e.message(), expectedText(kTextUnwritable));
    }
    QVERIFY(QFileInfo(kFileName.toString()).isDir());
    QCOMPARE(QDir::current().entryList(QDir::Files), QStringList());
    // Removing the folder succeeds only if it is empty, so nothing was written into it either.
    QVERIFY(QDir::current().rmdir(kFileName.toString()));

    // The record held in memory is still the one that was read.
    WriteDbLocation(JoinServerPath(QString(), DefaultDatabasePath()));
    QCOMPARE(fileBytes(), before);
}

QTEST_GUILESS_MAIN(TstDbLocation)
#include "tst_dblocation.moc"
