#pragma once

#include <functional>
#include <stdexcept>

#include <QByteArray>
#include <QString>
#include <QVariant>

#include "platform/db/query.h"

// The pictures of one owner row, where AddPicture appends: sample pictures
// ("numune_resim", "ResimID", "NunumeID") or order pictures
// (ST_SIPARIS_IMAGES, ID, SIPARIS_ID). Names are quoted identifiers.
struct PictureDataSet {
    QString table;
    QString keyColumn;
    QString ownerColumn;
    QVariant ownerKey;
    // The new row's key; NextId(table, keyColumn, 100) when not set.
    std::function<int()> newKey;
    // The list that shows the pictures: reopened on the new row when given.
    orv::db::Query* rows = nullptr;
};

// A picture that cannot be scaled (no JPEG, or nothing left of it in the box).
class PictureError : public std::runtime_error {
public:
    explicit PictureError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct PictureTexts {
    static inline const QString kJpegFilter = QStringLiteral("JPEG Resim Dosyası (*.jpg *.jpeg)");
    static inline const QString kNotJpeg = QStringLiteral("%1 bir JPEG resim dosyası değil.");
    static inline const QString kZeroSize = QStringLiteral("%1 resmi %2 x %3 kutusuna sığdırılamıyor.");
    static inline const QString kUnsafeFolder = QStringLiteral("Geçici resim klasörü güvenli değil: %1");
    static inline const QString kCannotWrite = QStringLiteral("Resim dosyası yazılamadı: %1");
};

// The JPEG file scaled into the box, keeping its aspect (the longer side
// fills the box, the other is cut by integer division), as JPEG data.
// Throws PictureError for a file that is no JPEG or a result without area.
QByteArray ResizeJpeg(const QString& fileName, int width, int height);

// Asks for a JPEG file (fileQuestions()) and inserts it, scaled into the
// box, as a new row of the data set, then commits (retaining). True also
// when the user cancels. A key taken meanwhile by another workstation is
// retried once for sample pictures; any other database error reaches the
// caller.
bool AddPicture(const QString& blobColumn, int width, int height, PictureDataSet& dataSet);

// Writes the picture as <stem>.jpg into the user's private temporary
// folder and opens it with the desktop's default viewer (QDesktopServices,
// so tests catch the "file" scheme). Returns the written file's path.
QString ShowPicture(const QString& stem, const QByteArray& blob);
// That folder: <system temp>/orvela-<user id>, mode 0700, made on demand.
QString PrivatePictureFolder();
