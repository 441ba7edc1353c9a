/*
 * Turns picture bytes into a QImage by hashing them, looking the hash up and decoding only on a
 * miss, JPEG through the image codec and the rest through Qt.
 */
#include "platform/report/prepare/picturecache.h"

#include <QCryptographicHash>

#include "platform/image/jpegcodec.h"

namespace orv::report {

namespace {

// The cast to uchar matters: where char is signed, the byte 0xFF reads as -1 and would not match.
bool isJpeg(const QByteArray& bytes) { return bytes.size() > 2 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8; }

QImage decode(const QByteArray& bytes, QString* error)
{
    if (isJpeg(bytes)) {
        try {
            return image::decodeJpeg(bytes);
        } catch (const image::JpegError& failure) {
            *error = QString::fromUtf8(failure.what());
            return {};
        }
    }
    QImage image = QImage::fromData(bytes);
    if (image.isNull())
        *error = QStringLiteral("picture data in no known format");
    return image;
}

}  // namespace

QImage PictureCache::image(const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty())
        return {};
    const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
    const auto found = m_images.constFind(key);
    if (found != m_images.cend())
        return *found;
    QString reason;
    QImage image = decode(bytes, &reason);
    if (error)
        *error = reason;
    // A failed decode is stored too, as a null image, so the same bytes are not decoded again.
    m_images.insert(key, image);
    return image;
}

}  // namespace orv::report
