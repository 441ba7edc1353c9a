#pragma once

#include <QString>

namespace orv::net {

// A configured host ("name", "name:port" or "https://name[:port][/]") as
// "https://name[:port]"; empty when it is none of these.
QString httpsOrigin(const QString& host);
// True when url is an https address, without user information, on exactly
// the host and port of origin (from httpsOrigin).
bool isOnOrigin(const QString& url, const QString& origin);

}  // namespace orv::net
