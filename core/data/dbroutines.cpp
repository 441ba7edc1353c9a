/*
 * Runs short SQL statements on the one connection that DataModul owns, so that object must exist
 * before the database helpers here are called. Reads go through SelectValue, which throws on a
 * database error; the key, count and date helpers are built on it. Writes given as text go through
 * runAndCommit, which turns an exception into a returned text and a log entry. The remaining
 * routines reopen or commit a caller's own query and ask the user before a delete.
 */
#include "core/data/dbroutines.h"

#include <QDateTime>
#include <QFile>

#include "core/data/dmodul.h"
#include "core/data/locations.h"
#include "core/data/waitcursor.h"
#include "platform/db/dberror.h"
#include "platform/text/formats.h"
#include "platform/uikit/messages.h"

using orv::db::DbError;
using orv::db::ParamMode;
using orv::db::Query;

namespace {

// max() over an empty table still yields one row, holding null. The null is passed on so that
// NextId and MaxId can each choose their own value for it.
QVariant maxKey(const QString& table, const QString& key)
{
    return SelectValue(
        QStringLiteral("select max(%1) as ID from %2").arg(QuotedIdentifier(key), QuotedIdentifier(table)));
}

// A null params selects Raw mode, so a colon inside the SQL text stays text; a non-null list, even
// an empty one, selects Parse.
QString runAndCommit(const QString& sql, const QVariantList* params)
{
    try {
        Query q(SharedDatabase(), sql, params ? ParamMode::Parse : ParamMode::Raw);
        if (params)
            q.setParams(*params);
        q.execute();
        SharedTransaction().commitRetaining();
        return QStringLiteral("0");
    } catch (const std::exception& e) {
        const QString text = ErrorText(e);
        LogDbError(text, sql);
        return text;
    }
}

}  // namespace

QString QuotedIdentifier(const QString& name)
{
    QString q = name;
    // Doubling an inner quote keeps it part of the name: a"b becomes "a""b".
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

orv::db::Connection& SharedDatabase() { return DataModul->cnn; }

orv::db::Transaction& SharedTransaction() { return DataModul->cnn.transaction(); }

int NextId(const QString& table, const QString& key, int start)
{
    const QVariant v = maxKey(table, key);
    // With start 1, a highest key of 41 gives 42 and an empty table gives 1.
    return v.isNull() ? start : v.toInt() + 1;
}

int MaxId(const QString& table, const QString& key)
{
    const QVariant v = maxKey(table, key);
    return v.isNull() ? 0 : v.toInt();
}

int CountRecords(const QString& table)
{
    return SelectValue(QStringLiteral("select count(*) from %1").arg(QuotedIdentifier(table))).toInt();
}

QVariant SelectValue(const QString& sql) { return SelectValue(sql, {}); }

QVariant SelectValue(const QString& sql, const QVariantList& params)
{
    Query q(SharedDatabase(), sql);
    q.setParams(params);
    q.execute();
    if (q.isEmpty() || q.fieldCount() == 0)
        return QVariant();
    return q.value(0, 0);
}

QDate ServerDate() { return SelectValue(QStringLiteral("select CURRENT_DATE from rdb$database")).toDate(); }

QString ExecuteSQL(const QString& sql) { return runAndCommit(sql, nullptr); }

QString ExecuteSQL(const QString& sql, const QVariantList& params) { return runAndCommit(sql, &params); }

// Joining with a newline lets a "--" comment in one line end there instead of swallowing the next.
QString ExecuteScript(const QStringList& lines) { return runAndCommit(lines.join(u'\n'), nullptr); }

void LogDbError(const QString& error, const QString& sql)
{
    QFile f(DbErrorLogPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    const QDateTime now = QDateTime::currentDateTime();
    QString entry;
    entry += QStringLiteral("Tarih: ") + orv::text::formatDateTime(now) + u'\n';
    entry += QStringLiteral("SQL: ") + sql + u'\n';
    entry += QStringLiteral("Hata: ") + error + u'\n';
    entry += QString(56, u'-') + u'\n';
    entry += u'\n';
    f.write(entry.toUtf8());
}

int ReopenQuery(Query& query, const QVariantList& params, bool keepPosition)
{
    WaitCursor wait;
    QVariant key;
    const bool remember = keepPosition && query.isOpen() && query.fieldCount() > 0 && !query.eof() && !query.bof();
    // The key has to be read before close, while the query still has its current row.
    if (remember)
        key = query.value(0);
    query.close();
    query.clearParams();
    query.setParams(params);
    query.execute();
    // If the remembered row is no longer in the new result, the first row becomes current.
    if (remember && !key.isNull() && !query.locate(query.field(0).name, key))
        query.first();
    return query.recordCount();
}

int ReopenDataSet(Query& dataSet, const QVariantList& params, bool keepPosition)
{
    return ReopenQuery(dataSet, params, keepPosition);
}

void RefreshDataSet(Query& dataSet)
{
    // The parameters are left as they are, and the current row is not restored, unlike ReopenQuery
    // with keepPosition.
    WaitCursor wait;
    dataSet.close();
    dataSet.execute();
}

void CommitDataSet(Query& dataSet) { dataSet.transaction().commitRetaining(); }

void CommitSQL(Query& statement) { statement.transaction().commitRetaining(); }

bool ConfirmDelete()
{
    // No and Cancel both count as a refusal.
    return orv::ui::ask(QStringLiteral("Kaydı silmek istediğinizden emin misiniz?"), orv::ui::Buttons::YesNoCancel)
           == orv::ui::Answer::Yes;
}

bool ConfirmDeleteCount(int count)
{
    const QString text = QStringLiteral("Seçili olan %1 adet kayıt silinecek onaylıyor musunuz?").arg(count);
    return orv::ui::ask(text, orv::ui::Buttons::YesNoCancel) == orv::ui::Answer::Yes;
}

QString ErrorText(const std::exception& error)
{
    QString text;
    if (auto* db = dynamic_cast<const DbError*>(&error))
        text = db->message();
    else
        text = QString::fromUtf8(error.what());
    // Trimming comes before the empty test, so a message of blanks alone also gets the fallback
    // text.
    text = text.trimmed();
    return text.isEmpty() ? QStringLiteral("Bilinmeyen veritabanı hatası") : text;
}
