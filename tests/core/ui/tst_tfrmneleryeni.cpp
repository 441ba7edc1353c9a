/*
 * Tests the change log from both ends: the log built into the program must match this build, and
 * the window must show a log file or say why it cannot. Test logs are written into a temporary
 * directory and handed to the window by path; without a path it uses the built-in log. A problem
 * found while reading does not hide the entries read before it, which the cut-off case checks.
 */
#include <QDir>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include "core/data/appversion.h"
#include "core/schema/schemaupgrade.h"
#include "core/ui/tfrmneleryeni.h"

namespace {

// The versions are out of order on purpose, and 2.9 against 2.10 tells a comparison by number from
// one by text, which would put 2.9 first. The escaped signs must come out as plain characters.
const QString kThreeVersions = QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<changelog>
  <version number="2.9.1.0" date="2025-03-01" database="2.9.1">
    <change>Etiketler &amp; barkodlar &lt;yeni&gt;</change>
  </version>
  <version number="2.10.0.0" date="2026-12-16" database="2.10.0">
    <change>Birinci değişiklik</change>
    <change>İkinci değişiklik</change>
  </version>
  <version number="2.8.5.0" date="2024-01-31" database="2.8.5">
    <change>Eski sürüm</change>
  </version>
</changelog>
)");

}  // namespace

class TstTfrmNelerYeni : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void builtInLogCoversThisBuild();
    void listsEveryVersionNewestFirst();
    void unreadableLogIsShown_data();
    void unreadableLogIsShown();
    void screenshot();

private:
    QString write(const QString& name, const QString& text);
    QTemporaryDir m_dir;
};

void TstTfrmNelerYeni::initTestCase() { QVERIFY(m_dir.isValid()); }

// Writes the text as UTF-8 and gives its path, or an empty string when the file cannot be opened
// or written.
QString TstTfrmNelerYeni::write(const QString& name, const QString& text)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return {};
    return path;
}

// A version bump or a new upgrade step without its log entry fails here.
void TstTfrmNelerYeni::builtInLogCoversThisBuild()
{
    const ChangeLog log = ChangeLog::read();
    QVERIFY2(log.problem.isEmpty(), qPrintable(log.problem));
    QVERIFY(!log.entries.isEmpty());
    // The first entry is the newest and has to carry the program's own version, and its database
    // version the one the last upgrade step reaches.
    QCOMPARE(log.entries.first().version, AppVersion(true, true));
    QCOMPARE(log.entries.first().databaseVersion, FinalDatabaseVersion());
    for (qsizetype i = 0; i < log.entries.size(); ++i) {
        const ChangeLogEntry& entry = log.entries[i];
        QVERIFY2(!entry.changes.isEmpty(), qPrintable(entry.version));
        QVERIFY2(!entry.changes.contains(QString()), qPrintable(entry.version));
        // Strictly greater, so a version listed twice fails as well as one out of order. The first
        // entry has no predecessor to compare with.
        if (i > 0)
            QVERIFY2(CompareProgramVersions(log.entries[i - 1].version, entry.version) > 0, qPrintable(entry.version));
    }
}

void TstTfrmNelerYeni::listsEveryVersionNewestFirst()
{
    TfrmNelerYeni dlg(nullptr, write("three.xml", kThreeVersions));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Güncelleme Günlüğü"));
    const QString text = dlg.Memo1->toPlainText();
    const qsizetype newest = text.indexOf(QStringLiteral("Sürüm 2.10.0.0"));
    const qsizetype middle = text.indexOf(QStringLiteral("Sürüm 2.9.1.0"));
    const qsizetype oldest = text.indexOf(QStringLiteral("Sürüm 2.8.5.0"));
    // indexOf() gives -1 for a missing heading. With newest at 0 or more, the two comparisons also
    // prove that the other headings were found.
    QVERIFY2(newest >= 0 && newest < middle && middle < oldest, qPrintable(text));
    for (const char* shown : {"Tarih: 16.12.2026", "Veritabanı sürümü: 2.10.0", "Birinci değişiklik",
                              "İkinci değişiklik", "Tarih: 01.03.2025", "Etiketler & barkodlar <yeni>", "Eski sürüm"})
        QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
    QVERIFY(!text.contains(QStringLiteral("okunamadı")));
}

void TstTfrmNelerYeni::unreadableLogIsShown_data()
{
    QTest::addColumn<QString>("content");  // empty: no file at all
    QTest::addColumn<QString>("stillShown");
    QTest::newRow("no file") << QString() << QString();
    QTest::newRow("another document") << "<liste><version/></liste>" << QString();
    // The second version element breaks off, so reading ends with a problem, yet the complete
    // first entry must still appear below the notice.
    QTest::newRow("cut off after one version")
        << R"(<changelog><version number="2.9.1.0" date="2025-03-01" database="2.9.1"><change>Tamam</change></version><version)"
        << "Sürüm 2.9.1.0";
    QTest::newRow("version without its date")
        << R"(<changelog><version number="2.9.1.0" database="2.9.1"><change>Tarihsiz</change></version></changelog>)"
        << QString();
}

void TstTfrmNelerYeni::unreadableLogIsShown()
{
    QFETCH(QString, content);
    QFETCH(QString, stillShown);
    // "yok.xml" is never written, so this path leads to no file. Other rows are named after their
    // data tag, which keeps their files apart.
    const QString path = content.isEmpty() ? m_dir.filePath("yok.xml")
                                           : write(QTest::currentDataTag() + QStringLiteral(".xml"), content);
    TfrmNelerYeni dlg(nullptr, path);
    QVERIFY(!dlg.log().problem.isEmpty());
    const QString text = dlg.Memo1->toPlainText();
    // Filling the placeholder with nothing and trimming leaves the fixed opening of the notice, so
    // the test does not depend on the reason that follows it.
    QVERIFY2(text.startsWith(TfrmNelerYeni::kUnreadable.arg(QString()).trimmed()), qPrintable(text));
    if (!stillShown.isEmpty())
        QVERIFY2(text.contains(stillShown), qPrintable(text));
}

void TstTfrmNelerYeni::screenshot()
{
    TfrmNelerYeni dlg;
    dlg.show();
    // Waits until the window is on screen, so the picture shows it laid out.
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    QVERIFY(dlg.grab().save(folder + QStringLiteral("/neleryeni.png")));
}

QTEST_MAIN(TstTfrmNelerYeni)
#include "tst_tfrmneleryeni.moc"
