#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// One version of the program as the update log shows it.
struct ChangeLogEntry {
    QString version;  // major.minor.release.build
    QDate date;
    QString databaseVersion;  // the DBVERSION the schema upgrade reaches with it
    QStringList changes;
};

// The versions, newest first; problem names what made the file unreadable.
struct ChangeLog {
    QList<ChangeLogEntry> entries;
    QString problem;

    static inline const QString kBuiltIn = QStringLiteral(":/changelog/changelog.xml");

    static ChangeLog read(const QString& path = kBuiltIn);
};

// Numeric comparison of dotted versions, a missing part reading as 0:
// "2.10" is newer than "2.9.9".
int CompareProgramVersions(const QString& a, const QString& b);
