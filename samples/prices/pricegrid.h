#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/uikit/grid/filtercondition.h"
#include "platform/uikit/grid/gridcolumn.h"

namespace orv::db {
class Query;
}
namespace orv::ui {
class ChildRowGrid;
}

// Pieces the price windows share: their editable grids store a row when the
// focus leaves it, through the grid's row check.

// Key (first field) and text (second field) of every row of the statement.
orv::ui::LookupChoices choicesOf(const QString& sql);
// Every column read-only, no rows added or removed.
void makeReadOnly(orv::ui::ChildRowGrid& grid);
// Only the named columns take input.
void allowEditing(orv::ui::ChildRowGrid& grid, const QStringList& fields);
// A cell's value for a statement: an empty text is NULL.
QVariant cellParam(const QVariant& value);
// "Süz" of an editable grid: the grid's filter dialog over the rows as
// read by query (keyed by keyField); rows that fail the conditions are
// hidden. False when the user cancelled.
bool filterGrid(QWidget* parent, orv::ui::ChildRowGrid& grid, orv::db::Query& query, QStringView keyField,
                QList<orv::ui::FilterCondition>& conditions);
// Hides the rows that fail the conditions (after every reload).
void applyGridFilter(orv::ui::ChildRowGrid& grid, orv::db::Query& query, QStringView keyField,
                     const QList<orv::ui::FilterCondition>& conditions);
// The text that keeps a row in edit after a failed store.
QString storeError(const std::exception& error);

// The record version of each row as this workstation last read or wrote
// it: a row is stored only while no other workstation changed it since, so
// nobody's change is overwritten unseen.
class RowVersions {
public:
    static inline const QString kChangedElsewhere = QStringLiteral(
        "Kayıt siz açtıktan sonra başka bir kullanıcı tarafından değiştirildi. Kaydınız yazılmadı.\n\r"
        "Güncel kaydı görmek için listeyi tazeleyiniz.");

    RowVersions(QString table, QString keyColumn) : m_table(std::move(table)), m_keyColumn(std::move(keyColumn)) {}

    // The versions of the statement's rows (its fields key and RecordVersion::kField).
    void load(const orv::db::Query& query, QStringView keyField);
    // update <table> set <assignments> for the row, in one unit of work;
    // empty when stored, else the message that keeps the row in edit.
    // Database errors reach the caller.
    QString update(const QString& assignments, QVariantList params, const QVariant& key);

private:
    QString m_table;
    QString m_keyColumn;
    QHash<QString, QVariant> m_versions;
};
