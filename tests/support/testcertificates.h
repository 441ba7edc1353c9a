#pragma once

#include <QString>

namespace orv::test {

// A throwaway CA and a server certificate it signed for 127.0.0.1 and
// localhost, made with the openssl command line into a folder.
struct TestCertificates {
    QString caCert;  // PEM
    QString caKey;
    QString serverCert;  // PEM, the chain's leaf
    QString serverKey;
    QString error;  // empty when all four files were made

    bool ok() const { return error.isEmpty(); }

    // Files are named "<prefix>ca.pem", "<prefix>server.pem" and so on.
    static TestCertificates make(const QString& folder, const QString& prefix = {});
};

}  // namespace orv::test
