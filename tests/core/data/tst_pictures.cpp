/*
 * Covers a picture's way into and out of the database: scaling a JPEG file to a box, inserting it
 * with AddPicture and showing stored bytes through a private file. File questions are answered
 * from a script and opened URLs are caught, so no dialog or viewer appears. The scripted answers,
 * the temporary folder and the schema fixture are shared by the whole class; init() resets only
 * the answers, so the database tests clear the rows they depend on.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "core/data/dbroutines.h"
#include "core/data/filequestions.h"
#include "core/data/pictures.h"
#include "platform/db/dberror.h"
#include "platform/image/jpegcodec.h"
#include "tests/support/schemafixture.h"

using orv::test::SchemaFixture;

// Receives what QDesktopServices would hand to the desktop.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Has to be a slot named open, because setUrlHandler finds it by that name at run time.
    void open(const QUrl& url) { urls << url; }
};

class TstPictures : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void resizeKeepsAspect_data();
    void resizeKeepsAspect();
    void resizeRefuses_data();
    void resizeRefuses();
    void hugeSizeClaimIsRefused();
    void cancelAddsNoRow();
    void addInsertsScaledRowAndFindsIt();
    void keyTakenMeanwhileIsRetried();
    void keyClashOfOtherTablesReachesCaller();
    void showWritesPrivateFileAndOpensIt();
    void showRefusesForeignFolder();

private:
    QString makeJpeg(int width, int height);
    int pictureCount(int owner);

    SchemaFixture m_fx{QStringLiteral("pictures")};
    // Shared with the code under test through setFileQuestions, so the tests and AddPicture see
    // the same queue.
    std::shared_ptr<ScriptedFileQuestions> m_files = std::make_shared<ScriptedFileQuestions>();
    QTemporaryDir m_dir;
    QByteArray m_oldTmp;
    bool m_connected = false;
};

void TstPictures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The private folder lives in the system temp folder; keep it in ours.
    m_oldTmp = qgetenv("TMPDIR");
    // On Unix, Qt takes the temp folder from TMPDIR, so this must come before anything asks for
    // the private picture folder.
    qputenv("TMPDIR", m_dir.path().toLocal8Bit());
    setFileQuestions(m_files);
    // The result is kept instead of checked here, so the tests that need no database still run
    // without one.
    m_connected = m_fx.available() && m_fx.connect();
}

// Assigns to the object behind the pointer, not to the pointer, so the instance already handed to
// setFileQuestions is the one that loses its queued files and recorded filters.
void TstPictures::init() { *m_files = ScriptedFileQuestions(); }

void TstPictures::cleanupTestCase()
{
    setFileQuestions(nullptr);
    qputenv("TMPDIR", m_oldTmp);
}

// Writes a plain dark cyan JPEG and returns its path. The name comes from the size, so two calls
// with one size share a file. A write error ends the program, since a check macro cannot return
// from a function with a result.
QString TstPictures::makeJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    const QString path = m_dir.filePath(QStringLiteral("p%1x%2.jpg").arg(width).arg(height));
    if (!image.save(path, "JPEG"))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

int TstPictures::pictureCount(int owner)
{
    return SelectValue("select count(*) from \"numune_resim\" where \"NunumeID\" = ?", {owner}).toInt();
}

void TstPictures::resizeKeepsAspect_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("wide") << QSize(800, 600) << QSize(400, 400) << QSize(400, 300);
    QTest::newRow("high") << QSize(600, 800) << QSize(400, 400) << QSize(300, 400);
    QTest::newRow("square") << QSize(500, 500) << QSize(400, 400) << QSize(400, 400);
    QTest::newRow("small is enlarged") << QSize(100, 50) << QSize(400, 400) << QSize(400, 200);
    // 300 * 400 / 700 is 171.4, cut to 171.
    QTest::newRow("division drops the remainder") << QSize(700, 300) << QSize(400, 400) << QSize(400, 171);
    // A picture wider than high is fitted to the box width alone: 600 * 200 / 800 = 150, which is
    // more than the box height of 100.
    QTest::newRow("box not square, wide uses its width") << QSize(800, 600) << QSize(200, 100) << QSize(200, 150);
    // 4000 * 400 / 6000 is 266.7 and becomes 266; rounding to nearest would give 267.
    QTest::newRow("huge photo") << QSize(6000, 4000) << QSize(400, 400) << QSize(400, 266);
}

void TstPictures::resizeKeepsAspect()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    const QByteArray jpeg = ResizeJpeg(makeJpeg(picture.width(), picture.height()), box.width(), box.height());
    // The size is read once from the header and once from the decoded picture, so a header that
    // disagrees with the data fails.
    QCOMPARE(orv::image::jpegSize(jpeg), expected);
    const QImage decoded = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(decoded.size(), expected);
    // Sizes alone would also pass for a blank picture. The centre's green must stay within 8 of
    // the original 128, which leaves room for JPEG loss.
    QVERIFY(qAbs(decoded.pixelColor(expected.width() / 2, expected.height() / 2).green() - QColor(Qt::darkCyan).green())
            < 8);
}

void TstPictures::resizeRefuses_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<bool>("zeroSize");
    // 1000 x 1 scaled to a width of 400 leaves a height of 1 * 400 / 1000 = 0.
    QTest::newRow("nothing left of a thin picture") << "thin" << QSize(400, 400) << true;
    QTest::newRow("box without area") << "plain" << QSize(0, 400) << true;
    QTest::newRow("empty file") << "empty" << QSize(400, 400) << false;
    QTest::newRow("a PNG") << "png" << QSize(400, 400) << false;
    // No branch below creates this file, so the path stays without one. It gets the same message
    // as a file that is no JPEG.
    QTest::newRow("missing file") << "missing" << QSize(400, 400) << false;
}

void TstPictures::resizeRefuses()
{
    QFETCH(QString, file);
    QFETCH(QSize, box);
    QFETCH(bool, zeroSize);
    // Empty, PNG and missing use this path as it is; thin and plain replace it with a generated
    // JPEG.
    QString path = m_dir.filePath(file);
    if (file == u"thin")
        path = makeJpeg(1000, 1);
    else if (file == u"plain")
        path = makeJpeg(300, 200);
    else if (file == u"empty")
        QFile(path).open(QIODevice::WriteOnly);
    else if (file == u"png")
        QImage(10, 10, QImage::Format_RGB32).save(path, "PNG");
    try {
        ResizeJpeg(path, box.width(), box.height());
        QFAIL("no error");
    } catch (const PictureError& e) {
        // The size message names the requested box, not the computed result, so 400 x 400 appears
        // even where the height came out as 0.
        const QString message = zeroSize ? PictureTexts::kZeroSize.arg(path).arg(box.width()).arg(box.height())
                                         : PictureTexts::kNotJpeg.arg(path);
        QCOMPARE(QString::fromStdString(e.what()), message);
    }
}

// A small file whose header claims 60000 x 60000 pixels must not make the
// decoder allocate gigabytes for it.
void TstPictures::hugeSizeClaimIsRefused()
{
    QFile file(makeJpeg(16, 16));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    // FF C0 starts the baseline frame header. After the 2 marker bytes come 2 for the length and 1
    // for the precision, which puts the height at offset 5 and the width at offset 7.
    const qsizetype frame = bytes.indexOf(QByteArray("\xFF\xC0", 2));
    QVERIFY(frame > 0);
    for (const qsizetype at : {frame + 5, frame + 7}) {  // height, then width, big-endian
        // 0xEA60 is 60000, high byte first.
        bytes[at] = char(0xEA);
        bytes[at + 1] = char(0x60);
    }
    // Reading the size still succeeds; the refusal belongs to decodeJpeg, which would otherwise
    // need room for 3.6 billion pixels.
    QCOMPARE(orv::image::jpegSize(bytes), QSize(60000, 60000));
    try {
        orv::image::decodeJpeg(bytes);
        QFAIL("decoded");
    } catch (const orv::image::JpegError& e) {
        QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("JPEG: picture too large"));
    }
}

void TstPictures::cancelAddsNoRow()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_connected);
    // No file is queued, which the scripted questions answer as a cancel.
    PictureDataSet ds{"numune_resim", "ResimID", "NunumeID", 7, {}, nullptr};
    // Cancelling is no error and gives true as well, so the row count has to show that nothing was
    // added.
    QVERIFY(AddPicture("Resim", 400, 400, ds));
    QCOMPARE(m_files->filtersAsked(), QStringList{PictureTexts::kJpegFilter});
    QCOMPARE(pictureCount(7), 0);
}

void TstPictures::addInsertsScaledRowAndFindsIt()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_connected);
    ExecuteSQL("delete from \"numune_resim\"");
    // The highest key belongs to another owner. The new row must get 141, so keys are counted over
    // the whole table and not per owner.
    ExecuteSQL("insert into \"numune_resim\" (\"ResimID\", \"NunumeID\") values (140, 9)");
    orv::db::Query rows(m_fx.module().cnn,
                        "select * from \"numune_resim\" where \"NunumeID\" = :id order by \"ResimID\"");
    rows.setParam(u"id", 8);
    rows.open();
    QVERIFY(rows.isEmpty());
    // The open query is handed over so that AddPicture can refresh it; the test itself never
    // reopens it before finding the row.
    PictureDataSet ds{"numune_resim", "ResimID", "NunumeID", 8, {}, &rows};
    m_files->queue(makeJpeg(800, 600));
    QVERIFY(AddPicture("Resim", 400, 400, ds));
    QCOMPARE(rows.recordCount(), 1);
    QCOMPARE(rows.value(u"ResimID").toInt(), 141);
    QCOMPARE(rows.value(u"NunumeID").toInt(), 8);
    QVERIFY(rows.isNull(rows.fieldIndex(u"Title")));
    QCOMPARE(orv::image::jpegSize(rows.value(u"Resim").toByteArray()), QSize(400, 300));

    // Committed: another attachment sees the row.
    orv::db::Connection other;
    other.open(m_fx.database().params());
    orv::db::Query seen(other, "select count(*) from \"numune_resim\" where \"ResimID\" = 141");
    seen.open();
    QCOMPARE(seen.value(0).toInt(), 1);
}

void TstPictures::keyTakenMeanwhileIsRetried()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_connected);
    ExecuteSQL("delete from \"numune_resim\"");
    ExecuteSQL("insert into \"numune_resim\" (\"ResimID\", \"NunumeID\") values (300, 1)");
    // The key source answers 300 every time and that key is taken, so asking it again cannot help;
    // AddPicture has to move on by itself, and the row is expected under 303.
    PictureDataSet ds{"numune_resim", "ResimID", "NunumeID", 5, [] { return 300; }, nullptr};
    m_files->queue(makeJpeg(600, 800));
    QVERIFY(AddPicture("Resim", 400, 400, ds));
    QCOMPARE(SelectValue("select \"NunumeID\" from \"numune_resim\" where \"ResimID\" = 303").toInt(), 5);
    QCOMPARE(pictureCount(5), 1);
}

void TstPictures::keyClashOfOtherTablesReachesCaller()
{
    ORV_REQUIRE_DB(m_fx);
    QVERIFY(m_connected);
    ExecuteSQL("delete from ST_SIPARIS_IMAGES");
    ExecuteSQL("insert into ST_SIPARIS_IMAGES (ID, SIPARIS_ID) values (100, 1)");
    // The same kind of clash in this table is not retried: the database error passes through
    // AddPicture and the existing row stays alone.
    PictureDataSet ds{"ST_SIPARIS_IMAGES", "ID", "SIPARIS_ID", 2, [] { return 100; }, nullptr};
    m_files->queue(makeJpeg(500, 500));
    QVERIFY_THROWS_EXCEPTION(orv::db::DbError, AddPicture("IMAGE", 400, 400, ds));
    QCOMPARE(SelectValue("select count(*) from ST_SIPARIS_IMAGES").toInt(), 1);

    // With no key source the next key comes from the table, 100 + 1 = 101, which also shows that
    // the failed insert does not block a later one.
    PictureDataSet fresh{"ST_SIPARIS_IMAGES", "ID", "SIPARIS_ID", 2, {}, nullptr};
    m_files->queue(makeJpeg(500, 500));
    QVERIFY(AddPicture("IMAGE", 400, 400, fresh));
    QCOMPARE(SelectValue("select SIPARIS_ID from ST_SIPARIS_IMAGES where ID = 101").toInt(), 2);
}

void TstPictures::showWritesPrivateFileAndOpensIt()
{
    UrlCatcher catcher;
    // Takes over file URLs for the whole process, so no viewer starts.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    const QString first = ShowPicture("12.140", QByteArray("old picture"));
    // Same name as before: the file is overwritten, and its path stays the same.
    const QString path = ShowPicture("12.140", QByteArray("new"));
    // The name tries to climb out of the folder; the file must still land directly inside it.
    const QString escaped = ShowPicture("../../evil", QByteArray("x"));
    // Removed before the first check, because a failing check returns at once and would leave the
    // handler registered.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    const QString folder = PrivatePictureFolder();
    QCOMPARE(path, first);
    QCOMPARE(QFileInfo(path).dir().path(), folder);
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("12.140.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("new"));
    QCOMPARE(QFileInfo(escaped).dir().path(), folder);
    // 0x0077 covers the group and other bits of Qt's permission flags, so neither may have any
    // access.
    QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
    QCOMPARE(catcher.urls.size(), 3);
    QCOMPARE(catcher.urls.at(1), QUrl::fromLocalFile(path));
}

void TstPictures::showRefusesForeignFolder()
{
    const QString folder = PrivatePictureFolder();
    // Left open to others by an earlier run: closed again.
    QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
    QCOMPARE(QFileInfo(PrivatePictureFolder()).permissions() & 0x0077, QFileDevice::Permissions());
    // Someone planted a link to a folder of their choice.
    QVERIFY(QDir(folder).removeRecursively());
    QVERIFY(QDir(m_dir.path()).mkdir("elsewhere"));
    QVERIFY(QFile::link(m_dir.filePath("elsewhere"), folder));
    QVERIFY_THROWS_EXCEPTION(PictureError, ShowPicture("1.2", QByteArray("x")));
    // The exception is not enough: nothing may have been written through the link before it was
    // thrown.
    QVERIFY(QDir(m_dir.filePath("elsewhere")).isEmpty());
    // Removes the link itself and leaves its target, so the next call can create a real folder.
    QFile::remove(folder);
}

QTEST_MAIN(TstPictures)
#include "tst_pictures.moc"
