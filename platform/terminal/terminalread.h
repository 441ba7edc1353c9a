#pragma once

#include <functional>

#include <QList>
#include <QString>

#include "platform/terminal/terminal.h"

namespace orv::terminal {

// One entry of the terminal's file directory.
struct DirectoryEntry {
    QString name;   // trimmed
    QString count;  // the record count as the terminal wrote it
    QString field;  // the two-character field code
};

// The directory text: up to 9 entries of 17 characters (name 8, count 5, one
// unused, field code 2, one unused), ending at the first NUL, the first
// empty name or a name starting with a character above code 128.
QList<DirectoryEntry> parseDirectory(const QString& text);

struct ReadResult {
    enum Status {
        PortError,  // the port could not be opened
        NoAnswer,   // the terminal gave no directory
        NoRecords,  // no file, or its name is shorter than 2 characters, or it announces 0 records
        BadCount,   // the record count is no whole number; nothing was read
        Partial,    // fewer records came than announced
        Complete,
    };
    Status status = NoAnswer;
    int announced = 0;
    int read = 0;
    QString countText;  // the first file's record count as the terminal wrote it
};

// Reads the first file of the terminal: started(n) once the count n is
// known, then record(text, i, n) for each record i (1-based), its text
// trimmed. The file stays on the terminal: deleteFirstFile removes it once
// the records are safely stored.
ReadResult readFirstFile(Terminal& terminal, const QString& port, const std::function<void(int)>& started,
                         const std::function<void(const QString&, int, int)>& record);

// Deletes the first file on the terminal; false when the port cannot be opened.
bool deleteFirstFile(Terminal& terminal, const QString& port);

}  // namespace orv::terminal
