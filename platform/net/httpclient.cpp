/*
 * Runs blocking HTTP requests through libcurl's easy interface. get, post and download all end in
 * perform, which sets up a fresh handle and hands the callbacks a Transfer living on its stack.
 * While curl runs, onWrite sends data to the file or to memory and onProgress reports and checks
 * for cancellation; both stop the transfer through their return value. Afterwards perform combines
 * curl's code with the flags left in Transfer into a Result. The cancel flag is atomic because
 * another thread may set it meanwhile.
 */
#include "platform/net/httpclient.h"

#include <algorithm>
#include <cerrno>
#include <curl/curl.h>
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

// State shared by perform and the curl callbacks. The pointers are borrowed and need to stay valid
// only while perform runs. The flags record why onWrite stopped, because curl reports each of
// those stops as the same CURLE_WRITE_ERROR.
struct Transfer {
    CURL* handle = nullptr;
    QIODevice* out = nullptr;
    QByteArray body;
    // The most body may hold, and the most a download may write.
    qint64 maxBody = 0;
    qint64 maxFile = 0;
    // Bytes received for the file, including a chunk that was then refused.
    qint64 written = 0;
    bool writeFailed = false;
    bool tooLarge = false;
    bool tooLong = false;
    // An error page longer than maxBody: its start is kept, the rest is not
    // waited for.
    bool pageCut = false;
    std::atomic<bool>* cancel = nullptr;
    const ProgressFn* progress = nullptr;
    // Total and position of the last report; -1 matches no real value, so the first report gets
    // through.
    curl_off_t lastSend[2] = {-1, -1};
    curl_off_t lastReceive[2] = {-1, -1};
    bool progressCancelled = false;

    // Passes progress on only when a number changed, since curl calls back repeatedly even while
    // nothing moves. False means the caller wants to stop; with no progress function set the
    // answer is true.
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

    long status() const
    {
        long code = 0;
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }
    // The length the reply announced, -1 when none.
    qint64 announced() const
    {
        // Stays -1 for a reply without a Content-Length, such as a chunked one; toFile then has
        // only maxFile to go by.
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        return qint64(length);
    }

    // A 2xx body of a download goes to the file, up to its limits.
    size_t toFile(const char* data, size_t n)
    {
        // Counted before the write, so the chunk that crosses a limit never reaches the file. With
        // maxFile 1000 and 900 bytes written, a chunk of 200 makes 1100 and is refused whole; the
        // 900 bytes stay in out.
        written += qint64(n);
        const qint64 length = announced();
        if (written > maxFile) {
            tooLarge = true;
            return 0;
        }
        if (length >= 0 && written > length) {
            tooLong = true;
            return 0;
        }
        // A short write counts as a failure. Returning fewer bytes than were offered makes curl
        // end the transfer.
        if (out->write(data, qint64(n)) != qint64(n)) {
            writeFailed = true;
            return 0;
        }
        return n;
    }

    // Everything else is held in memory, up to maxBody.
    size_t toMemory(const char* data, size_t n, bool errorPage)
    {
        // body never grows past maxBody. With a limit of 262144 and 250000 bytes held, room is
        // 12144: a chunk of 16384 is cut to that for an error page, while a successful reply is
        // dropped entirely.
        const qint64 room = maxBody - body.size();
        if (qint64(n) <= room) {
            body.append(data, qsizetype(n));
            return n;
        }
        if (errorPage) {
            body.append(data, qsizetype(std::max<qint64>(room, 0)));
            pageCut = true;
        } else {
            // Nothing of a reply that did not fit is handed on.
            body.clear();
            tooLarge = true;
        }
        return 0;
    }
};

// Picks the destination by status for each chunk, so the error page of a failed download lands in
// memory and never in the caller's file.
size_t onWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    const long status = t->status();
    const bool success = status >= 200 && status < 300;
    if (t->out && success)
        return t->toFile(data, n);
    return t->toMemory(data, n, !success);
}

// Any nonzero return ends the transfer as CURLE_ABORTED_BY_CALLBACK. curl also calls this while no
// data arrives, so cancel() takes effect on a silent server as well.
int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* t = static_cast<Transfer*>(user);
    if (t->cancel->load())
        return 1;
    if (ulTotal > 0 && !t->report(Direction::Send, ulTotal, ulNow))
        return 1;
    // A reply of unknown length has dlTotal 0 and is still reported once bytes have arrived.
    if ((dlTotal > 0 || dlNow > 0) && !t->report(Direction::Receive, dlTotal, dlNow))
        return 1;
    return 0;
}

struct ErrorText {
    const char* text;
    bool unreachable;
};

// Maps a curl code to the text shown to the user and to whether the server counts as unreachable.
// A connection that broke midway does not, because the server had been reached. Codes not listed
// get the general text.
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
        case CURLE_FILESIZE_EXCEEDED:
            return {texts::kTooLarge, false};
        case CURLE_ABORTED_BY_CALLBACK:
            return {texts::kCancelled, false};
        default:
            return {texts::kTransferFailed, false};
    }
}

// No request runs without a time-out, a low-speed limit and a size limit:
// a server that never stops sending, or sends a byte a second, ends the call
// within them.
void applyLimits(CURL* h, const Options& o, qint64 maxBytes)
{
    // curl takes 0 as "no limit", so values of 0 or less are replaced before they reach it.
    const int total = o.timeoutMs > 0 ? o.timeoutMs : Options::kDefaultTimeoutMs;
    const int stall = o.stallTimeoutMs > 0 ? o.stallTimeoutMs : Options::kDefaultStallTimeoutMs;
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(total));
    // The connect time never exceeds the whole: 10000 with a total of 5000 becomes 5000. Without a
    // value of its own it takes the total.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                     long(o.connectTimeoutMs > 0 ? std::min(o.connectTimeoutMs, total) : total));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, long(std::max(o.lowSpeedBytesPerSecond, 1)));
    // curl counts whole seconds here. Rounding up turns 1500 ms into 2 s and keeps 1 to 999 ms
    // from becoming 0, which would switch the check off.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long((stall + 999) / 1000));
    // A reply that announces more than it may carry is refused before its body.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
}

}  // namespace

HttpClient::HttpClient(Options options) : m_options(std::move(options)) { initCurlOnce(); }

Result HttpClient::get(const QString& url) { return perform(url, nullptr, nullptr); }

Result HttpClient::download(const QString& url, QIODevice& out) { return perform(url, &out, nullptr); }

Result HttpClient::post(const QString& url, const QByteArray& body) { return perform(url, nullptr, &body); }

// A non-null out makes this a download, a non-null postBody a POST, and neither a plain GET.
// Errors are returned in Result.
Result HttpClient::perform(const QString& url, QIODevice* out, const QByteArray* postBody)
{
    Result result;
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) {
        result.error = QString::fromUtf8(texts::kTransferFailed);
        return result;
    }
    CURL* h = easy.get();
    // Zeroed, so that a failure for which curl writes no detail leaves it empty and
    // curl_easy_strerror supplies the text below.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    Transfer t;
    t.handle = h;
    t.out = out;
    t.cancel = &m_cancel;
    t.progress = &m_options.progress;
    // A negative limit becomes 0, which the write callbacks treat as no room for any byte.
    t.maxBody = std::max<qint64>(m_options.maxBodyBytes, 0);
    t.maxFile = std::max<qint64>(m_options.maxDownloadBytes, 0);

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
    // 2 demands that the certificate names the requested host; VERIFYPEER alone checks only the
    // chain of issuers.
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

    // The announced length is held against the same limit that the write callback later applies to
    // the bytes received.
    applyLimits(h, m_options, out ? t.maxFile : t.maxBody);
    curl_easy_setopt(h, CURLOPT_BUFFERSIZE, 256L * 1024);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "Orvela/" ORVELA_VERSION);

    curl_slist* list = nullptr;
    // Without this curl waits for "100 Continue" before sending a larger body.
    list = curl_slist_append(list, "Expect:");
    // curl_slist_append copies each string, so the temporary may go. The list itself is not copied
    // by curl and must outlive curl_easy_perform, which the owner below ensures.
    for (const Header& header : m_options.headers)
        list = curl_slist_append(list, (header.first + ": " + header.second).constData());
    std::unique_ptr<curl_slist, ListDeleter> headers(list);
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list);

    // The pointer decides, not the length, so an empty body is still sent as a POST. curl does not
    // copy POSTFIELDS: the caller's array must stay unchanged until the transfer ends. The
    // explicit size lets the body contain zero bytes.
    if (postBody) {
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(postBody->size()));
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->constData());
    }

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onWrite);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &t);
    // curl leaves the progress callback uncalled by default; without this line neither progress
    // nor cancel() would work.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    result.status = int(status);
    // Also taken after a failure, since an error page may be in it; a reply that was too large is
    // cleared below.
    result.body = std::move(t.body);

    if (rc == CURLE_OK) {
        // The last chunk may not have passed through the progress callback.
        curl_off_t ulTotal = 0, dlTotal = 0, dlNow = 0;
        curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &ulTotal);
        curl_easy_getinfo(h, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &dlTotal);
        curl_easy_getinfo(h, CURLINFO_SIZE_DOWNLOAD_T, &dlNow);
        if (ulTotal > 0)
            t.report(Direction::Send, ulTotal, ulTotal);
        // The result is ignored because the exchange is over and can no longer be cancelled.
        // report drops the call if these numbers were already passed on.
        t.report(Direction::Receive, std::max<curl_off_t>(dlTotal, 0), dlNow);
        // CURLE_OK says only that a reply arrived whole. A 404, or a redirect that is not
        // followed, becomes an error here, with its body kept.
        if (status < 200 || status >= 300)
            result.error = QString::fromUtf8(texts::kHttpStatus).arg(status);
        return result;
    }

    // Comes before the rc mapping: cutting the page made curl report a write error, yet the real
    // reason is the HTTP status.
    if (t.pageCut) {
        // The start of an error page is all the caller reads of it.
        result.error = QString::fromUtf8(texts::kHttpStatus).arg(status);
        return result;
    }
    // Either curl refused the announced length or a write callback counted too many bytes; both
    // give the same result.
    const bool tooLarge = t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED;
    if (tooLarge)
        result.body.clear();
    // The flags go before rc, which for a stop by onWrite would say only that writing failed.
    ErrorText e = tooLarge        ? ErrorText{texts::kTooLarge, false}
                  : t.tooLong     ? ErrorText{texts::kTooLong, false}
                  : t.writeFailed ? describe(CURLE_WRITE_ERROR)
                                  : describe(rc);
    // A refused connection says more than "could not connect": nothing
    // listens there, the address or the server is wrong.
    long osError = 0;
    if (rc == CURLE_COULDNT_CONNECT && curl_easy_getinfo(h, CURLINFO_OS_ERRNO, &osError) == CURLE_OK
        && osError == ECONNREFUSED)
        e = ErrorText{texts::kRefused, true};
    // True both for cancel() and for a progress function that returned false.
    result.cancelled = rc == CURLE_ABORTED_BY_CALLBACK;
    result.unreachable = e.unreachable;
    // curl's own detail is the starting point. Where a callback stopped the transfer, the limit,
    // the byte counts or the device's error replace it, as they name the actual cause.
    QString detail = QString::fromUtf8(errorBuffer).trimmed();
    if (tooLarge)
        detail = QString::fromUtf8(texts::kAtMost).arg(out ? t.maxFile : t.maxBody);
    else if (t.tooLong)
        detail = QStringLiteral("%1 > %2").arg(t.written).arg(t.announced());
    else if (t.writeFailed && out)
        detail = out->errorString();
    if (detail.isEmpty())
        detail = QString::fromUtf8(curl_easy_strerror(rc));
    // The two-argument arg fills both places in one pass, so a "%1" or "%2" inside the detail is
    // left as it is.
    result.error = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.text), detail);
    return result;
}

// Keeps the order of the fields and any repeated names. An empty value still gives "name=", and an
// empty list gives an empty body.
QByteArray formEncode(const QList<QPair<QString, QString>>& fields)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray body;
    auto append = [&body](const QString& text) {
        for (const char c : text.toUtf8()) {
            // char may be signed; without the cast a byte such as 0xC5 would be negative and b >>
            // 4 would index before the start of hex.
            const auto b = static_cast<unsigned char>(c);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '*' || b == '-'
                || b == '.' || b == '_') {
                body.append(c);
            } else if (b == ' ') {
                body.append('+');
            } else {
                // Works on UTF-8 bytes, not characters: "ş" is C5 9F and becomes "%C5%9F", with
                // 0xC5 split into 12 and 5 for the two digits.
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

}  // namespace orv::net
