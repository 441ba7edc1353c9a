#include "samples/exchange/exchangefiles.h"

#include <stdexcept>

#include <QFile>

#include "platform/db/dberror.h"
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

QString refusalOf(const orv::db::ValueRefused& refused, const QString& field)
{
    const QString name = u'"' + field + u'"';
    using orv::db::ValueRefused;
    if (refused.reason() == ValueRefused::Reason::TooLong)
        return ValueRefused::tooLong(refused.paramIndex(), name, refused.length(), refused.limit(), refused.inBytes(),
                                     {})
            .message();
    return ValueRefused::outsideCodePage(refused.paramIndex(), name, refused.character(), {}).message();
}

}  // namespace orv::samples
