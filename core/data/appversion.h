#pragma once

#include <QString>

// The program's own version (major.minor.release.build, from the build):
// major and minor, then the release and the build when asked.
QString AppVersion(bool withRelease, bool withBuild);
