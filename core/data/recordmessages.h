#pragma once

#include <stdexcept>

#include <QString>

// What the edit dialogs and list windows tell the user when a row is not as
// it was loaded, or holds a value the database cannot take.
namespace RecordMessages {

inline const QString kChanged = QStringLiteral(
    "Kayıt siz açtıktan sonra başka bir kullanıcı tarafından değiştirildi. Kaydınız yazılmadı.\n\r"
    "Kaydı yeniden yüklemek ister misiniz?");
inline const QString kDeleted =
    QStringLiteral("Kayıt başka bir kullanıcı tarafından silinmiş. Hiçbir değişiklik yazılmadı.");
// A new record whose writes meet rows another workstation holds right now.
inline const QString kBusy = QStringLiteral(
    "Kaydın yazacağı bilgiler şu anda başka bir iş istasyonunda kullanılıyor. Kaydınız yazılmadı; lütfen biraz "
    "sonra tekrar deneyiniz.");
// %1: the field's caption.
inline const QString kRequired = QStringLiteral("'%1' alanı boş geçilemez!");
// %1: the field's caption, %2: what it holds.
inline const QString kUnreadable = QStringLiteral("'%1' alanındaki \"%2\" değeri geçerli değil. Kayıt yapılmadı.");
// A text longer than its column: %1 the field, %2 its length, %3 the column's.
inline const QString kTooLong =
    QStringLiteral("'%1' alanı en çok %3 karakter alabilir; girilen metin %2 karakter. Kayıt yapılmadı.");
// A number its column cannot hold: %1 the field, %2 the number, %3 and %4
// the least and the largest the column takes.
inline const QString kOutOfRange = QStringLiteral(
    "'%1' alanına girilen %2 değeri bu alana sığmaz: en az %3, en çok %4 olabilir. Kayıt yapılmadı.");
// NaN or an infinity: %1 the field.
inline const QString kNotFinite = QStringLiteral("'%1' alanına girilen değer geçerli bir sayı değil. Kayıt yapılmadı.");
// %1: the character, %2: the field's caption.
inline const QString kCharacter =
    QStringLiteral("\"%1\" karakteri veritabanına yazılamaz ('%2' alanı). Lütfen bu karakteri değiştiriniz.");

}  // namespace RecordMessages

// A row that a save or a delete was to change is gone, or was changed by
// another workstation since it was loaded; nothing of the save is kept.
class RecordConflict : public std::runtime_error {
public:
    enum Kind { Changed, Deleted };
    explicit RecordConflict(Kind kind) : std::runtime_error("record conflict"), m_kind(kind) {}
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// What the user is told of a conflict: the row is gone, or changed.
inline const QString& conflictMessage(const RecordConflict& conflict)
{
    return conflict.kind() == RecordConflict::Deleted ? RecordMessages::kDeleted : RecordMessages::kChanged;
}
