#include "platform/net/httpclient.h"

#include <algorithm>
#include <curl/curl.h>
#include <limits>
#include <memory>
#include <mutex>

#include <QFileInfo>
#include <QIODevice>
#include <QUrl>

namespace orv::net {

namespace {

// curl_global_init is not thread-safe and must run before any handle exists;
// every client passes through here first.
void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// An error page is kept for the caller to read, but only so much of it: a
// failed download must not fill memory with whatever the server sends.
constexpr qsizetype kMaxErrorBody = 1 << 20;

struct Transfer {
    CURL* handle = nullptr;
    QIODevice* out = nullptr;
    QByteArray body;
    bool writeFailed = false;
    std::atomic<bool>* cancel = nullptr;
    const ProgressFn* progress = nullptr;
    curl_off_t lastSend[2] = {-1, -1};
    curl_off_t lastReceive[2] = {-1, -1};
    bool progressCancelled = false;

    bool report(Direction d, curl_off_t total, curl_off_t now)
    {
        curl_off_t* last = d == Direction::Send ? lastSend : lastReceive;
        if (last[0] == total && last[1] == now)
            return true;
        last[0] = total;
        last[1] = now;
        if (*progress && !(*progress)(d, qint64(total), qint64(now))) {
            progressCancelled = true;
            return false;
        }
        return true;
    }
};

size_t onWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    long status = 0;
    curl_easy_getinfo(t->handle, CURLINFO_RESPONSE_CODE, &status);
    if (t->out && status >= 200 && status < 300) {
        if (t->out->write(data, qint64(n)) != qint64(n)) {
            t->writeFailed = true;
            return 0;
        }
        return n;
    }
    const qsizetype room = (t->out ? kMaxErrorBody : std::numeric_limits<qsizetype>::max()) - t->body.size();
    t->body.append(data, qsizetype(std::min<size_t>(n, size_t(std::max<qsizetype>(room, 0)))));
    return n;
}

int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel->load())
        return 1;
    if (ulTotal > 0 && !t->report(Direction::Send, ulTotal, ulNow))
        return 1;
    if ((dlTotal > 0 || dlNow > 0) && !t->report(Direction::Receive, dlTotal, dlNow))
        return 1;
    return 0;
}

struct ErrorText {
    const char* text;
    bool unreachable;
};

ErrorText describe(CURLcode rc)
{
    switch (rc) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return {texts::kHostNotFound, true};
        case CURLE_COULDNT_CONNECT:
            return {texts::kConnectFailed, true};
        case CURLE_OPERATION_TIMEDOUT:
            return {texts::kTimedOut, true};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return {texts::kCertificateRefused, true};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_USE_SSL_FAILED:
            return {texts::kTlsRefused, true};
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return {texts::kBrokenOff, false};
        case CURLE_WRITE_ERROR:
            return {texts::kWriteFailed, false};
        case CURLE_ABORTED_BY_CALLBACK:
            return {texts::kCancelled, false};
        default:
            return {texts::kTransferFailed, false};
    }
}

}  // namespace

HttpClient::HttpClient(Options options) : m_options(std::move(options)) { initCurlOnce(); }

Result HttpClient::get(const QString& url) { return perform(url, nullptr, nullptr); }

Result HttpClient::download(const QString& url, QIODevice& out) { return perform(url, &out, nullptr); }

Result HttpClient::post(const QString& url, const QByteArray& body) { return perform(url, nullptr, &body); }

Result HttpClient::perform(const QString& url, QIODevice* out, const QByteArray* postBody)
{
    Result result;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = QString::fromUtf8(texts::kTransferFailed);
        return result;
    }
    CURL* h = easy.get();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer t;
    t.handle = h;
    t.out = out;
    t.cancel = &m_cancel;
    t.progress = &m_options.progress;

    const QByteArray urlBytes = url.toUtf8();
    const bool https = url.startsWith(QLatin1String("https:"), Qt::CaseInsensitive);
    curl_easy_setopt(h, CURLOPT_URL, urlBytes.constData());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    // Threads: no SIGALRM-based resolver time-outs.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, m_options.followRedirects ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // A redirect never downgrades an https request to plain http.
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    // The environment's proxy serves outside hosts; this machine's own
    // addresses are never sent through it.
    const QString host = QUrl(url).host();
    if (host == u"127.0.0.1" || host == u"localhost" || host == u"::1")
        curl_easy_setopt(h, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));

    QByteArray caFile;
    if (!m_options.caFile.isEmpty()) {
        // CAINFO replaces the built-in bundle; the system folder stays
        // searched through CAPATH, so public hosts keep working.
        caFile = QFileInfo(m_options.caFile).absoluteFilePath().toLocal8Bit();
        curl_easy_setopt(h, CURLOPT_CAINFO, caFile.constData());
        if (QFileInfo(QStringLiteral("/etc/ssl/certs")).isDir())
            curl_easy_setopt(h, CURLOPT_CAPATH, "/etc/ssl/certs");
    }

    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(m_options.connectTimeoutMs));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(m_options.timeoutMs));
    if (m_options.stallTimeoutMs > 0) {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((m_options.stallTimeoutMs + 999) / 1000));
    }
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Orvela/" ORVELA_VERSION);

    curl_slist* list = nullptr;
    // Without this curl waits for "100 Continue" before sending a larger body.
    list = curl_slist_append(list, "Expect:");
    for (const Header& header : m_options.headers)
        list = curl_slist_append(list, (header.first + ": " + header.second).constData());
    std::unique_ptr<curl_slist, ListDeleter> headers(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);

    if (postBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
    }

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    result.body = std::move(t.body);

    if (rc == CURLE_OK) {
        // The last chunk may not have passed through the progress callback.
        curl_off_t ulTotal = 0, dlTotal = 0, dlNow = 0;
        curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &ulTotal);
        curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &dlTotal);
        curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &dlNow);
        if (ulTotal > 0)
            t.report(Direction::Send, ulTotal, ulTotal);
        t.report(Direction::Receive, std::max<curl_off_t>(dlTotal, 0), dlNow);
        if (status < 200 || status >= 300)
            result.error = QString::fromUtf8(texts::kHttpStatus).arg(status);
        return result;
    }

    const ErrorText e = describe(t.writeFailed ? CURLE_WRITE_ERROR : rc);
    result.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    result.unreachable = e.unreachable;
    QString detail = QString::fromUtf8(errorBuffer).trimmed();
    if (t.writeFailed && out)
        detail = out->errorString();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(rc));
    result.error = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.text), detail);
    return result;
}

QByteArray formEncode(const QList<QPair<QString, QString>>& fields)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray body;
    auto append = [&body](const QString& text) {
        for (const char c : text.toUtf8()) {
            const auto b = static_cast<unsigned char>(c);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' || b == '-'
                || b == '.' || b == '_') {
                body.append(c);
            } else if (b == ' ') {
                body.append('+');
            } else {
                body.append('%');
                body.append(hex[b >> 4]);
                body.append(hex[b & 15]);
            }
        }
    };
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            body.append('&');
        append(fields[i].first);
        body.append('=');
        append(fields[i].second);
    }
    return body;
}

QString httpsOrigin(const QString& host)
{
    QString text = host.trimmed();
    if (text.isEmpty())
        return {};
    if (!text.contains(QLatin1String("://")))
        text.prepend(QLatin1String("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty()
        || (!url.path().isEmpty() && url.path() != QLatin1String("/")) || url.hasQuery() || url.hasFragment())
        return {};
    QUrl origin;
    origin.setScheme(QStringLiteral("https"));
    origin.setHost(url.host());
    origin.setPort(url.port());
    return origin.toString();
}

bool isOnOrigin(const QString& url, const QString& origin)
{
    const QUrl u(url, QUrl::StrictMode);
    const QUrl o(origin, QUrl::StrictMode);
    return u.isValid() && o.isValid() && !o.host().isEmpty() && u.scheme() == QLatin1String("https")
           && o.scheme() == QLatin1String("https") && u.userInfo().isEmpty()
           && u.host().compare(o.host(), Qt::CaseInsensitive) == 0 && u.port(443) == o.port(443);
}

}  // namespace orv::net
