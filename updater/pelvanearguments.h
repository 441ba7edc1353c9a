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

    QString current_dir;  // Pelvane's own folder, with a trailing "/"
    QString downfile;
    QString app_file;  // current_dir + argument 2
    QString messagestr;
    QString caFile;
    // Why the arguments were refused; empty when they were accepted.
    QString refusal;

    bool ok() const { return refusal.isEmpty(); }

    // arguments without the program name.
    static PelvaneArguments check(const QStringList& arguments, const QString& ownFolder);
};
