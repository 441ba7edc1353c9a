#include "platform/text/turkishcase.h"

namespace orv::text {
namespace {

constexpr char16_t kDottedCapitalI = 0x0130;
constexpr char16_t kDotlessSmallI = 0x0131;

}  // namespace

// The i pair is mapped before the Unicode casing: plain casing would give
// i -> I, and İ -> i + U+0307 in lower case.
QString turkishUpper(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (c == u'i')
            c = QChar(kDottedCapitalI);
    }
    return std::move(result).toUpper();
}

QString codeUpper(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return turkishUpper(result);
}

QString searchKey(QStringView text)
{
    QString result = turkishUpper(text);
    result.replace(QChar(0x0130), u'I');
    return result;
}

QString turkishLower(QStringView text)
{
    QString result = text.toString();
    for (QChar& c : result) {
        if (c == u'I')
            c = QChar(kDotlessSmallI);
        else if (c == kDottedCapitalI)
            c = QChar(u'i');
    }
    return std::move(result).toLower();
}

}  // namespace orv::text
