#pragma once

#include <exception>

#include <QByteArray>
#include <QString>

// The database-location file is missing, unreadable, of the wrong size or
// could not be written. The message is the Turkish text for the user.
class DbLocationError : public std::exception {
public:
    explicit DbLocationError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

    const char* what() const noexcept override { return m_what.constData(); }
    const QString& message() const { return m_message; }

private:
    QString m_message;
    QByteArray m_what;
};
