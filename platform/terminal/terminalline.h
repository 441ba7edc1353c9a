#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

#include "platform/terminal/terminal.h"

namespace orv::terminal {

// The answer lines of the line protocol (PROTOCOL.md) as the bytes arrive,
// in pieces of any size: a line ends at LF, a CR just before it is dropped,
// and the text is UTF-8.
class LineBuffer {
public:
    void append(const QByteArray& bytes) { m_pending += bytes; }
    void clear() { m_pending.clear(); }
    // The next complete line; no value while none is complete.
    std::optional<QString> takeLine();

private:
    QByteArray m_pending;
};

// The terminal's calls as command and answer lines of the protocol; a
// transport sends one command line and returns the one answer line, or an
// empty text when none came in time.
class LineTerminal : public Terminal {
public:
    void online() override;
    void offline() override;
    bool getData(const QString& command, QString& data) override;
    void upload(const QString& fileName) override;
    bool getField(QString& field) override;
    void uploadFinish() override;
    void deleteData(const QString& fileName) override;

    // True when the line is the answer with that keyword; rest gets the text
    // after the keyword and its blank.
    static bool answer(const QString& line, const QString& keyword, QString* rest = nullptr);

protected:
    virtual QString exchange(const QString& command) = 0;
};

}  // namespace orv::terminal
