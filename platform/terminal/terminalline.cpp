/*
 * Cuts received bytes into lines and turns the calls of a Terminal into command lines sent through
 * exchange. getData and getField examine the answer; the other calls wait for it and drop it.
 */
#include "platform/terminal/terminalline.h"

namespace orv::terminal {

std::optional<QString> LineBuffer::takeLine()
{
    const qsizetype end = m_pending.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    // Decoding waits for the whole line, so a UTF-8 character split between two reads is complete
    // here.
    return QString::fromUtf8(line);
}

bool LineTerminal::answer(const QString& line, const QString& keyword, QString* rest)
{
    // The bare keyword is an answer with an empty rest, so an empty field differs from a timeout,
    // whose empty line matches no keyword.
    if (line == keyword) {
        if (rest)
            rest->clear();
        return true;
    }
    if (!line.startsWith(keyword + u' '))
        return false;
    if (rest)
        *rest = line.mid(keyword.size() + 1);
    return true;
}

void LineTerminal::online() { exchange(QStringLiteral("ONLINE")); }

void LineTerminal::offline() { exchange(QStringLiteral("OFFLINE")); }

bool LineTerminal::getData(const QString& command, QString& data)
{
    return answer(exchange(QStringLiteral("GET ") + command), QStringLiteral("DATA"), &data);
}

void LineTerminal::upload(const QString& fileName) { exchange(QStringLiteral("UPLOAD ") + fileName); }

bool LineTerminal::getField(QString& field)
{
    return answer(exchange(QStringLiteral("FIELD")), QStringLiteral("FIELD"), &field);
}

void LineTerminal::uploadFinish() { exchange(QStringLiteral("FINISH")); }

void LineTerminal::deleteData(const QString& fileName) { exchange(QStringLiteral("DELETE ") + fileName); }

}  // namespace orv::terminal
