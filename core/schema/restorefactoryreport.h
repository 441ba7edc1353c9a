#pragma once

#include <QString>
#include <QStringList>

namespace orv::db {
class Connection;
}

// The built-in ("factory") designs, statements and alias lists, embedded as
// resources under :/reports, and their write-back into "reports".
namespace Tfrmupdatedb_modul {

// The built-in text of that name ("RK0001", "RK0001_2", "RP1005R",
// "RK0001S1", "RK0001S1A", ...) as lines; empty when there is none.
QStringList text(const QString& name);

// The report IDs that have a built-in version, in table order.
QStringList reportIds();

// The design text the layout variant selects for the report ID: "8" and
// "1_100x76" pick the label sheet variants, anything else the first design.
QString designName(const QString& reportId, const QString& variant);

// Writes every built-in design and statement into the rows of a database
// being created, through its own connection, so the first print of a new
// database never meets an empty design.
void restoreAll(orv::db::Connection& connection);

}  // namespace Tfrmupdatedb_modul

// Writes the built-in statements, alias list and the design chosen by the
// layout variant into the row of the report ID through the shared
// connection; each write commits on its own and a failed one is logged.
// False, with nothing written, for an ID without a built-in version.
bool RestoreFactoryReport(const QString& reportId, const QString& variant);
