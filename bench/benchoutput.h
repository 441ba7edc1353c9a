#pragma once

#include <QCommandLineParser>
#include <QString>

#include <cstdio>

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

}  // namespace orv::bench
