#pragma once

#include <memory>

#include "platform/terminal/terminalline.h"

class QSerialPort;

namespace orv::terminal {

// The device of a TerminalPort setting: "COM1" to "COM6" are the first six
// serial devices (/dev/ttyS0 to /dev/ttyS5); anything else is taken as a
// device path (/dev/ttyUSB0).
QString portDevice(const QString& setting);

// A terminal on a serial device speaking the line protocol of PROTOCOL.md:
// one command line out, one answer line back, each within the timeout.
class SerialTerminal : public LineTerminal {
public:
    explicit SerialTerminal(int timeoutMs = 3000);
    ~SerialTerminal() override;

    bool setComm(const QString& port, int baud, int dataBits, int parity, int stopBits) override;

protected:
    // Sends the command and returns the answer line; empty without one.
    QString exchange(const QString& command) override;

private:
    std::unique_ptr<QSerialPort> m_port;
    LineBuffer m_lines;
    int m_timeoutMs;
};

}  // namespace orv::terminal
