#pragma once

#include <QString>

namespace orv::backup {

// The engine (or a server) works on this computer's disks, so its paths
// are ours too: no server at all (the embedded engine), or a server named
// in any form that reaches this computer: "localhost", a loopback or
// unspecified address, one of this computer's own addresses or its name,
// each with or without a port or service ("127.0.0.1/3050", "[::1]/3050").
bool serverIsThisComputer(const QString& server);

// The host part of a server as the client library reads it: without the
// brackets of an IPv6 address and without "/port".
QString serverHost(const QString& server);

}  // namespace orv::backup
