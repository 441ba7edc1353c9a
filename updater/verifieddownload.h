#pragma once

#include <functional>

#include <QString>

// Pelvane's download: the digest published beside the program file first,
// then the file itself streamed into a new file, then the comparison. What
// fails verification is never handed on as a program.
struct VerifiedDownload {
    static inline const QString kDigestMissing = QStringLiteral("Güncelleme dosyasının doğrulama özeti alınamadı: %1");
    static inline const QString kDigestMismatch =
        QStringLiteral("İndirilen dosya doğrulanamadı: SHA-256 özeti yayımlanan özetle uyuşmuyor");
    static inline const QString kNotSaved = QStringLiteral("İndirilen dosya kaydedilemedi: %1");
    static inline const QString kDigestSuffix = QStringLiteral(".sha256");

    // Every part of the download ends within its time-out; the program file
    // may take at most maxFileBytes, whatever its length announces.
    struct Limits {
        int digestTimeoutMs = 30000;
        int timeoutMs = 60 * 60 * 1000;
        int stallTimeoutMs = 30000;
        // Bytes per second the transfer must keep up over stallTimeoutMs.
        int lowSpeedBytesPerSecond = 1024;
        qint64 maxFileBytes = qint64(512) << 20;
    };
    // The digest file holds one line of sha256sum's output.
    static constexpr qint64 kMaxDigestBytes = 4096;
    // A new program file is not many times larger than the one it replaces:
    // a reply without an announced length is cut off at this many times the
    // running program's size, and never below kMinProgramLimit.
    static constexpr qint64 kProgramGrowth = 4;
    static constexpr qint64 kMinProgramLimit = qint64(32) << 20;
    // The most a program file replacing one of this size may take, within
    // the outer limit.
    static qint64 programLimit(qint64 runningSize, qint64 outerLimit);

    QString url;
    QString caFile;  // beside the system store; empty for none
    // total is the announced length, 0 when none was announced.
    std::function<void(qint64 total, qint64 received)> onProgress;
    // The transfer is over (whether it worked or not); verification follows.
    std::function<void()> onTransferEnd;
    Limits limits;

    // Writes target, which must not exist yet. Empty when target holds the
    // verified file, whose digest then goes to *digest; otherwise the
    // reason, and target may hold a part.
    QString run(const QString& target, QString* digest = nullptr) const;
};
