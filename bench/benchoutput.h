#pragma once

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace orv::bench {

// One "key: value" line of a benchmark's output, flushed at once so that
// bench/run's tee shows progress.
inline void print(const QString& key, const QString& value)
{
    std::printf("%s: %s\n", key.toUtf8().constData(), value.toUtf8().constData());
    std::fflush(stdout);
}

// A positive whole-number option, or the fallback when it is missing or bad.
inline int intOption(const QCommandLineParser& parser, const QString& name, int fallback)
{
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    return parser.isSet(name) && ok && value > 0 ? value : fallback;
}

// The folder for a benchmark's files: <build>/bench, beside the figures that
// bench/run keeps, whatever the working folder; never the source tree.
inline QString outputFolder()
{
    const QString build = qEnvironmentVariable("ORVELA_BUILD_DIR");
    const QString root = build.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/..") : build;
    const QString folder = QDir::cleanPath(root + QStringLiteral("/bench"));
    QDir().mkpath(folder);
    return folder;
}

// The value below which the share p (0 to 1) of the values lies.
inline double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5))];
}

}  // namespace orv::bench
