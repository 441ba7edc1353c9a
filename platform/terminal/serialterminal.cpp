#include "platform/terminal/serialterminal.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSerialPort>

namespace orv::terminal {

QString portDevice(const QString& setting)
{
    static const QRegularExpression com(QStringLiteral("^COM([1-6])$"), QRegularExpression::CaseInsensitiveOption);
    const QString name = setting.trimmed();
    const QRegularExpressionMatch m = com.match(name);
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return name;
}

SerialTerminal::SerialTerminal(int timeoutMs) : m_timeoutMs(timeoutMs) {}

SerialTerminal::~SerialTerminal() = default;

bool SerialTerminal::setComm(const QString& port, int baud, int dataBits, int parity, int stopBits)
{
    m_port = std::make_unique<QSerialPort>();
    m_port->setPortName(portDevice(port));
    m_port->setBaudRate(baud);
    m_port->setDataBits(QSerialPort::DataBits(dataBits));
    // The terminal's parity and stop codes: 0 none / one, 1 odd / one and a half, 2 even / two.
    m_port->setParity(parity == 1   ? QSerialPort::OddParity
                      : parity == 2 ? QSerialPort::EvenParity
                                    : QSerialPort::NoParity);
    m_port->setStopBits(stopBits == 2   ? QSerialPort::TwoStop
                        : stopBits == 1 ? QSerialPort::OneAndHalfStop
                                        : QSerialPort::OneStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_port.reset();
        return false;
    }
    m_pending.clear();
    return true;
}

QString SerialTerminal::exchange(const QString& command)
{
    if (!m_port || !m_port->isOpen())
        return {};
    m_pending.clear();
    m_port->readAll();  // an answer that came too late belongs to no command
    m_port->write(command.toUtf8() + "\r\n");
    m_port->flush();
    QElapsedTimer clock;
    clock.start();
    while (!m_pending.contains('\n')) {
        const int left = m_timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return {};
        if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(left))
            return {};
        m_pending += m_port->readAll();
    }
    const qsizetype end = m_pending.indexOf('\n');
    QByteArray line = m_pending.left(end);
    m_pending.remove(0, end + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

bool SerialTerminal::answer(const QString& line, const QString& keyword, QString* rest)
{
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

void SerialTerminal::online() { exchange(QStringLiteral("ONLINE")); }

void SerialTerminal::offline() { exchange(QStringLiteral("OFFLINE")); }

bool SerialTerminal::getData(const QString& command, QString& data)
{
    return answer(exchange(QStringLiteral("GET ") + command), QStringLiteral("DATA"), &data);
}

void SerialTerminal::upload(const QString& fileName) { exchange(QStringLiteral("UPLOAD ") + fileName); }

bool SerialTerminal::getField(QString& field)
{
    return answer(exchange(QStringLiteral("FIELD")), QStringLiteral("FIELD"), &field);
}

void SerialTerminal::uploadFinish() { exchange(QStringLiteral("FINISH")); }

void SerialTerminal::deleteData(const QString& fileName) { exchange(QStringLiteral("DELETE ") + fileName); }

}  // namespace orv::terminal
