#pragma once

#include <QString>

namespace orv::terminal {

// The calls a program makes on a handheld data terminal: open the port, go
// online, read the file directory, select a file, read its fields one by
// one, finish, delete the file, go offline. An implementation speaks the
// terminal's own protocol behind it.
class Terminal {
public:
    virtual ~Terminal() = default;

    // Opens the port with its line parameters; false when it cannot be opened.
    virtual bool setComm(const QString& port, int baud, int dataBits, int parity, int stopBits) = 0;
    virtual void online() = 0;
    virtual void offline() = 0;
    // The answer to a command ("RX": the file directory); false without one.
    virtual bool getData(const QString& command, QString& data) = 0;
    // Selects a file for reading.
    virtual void upload(const QString& fileName) = 0;
    // The next field of the selected file; false when there is no more.
    virtual bool getField(QString& field) = 0;
    virtual void uploadFinish() = 0;
    virtual void deleteData(const QString& fileName) = 0;
};

}  // namespace orv::terminal
