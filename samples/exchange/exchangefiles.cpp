#include "samples/exchange/exchangefiles.h"

#include <stdexcept>

#include <QFile>

#include "platform/db/dberror.h"
#include "platform/text/stagedfile.h"

namespace orv::samples {

namespace {

std::runtime_error cannotWrite(const QString& fileName, const QString& reason)
{
    return std::runtime_error(kCannotWriteFile.arg(fileName, reason).toStdString());
}

}  // namespace

// The system tells why a write failed (a full disk, a size limit) only to
// the call that wrote nothing: a write that stops short is told to go on,
// so the next call meets the reason. The bytes are flushed here, before
// the commit closes the device and the reason with it.
void writeWholeFile(const QString& fileName, const QByteArray& bytes)
{
    orv::text::StagedFile file(fileName);
    if (!file.open())
        throw cannotWrite(fileName, file.errorString());
    QFileDevice& device = file.device();
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = device.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            throw cannotWrite(fileName, device.errorString());
        done += written;
    }
    // Likewise a flush that wrote part of the buffer: the second one meets
    // the reason.
    if (!device.flush() && !device.flush())
        throw cannotWrite(fileName, device.errorString());
    if (!file.commit())
        throw cannotWrite(fileName, file.errorString());
}

QByteArray readWholeFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(kCannotReadFile.arg(fileName, file.errorString()).toStdString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error(kCannotReadFile.arg(fileName, file.errorString()).toStdString());
    return bytes;
}

// The data layer words each refusal (length, character, range) for a label
// of the caller's; here the label is the file's own field name.
QString refusalOf(const orv::db::ValueRefused& refused, const QString& field)
{
    return refused.messageFor(u'"' + field + u'"');
}

}  // namespace orv::samples
