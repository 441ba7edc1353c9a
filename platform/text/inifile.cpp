/*
 * Reads and edits an INI file as a list of text lines. The constructor loads the file once, noting
 * its byte order mark, line ending and final line break, and save() puts these back. Reading and
 * writing a key both go through locate(), which scans the lines afresh on each call, so no index
 * has to follow the edits. The typed readers and writers convert around readString() and
 * writeString(). Changes stay in memory until save() is called.
 */
#include "platform/text/inifile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/text/formats.h"
#include "platform/text/win1254.h"

namespace orv::text {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

bool sameName(QStringView a, QStringView b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The name of a "[section]" line, or a null view for any other line.
QStringView sectionName(QStringView line)
{
    line = line.trimmed();
    if (!line.startsWith(u'['))
        return {};
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return {};
    // Text after the bracket is ignored. "[]" must come back empty but not null, since locate()
    // knows a header by a non-null name.
    const QStringView name = line.sliced(1, close - 1).trimmed();
    return name.isNull() ? QStringView(u"") : name;
}

// Position of the '=' of a "key=value" line, or -1 for comments and other lines.
qsizetype equalsSign(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    if (trimmed.startsWith(u';') || trimmed.startsWith(u'#') || trimmed.startsWith(u'['))
        return -1;
    const qsizetype eq = line.indexOf(u'=');
    // The position counts in the untrimmed line, so callers can slice that line directly. A line
    // such as "=5" has no key and gives -1.
    return eq > 0 && !line.first(eq).trimmed().isEmpty() ? eq : -1;
}

QStringView keyOf(QStringView line, qsizetype eq) { return line.first(eq).trimmed(); }

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    QString text = utf8(bytes);
    // The error state is known only after the conversion above. One bad sequence, such as a lone
    // 0xFD byte, makes the whole file read as WIN1254.
    return utf8.hasError() ? fromWin1254(bytes) : text;
}

}  // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) { load(); }

void IniFile::load()
{
    QFile file(m_path);
    m_exists = file.exists();
    if (!m_exists)
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    QByteArray bytes = file.readAll();
    m_bom = bytes.startsWith(kUtf8Bom);
    if (m_bom)
        bytes.remove(0, 3);
    // The first line break decides for the whole file; one with mixed endings is saved with a
    // single kind.
    const qsizetype firstNewline = bytes.indexOf('\n');
    m_crlf = firstNewline > 0 && bytes[firstNewline - 1] == '\r';

    const QString text = decode(bytes);
    if (text.isEmpty())
        return;
    m_lines = text.split(u'\n');
    // "a\nb\n" splits into "a", "b" and "". The empty tail is no line: it is dropped here and
    // returns as the final line break in save().
    m_finalNewline = m_lines.back().isEmpty();
    if (m_finalNewline)
        m_lines.removeLast();
    for (QString& line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
}

IniFile::Location IniFile::locate(QStringView section, QStringView key) const
{
    Location location;
    bool inSection = false;
    qsizetype lastContent = -1;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QStringView line = m_lines[i];
        const QStringView name = sectionName(line);
        if (!name.isNull()) {
            if (inSection && location.sectionEnd < 0)
                location.sectionEnd = lastContent + 1;
            inSection = sameName(name, section);
            lastContent = i;
            continue;
        }
        if (!inSection)
            continue;
        if (!line.trimmed().isEmpty())
            lastContent = i;
        const qsizetype eq = equalsSign(line);
        if (eq > 0 && sameName(keyOf(line, eq), key)) {
            location.keyLine = i;
            return location;
        }
    }
    if (inSection && location.sectionEnd < 0)
        location.sectionEnd = lastContent + 1;
    return location;
}

const QString* IniFile::findValueLine(QStringView section, QStringView key) const
{
    const qsizetype index = locate(section, key).keyLine;
    return index < 0 ? nullptr : &m_lines[index];
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const QString* line = findValueLine(section, key);
    if (!line)
        return defaultValue;
    // Only the first "=" separates, so "a=b=c" reads as "b=c". A key with nothing after it gives
    // an empty text; the default stands in only for a missing key.
    return QStringView(*line).sliced(equalsSign(*line) + 1).trimmed().toString();
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    bool ok = false;
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(QStringView section, QStringView key, bool defaultValue) const
{
    const QString text = readString(section, key);
    if (sameName(text, u"true"))
        return true;
    if (sameName(text, u"false"))
        return false;
    // Like the integer reading of the Windows API: any other number but 0 is true.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value != 0 : defaultValue;
}

double IniFile::readFloat(QStringView section, QStringView key, double defaultValue) const
{
    bool ok = false;
    const double value = parseIniNumber(readString(section, key), &ok);
    return ok ? value : defaultValue;
}

void IniFile::writeString(QStringView section, QStringView key, QStringView value)
{
    // A line break in a value would start a new key or section in the file.
    QString clean = value.toString();
    clean.replace(u'\r', u' ').replace(u'\n', u' ');

    const Location location = locate(section, key);
    if (location.keyLine >= 0) {
        QString& line = m_lines[location.keyLine];
        qsizetype valueStart = equalsSign(line) + 1;
        // The blanks after "=" and the key's own spelling are kept: writing 2 to "Port = 1" gives
        // "Port = 2".
        while (valueStart < line.size() && (line[valueStart] == u' ' || line[valueStart] == u'\t'))
            ++valueStart;
        line = line.first(valueStart) + clean;
        return;
    }
    const QString newLine = key.toString() + u'=' + clean;
    if (location.sectionEnd >= 0) {
        m_lines.insert(location.sectionEnd, newLine);
        return;
    }
    m_lines.append(u'[' + section.toString() + u']');
    m_lines.append(newLine);
}

void IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(QStringView section, QStringView key, bool value)
{
    writeString(section, key, value ? u"1" : u"0");
}

void IniFile::writeFloat(QStringView section, QStringView key, double value)
{
    writeString(section, key, formatIniNumber(value));
}

bool IniFile::save()
{
    if (m_unreadable)
        return false;
    const QString eol = m_crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QString text = m_lines.join(eol);
    if (m_finalNewline && !m_lines.isEmpty())
        text += eol;
    QByteArray bytes = text.toUtf8();
    if (m_bom)
        bytes.prepend(kUtf8Bom);

    // The new content replaces the old file only in commit(), so a failed write keeps the old one,
    // unless the fallback below writes straight into it.
    QSaveFile file(m_path);
    // The program folder may allow writing the file but not creating the
    // temporary one beside it.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    m_exists = true;
    return true;
}

}  // namespace orv::text
