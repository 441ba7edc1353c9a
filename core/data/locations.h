#pragma once

#include <QString>

// Where the program keeps its files. "The program folder" is the folder of
// the executable; "the working folder" is the process's current folder.
QString ProgramFolder();
QString WorkingFolder();
QString ProgramIniPath();       // <program folder>/<program name>.ini
QString InstallConfigPath();    // <program folder>/orvela.conf
QString DefaultDatabasePath();  // <program folder>/data/ndb.gdb
QString DbErrorLogPath();       // <working folder>/dberror.txt

// Tests and tools run from other folders; they point the program folder at
// a folder of their own.
void setProgramFolder(const QString& folder);
