#pragma once

#include <atomic>
#include <functional>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include "platform/net/origin.h"

class QIODevice;

namespace orv::net {

// Texts of this layer that callers show after their own prefix
// (e.g. "Bağlantı Hatası: " + Result::error).
namespace texts {
inline constexpr const char* kConnectFailed = "Sunucuya bağlanılamadı";
inline constexpr const char* kRefused = "Sunucu bağlantıyı reddetti: adres ya da port yanlış ya da sunucu çalışmıyor";
inline constexpr const char* kHostNotFound = "Sunucu bulunamadı";
inline constexpr const char* kTimedOut = "Sunucu zamanında yanıt vermedi";
inline constexpr const char* kTlsRefused = "Güvenli bağlantı kurulamadı";
inline constexpr const char* kCertificateRefused = "Sunucunun sertifikası doğrulanamadı";
inline constexpr const char* kHttpStatus = "Sunucu isteği reddetti: HTTP %1";
inline constexpr const char* kWriteFailed = "İndirilen veri yazılamadı";
inline constexpr const char* kCancelled = "İşlem iptal edildi";
inline constexpr const char* kBrokenOff = "Sunucu bağlantısı yarıda kesildi";
inline constexpr const char* kTransferFailed = "Veri aktarımı başarısız";
inline constexpr const char* kTooLarge = "Sunucunun yanıtı izin verilen boyutu aşıyor";
inline constexpr const char* kTooLong = "Sunucu beklenenden fazla veri gönderdi";
// The detail of kTooLarge: %1 the limit in bytes.
inline constexpr const char* kAtMost = "en fazla %1 bayt";
}  // namespace texts

using Header = QPair<QByteArray, QByteArray>;

// Which half of an exchange a progress report is about.
enum class Direction { Send, Receive };

// total is 0 while the size is unknown. Returning false cancels the request.
// Runs on the thread that called the request function.
using ProgressFn = std::function<bool(Direction, qint64 total, qint64 done)>;

struct Options {
    static constexpr int kDefaultTimeoutMs = 30000;
    static constexpr int kDefaultStallTimeoutMs = 30000;

    // The whole exchange. Every request has one: 0 or less takes the default.
    int timeoutMs = kDefaultTimeoutMs;
    int connectTimeoutMs = 10000;
    // The low-speed limit: a transfer that moved fewer than
    // lowSpeedBytesPerSecond on average over the last stallTimeoutMs ends as
    // timed out (a server trickling a byte a second would otherwise hold the
    // call for the whole time-out). Whole seconds; 0 or less takes the default.
    int stallTimeoutMs = kDefaultStallTimeoutMs;
    int lowSpeedBytesPerSecond = 512;
    // get and post keep the reply in memory: one longer than this fails with
    // kTooLarge and hands nothing on. Set it to what the reply carries.
    qint64 maxBodyBytes = 256 * 1024;
    // download: the most the file may take, announced or not; a reply that
    // announces more fails before a byte is written, and one that sends more
    // than it announced fails too.
    qint64 maxDownloadBytes = qint64(1) << 30;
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
    // Empty when a 2xx reply arrived whole; otherwise the Turkish reason
    // (time-out, refused, name not found, certificate, ...) first, curl's
    // own detail after it in parentheses.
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
    // Result::body then holds nothing, or the start of the error page of a
    // failed reply.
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

}  // namespace orv::net
