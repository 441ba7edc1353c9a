#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QUrl>

#include "platform/net/origin.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::net;

namespace {

// A host name in its ASCII form; an address literal (no name) as it stands.
QString asciiHost(const QString& host)
{
    const QString ace = QString::fromLatin1(QUrl::toAce(host));
    return ace.isEmpty() ? host.toLower() : ace;
}

// The host text alone, in the normal form of a host (IPv4 numbers written
// out, as curl also reads them); as it stands when it is no host.
QString normalHost(const QString& text)
{
    QUrl u;
    u.setHost(text, QUrl::StrictMode);
    return u.isValid() && !u.host().isEmpty() ? asciiHost(u.host()) : text.toLower();
}

// The host and port of an address as the text itself gives them: what
// follows "https://" up to the first "/", "?" or "#", without user part
// (there must be none), the host in its ASCII form.
struct Authority {
    QString host;
    int port = 443;
    bool ok = false;
};

Authority plainReading(const QString& url)
{
    Authority a;
    if (!url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return a;
    const QString rest = url.mid(8);
    qsizetype end = rest.size();
    for (const QChar c : {u'/', u'?', u'#'}) {
        const qsizetype at = rest.indexOf(c);
        if (at >= 0 && at < end)
            end = at;
    }
    const QString authority = rest.left(end);
    if (authority.contains(u'@'))
        return a;
    QString host = authority;
    const qsizetype bracket = authority.lastIndexOf(u']');
    const qsizetype colon = authority.lastIndexOf(u':');
    if (colon > bracket) {
        // "host:" is the default port, as curl reads it too.
        const QString port = authority.mid(colon + 1);
        bool numeric = port.isEmpty();
        if (!port.isEmpty())
            a.port = port.toInt(&numeric);
        if (!numeric)
            return a;
        host = authority.left(colon);
    }
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    a.host = normalHost(host);
    a.ok = true;
    return a;
}

// What the check accepts lies on exactly the origin's host and port, read
// plainly from the text as well as by the URL parser.
void checkAccepted(const QString& url, const QString& origin)
{
    if (!isOnOrigin(url, origin))
        return;
    const QUrl o(origin);
    const Authority a = plainReading(url);
    FUZZ_CHECK(a.ok);
    FUZZ_CHECK(a.host.compare(asciiHost(o.host()), Qt::CaseInsensitive) == 0);
    FUZZ_CHECK(a.port == o.port(443));
}

}  // namespace

// Input: the configured host, a line feed, the address to check. The
// address is also checked against two fixed origins, so that every input
// exercises the check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = bytes.indexOf('\n');
    const QString host = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    const QString url = cut < 0 ? QString() : QString::fromUtf8(bytes.mid(cut + 1));

    const QString origin = httpsOrigin(host);
    if (!origin.isEmpty()) {
        // An origin is its own configured form, and its own paths lie on it.
        FUZZ_CHECK(origin.startsWith(QLatin1String("https://")));
        FUZZ_CHECK(httpsOrigin(origin) == origin);
        FUZZ_CHECK(isOnOrigin(origin + QStringLiteral("/ovupt/orvela"), origin));
        checkAccepted(url, origin);
    }
    checkAccepted(url, QStringLiteral("https://guncelleme.example"));
    checkAccepted(url, QStringLiteral("https://127.0.0.1:8443"));
    return 0;
}
