#include "samples/exchange/exchangefiles.h"

#include <stdexcept>

#include <QFile>

#include "platform/text/stagedfile.h"

namespace orv::samples {

void writeWholeFile(const QString& fileName, const QByteArray& bytes)
{
    orv::text::StagedFile file(fileName);
    if (!file.open() || file.device().write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(kCannotWriteFile.arg(fileName, file.errorString()).toStdString());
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

}  // namespace orv::samples
