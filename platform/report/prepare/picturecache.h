#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

namespace orv::report {

// Decodes picture bytes (JPEG, BMP, PNG) once per distinct content and
// hands out the same QImage for equal bytes, so every page that shows a
// picture shares one image (one cacheKey, stored once in a PDF).
class PictureCache {
public:
    // A null image for empty or undecodable bytes; error (if given) says why.
    QImage image(const QByteArray& bytes, QString* error = nullptr);
    int size() const { return int(m_images.size()); }

private:
    QHash<QByteArray, QImage> m_images;  // by SHA-1 of the bytes
};

}  // namespace orv::report
