#pragma once

#include <QString>
#include <QStringList>

// Pelvane's command line, checked before it does anything: the address of
// the new program file, the file name of the program to replace and the
// title to show. Orvela's installation file beside Pelvane names the update
// host (and a CA file for it).
struct PelvaneArguments {
    static inline const QString kConfigFile = QStringLiteral("orvela.conf");
    static inline const QString kConfigSection = QStringLiteral("Kurulum");
    static inline const QString kHostKey = QStringLiteral("UpdateHost");
    static inline const QString kCaFileKey = QStringLiteral("UpdateCaFile");

    // %1: the file name as given.
    static inline const QString kBadProgramFile =
        QStringLiteral("Güncellenecek program dosyası bu klasörde bulunamadı: %1");
    // %1: the address as given.
    static inline const QString kNotOnUpdateHost =
        QStringLiteral("Güncelleme adresi, güncelleme sunucusunda bir https adresi değil: %1");
    // %1: the configured host.
    static inline const QString kNoUpdateHost =
        QStringLiteral("Güncelleme sunucusu kurulum dosyasında tanımlı değil ya da geçersiz: \"%1\"");

    enum class Outcome {
        Accepted,
        // Not Orvela's command line at all: Pelvane ends silently.
        WrongCount,
        // No program of this folder to replace or start again.
        BadProgram,
        // The download address is refused: handled as a failed download,
        // the old program starts again.
        AddressRefused,
    };

    Outcome outcome = Outcome::Accepted;
    QString current_dir;  // Pelvane's own folder, with a trailing "/"
    QString downfile;
    QString app_file;  // current_dir + argument 2
    QString messagestr;
    QString caFile;
    // Why the arguments were refused, in Turkish; empty when accepted.
    QString refusal;

    bool ok() const { return outcome == Outcome::Accepted; }

    // arguments without the program name.
    static PelvaneArguments check(const QStringList& arguments, const QString& ownFolder);
};
