/*
 * Checks that IniFile reads settings leniently and changes as little as possible when it writes. A
 * typical test puts exact bytes on disk, opens an IniFile on them, writes a value, calls save()
 * and compares the resulting bytes. Lines that were not written keep their spacing, spelling and
 * line ends, and only a file in the old Turkish code page is converted as a whole. The tests share
 * one temporary folder and one path, which init() clears before each run.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "platform/text/inifile.h"

using orv::text::IniFile;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The check macros return only from this helper when they fail. The failure is recorded, but the
// calling code goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Each oddity serves a row below: a commented copy of a key, blanks around '=' and after a value,
// a blank line between sections, a section of another name and a key in mixed case. The expected
// results are made by replacing pieces of this text, so changing it here can make a replacement
// match nothing.
const QByteArray kSample =
    "; Orvela workstation settings\n"
    "[Ayarlar]\n"
    ";AktifEtiket=99\n"
    "AktifEtiket=101\n"
    "FILTER_N_TURU = Örme \n"
    "\n"
    "[Unknown]\n"
    "a=1\n"
    "[options]\n"
    "addProductIDtoFabricCode=1\n";

}  // namespace

class TestIniFile : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so no file is left over
    // from the run before.
    void init();
    void missingFile();
    void reading_data();
    void reading();
    void writeChangesOnlyItsLine_data();
    void writeChangesOnlyItsLine();
    void typedRoundTrip();
    void legacyWin1254File();
    void lineBreakInValue();
    void saveFailure();

private:
    QString writeSample(const QByteArray& bytes);

    QTemporaryDir m_dir;
    QString m_path;
};

void TestIniFile::init()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("orvela.ini"));
    QFile::remove(m_path);
}

// Returns the path so that a call can stand directly in the IniFile constructor.
QString TestIniFile::writeSample(const QByteArray& bytes)
{
    writeBytes(m_path, bytes);
    return m_path;
}

void TestIniFile::missingFile()
{
    IniFile ini(m_path);
    QVERIFY(!ini.exists());
    // A missing file is not an error: these reads simply return the defaults they were given.
    QCOMPARE(ini.readInteger(u"Ayarlar", u"AktifEtiket", 100), 100);
    QCOMPARE(ini.readString(u"Ayarlar", u"FILTER_N_TURU"), QString());
    QCOMPARE(ini.readBool(u"Ayarlar", u"TBKSStokRaporuAktifStok", true), true);
    QCOMPARE(ini.readFloat(u"Ayarlar", u"TBKSStokRaporuMevcutFiyat", 0.0), 0.0);

    ini.writeInteger(u"Ayarlar", u"AktifEtiket", 101);
    QVERIFY(ini.save());
    QVERIFY(ini.exists());
    // The section header is created together with its first key, with LF line ends and no blank
    // line in front.
    QCOMPARE(readBytes(m_path), QByteArray("[Ayarlar]\nAktifEtiket=101\n"));
}

void TestIniFile::reading_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "Ayarlar"
                           << "AktifEtiket"
                           << "101";
    QTest::newRow("trimmed") << "Ayarlar"
                             << "FILTER_N_TURU"
                             << "Örme";
    QTest::newRow("case-insensitive") << "ayarlar"
                                      << "aktifetiket"
                                      << "101";
    QTest::newRow("unknown section") << "Unknown"
                                     << "a"
                                     << "1";
    // The key does exist, but in [Unknown]. A search that ran past the next header would find it
    // and return 1.
    QTest::newRow("key of other section") << "Ayarlar"
                                          << "a"
                                          << "(default)";
    QTest::newRow("missing section") << "Yok"
                                     << "AktifEtiket"
                                     << "(default)";
    // The commented line looks like a key named ";AktifEtiket" with the value 99, and must not be
    // read as one.
    QTest::newRow("commented key") << "Ayarlar"
                                   << ";AktifEtiket"
                                   << "(default)";
}

void TestIniFile::reading()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const IniFile ini(writeSample(kSample));
    QVERIFY(ini.exists());
    QCOMPARE(ini.readString(section, key, QStringLiteral("(default)")), expected);
}

void TestIniFile::writeChangesOnlyItsLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Only the live line changes. The commented copy above it holds 99, so the replacement does
    // not touch it either.
    QTest::newRow("existing key") << kSample << "Ayarlar"
                                  << "AktifEtiket"
                                  << "100" << QByteArray(kSample).replace("AktifEtiket=101", "AktifEtiket=100");
    // The blank between '=' and the value stays, but the one after the old value goes with it: "=
    // Örme " becomes "= Dokuma".
    QTest::newRow("spacing kept") << kSample << "Ayarlar"
                                  << "FILTER_N_TURU"
                                  << "Dokuma" << QByteArray(kSample).replace("= Örme ", "= Dokuma");
    // Section and key are found whatever their case, and the file keeps its own spelling, not the
    // caller's.
    QTest::newRow("spelling kept") << kSample << "OPTIONS"
                                   << "ADDPRODUCTIDTOFABRICCODE"
                                   << "0" << QByteArray(kSample).replace("FabricCode=1", "FabricCode=0");
    // The new key follows the last key of its section. Behind the blank line it would look like
    // part of the next block.
    QTest::newRow("new key before blank line")
        << kSample << "Ayarlar"
        << "TBKS_SKODU_ILK"
        << "1" << QByteArray(kSample).replace("Örme \n", "Örme \nTBKS_SKODU_ILK=1\n");
    QTest::newRow("new section at end") << kSample << "Yeni"
                                        << "k"
                                        << "v" << kSample + "[Yeni]\nk=v\n";
    // The added line takes the CR LF that the file already uses.
    QTest::newRow("crlf kept") << QByteArray("[Ayarlar]\r\nAktifEtiket=101\r\n") << "Ayarlar"
                               << "X"
                               << "1" << QByteArray("[Ayarlar]\r\nAktifEtiket=101\r\nX=1\r\n");
    // A last line without a line end stays that way after its value is replaced.
    QTest::newRow("no final newline") << QByteArray("[a]\nk=1") << "a"
                                      << "k"
                                      << "2" << QByteArray("[a]\nk=2");
    // The byte order mark must survive, and must not hide the header on the first line.
    QTest::newRow("bom kept") << QByteArray("\xEF\xBB\xBF[a]\nk=1\n") << "a"
                              << "k"
                              << "2" << QByteArray("\xEF\xBB\xBF[a]\nk=2\n");
    // With a repeated key the first one is written. It must also be the one that is read, or the
    // check on the reread value would fail.
    QTest::newRow("first duplicate") << QByteArray("[a]\nk=1\nk=2\n") << "a"
                                     << "k"
                                     << "3" << QByteArray("[a]\nk=3\nk=2\n");
}

void TestIniFile::writeChangesOnlyItsLine()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    IniFile ini(writeSample(before));
    ini.writeString(section, key, value);
    QVERIFY(ini.save());
    QCOMPARE(readBytes(m_path), after);
    // A fresh object reads the saved file, so the value cannot come from the memory of the one
    // that wrote it.
    QCOMPARE(IniFile(m_path).readString(section, key), value);
}

void TestIniFile::typedRoundTrip()
{
    {
        IniFile ini(m_path);
        ini.writeInteger(u"Ayarlar", u"AktifEtiket", -7);
        ini.writeBool(u"Ayarlar", u"TBKSStokRaporuAktifStok", false);
        ini.writeFloat(u"Ayarlar", u"TBKSStokRaporuMevcutFiyat", 0.1);
        QVERIFY(ini.save());
    }
    // Keys appear in the order they were written, under a single header, and false is stored as 0.
    QCOMPARE(readBytes(m_path), QByteArray("[Ayarlar]\nAktifEtiket=-7\nTBKSStokRaporuAktifStok=0\n"
                                           "TBKSStokRaporuMevcutFiyat=0.1\n"));
    // The defaults passed below differ from the stored values, so a read that fell back to them
    // would be noticed.
    const IniFile ini(m_path);
    QCOMPARE(ini.readInteger(u"Ayarlar", u"AktifEtiket", 100), -7);
    QCOMPARE(ini.readBool(u"Ayarlar", u"TBKSStokRaporuAktifStok", true), false);
    QCOMPARE(ini.readFloat(u"Ayarlar", u"TBKSStokRaporuMevcutFiyat", 5.0), 0.1);

    writeSample("[s]\nb1=TRUE\nb2=false\nb3=2\nb4=yes\nn1= 12 \nn2=12.5\nf1=12,5\nf2=x\n");
    const IniFile other(m_path);
    QCOMPARE(other.readBool(u"s", u"b1", false), true);
    QCOMPARE(other.readBool(u"s", u"b2", true), false);
    QCOMPARE(other.readBool(u"s", u"b3", false), true);
    // "yes" is not a known truth value, so the default decides. Reading it with both defaults
    // proves this, where one read could match by chance.
    QCOMPARE(other.readBool(u"s", u"b4", false), false);
    QCOMPARE(other.readBool(u"s", u"b4", true), true);
    QCOMPARE(other.readInteger(u"s", u"n1", 0), 12);
    // "12.5" is not cut to 12: text that is not a whole number gives the default, 3.
    QCOMPARE(other.readInteger(u"s", u"n2", 3), 3);
    QCOMPARE(other.readFloat(u"s", u"f1", 0.0), 12.5);
    QCOMPARE(other.readFloat(u"s", u"f2", 4.5), 4.5);
}

void TestIniFile::legacyWin1254File()
{
    // The four bytes are Ş, ğ, ı and İ in Windows-1254. They are not valid UTF-8, so the reader
    // has to fall back to the old code page.
    writeSample("[Ayarlar]\r\nFILTER_N_TURU=\xDE\xF0\xFD\xDD\r\n");
    IniFile ini(m_path);
    QCOMPARE(ini.readString(u"Ayarlar", u"FILTER_N_TURU"), QStringLiteral("Şğıİ"));

    ini.writeInteger(u"Ayarlar", u"AktifEtiket", 100);
    QVERIFY(ini.save());
    // Saving writes the whole file as UTF-8, so the untouched FILTER_N_TURU line gets new bytes
    // too. Its text and the CR LF line ends stay the same.
    QCOMPARE(readBytes(m_path), QByteArray("[Ayarlar]\r\nFILTER_N_TURU=Şğıİ\r\nAktifEtiket=100\r\n"));
}

void TestIniFile::lineBreakInValue()
{
    IniFile ini(m_path);
    // Written as it stands, this value would end its own line and add an [options] section with a
    // key of its own.
    ini.writeString(u"a", u"k", u"x\r\n[options]\nadd=1");
    QVERIFY(ini.save());
    const IniFile reread(m_path);
    // CR and LF each turn into one blank, hence two blanks after x and one before add.
    QCOMPARE(reread.readString(u"a", u"k"), QStringLiteral("x  [options] add=1"));
    QCOMPARE(reread.readString(u"options", u"add", QStringLiteral("none")), QStringLiteral("none"));
}

void TestIniFile::saveFailure()
{
    // save() does not create missing parent folders. It reports failure and leaves nothing behind.
    IniFile inMissingFolder(m_dir.filePath(QStringLiteral("no/such/folder/orvela.ini")));
    inMissingFolder.writeInteger(u"a", u"k", 1);
    QVERIFY(!inMissingFolder.save());
    QVERIFY(!inMissingFolder.exists());

    // A path that exists but cannot be read as a file is never overwritten.
    const QString folder = m_dir.filePath(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkpath(folder));
    // The path names a folder, so it exists but has no content to load. Saving must fail and leave
    // the folder in place.
    IniFile unreadable(folder);
    unreadable.writeInteger(u"a", u"k", 1);
    QVERIFY(!unreadable.save());
    QVERIFY(QFileInfo(folder).isDir());
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
