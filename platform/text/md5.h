#pragma once

#include <QByteArray>
#include <QString>

namespace orv::text {

// MD5 of data as 32 lower-case hexadecimal digits.
QString md5Hex(const QByteArray& data);

}  // namespace orv::text
