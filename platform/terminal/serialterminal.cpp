/*
 * Carries the terminal's line protocol over a serial port. setComm opens the device and must
 * succeed first; exchange then writes one command and collects the received bytes in a LineBuffer
 * until a whole line or the timeout comes. Without an open port, exchange returns an empty text at
 * once.
 */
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
    // COM1 becomes /dev/ttyS0; COM7 does not match and is passed on as a device name.
    if (m.hasMatch())
        return QStringLiteral("/dev/ttyS%1").arg(m.captured(1).toInt() - 1);
    return name;
}

SerialTerminal::SerialTerminal(int timeoutMs) : m_timeoutMs(timeoutMs) {}

// Defined here, where QSerialPort is a complete type, which unique_ptr needs to delete it.
SerialTerminal::~SerialTerminal() = default;

bool SerialTerminal::setComm(const QString& port, int baud, int dataBits, int parity, int stopBits)
{
    // The former port is destroyed, and so closed, before the new one opens, so the same device
    // can be opened again.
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
    m_lines.clear();
    return true;
}

QString SerialTerminal::exchange(const QString& command)
{
    if (!m_port || !m_port->isOpen())
        return {};
    m_lines.clear();
    m_port->readAll();  // an answer that came too late belongs to no command
    m_port->write(command.toUtf8() + "\r\n");
    m_port->flush();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (std::optional<QString> line = m_lines.takeLine())
            return *line;
        // The timeout covers the whole answer, not each piece: of 3000 ms with 2900 gone, the next
        // wait gets at most 100.
        const int left = m_timeoutMs - int(clock.elapsed());
        if (left <= 0)
            return {};
        // Bytes already received are taken without waiting for new ones.
        if (m_port->bytesAvailable() == 0 && !m_port->waitForReadyRead(left))
            return {};
        m_lines.append(m_port->readAll());
    }
}

}  // namespace orv::terminal
