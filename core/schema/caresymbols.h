#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace orv::db {
class Connection;
}

namespace orv::care {

enum class Catalogue { Knitted, Woven };

struct CareSymbolEntry {
    int id;
    QString type;
    QString text;
};

// The built-in catalogue in table order.
const QList<CareSymbolEntry>& entries(Catalogue catalogue);

int pictureSize(Catalogue catalogue);  // square edge in pixels

// The entry's picture as a Windows bitmap stream, drawn from its descriptor;
// the same index always gives the same bytes.
QByteArray picture(Catalogue catalogue, int index);

// Empties the catalogue's table and fills it again in one unit of work, so a
// failing insert leaves the previous rows in place. Throws DbError.
void refill(orv::db::Connection& connection, Catalogue catalogue);

}  // namespace orv::care

// Refills on the data module's connection.
void LoadCareSymbols();
void LoadDkiCareSymbols();
