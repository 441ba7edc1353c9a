// orv-testhttpd: the local test server as a program, for process-level tests
// and benchmarks.
//   orv-testhttpd --root <folder> [--tls <cert.pem> <key.pem>] [--port <n>]
//       serves the folder on 127.0.0.1, prints "port: <n>" and runs until
//       SIGTERM or SIGINT.
//   orv-testhttpd --make-certs <folder>
//       makes ca.pem, ca.key, server.pem and server.key there.
#include <cstdio>
#include <pthread.h>
#include <signal.h>

#include <QCoreApplication>
#include <QStringList>

#include "tests/support/httptestserver.h"
#include "tests/support/testcertificates.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: orv-testhttpd --root <folder> [--tls <cert> <key>] [--port <n>]\n"
                 "       orv-testhttpd --make-certs <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString root, cert, key;
    quint16 port = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--make-certs") && i + 1 < args.size()) {
            const orv::test::TestCertificates c = orv::test::TestCertificates::make(args[i + 1]);
            if (!c.ok()) {
                std::fprintf(stderr, "%s\n", qPrintable(c.error));
                return 1;
            }
            return 0;
        } else if (a == QLatin1String("--root") && i + 1 < args.size()) {
            root = args[++i];
        } else if (a == QLatin1String("--tls") && i + 2 < args.size()) {
            cert = args[++i];
            key = args[++i];
        } else if (a == QLatin1String("--port") && i + 1 < args.size()) {
            port = quint16(args[++i].toUInt());
        } else {
            return usage();
        }
    }
    if (root.isEmpty())
        return usage();

    // Blocked before the server's threads exist, so they inherit the mask and
    // only sigwait below receives the signal.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    orv::test::HttpTestServer server;
    server.setRoot(root);
    const bool started = cert.isEmpty() ? server.start(port) : server.startTls(cert, key, port);
    if (!started) {
        std::fprintf(stderr, "orv-testhttpd: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    std::printf("port: %u\n", unsigned(server.port()));
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stop, &signal);
    server.stop();
    return 0;
}
