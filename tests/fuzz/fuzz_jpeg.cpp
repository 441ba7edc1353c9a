#include <cstdint>

#include <QByteArray>
#include <QImage>

#include "platform/image/jpegcodec.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::image;

// Any bytes as a picture: decoding succeeds with an image no larger than the
// header says, or fails with JpegError.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QSize full;
    try {
        full = jpegSize(bytes);
    } catch (const JpegError&) {
        return 0;
    }
    for (const QSize atLeast : {QSize(), QSize(64, 48)}) {
        try {
            const QImage image = decodeJpeg(bytes, atLeast);
            FUZZ_CHECK(!image.isNull());
            FUZZ_CHECK(image.width() <= full.width() && image.height() <= full.height());
        } catch (const JpegError&) {
        }
    }
    return 0;
}
