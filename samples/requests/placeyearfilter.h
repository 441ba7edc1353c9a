#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class QComboBox;
class QToolBar;

namespace orv::db {
class Query;
}

// The place and the year a request report looks at, both offered from the
// requests themselves; at least one of the two must be chosen. Delete
// empties a box.
class PlaceYearFilter : public QObject {
    Q_OBJECT
public:
    static inline const QString kKriterYok =
        QStringLiteral("Sorgulama kriteri seçimi yapmadınız\n\rEn az 1 adet sorgulama kriteri belirlemeniz gerekiyor");

    // What a window filters: its statement without conditions, the columns
    // the place and the year are compared with (fixed SQL of the window,
    // never user text) and its ordering.
    struct Query {
        QString base;
        QString placeColumn;
        QString yearColumn;
        QString ordering;
    };

    // Adds the two boxes with their captions at the start of the toolbar.
    PlaceYearFilter(QToolBar* toolBar, const QString& placeCaption);

    // Fills both lists; the choice is kept where it is still offered.
    void load();
    // load() with its error reported; the window calls it when activated.
    void reload();

    QVariant placeId() const;  // "FuarID", or null
    QVariant year() const;     // null when none is chosen
    void setPlace(const QVariant& placeId);
    void setYear(const QVariant& year);

    // The window's statement with the chosen values as parameters; empty
    // when nothing is chosen.
    QString statement(const Query& query) const;
    QVariantList params() const;

    // Reruns the data set with the chosen place and year; false, after the
    // error message and with the data set untouched, when neither is chosen.
    bool apply(orv::db::Query& dataSet, const Query& query) const;

    QComboBox* EFuar = nullptr;
    QComboBox* ESene = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
