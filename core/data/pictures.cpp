/*
 * Scales JPEG files into a box, stores them as rows of a picture table and writes stored pictures
 * to a private temporary folder for the desktop's viewer. Adding runs from the file question
 * through decoding and scaling to the insert, the commit and the refresh of the list. Trouble with
 * a file or the folder is thrown as PictureError, while database errors go on to the caller,
 * except for one key clash that is retried.
 */
#include "core/data/pictures.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include "core/data/dbroutines.h"
#include "core/data/filequestions.h"
#include "core/data/waitcursor.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/image/jpegcodec.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

constexpr int kFirstPictureKey = 100;
const QString kSamplePictures = QStringLiteral("numune_resim");
const QString kSamplePictureKey = QStringLiteral("ResimID");
constexpr QStringView kKeyClash = u"PRIMARY or UNIQUE KEY";
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kGroupOrOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                    | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The longer side fills the box; the other follows by integer division.
QSize fittedSize(QSize picture, int width, int height)
{
    // A 4000 x 3000 picture in an 800 x 800 box gets the width 800 and the height 3000 * 800 /
    // 4000 = 600. The product is taken in 64 bits because it can exceed an int.
    if (picture.width() > picture.height())
        return {width, int(qint64(picture.height()) * width / picture.width())};
    return {int(qint64(picture.width()) * height / picture.height()), height};
}

void insertPicture(const PictureDataSet& ds, const QString& blobColumn, int key, const QByteArray& picture)
{
    // Names cannot be bound as parameters, so they are quoted into the text; the values follow in
    // the order of the column list.
    orv::db::Query insert(SharedDatabase(), QStringLiteral("insert into %1 (%2, %3, %4) values (?, ?, ?)")
                                                .arg(QuotedIdentifier(ds.table), QuotedIdentifier(ds.keyColumn),
                                                     QuotedIdentifier(ds.ownerColumn), QuotedIdentifier(blobColumn)));
    insert.setParams({key, ds.ownerKey, picture});
    insert.execute();
}

// Keeps the folders of different users apart when they share one temporary folder.
QString userTag()
{
#ifdef Q_OS_UNIX
    return QString::number(::getuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

// Another user may have made the folder first (the system temp folder is
// shared): it must be a real folder of ours that nobody else can enter.
void checkPrivate(const QString& folder)
{
    const QFileInfo info(folder);
    // isDir() follows a symbolic link to its target, hence the separate test for a link.
    bool ours = info.isDir() && !info.isSymLink();
#ifdef Q_OS_UNIX
    ours = ours && info.ownerId() == ::getuid();
#endif
    if (!ours)
        throw PictureError(PictureTexts::kUnsafeFolder.arg(folder));
    // Permissions that are too wide are narrowed first; the folder is refused only when that
    // fails.
    if ((info.permissions() & kGroupOrOthers) && !QFile::setPermissions(folder, kOwnerOnly))
        throw PictureError(PictureTexts::kUnsafeFolder.arg(folder));
}

// Only the stem's own name: path separators and dots of a parent reference
// cannot lead the file out of the folder.
QString safeStem(QString stem)
{
    // A stem of ../a becomes .._a, which is an ordinary file name.
    stem.replace(u'/', u'_').replace(u'\\', u'_');
    if (stem.isEmpty() || stem == u"." || stem == u"..")
        stem = QStringLiteral("resim");
    return stem;
}

}  // namespace

QByteArray ResizeJpeg(const QString& fileName, int width, int height)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw PictureError(PictureTexts::kNotJpeg.arg(fileName));
    const QByteArray data = file.readAll();
    try {
        const QSize full = orv::image::jpegSize(data);
        const QSize target = fittedSize(full, width, height);
        // A very narrow picture can shrink to nothing: 1 x 2000 in a 100 x 100 box gets the width
        // 1 * 100 / 2000 = 0 and is refused before decoding.
        if (full.isEmpty() || target.isEmpty())
            throw PictureError(PictureTexts::kZeroSize.arg(fileName).arg(width).arg(height));
        const QImage image = orv::image::decodeJpeg(data, target);
        // fittedSize has already kept the aspect, so this step may ignore it and land exactly on
        // the target size.
        return orv::image::encodeJpeg(image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    } catch (const orv::image::JpegError&) {
        throw PictureError(PictureTexts::kNotJpeg.arg(fileName));
    }
}

bool AddPicture(const QString& blobColumn, int width, int height, PictureDataSet& dataSet)
{
    const QString fileName = fileQuestions().openFileName(PictureTexts::kJpegFilter);
    if (fileName.isEmpty())
        return true;
    // Scaling comes before a key is drawn, so a file that is no JPEG leaves the database
    // untouched.
    const QByteArray picture = ResizeJpeg(fileName, width, height);
    WaitCursor wait;
    int key = dataSet.newKey ? dataSet.newKey() : NextId(dataSet.table, dataSet.keyColumn, kFirstPictureKey);
    try {
        insertPicture(dataSet, blobColumn, key, picture);
    } catch (const orv::db::DbError& e) {
        // Another workstation took the key between NextId and the insert.
        const bool samplePicture = dataSet.table == kSamplePictures && dataSet.keyColumn == kSamplePictureKey;
        // A clash in another table, or any other error, is rethrown as it came. The second insert
        // below stands outside the try block, so its errors reach the caller as well.
        if (!samplePicture || !e.message().contains(kKeyClash))
            throw;
        // The key is drawn afresh and moved up by two: if NextId gives 140, the second attempt
        // uses 142.
        key = NextId(kSamplePictures, kSamplePictureKey, kFirstPictureKey) + 2;
        insertPicture(dataSet, blobColumn, key, picture);
    }
    // The commit comes before the list is reopened, so a failure while refreshing does not take
    // the new row back.
    SharedTransaction().commitRetaining();
    if (dataSet.rows) {
        dataSet.rows->reopen(false);
        // key holds the value finally inserted, also after a retry, so the list lands on the new
        // row.
        dataSet.rows->locate(dataSet.keyColumn, key);
    }
    return true;
}

QString PrivatePictureFolder()
{
    const QString folder = QDir::temp().filePath(QStringLiteral("orvela-") + userTag());
    // exists() is false for a link whose target is gone, so links are tested for separately. No
    // folder is made then, and checkPrivate refuses the entry.
    if (!QFileInfo::exists(folder) && !QFileInfo(folder).isSymLink()) {
        // mkdir also fails when another instance has just made the folder. That is accepted here,
        // as checkPrivate judges the folder in either case.
        if (!QDir().mkdir(folder, kOwnerOnly) && !QFileInfo(folder).isDir())
            throw PictureError(PictureTexts::kUnsafeFolder.arg(folder));
    }
    checkPrivate(folder);
    return folder;
}

QString ShowPicture(const QString& stem, const QByteArray& blob)
{
    const QString path = QDir(PrivatePictureFolder()).filePath(safeStem(stem) + QStringLiteral(".jpg"));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves an
    // earlier picture of the same name intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(blob) != blob.size() || !file.commit())
        throw PictureError(PictureTexts::kCannotWrite.arg(path));
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    return path;
}
