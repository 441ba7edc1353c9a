#pragma once

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QIODevice;

namespace orv::net {

// Texts of this layer that callers show after their own prefix
// (e.g. "Bağlantı Hatası: " + Result::error).
namespace texts {
inline constexpr const char* kConnectFailed = "Sunucuya bağlanılamadı";
inline constexpr const char* kHostNotFound = "Sunucu bulunamadı";
inline constexpr const char* kTimedOut = "Sunucu zamanında yanıt vermedi";
inline constexpr const char* kTlsRefused = "Güvenli bağlantı kurulamadı";
inline constexpr const char* kCertificateRefused = "Sunucunun sertifikası doğrulanamadı";
inline constexpr const char* kHttpStatus = "Sunucu isteği reddetti: HTTP %1";
inline constexpr const char* kWriteFailed = "İndirilen veri yazılamadı";
inline constexpr const char* kCancelled = "İşlem iptal edildi";
inline constexpr const char* kBrokenOff = "Sunucu bağlantısı yarıda kesildi";
inline constexpr const char* kTransferFailed = "Veri aktarımı başarısız";
}  // namespace texts

using Header = QPair<QByteArray, QByteArray>;

// Which half of an exchange a progress report is about.
enum class Direction { Send, Receive };

// total is 0 while the size is unknown. Returning false cancels the request.
// Runs on the thread that called the request function.
using ProgressFn = std::function<bool(Direction, qint64 total, qint64 done)>;

struct Options {
    // Whole exchange, 0 for none (a large download sets stallTimeoutMs instead).
    int timeoutMs = 30000;
    int connectTimeoutMs = 10000;
    // Ends a transfer that moved no byte for this long; 0 for none.
    int stallTimeoutMs = 30000;
    // A PEM file of further trusted CAs (a firm's own update host); the system
    // store stays trusted beside it.
    QString caFile;
    QList<Header> headers;
    ProgressFn progress;
    // Off by default: a redirect could lead a download away from the host the
    // caller checked.
    bool followRedirects = false;
};

struct Result {
    // HTTP status of the reply; 0 when none arrived.
    int status = 0;
    QByteArray body;
    // Empty when a 2xx reply arrived whole; otherwise a Turkish text with
    // curl's own detail in parentheses.
    QString error;
    // Could not connect, timed out, or the TLS handshake was refused: the
    // server was not reached in a usable way.
    bool unreachable = false;
    bool cancelled = false;

    bool ok() const { return error.isEmpty(); }
};

// One HTTP(S) client per request and thread. Certificate and host name are
// always verified, TLS 1.2 is the minimum; only http and https are spoken.
// Every request blocks until its reply is in, failed or was cancelled.
class HttpClient {
public:
    explicit HttpClient(Options options = {});
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    Options& options() { return m_options; }

    Result get(const QString& url);
    // Streams a 2xx body into out (opened for writing); memory stays flat.
    // Result::body then holds nothing, or the error page of a failed reply.
    Result download(const QString& url, QIODevice& out);
    // POSTs body as given, with options().headers as the request headers.
    Result post(const QString& url, const QByteArray& body);

    // Safe from any thread: the running request, and every later one of this
    // client, ends as cancelled.
    void cancel() { m_cancel = true; }

private:
    Result perform(const QString& url, QIODevice* out, const QByteArray* postBody);

    Options m_options;
    std::atomic<bool> m_cancel{false};
};

// application/x-www-form-urlencoded body: name=value joined by "&", UTF-8,
// a blank as "+", letters, digits and "*-._" as they are, every other byte as
// "%" and two upper-case hexadecimal digits.
QByteArray formEncode(const QList<QPair<QString, QString>>& fields);

// A configured host ("name", "name:port" or "https://name[:port][/]") as
// "https://name[:port]"; empty when it is none of these.
QString httpsOrigin(const QString& host);
// True when url is an https address, without user information, on exactly
// the host and port of origin (from httpsOrigin).
bool isOnOrigin(const QString& url, const QString& origin);

}  // namespace orv::net
