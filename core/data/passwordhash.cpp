/*
 * Turns each UTF-16 unit into one byte before hashing, so a character held as a surrogate pair
 * becomes two question marks.
 */
#include "core/data/passwordhash.h"

#include "platform/text/md5.h"

QString PasswordHash(const QString& text)
{
    QByteArray ascii;
    ascii.reserve(text.size());
    for (QChar c : text)
        ascii.append(c.unicode() < 128 ? char(c.unicode()) : '?');
    return orv::text::md5Hex(ascii);
}
