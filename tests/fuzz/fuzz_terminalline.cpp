#include <cstdint>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/terminal/terminalline.h"
#include "platform/terminal/terminalread.h"
#include "tests/fuzz/fuzz_check.h"

using namespace orv::terminal;

namespace {

// A terminal whose answers are the fuzz input, line after line, handed out
// in pieces as a serial port hands them out; it keeps the commands sent.
class BytesTerminal : public LineTerminal {
public:
    explicit BytesTerminal(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    bool setComm(const QString&, int, int, int, int) override { return true; }
    QStringList commands;

protected:
    QString exchange(const QString& command) override
    {
        commands << command;
        for (;;) {
            if (std::optional<QString> line = m_lines.takeLine()) {
                FUZZ_CHECK(!line->contains(u'\n'));
                return *line;
            }
            if (m_pos >= m_bytes.size())
                return {};
            // The piece length comes from the data itself: 1 to 16 bytes.
            const qsizetype piece = qMin<qsizetype>(1 + (uchar(m_bytes[m_pos]) & 15), m_bytes.size() - m_pos);
            m_lines.append(m_bytes.mid(m_pos, piece));
            m_pos += piece;
        }
    }

private:
    QByteArray m_bytes;
    qsizetype m_pos = 0;
    LineBuffer m_lines;
};

}  // namespace

// Any bytes as the terminal's answers: the read never fails in another way
// than its statuses say, reports each record once in order, never more
// than announced, and never deletes the terminal's file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    LineBuffer lines;
    lines.append(bytes);
    int taken = 0;
    while (std::optional<QString> line = lines.takeLine()) {
        FUZZ_CHECK(!line->contains(u'\n'));
        ++taken;
    }
    FUZZ_CHECK(taken == bytes.count('\n'));

    BytesTerminal terminal(bytes);
    int started = -1;
    int records = 0;
    const ReadResult result = readFirstFile(
        terminal, QStringLiteral("COM1"), [&](int n) { started = n; },
        [&](const QString& text, int i, int n) {
            ++records;
            FUZZ_CHECK(i == records && n == started && i <= n);
            FUZZ_CHECK(text == text.trimmed());
        });
    FUZZ_CHECK(result.read == records && result.read <= result.announced && result.announced >= 0);
    switch (result.status) {
        case ReadResult::Complete:
            FUZZ_CHECK(result.read == result.announced && started == result.announced);
            break;
        case ReadResult::Partial:
            FUZZ_CHECK(result.read < result.announced && started == result.announced);
            break;
        default:
            FUZZ_CHECK(records == 0 && started == -1);
            break;
    }
    FUZZ_CHECK(!terminal.commands.contains(QStringLiteral("DELETE 0")));
    for (const DirectoryEntry& entry : parseDirectory(QString::fromUtf8(bytes))) {
        FUZZ_CHECK(!entry.name.isEmpty() && entry.name == entry.name.trimmed() && entry.name.size() <= 8);
        FUZZ_CHECK(entry.count.size() <= 5 && entry.field.size() <= 2);
    }
    return 0;
}
