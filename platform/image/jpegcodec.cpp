/*
 * Reads the size of a JPEG, decodes it to an RGB888 QImage and encodes a QImage back, through the
 * TurboJPEG API. Public calls create their own handle, owned by a smart pointer that frees it on
 * return and on throw. Decoding reads the header first, picks a scaled size from it, checks the
 * pixel count and only then allocates and decompresses. Failures leave as JpegError.
 */
#include "platform/image/jpegcodec.h"

#include <memory>
#include <turbojpeg.h>

namespace orv::image {

namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// The message is copied into the exception before unwinding destroys the handle that holds the
// text.
[[noreturn]] void fail(void* handle, const char* what)
{
    throw JpegError(std::string(what) + ": " + tjGetErrorStr2(handle));
}

Handle decompressor()
{
    Handle h(tjInitDecompress());
    if (!h)
        throw JpegError(std::string("JPEG decoder: ") + tjGetErrorStr2(nullptr));
    return h;
}

QSize header(void* handle, const QByteArray& data)
{
    int width = 0;
    int height = 0;
    int subsamp = 0;
    int colorspace = 0;
    if (data.isEmpty()
        || tjDecompressHeader3(handle, reinterpret_cast<const unsigned char*>(data.constData()),
                               static_cast<unsigned long>(data.size()), &width, &height, &subsamp, &colorspace)
               != 0)
        fail(handle, "JPEG header");
    return {width, height};
}

// The smallest of the decoder's scaling factors whose result still covers
// the wanted size in both directions.
QSize scaledCover(QSize full, QSize atLeast)
{
    QSize best = full;
    // The default {} counts as empty, so a caller that names no size gets full resolution.
    if (atLeast.isEmpty())
        return best;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    for (int i = 0; i < count; ++i) {
        const QSize s(TJSCALED(full.width(), factors[i]), TJSCALED(full.height(), factors[i]));
        // The width test also drops enlarging factors. 4000 x 3000 with 900 x 600 wanted gives
        // 1000 x 750 (1/4), since 1/8 would give 500 x 375.
        if (s.width() >= atLeast.width() && s.height() >= atLeast.height() && s.width() < best.width())
            best = s;
    }
    return best;
}

}  // namespace

QSize jpegSize(const QByteArray& data)
{
    Handle h = decompressor();
    return header(h.get(), data);
}

QImage decodeJpeg(const QByteArray& data, QSize atLeast)
{
    Handle h = decompressor();
    const QSize size = scaledCover(header(h.get(), data), atLeast);
    // A few bytes of header can claim 65535 x 65535 pixels; such a claim is
    // refused before gigabytes are allocated for it.
    if (qint64(size.width()) * size.height() > kMaxDecodedPixels)
        throw JpegError("JPEG: picture too large");
    QImage image(size, QImage::Format_RGB888);
    if (image.isNull())
        throw JpegError("JPEG: picture too large");
    // QImage pads rows to four bytes, so the pitch must be bytesPerLine: 5 pixels take 15 bytes in
    // a row of 16.
    if (tjDecompress2(h.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                      static_cast<unsigned long>(data.size()), image.bits(), size.width(),
                      static_cast<int>(image.bytesPerLine()), size.height(), TJPF_RGB, TJFLAG_ACCURATEDCT)
        != 0)
        fail(h.get(), "JPEG decode");
    return image;
}

QByteArray encodeJpeg(const QImage& source, int quality)
{
    if (source.isNull())
        throw JpegError("JPEG encode: empty picture");
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    Handle h(tjInitCompress());
    if (!h)
        throw JpegError(std::string("JPEG encoder: ") + tjGetErrorStr2(nullptr));
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    const int rc = tjCompress2(h.get(), image.constBits(), image.width(), static_cast<int>(image.bytesPerLine()),
                               image.height(), TJPF_RGB, &out, &outSize, TJSAMP_420, quality, TJFLAG_ACCURATEDCT);
    // TurboJPEG allocated this buffer, so tjFree must release it. Taking ownership before rc is
    // checked covers the failure path too; the returned QByteArray is a copy.
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> buffer(out, [](unsigned char* p) { tjFree(p); });
    if (rc != 0)
        fail(h.get(), "JPEG encode");
    return QByteArray(reinterpret_cast<const char*>(out), static_cast<qsizetype>(outSize));
}

}  // namespace orv::image
