#pragma once

#include <stdexcept>

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace orv::image {

// Data that libjpeg-turbo cannot read or write as a JPEG.
class JpegError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a JPEG into an RGB image. With a minimum size the decoder may use
// its DCT scaling to deliver a smaller image that still covers that size,
// so a huge photo is never held at full resolution.
// Pictures decoding to more pixels than kMaxDecodedPixels are refused.
constexpr qint64 kMaxDecodedPixels = 200'000'000;
QImage decodeJpeg(const QByteArray& data, QSize atLeast = {});
QSize jpegSize(const QByteArray& data);

// libjpeg's default quality; 4:2:0 chroma as cjpeg writes by default.
constexpr int kDefaultJpegQuality = 75;
QByteArray encodeJpeg(const QImage& image, int quality = kDefaultJpegQuality);

}  // namespace orv::image
