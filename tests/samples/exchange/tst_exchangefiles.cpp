#include <csignal>
#include <cstring>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "samples/exchange/exchangefiles.h"

class TstExchangeFiles : public QObject {
    Q_OBJECT
private slots:
    void fullDiskSaysWhy_data();
    void fullDiskSaysWhy();
};

namespace {

// Runs writeWholeFile in a child whose files may not grow past limit bytes,
// as on a disk that is full; returns the child's error text, empty when the
// write went through.
QString writeUnderLimit(const QString& fileName, const QByteArray& bytes, rlim_t limit)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return QStringLiteral("pipe failed");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // Past the limit the system sends SIGXFSZ; ignored, the write fails with EFBIG.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{limit, limit};
        setrlimit(RLIMIT_FSIZE, &small);
        QByteArray error;
        try {
            orv::samples::writeWholeFile(fileName, bytes);
        } catch (const std::runtime_error& e) {
            error = e.what();
        }
        const ssize_t written = write(pipeEnds[1], error.constData(), size_t(error.size()));
        _exit(written == error.size() ? 0 : 1);
    }
    close(pipeEnds[1]);
    QByteArray error;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
        error.append(buffer, n);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return QString::fromUtf8(error);
}

}  // namespace

void TstExchangeFiles::fullDiskSaysWhy_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");
    QTest::newRow("written past the buffer") << 256 * 1024 << 64 * 1024;
    QTest::newRow("held in the buffer until the flush") << 8 * 1024 << 4 * 1024;
}

// The message carries the system's own reason, and the file that was there
// stays as it was.
void TstExchangeFiles::fullDiskSaysWhy()
{
    QFETCH(int, size);
    QFETCH(int, limit);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("istanbul.xml"));
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("eski") == 4);
    }
    const QByteArray bytes(size, 'x');
    const QString error = writeUnderLimit(target, bytes, rlim_t(limit));
    QVERIFY2(error.startsWith(orv::samples::kCannotWriteFile.arg(target, QString())), qPrintable(error));
    const QString reason = error.mid(orv::samples::kCannotWriteFile.arg(target, QString()).size());
    QVERIFY2(!reason.trimmed().isEmpty(), qPrintable(error));
    QVERIFY2(reason.contains(QString::fromLocal8Bit(std::strerror(EFBIG)), Qt::CaseInsensitive), qPrintable(error));
    QFile old(target);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("eski"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    // Within the limit the same write goes through.
    QCOMPARE(writeUnderLimit(target, bytes.left(1000), rlim_t(limit)), QString());
    QFile fresh(target);
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    QCOMPARE(fresh.readAll(), bytes.left(1000));
}

QTEST_GUILESS_MAIN(TstExchangeFiles)
#include "tst_exchangefiles.moc"
