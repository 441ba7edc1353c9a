/*
 * Builds the program's file paths from two bases, the folder of the executable and the process's
 * current folder. An override kept in a function-local static replaces the first base for the
 * paths built on it.
 */
#include "core/data/locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& programFolderOverride()
{
    static QString folder;
    return folder;
}
}  // namespace

QString ProgramFolder()
{
    // An empty override counts as not set, so setting an empty folder returns to the normal one.
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

QString WorkingFolder() { return QDir::currentPath(); }

QString ProgramIniPath()
{
    QString name = QStringLiteral("orvela");
    // completeBaseName drops just the last suffix: my.app.exe gives my.app.ini.
    if (QCoreApplication::instance())
        name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return QDir(ProgramFolder()).filePath(name + QStringLiteral(".ini"));
}

QString InstallConfigPath() { return QDir(ProgramFolder()).filePath(QStringLiteral("orvela.conf")); }

QString DefaultDatabasePath() { return QDir(ProgramFolder()).filePath(QStringLiteral("data/ndb.gdb")); }

QString DbErrorLogPath() { return QDir(WorkingFolder()).filePath(QStringLiteral("dberror.txt")); }

void setProgramFolder(const QString& folder) { programFolderOverride() = folder; }
