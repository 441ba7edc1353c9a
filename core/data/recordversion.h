#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// Optimistic locking has one form: a row is written only while its record
// version (RDB$RECORD_VERSION) is still the one read with it, so a change
// another workstation committed in between is never overwritten unseen.
// This is the one place that names the version in a statement.
namespace orv::db {
class Query;
}

namespace RecordVersion {

// The name a statement reads a row's version under beside its columns.
inline const QString kField = QStringLiteral("ORV$VERSION");

// "<alias>.rdb$record_version as "ORV$VERSION"": the version as a field of
// a select over the table the alias names.
QString selected(QStringView alias);

// "<key> = ? and rdb$record_version = ?": the condition of a write of the
// row as loaded; its parameters are the key and the version read with it.
QString condition(const QString& keyColumn);

// The row's record version now; null when no row has the key. With lock
// the row stays locked until the transaction ends, and a row another
// workstation holds in an unfinished change counts as changed.
QVariant read(const QString& table, const QString& keyColumn, const QVariant& key, bool lock = false);

}  // namespace RecordVersion

// A write of one row conditioned on the record version it was loaded with
// (RecordVersion::condition) that touched no row: throws RecordConflict,
// Deleted when the row is gone, Changed when another workstation changed it
// meanwhile. Every versioned write ends with it.
void requireRowAsLoaded(const orv::db::Query& write, const QString& table, const QString& keyColumn,
                        const QVariant& key);
