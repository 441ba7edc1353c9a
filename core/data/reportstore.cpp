#include "core/data/reportstore.h"

#include <QStringDecoder>

#include "core/data/dbroutines.h"
#include "core/data/dmodul.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/win1254.h"

namespace {

QString joinLines(const QStringList& lines) { return lines.join(u'\n'); }

// Strict UTF-8: an invalid sequence means the bytes are something else.
bool decodeUtf8(const QByteArray& bytes, QString* text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    *text = decoder(bytes);
    return !decoder.hasError();
}

bool isTextBlob(const QString& table, const QString& column)
{
    return SelectValue(
               "select f.RDB$FIELD_SUB_TYPE from RDB$RELATION_FIELDS r"
               " join RDB$FIELDS f on f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE"
               " where r.RDB$RELATION_NAME = ? and r.RDB$FIELD_NAME = ? and f.RDB$FIELD_TYPE = 261",
               {table, column})
               .toInt()
           == 1;
}

}  // namespace

QByteArray ReportStream(const QString& reportId)
{
    orv::db::Query q(DataModul->cnn, "select \"Report\" from \"reports\" where \"ReportID\" = :ReportID");
    q.setParams({reportId});
    q.execute();
    if (q.isEmpty() || q.isNull(0, 0))
        return {};
    return q.value(0, 0).toByteArray();
}

void SaveReportToDb(const QByteArray& design, const QString& reportId)
{
    orv::db::Query q(DataModul->cnn, "update \"reports\" set \"Report\" = :Report where \"ReportID\" = :ReportID");
    q.setParams({design, reportId});
    q.execute();
    SharedTransaction().commitRetaining();
}

QString WriteReportTemplate(const QString& reportId, const QStringList& lines)
{
    return WriteBlobFromStrings("Report", "reports", "ReportID", reportId, lines, int(BlobEncoding::Utf8));
}

namespace {

// Text kept in the code page: a character it lacks would silently become
// '?', so such a text is refused (the returned message names it) instead.
QString refusedForCodePage(const QString& text, const QString& column, const QString& sql)
{
    const qsizetype bad = orv::text::firstOutsideWin1254(text);
    if (bad < 0)
        return {};
    const QString message =
        orv::db::ValueRefused::outsideCodePage(1, column, orv::text::characterAt(text, bad), sql).message();
    LogDbError(message, sql);
    return message;
}

}  // namespace

QString WriteBlobFromStrings(const QString& column, const QString& table, const QString& keyColumn,
                             const QString& keyValue, const QStringList& lines, int encoding)
{
    const QString text = joinLines(lines);
    // A text blob takes the text itself and keeps it in its own character
    // set. Bytes handed to it would be read in the connection's WIN1254 and
    // lose the characters WIN1254 lacks (the second byte of "Ş" and "Ğ").
    const QString sql = QStringLiteral("update %1 set %2 = :Report where %3 = :key")
                            .arg(QuotedIdentifier(table), QuotedIdentifier(column), QuotedIdentifier(keyColumn));
    QVariant value;
    if (isTextBlob(table, column)) {
        value = text;
    } else if (encoding == int(BlobEncoding::Ansi)) {
        const QString refused = refusedForCodePage(text, column, sql);
        if (!refused.isEmpty())
            return refused;
        value = orv::text::toWin1254(text);
    } else {
        value = text.toUtf8();
    }
    return ExecuteSQL(sql, {value, keyValue});
}

QString decodeMasterSql(const QByteArray& bytes) { return orv::text::fromWin1254(bytes); }

QString decodeDetailSql(const QByteArray& bytes)
{
    QString text;
    return decodeUtf8(bytes, &text) ? text : orv::text::fromWin1254(bytes);
}

QString decodeAliasList(const QString& stored)
{
    if (!orv::text::fitsWin1254(stored))
        return stored;
    QString text;
    if (decodeUtf8(orv::text::toWin1254(stored), &text) && text != stored)
        return text;
    return stored;
}
