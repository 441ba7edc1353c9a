/*
 * Reads or deletes the first file of a terminal through the Terminal interface. readFirstFile uses
 * two online sessions on one opened port: the first fetches the directory, which parseDirectory
 * splits, and the second reads as many fields as the first entry announces. deleteFirstFile opens
 * the port anew.
 */
#include "platform/terminal/terminalread.h"

namespace orv::terminal {

namespace {

constexpr int kBaud = 9600;
constexpr int kDataBits = 8;
constexpr int kEntrySize = 17;
constexpr int kMaxEntries = 9;
// Upload and delete select the file by this text, not by its name in the directory.
const QString kFirstFile = QStringLiteral("0");

bool open(Terminal& terminal, const QString& port) { return terminal.setComm(port, kBaud, kDataBits, 0, 0); }

}  // namespace

QList<DirectoryEntry> parseDirectory(const QString& text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    const QString directory = nul >= 0 ? text.left(nul) : text;
    QList<DirectoryEntry> entries;
    for (int i = 0; i < kMaxEntries; ++i) {
        // Past the end of the text mid gives an empty string, so a short directory stops at the
        // name check below.
        const QString entry = directory.mid(kEntrySize * i, kEntrySize);
        const QString name = entry.left(8).trimmed();
        if (name.isEmpty() || name.at(0).unicode() > 128)
            break;
        entries.append({name, entry.mid(8, 5), entry.mid(14, 2)});
    }
    return entries;
}

ReadResult readFirstFile(Terminal& terminal, const QString& port, const std::function<void(int)>& started,
                         const std::function<void(const QString&, int, int)>& record)
{
    ReadResult result;
    if (!open(terminal, port)) {
        result.status = ReadResult::PortError;
        return result;
    }
    QString directory;
    terminal.online();
    const bool answered = terminal.getData(QStringLiteral("RX"), directory);
    // Sent before the answer is judged, so the session is closed on the early returns too.
    terminal.offline();
    if (!answered) {
        result.status = ReadResult::NoAnswer;
        return result;
    }
    const QList<DirectoryEntry> entries = parseDirectory(directory);
    if (entries.isEmpty() || entries.first().name.size() < 2) {
        result.status = ReadResult::NoRecords;
        return result;
    }
    bool whole = false;
    result.countText = entries.first().count;
    // A count padded with blanks is accepted, "   12" as 12; an empty one or "12A" leaves whole
    // false.
    const int n = entries.first().count.trimmed().toInt(&whole);
    if (!whole || n < 0) {
        result.status = ReadResult::BadCount;
        return result;
    }
    result.announced = n;
    if (n == 0) {
        result.status = ReadResult::NoRecords;
        return result;
    }
    started(n);
    terminal.online();
    terminal.upload(kFirstFile);
    QString header;
    // The first field is not a record: it is read and dropped, and n does not count it.
    terminal.getField(header);
    for (int i = 1; i <= n; ++i) {
        QString field;
        // An early end still goes through uploadFinish and offline below; read then stays under n
        // and gives Partial.
        if (!terminal.getField(field))
            break;
        record(field.trimmed(), i, n);
        ++result.read;
    }
    terminal.uploadFinish();
    terminal.offline();
    result.status = result.read == n ? ReadResult::Complete : ReadResult::Partial;
    return result;
}

bool deleteFirstFile(Terminal& terminal, const QString& port)
{
    if (!open(terminal, port))
        return false;
    terminal.online();
    terminal.deleteData(kFirstFile);
    terminal.offline();
    return true;
}

}  // namespace orv::terminal
