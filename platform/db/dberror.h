#pragma once

#include <exception>

#include <QList>
#include <QString>

namespace orv::db {

// A failure reported by the Firebird client or server. Carries what callers
// and the error log need: the server's message, its codes, the constraint
// that was violated (if any) and the statement that failed.
class DbError : public std::exception {
public:
    // What the user is told before the engine's own line when the engine's
    // answer is one of these failures of the surroundings, not of the data.
    static inline const QString kConnectionLostText = QStringLiteral(
        "Sunucuyla bağlantı koptu; son işlem kaydedilmedi, kaydedilmemiş değişiklikler kayboldu. Bir sonraki "
        "işlemde sunucuya yeniden bağlanılacak.");
    static inline const QString kReconnectFailedText = QStringLiteral(
        "Sunucuyla bağlantı koptu ve yeniden kurulamadı; sunucunun çalıştığını ve ağ bağlantısını denetleyip "
        "işlemi tekrar deneyiniz.");
    static inline const QString kDiskFullText = QStringLiteral(
        "Veritabanı dosyasına yazılamadı: veritabanının bulunduğu disk dolu ya da yazılamıyor. Yapılan değişiklik "
        "kaydedilmedi.");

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
    // The attachment's network connection is gone (the server was stopped,
    // restarted or cut off): the engine's network error codes.
    bool isConnectionLost() const;
    // The engine could not write the database file: a full disk, a file
    // size limit, a file system gone read-only.
    bool isDiskFull() const;
    // The operating system's error code the engine passed on, 0 for none.
    int osError() const { return m_osError; }

    // Puts the Turkish explanation of a connection loss or a full disk
    // before the engine's text; other errors stay as they are.
    void explainSurroundings();
    // The Turkish text before the engine's own line.
    void prefixMessage(const QString& text);

    void setSqlText(const QString& sql) { m_sqlText = sql; }
    void setCodes(int sqlCode, QList<qint64> gdsCodes, QString constraint, int osError = 0);

protected:
    void setMessage(QString message);

private:
    void updateWhat();

    QString m_message;
    QString m_context;
    QString m_sqlText;
    int m_sqlCode = 0;
    QList<qint64> m_gdsCodes;
    QString m_constraint;
    int m_osError = 0;
    bool m_explained = false;
    QByteArray m_what;
};

// A parameter value refused before it is sent: longer than its column (or
// than one message field carries), holding a character the WIN1254
// connection lacks and the client would quietly turn into '?', a number its
// column's storage cannot hold (the client would wrap it around), or NaN or
// an infinity. Callers map the parameter back to the field the user typed
// into.
class ValueRefused : public DbError {
public:
    enum class Reason { TooLong, OutsideCodePage, OutOfRange, NotFinite };

    // What stopped a value other than its length: the one character, or the
    // number with the range of its column (texts in the stored form, "-12.5").
    struct Content {
        Reason reason = Reason::OutsideCodePage;
        QString character;
        QString value;
        QString minimum;
        QString maximum;
    };

    static inline const QString kTooLongText =
        QStringLiteral("%1 için girilen değer çok uzun: %2 karakter, en çok %3 karakter olabilir.");
    static inline const QString kTooLongBytesText =
        QStringLiteral("%1 için girilen değer çok uzun: %2 bayt, en çok %3 bayt olabilir.");
    static inline const QString kOutsideCodePageText = QStringLiteral(
        "%1 için girilen değerdeki \"%2\" karakteri veritabanına yazılamaz (Türkçe kod sayfasında yok).");
    static inline const QString kOutOfRangeText =
        QStringLiteral("%1 için girilen %2 değeri sütuna sığmaz: en az %3, en çok %4 olabilir.");
    static inline const QString kNotFiniteText =
        QStringLiteral("%1 için girilen değer bir sayı değil (sonsuz ya da tanımsız).");
    static inline const QString kParameterLabel = QStringLiteral("%1. parametre");

    // Too long: length and limit in characters (bytes when inBytes).
    static ValueRefused tooLong(int paramIndex, const QString& paramName, int length, int limit, bool inBytes,
                                const QString& sqlText);
    static ValueRefused outsideCodePage(int paramIndex, const QString& paramName, const QString& character,
                                        const QString& sqlText);
    static ValueRefused outOfRange(int paramIndex, const QString& paramName, const QString& value,
                                   const QString& minimum, const QString& maximum, const QString& sqlText);
    static ValueRefused notFinite(int paramIndex, const QString& paramName, const QString& sqlText);
    // Any refusal other than a length, by its content.
    static ValueRefused ofContent(int paramIndex, const QString& paramName, const Content& content,
                                  const QString& sqlText);
    Reason reason() const { return m_reason; }
    int paramIndex() const { return m_paramIndex; }
    const QString& paramName() const { return m_paramName; }  // empty for a positional parameter
    int length() const { return m_length; }
    int limit() const { return m_limit; }
    bool inBytes() const { return m_inBytes; }
    const QString& character() const { return m_character; }
    // OutOfRange: the number and its column's range, in the stored form.
    const QString& value() const { return m_value; }
    const QString& minimum() const { return m_minimum; }
    const QString& maximum() const { return m_maximum; }

    // The same refusal worded for another label, such as a field's caption.
    QString messageFor(const QString& label) const;

private:
    ValueRefused(Reason reason, int paramIndex, QString paramName, QString message, QString sqlText);
    static QString label(int paramIndex, const QString& paramName);

    Reason m_reason;
    int m_paramIndex;
    QString m_paramName;
    int m_length = 0;
    int m_limit = 0;
    bool m_inBytes = false;
    QString m_character;
    QString m_value;
    QString m_minimum;
    QString m_maximum;
};

}  // namespace orv::db
