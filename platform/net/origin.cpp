#include "platform/net/origin.h"

#include <QUrl>

namespace orv::net {

QString httpsOrigin(const QString& host)
{
    QString text = host.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    // A lone "/" passes as an empty path; a longer path, a query or a fragment refuses the host
    // instead of being cut off.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return {};
    QUrl origin;
    origin.setScheme(QStringLiteral("https"));
    origin.setHost(url.host());
    // port() is -1 when none was given, and setPort(-1) keeps it out of the result.
    origin.setPort(url.port());
    return origin.toString();
}

namespace {

// An "@" between "//" and the path is a user part, even an empty one, which
// QUrl drops from userInfo() but curl still reads.
bool hasUserPart(const QString& url)
{
    const qsizetype start = url.indexOf(QLatin1String("//"));
    if (start < 0)
        return false;
    qsizetype end = url.size();
    for (const QChar c : {u'/', u'?', u'#'}) {
        const qsizetype at = url.indexOf(c, start + 2);
        if (at >= 0 && at < end)
            end = at;
    }
    return url.mid(start + 2, end - start - 2).contains(u'@');
}

}  // namespace

bool isOnOrigin(const QString& url, const QString& origin)
{
    const QUrl u(url, QUrl::StrictMode);
    const QUrl o(origin, QUrl::StrictMode);
    return u.isValid() && o.isValid() && !o.host().isEmpty() && u.scheme() == QLatin1String("https")
           && o.scheme() == QLatin1String("https") && u.userInfo().isEmpty() && !hasUserPart(url)
           && u.host().compare(o.host(), Qt::CaseInsensitive) == 0 && u.port(443) == o.port(443);
}

}  // namespace orv::net
