#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace orv::test {

using HttpHeader = QPair<QByteArray, QByteArray>;

// What the server answers on one path.
struct HttpRoute {
    int status = 200;
    QList<HttpHeader> headers;
    QByteArray body;
    // When set, the file's bytes are streamed in place of body.
    QString file;
    // Waits this long after reading the request before answering (time-outs).
    int stallMs = 0;
    // >= 0: announces the whole length, sends this many body bytes, then closes.
    qint64 breakAfter = -1;
    // >= 0: sends this many body bytes, waits pauseMs, then sends the rest.
    qint64 pauseAfter = -1;
    int pauseMs = 0;
    // Sends body over and over until the client hangs up or the server
    // stops. No length is announced unless headers give one.
    bool endless = false;
    // > 0: sends the body one byte at a time, this many ms apart.
    int byteEveryMs = 0;

    static HttpRoute reply(QByteArray body, int status = 200, QList<HttpHeader> headers = {})
    {
        HttpRoute r;
        r.status = status;
        r.body = std::move(body);
        r.headers = std::move(headers);
        return r;
    }
    static HttpRoute fromFile(QString file)
    {
        HttpRoute r;
        r.file = std::move(file);
        return r;
    }
    HttpRoute& stalling(int ms)
    {
        stallMs = ms;
        return *this;
    }
    HttpRoute& pausingAfter(qint64 bytes, int ms)
    {
        pauseAfter = bytes;
        pauseMs = ms;
        return *this;
    }
    HttpRoute& breakingOffAfter(qint64 bytes)
    {
        breakAfter = bytes;
        return *this;
    }
    // A server that never stops sending (64 KB pieces of "x" by default).
    static HttpRoute sendingForever(QByteArray piece = QByteArray(64 * 1024, 'x'), QList<HttpHeader> headers = {})
    {
        HttpRoute r = reply(std::move(piece), 200, std::move(headers));
        r.endless = true;
        return r;
    }
    // One byte a second (or every ms), of body, or forever of "x".
    HttpRoute& trickling(int ms = 1000)
    {
        byteEveryMs = ms;
        return *this;
    }
    static HttpRoute oneBytePerSecond(QByteArray body = {})
    {
        HttpRoute r = body.isEmpty() ? sendingForever("x") : reply(std::move(body));
        return r.trickling(1000);
    }
};

// The process's resident memory, from /proc/self/status: now, and its peak
// since the start or the last resetPeakMemory(). -1 when unreadable.
qint64 residentBytes();
qint64 peakResidentBytes();
// False when the kernel does not let the peak be reset.
bool resetPeakMemory();

struct HttpRequest {
    QByteArray method;
    QByteArray target;  // path and query as sent
    QList<HttpHeader> headers;
    QByteArray body;  // exact bytes, after undoing chunked framing

    QByteArray path() const { return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')); }
    // First header of that name (case-insensitive), or an empty array.
    QByteArray header(const QByteArray& name) const;
};

// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, one thread per
// connection, answering each request and closing. Plain or TLS (OpenSSL).
// Every request is recorded.
class HttpTestServer {
public:
    HttpTestServer();
    ~HttpTestServer();
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    // port 0: an ephemeral one.
    bool start(quint16 port = 0);
    bool startTls(const QString& certFile, const QString& keyFile, quint16 port = 0);
    void stop();

    quint16 port() const;
    // A port of 127.0.0.1 on which nothing listens (for refused connections).
    static quint16 closedPort();
    bool isTls() const;
    // "http(s)://127.0.0.1:<port>" + path
    QString url(const QString& path = {}) const;
    QString errorString() const;

    void setRoute(const QByteArray& path, HttpRoute route);
    // GETs of paths without a route serve the file under this folder.
    void setRoot(const QString& folder);

    QList<HttpRequest> requests() const;
    void clearRequests();

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

}  // namespace orv::test
