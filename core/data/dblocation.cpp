/*
 * Keeps the database's server and path in one slot of a fixed-size file whose other slots hold
 * random filler or stay empty. Loading checks the record's size, unscrambles the location slot and
 * splits its text at the first "@"; LoadDbLocation stores the parts in DbServer and DbPath, while
 * ReadDbLocation returns them joined as a connection name. Writing changes the location slot in a
 * copy of the record held in memory, so the filler stays as it was, and then replaces the whole
 * file. LoadDbLocation creates a missing file with the default location, where ReadDbLocation
 * throws.
 */
#include "core/data/dblocation.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include "core/data/locations.h"
#include "platform/text/win1254.h"

QString DbServer;
QString DbPath;

namespace {

using namespace orv::dblocation;

enum class Direction { Scramble, Unscramble };

// The state advances on the scrambled byte in both directions, so
// unscrambling retraces the state sequence of scrambling.
QByteArray scrambleBytes(QByteArrayView input, int key, Direction direction)
{
    // Bits 7 to 14 of the state mask each byte. With key 28417 the first mask is 28417 >> 7 = 222,
    // so "@" (64) becomes 158; the next state is (28417 + 158) * 40503 + 11213 cut to 16 bits,
    // 18678, which gives the mask 145.
    quint16 state = quint16(key);
    QByteArray output(input.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < input.size(); ++i) {
        const quint8 in = quint8(input[i]);
        const quint8 out = in ^ quint8(state >> 7);
        output[i] = char(out);
        const quint8 scrambled = direction == Direction::Scramble ? out : in;
        // The product needs unsigned 32 bits: it can pass the range of a signed int but stays
        // below 2^32. The cut back to 16 bits is part of the sequence.
        state = quint16((quint32(state) + scrambled) * kScrambleMultiplier + kScrambleAddend);
    }
    return output;
}

constexpr int kDigits = -1;

struct FillerRange {
    int first;
    int last;
    int length;  // 0: all bytes 0; kDigits: a random number's digits
};

// Slot 1353 is left out because it holds the location. The two ranges of length 0 are the slots
// that looksValid expects to be empty.
constexpr FillerRange kFiller[] = {
    {0, 199, 200},       {200, 200, kDigits}, {201, 450, 180},   {451, 451, 0},   {452, 851, 150},
    {852, 852, kDigits}, {853, 1352, 170},    {1354, 1603, 199}, {1604, 1604, 0}, {1605, 1704, 150},
};

QString filePath() { return QFileInfo(kFileName.toString()).absoluteFilePath(); }

DbLocationError fileError(QStringView text) { return DbLocationError(text.toString().arg(filePath())); }

QByteArray slotText(const QByteArray& record, int slot)
{
    // Without the quint8 cast a length above 127 would turn negative where char is signed.
    const char* p = record.constData() + slot * kSlotSize;
    return QByteArray(p + 1, quint8(p[0]));
}

// Clears the whole slot first, so a shorter text leaves no tail of the earlier one. Six bytes of
// text give a length byte of 6, the six bytes and 249 zeros.
void setSlot(QByteArray& record, int slot, QByteArrayView text)
{
    const QByteArrayView cut = text.first(qMin(text.size(), qsizetype(kMaxTextLength)));
    char* p = record.data() + slot * kSlotSize;
    std::fill(p, p + kSlotSize, '\0');
    p[0] = char(quint8(cut.size()));
    std::copy(cut.begin(), cut.end(), p + 1);
}

QByteArray randomDigits()
{
    const int key = int(QRandomGenerator::global()->bounded(999999));
    return scrambleBytes(QByteArray::number(QRandomGenerator::global()->bounded(999999)), key, Direction::Scramble);
}

QByteArray fillerRecord()
{
    QByteArray record(kRecordSize, '\0');
    for (const FillerRange& range : kFiller) {
        if (range.length == 0)
            continue;
        for (int slot = range.first; slot <= range.last; ++slot)
            setSlot(record, slot, range.length == kDigits ? randomDigits() : RandomText(range.length));
    }
    return record;
}

QByteArray readRecord()
{
    QFile file(kFileName.toString());
    if (!file.exists())
        throw fileError(kTextMissing);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(kTextUnreadable);
    if (file.size() != kRecordSize)
        throw fileError(kTextWrongSize);
    // Asking for one byte more than a record holds lets the size check below notice a file that
    // grew after the first check.
    QByteArray record = file.read(kRecordSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw fileError(kTextUnreadable);
    if (record.size() != kRecordSize)
        throw fileError(kTextWrongSize);
    return record;
}

// A crash or a full disk during the write leaves the old file whole.
void writeRecord(const QByteArray& record)
{
    QSaveFile file(kFileName.toString());
    if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
        throw fileError(kTextUnwritable);
}

// Empty until the first read; afterwards it is the base for WriteDbLocation.
QByteArray& heldRecord()
{
    static QByteArray record;
    return record;
}

QByteArray loadRecord()
{
    if (!QFile::exists(kFileName.toString()))
        CreateDbSettingsFile();
    return readRecord();
}

struct Location {
    QString server;
    QString path;
};

// Every writer leaves the two empty slots empty and puts an "@" between
// server and path; a file that breaks either is not a location file, or is
// a damaged one, and its text would only reach the client as nonsense.
bool looksValid(const QByteArray& record, const QString& text)
{
    for (const FillerRange& range : kFiller) {
        if (range.length == 0 && record[range.first * kSlotSize] != '\0')
            return false;
    }
    if (!text.contains(u'@'))
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c < u' ' || c == QChar::ReplacementCharacter; });
}

// An "@" inside the path stays in the path: only the first one separates.
Location storedLocation(const QByteArray& record)
{
    // An empty server is stored as a leading "@", so "@C:\x.fdb" gives an empty server and the
    // path "C:\x.fdb".
    const QString text = UnscrambleText(slotText(record, kLocationSlot), kLocationKey);
    if (!looksValid(record, text))
        throw fileError(kTextDamaged);
    const qsizetype at = text.indexOf(u'@');
    return {at < 0 ? QString() : text.left(at), text.mid(at + 1)};
}

}  // namespace

QString orv::dblocation::databaseName(const QString& server, const QString& path)
{
    const QString s = server.trimmed();
    return s.isEmpty() ? path.trimmed() : s + u':' + path.trimmed();
}

QString orv::dblocation::locationProblem(QStringView location, QStringView part)
{
    const qsizetype outside = orv::text::firstOutsideWin1254(location);
    if (outside >= 0)
        return kTextLocationCharacter.toString().arg(part, orv::text::characterAt(location, outside));
    if (std::any_of(location.begin(), location.end(), [](QChar c) { return c < u' '; }))
        return kTextLocationControl.toString().arg(part);
    // The code page check above makes this count right: each character that passed it takes one
    // byte in the slot.
    if (location.size() > kMaxTextLength)
        return kTextLocationTooLong.toString().arg(location.size());
    return {};
}

// Replaces an existing file too, with new filler; loadRecord therefore calls it only when the file
// is missing.
void CreateDbSettingsFile()
{
    QByteArray record = fillerRecord();
    setSlot(record, kLocationSlot, ScrambleText(JoinServerPath(QString(), DefaultDatabasePath()), kLocationKey));
    writeRecord(record);
}

void LoadDbLocation()
{
    heldRecord() = loadRecord();
    const Location location = storedLocation(heldRecord());
    // Set only after storedLocation accepted the record, so a damaged file leaves both globals as
    // they were.
    DbServer = location.server;
    DbPath = location.path;
}

QString ReadDbLocation()
{
    heldRecord() = readRecord();
    const Location location = storedLocation(heldRecord());
    return databaseName(location.server, location.path);
}

void WriteDbLocation(const QString& location)
{
    const QString problem = locationProblem(location);
    if (!problem.isEmpty())
        throw DbLocationError(problem);
    QByteArray record = heldRecord().size() == kRecordSize ? heldRecord() : loadRecord();
    setSlot(record, kLocationSlot, ScrambleText(location, kLocationKey));
    writeRecord(record);
    // Held only once the file is written; a failed write throws before this and leaves the held
    // record unchanged. DbServer and DbPath change only at the next LoadDbLocation.
    heldRecord() = record;
}

QString JoinServerPath(const QString& server, const QString& path)
{
    return (server.trimmed() + u'@' + path.trimmed()).left(kMaxTextLength);
}

QByteArray ScrambleText(QStringView text, int key)
{
    return scrambleBytes(orv::text::toWin1254(text), key, Direction::Scramble);
}

QString UnscrambleText(QByteArrayView scrambled, int key)
{
    return orv::text::fromWin1254(scrambleBytes(scrambled, key, Direction::Unscramble));
}

QByteArray RandomText(int n)
{
    QByteArray text(n, Qt::Uninitialized);
    // The upper bound 173 is exclusive. The scrambling key is not kept, since filler is never read
    // back as text.
    for (char& c : text)
        c = char(QRandomGenerator::global()->bounded(33, 173));
    return scrambleBytes(text, int(QRandomGenerator::global()->bounded(999999)), Direction::Scramble);
}
