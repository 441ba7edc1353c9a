/*
 * Hashes the bytes with Qt and returns the digest as text.
 */
#include "platform/text/md5.h"

#include <QCryptographicHash>

namespace orv::text {

QString md5Hex(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex());
}

}  // namespace orv::text
