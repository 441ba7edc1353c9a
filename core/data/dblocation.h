#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include "core/data/dblocationerror.h"

// The database-location file "OrvelaDb.dll" in the working folder: one
// record of 1,705 length-prefixed 256-byte slots, filler everywhere except
// slot 1353, which holds "server@path" scrambled with the location key.
namespace orv::dblocation {

inline constexpr QStringView kFileName = u"OrvelaDb.dll";
inline constexpr qsizetype kSlotSize = 256;
inline constexpr int kSlotCount = 1705;
inline constexpr qsizetype kRecordSize = kSlotSize * kSlotCount;  // 436,480
inline constexpr int kLocationSlot = 1353;
inline constexpr int kMaxTextLength = 255;

// Every reader and writer of the file must use these three values; changing
// one makes every existing file unreadable.
inline constexpr quint16 kScrambleMultiplier = 40503;
inline constexpr quint16 kScrambleAddend = 11213;
inline constexpr quint16 kLocationKey = 28417;

// %1: the file's full path.
inline constexpr QStringView kTextMissing = u"Veritabanı konum dosyası bulunamadı:\n\r%1";
inline constexpr QStringView kTextUnreadable = u"Veritabanı konum dosyası okunamadı:\n\r%1";
inline constexpr QStringView kTextWrongSize =
    u"Veritabanı konum dosyası bozuk:\n\r%1\n\r"
    u"Dosya silinirse program bir sonraki açılışta varsayılan konumla yeniden oluşturur.";
inline constexpr QStringView kTextUnwritable = u"Veritabanı konum dosyası yazılamadı:\n\r%1";
inline constexpr QStringView kTextDamaged =
    u"Veritabanı konum dosyası bozuk, içinde geçerli bir konum yok:\n\r%1\n\r"
    u"Dosya silinirse program bir sonraki açılışta varsayılan konumla yeniden oluşturur.";
// %1: the characters given; the slot holds kMaxTextLength.
inline constexpr QStringView kTextLocationTooLong =
    u"Veritabanı konumu (sunucu, \"@\" ve yol birlikte) en çok 255 karakter olabilir; girilen: %1 karakter.";
// %1: the location's part ("Veritabanı Yolu" etc.), %2: the character.
inline constexpr QStringView kTextLocationCharacter =
    u"\"%1\" içindeki \"%2\" karakteri konum dosyasına yazılamaz (Türkçe kod sayfasında yok).";
inline constexpr QStringView kTextLocationControl =
    u"\"%1\" içinde yazılamayan bir denetim karakteri (sekme, satır sonu vb.) var.";
inline constexpr QStringView kLocationPart = u"Veritabanı konumu";

// The connection's database name: "server:path", or the path alone (the
// embedded engine) when the server is empty. Both parts are trimmed.
QString databaseName(const QString& server, const QString& path);

// Why the location cannot be stored (kTextLocationTooLong,
// kTextLocationCharacter or kTextLocationControl with part as its part), or
// empty when it can.
QString locationProblem(QStringView location, QStringView part = kLocationPart);

}  // namespace orv::dblocation

// What the last LoadDbLocation read: the server (empty for the local
// engine) and the database path.
extern QString DbServer;
extern QString DbPath;

// All of these throw DbLocationError when the file cannot be read or written,
// has the wrong size or holds no readable location; a bad file is never
// repaired. WriteDbLocation refuses a location longer than the slot or with a
// character outside the code page rather than store it cut or as '?'.
void CreateDbSettingsFile();
void LoadDbLocation();
QString ReadDbLocation();
void WriteDbLocation(const QString& location);

QString JoinServerPath(const QString& server, const QString& path);

// The text in WIN1254, scrambled byte by byte; the key's low 16 bits count.
QByteArray ScrambleText(QStringView text, int key);
QString UnscrambleText(QByteArrayView scrambled, int key);

// n random characters with codes 33 to 172, scrambled with a random key.
QByteArray RandomText(int n);
