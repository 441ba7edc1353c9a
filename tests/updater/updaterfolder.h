#pragma once

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

// A program folder as Pelvane finds it: the stand-in program as "orvela",
// Orvela's installation file naming the update host and its CA.
class UpdaterFolder {
public:
    static QString testsDir() { return QCoreApplication::applicationDirPath(); }
    static QString standin() { return testsDir() + QStringLiteral("/orv-standin"); }

    static QByteArray readAll(const QString& path)
    {
        // A file that cannot be opened reads as empty bytes, so started() gives an empty list as
        // long as started.txt does not exist.
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A different program file that still runs: the stand-in with bytes after its end.
    static QByteArray newProgram() { return readAll(standin()) + QByteArray("\nORVELA NEW BUILD\n"); }
    static QByteArray digestOf(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }

    bool prepare(const QString& updateHost, const QString& caFile)
    {
        if (!m_dir.isValid() || !copyProgram(standin(), path(QStringLiteral("orvela"))))
            return false;
        QFile::copy(caFile, path(QStringLiteral("ca.pem")));
        QFile conf(path(QStringLiteral("orvela.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return false;
        // The CA file is named without a folder, so PelvaneArguments::check() has to resolve it
        // against the program folder.
        conf.write("[Kurulum]\nUpdateHost=" + updateHost.toUtf8() + "\nUpdateCaFile=ca.pem\n");
        return true;
    }
    static bool copyProgram(const QString& from, const QString& to)
    {
        QDir().mkpath(QFileInfo(to).absolutePath());
        // QFile::copy() refuses to overwrite, so an earlier file of that name has to go first.
        QFile::remove(to);
        return QFile::copy(from, to)
               && QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }

    QString path(const QString& name = {}) const { return name.isEmpty() ? m_dir.path() : m_dir.filePath(name); }
    QByteArray program() const { return readAll(path(QStringLiteral("orvela"))); }
    QStringList started() const
    {
        return QString::fromUtf8(readAll(path(QStringLiteral("started.txt")))).split(u'\n', Qt::SkipEmptyParts);
    }
    // Programs are started detached: their line appears some time later.
    bool waitForStart(const QString& line, int ms = 10000) const
    {
        QDeadlineTimer deadline(ms);
        // The file is read again on each round and a whole line must match; a line already there
        // returns true even with ms at 0.
        while (!started().contains(line)) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(20);
        }
        return true;
    }

private:
    QTemporaryDir m_dir;
};
