/*
 * Turns the rows of an opened export query into the bytes of a swatch file, and plays a parsed
 * file's statements back into the swatch table. Value i means the same column on both paths:
 * write() reads it by position for insertLine(), and run() binds it to the marker that insertSql()
 * pairs with columnName(i).
 */
#include "core/data/dbroutines.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/text/win1254.h"
#include "samples/exchange/exchangefiles.h"
#include "samples/exchange/swatchfile.h"

// The swatch file's work on the database: the file of the export query's
// rows, and the run of a parsed file's statements.
namespace orv::samples {
namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Names the columns, so the binding depends on columnName()'s order and not on the order in which
// the table was created.
QString insertSql()
{
    QStringList columns;
    QStringList markers;
    for (int c = 0; c < SwatchFile::kValueCount; ++c) {
        columns << QuotedIdentifier(SwatchFile::columnName(c));
        markers << QStringLiteral("?");
    }
    return QStringLiteral("insert into \"kartela\" (%1) values (%2)")
        .arg(columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
}

}  // namespace

QByteArray SwatchFile::write(orv::db::Query& query, const std::function<void(int)>& progress)
{
    // Written even for a query without rows, so running such a file leaves the swatch table empty.
    QString text = kDeleteLine + kLineEnd;
    for (int r = 0; r < query.recordCount(); ++r) {
        if (progress)
            progress(r);
        QVariantList values;
        for (int c = 0; c < kValueCount; ++c)
            values << query.value(r, c);
        text += insertLine(values) + kLineEnd;
    }
    return orv::text::toWin1254(text);
}

void SwatchFile::run(const QList<Statement>& statements, const std::function<void(int)>& progress)
{
    orv::db::Connection& connection = SharedDatabase();
    orv::db::UnitOfWork work(connection);
    orv::db::Query clear(connection, QStringLiteral("delete from \"kartela\""));
    orv::db::Query insert(connection, insertSql());
    for (int i = 0; i < statements.size(); ++i) {
        if (progress)
            progress(i);
        try {
            if (statements[i].deleteAll) {
                clear.execute();
            } else {
                insert.setParams(statements[i].values);
                insert.execute();
            }
        } catch (const orv::db::ValueRefused& e) {
            throw orv::db::DbError(kLineRefused.arg(QString::number(i + 1), refusalOf(e, columnName(e.paramIndex()))));
        } catch (const orv::db::DbError& e) {
            throw orv::db::DbError(kLineRefused.arg(QString::number(i + 1), e.message()));
        }
    }
    work.commit();
}

}  // namespace orv::samples
