#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace orv::text {

// A Windows-style INI file edited in place: comments, blank lines, order and
// unknown sections survive, and writing a key touches only that key's line.
// Section and key names compare case-insensitively. Reads UTF-8, or WIN1254
// when the bytes are not UTF-8 (files from older workstations); writes UTF-8
// with the line ending the file already had.
class IniFile {
public:
    // Loads the file; a missing file reads as all defaults.
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    bool exists() const { return m_exists; }

    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    bool readBool(QStringView section, QStringView key, bool defaultValue) const;
    double readFloat(QStringView section, QStringView key, double defaultValue) const;

    void writeString(QStringView section, QStringView key, QStringView value);
    void writeInteger(QStringView section, QStringView key, int value);
    void writeBool(QStringView section, QStringView key, bool value);
    void writeFloat(QStringView section, QStringView key, double value);

    // Writes the file (creating it when missing). False on any failure, and
    // always when the file existed but could not be read, so that an
    // unreadable file is never replaced by a few keys.
    bool save();

private:
    struct Location {
        qsizetype keyLine = -1;
        qsizetype sectionEnd = -1;  // where a new key of the section goes
    };

    void load();
    Location locate(QStringView section, QStringView key) const;
    const QString* findValueLine(QStringView section, QStringView key) const;

    QString m_path;
    QStringList m_lines;
    bool m_exists = false;
    bool m_unreadable = false;
    bool m_crlf = false;
    bool m_finalNewline = true;
    bool m_bom = false;
};

}  // namespace orv::text
