#pragma once

#include <QList>
#include <QString>

#include <exception>

namespace orv::db {

// A failure reported by the Firebird client or server. Carries what callers
// and the error log need: the server's message, its codes, the constraint
// that was violated (if any) and the statement that failed.
class DbError : public std::exception {
public:
    DbError() = default;
    DbError(QString message, QString context = {}, QString sqlText = {});

    const char* what() const noexcept override { return m_what.constData(); }

    const QString& message() const { return m_message; }
    const QString& context() const { return m_context; }
    const QString& sqlText() const { return m_sqlText; }
    int sqlCode() const { return m_sqlCode; }
    const QList<qint64>& gdsCodes() const { return m_gdsCodes; }
    const QString& constraintName() const { return m_constraint; }

    bool hasCode(qint64 gdsCode) const { return m_gdsCodes.contains(gdsCode); }
    bool isLockConflict() const;
    bool isForeignKeyViolation() const;
    bool isForeignKeyTargetMissing() const;  // an insert or update names a parent row that does not exist
    bool isUniqueViolation() const;          // unique or primary key
    bool isUserException() const;            // EXCEPTION raised by PSQL

    void setSqlText(const QString& sql) { m_sqlText = sql; }
    void setCodes(int sqlCode, QList<qint64> gdsCodes, QString constraint);

private:
    void updateWhat();

    QString m_message;
    QString m_context;
    QString m_sqlText;
    int m_sqlCode = 0;
    QList<qint64> m_gdsCodes;
    QString m_constraint;
    QByteArray m_what;
};

}  // namespace orv::db
