#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QVariant>

#include "core/data/recordunit.h"

class QWidget;

// One row of a table edited in place in a window, without an edit dialog:
// editors or values bound to the columns of a record unit. The unit loads the row with its
// record version and derives the insert and the update from the table, the
// key and the bound columns, every value a parameter. A save is one unit of
// work that writes the row only while its record version is the one it was
// loaded with: a row another workstation changed or deleted in between is
// refused with RecordConflict and nothing of the save is stored.
class RecordBinding {
public:
    // Runs insert(key) with a key it draws, drawing again when another
    // workstation took the key meanwhile; returns the key stored.
    using KeyDrawing = std::function<int(const std::function<void(int key)>& insert)>;

    RecordBinding(QString table, QString keyColumn, KeyDrawing drawKey);

    // An editor's value as the edit dialog reads and shows it; an empty
    // text is stored as NULL.
    void bind(const QString& column, QWidget* editor);
    // A value the window keeps itself (a grid cell, a computed value).
    void bindValue(const QString& column, std::function<QVariant()> get, std::function<void(const QVariant&)> set = {});

    // Shows the row with this key in the bound editors and keeps its record
    // version; false, the editors emptied, when no row has the key (a save
    // then finds the row deleted).
    bool load(const QVariant& key);
    // Empties the bound editors; the next save inserts a new row.
    void clear();
    // The row as the window's own statement read it (its key and record
    // version), the bound values showing it already.
    void take(const QVariant& key, const QVariant& version);

    const QVariant& key() const { return m_key; }
    const QVariant& version() const { return m_unit.version(); }

    // Writes the bound values, the loaded row or a new one with a drawn key,
    // in one unit of work, and returns the row's key; the binding then holds
    // the row as written. Throws RecordConflict when the loaded row was
    // changed or deleted since it was loaded.
    QVariant save();
    // save(), telling the user with the kit's text when the row was changed
    // or deleted meanwhile: false then, and nothing is stored. Other errors
    // reach the caller.
    bool post();

    QString derivedRefresh() const;
    QString derivedInsert() const;
    QString derivedUpdate() const;

private:
    RecordUnit m_unit;
    QVariant m_key;
};
