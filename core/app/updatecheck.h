#pragma once

#include <QString>

struct InstallConfig;

// The question whether a newer Orvela is published on the update host, and
// the hand-over to the updater.
struct UpdateTexts {
    static inline const QString kConnectionError = QStringLiteral("Bağlantı Hatası: ");
    static inline const QString kUpToDate = QStringLiteral("Yazılımınız güncel!");
    // %1 local version, %2 published version, %3 its date.
    static inline const QString kQuestion = QStringLiteral(
        "Mevcut versiyon:%1,\nGüncel Versiyon:%2 (%3)\n\nGüncelleme bulundu! Yazılımı güncellemek istiyor musunuz?");
    // %1 the part of the version text that is not an integer.
    static inline const QString kNotInteger = QStringLiteral("'%1' geçerli bir tamsayı değil");
    static inline const QString kNoDownloadOnHost =
        QStringLiteral("Yeni sürümün adresi güncelleme sunucusunda bir https adresi değil: %1");
    static inline const QString kUpdateHostNotUsable =
        QStringLiteral("Güncelleme sunucusunun adresi kullanılamıyor: %1");
    static inline const QString kInfoNotSaved = QStringLiteral("Güncelleme bilgisi kaydedilemedi: %1");

    static inline const QString kInfoPath = QStringLiteral("/ovupt/update.ini");
    static inline const QString kInfoFile = QStringLiteral("upt.ini");
    static inline const QString kSection = QStringLiteral("Pelvane");
    static inline const QString kUpdaterProgram = QStringLiteral("pelvane");
    static inline const QString kTitle = QStringLiteral("Orvela Numune Takip Programı");
};

// True when remote names a higher version than local. Each text reads as four
// integers: the one before each ".", and once no "." is left the rest,
// which stands for every remaining part ("2.10" is 2.10.10.10). Equal texts
// are never newer. A part that is not an integer makes the answer false and
// fills conversionError.
bool IsNewerVersion(const QString& local, const QString& remote, QString* conversionError = nullptr);

struct UpdateCheckSettings {
    QString updateHost;  // orvela.conf's UpdateHost
    QString caFile;      // orvela.conf's UpdateCaFile, beside the system store
    QString folder;      // where "upt.ini" is kept during the check
    QString localVersion;
    // The silent check at start must not hold up the start-up.
    int silentTimeoutMs = 5000;
    int verboseTimeoutMs = 30000;
    // A longer reply is no information file; the check fails on it.
    static constexpr qint64 kMaxInfoBytes = 64 * 1024;

    static UpdateCheckSettings fromConfig(const InstallConfig& config);  // program folder, AppVersion
};

// The download address of a newer version the user chose to install, or
// empty. verbose: from the menu (says when there is nothing to do, reports
// errors, throws on a version that is not integers); silent at start-up
// (asks only when an update is found). The question is asked in both.
QString CheckForUpdate(bool verbose, const UpdateCheckSettings& settings);

// Starts the updater of the program folder with the address, the running
// program's file name and the quoted title. False when it did not start.
bool StartUpdater(const QString& address);
