/*
 * Ties report IDs to texts embedded as resources and writes them into the matching rows of
 * "reports". A constant table names the resources per ID; statementColumns turns an entry into a
 * write list, text loads a resource as lines and designName picks the layout. restoreAll sends the
 * whole table as one unit of work, while RestoreFactoryReport rewrites a single ID through the
 * report store. The two encode separately, the first by column name in columnValue and the second
 * by the encoding kept in ColumnText, so a new column has to be right in both.
 */
#include "core/schema/restorefactoryreport.h"

#include <array>

#include <QFile>

#include "core/data/reportstore.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/text/win1254.h"

namespace {

// One row of the built-in table: the texts each column receives.
struct FactoryReport {
    const char* id;
    const char* sql1;
    // Position decides the column: details[0] goes to SQL1_S1, details[2] to SQL1_S3. A null
    // leaves that column untouched.
    std::array<const char*, 3> details;
    const char* aliases;
    const char* design;
    // Lets designName add _2 or _3; with false the variant is ignored.
    bool hasVariants;
};

using Strings = std::array<const char*, 3>;

// IDs may share texts: RK0005 receives those of RK0001. The count has to follow the rows, since an
// extra row does not compile and a missing one leaves an entry whose id is null.
constexpr std::array<FactoryReport, 22> kReports{{
    {"RK0001", "RK0001S1", Strings{"RK0001S11", "RK0001S12", nullptr}, "RK0001S1A", "RK0001", true},
    {"RK0005", "RK0001S1", Strings{"RK0001S11", "RK0001S12", nullptr}, "RK0001S1A", "RK0001", true},
    {"RK0003", "RK0003S1", Strings{"RK0003S11", "RK0003S12", nullptr}, "RK0003S1A", "RK0003", true},
    {"RK0004", "RK0004S1", Strings{}, nullptr, "RK0004", false},
    {"RP1001", "RP1001S1", Strings{"RP1001S11", nullptr, nullptr}, nullptr, "RP1001R", false},
    {"RP1004", "RP1004S1", Strings{"RP1004S11", "RP1004S12", "RP1004S13"}, nullptr, "RP1004R", false},
    {"RP1005", "RP1005S1", Strings{"RP1005S11", "RP1005S12", nullptr}, nullptr, "RP1005R", false},
    {"RP1002", "RP1002S1", Strings{}, nullptr, "RP1002", false},
    {"RP1003", "RP1003S1", Strings{}, nullptr, "RP1003", false},
    {"RP1006", "RP1006S1", Strings{}, nullptr, "RP1006", false},
    {"RP1007", "RP1007S1", Strings{}, nullptr, "RP1007", false},
    {"RP1008", "RP1008S1", Strings{}, nullptr, "RP1008", false},
    {"RK0002", nullptr, Strings{}, nullptr, "RK0002", false},
    {"RN0002", nullptr, Strings{}, nullptr, "RN0002", false},
    {"RZ0001", nullptr, Strings{}, nullptr, "RZ0001", false},
    {"RZ0002", nullptr, Strings{}, nullptr, "RZ0002", false},
    {"RZ0003", nullptr, Strings{}, nullptr, "RZ0003", false},
    {"RZ0004", nullptr, Strings{}, nullptr, "RZ0004", false},
    {"RF0001", nullptr, Strings{}, nullptr, "RF0001", false},
    {"RF0002", nullptr, Strings{}, nullptr, "RF0002", false},
    {"DKI_U_ISTEK", nullptr, Strings{}, nullptr, "D0001", false},
    {"DKI_U_ISTEK_D", nullptr, Strings{}, nullptr, "D0001D", false},
}};

// Exact, case-sensitive match. The pointer leads into the constant table, so it stays valid and is
// not to be freed; null means an unknown ID.
const FactoryReport* find(const QString& reportId)
{
    for (const FactoryReport& report : kReports) {
        if (reportId == QLatin1String(report.id))
            return &report;
    }
    return nullptr;
}

// A column and the built-in text it receives, in write order.
struct ColumnText {
    QString column;
    // A resource name to pass to text(), not the content itself.
    QString name;
    BlobEncoding encoding;
};

QList<ColumnText> statementColumns(const FactoryReport& report)
{
    QList<ColumnText> columns;
    if (report.sql1)
        columns.append({QStringLiteral("SQL1"), QLatin1String(report.sql1), BlobEncoding::Ansi});
    for (int d = 0; d < 3; ++d) {
        if (report.details[d])
            columns.append(
                {QStringLiteral("SQL1_S%1").arg(d + 1), QLatin1String(report.details[d]), BlobEncoding::Utf8});
    }
    if (report.aliases)
        columns.append({QStringLiteral("SQL1_FA"), QLatin1String(report.aliases), BlobEncoding::Utf8});
    return columns;
}

// The value a column of "reports" takes for the text: masters WIN1254
// bytes, details UTF-8 bytes, alias lists (UTF-8 text blobs) the text.
QVariant columnValue(const QString& column, const QString& text)
{
    // Tested first, because SQL1_FA would otherwise reach the last return and be bound as bytes.
    if (column.endsWith(QLatin1String("_FA")))
        return text;
    // SQL1 has no underscore and matches; SQL1_S1 and Report fall through to UTF-8.
    if (column.startsWith(QLatin1String("SQL")) && !column.contains(u'_'))
        return orv::text::toWin1254(text);
    return text.toUtf8();
}

}  // namespace

namespace Tfrmupdatedb_modul {

QStringList text(const QString& name)
{
    // The first extension that opens wins, so a name present as both .xml and .sql yields the
    // .xml.
    for (const char* extension : {".xml", ".sql", ".txt"}) {
        QFile file(QStringLiteral(":/reports/") + name + QLatin1String(extension));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString content = QString::fromUtf8(file.readAll());
        // Without this, split would turn the final line ends into empty last lines.
        while (content.endsWith(u'\n'))
            content.chop(1);
        return content.split(u'\n');
    }
    return {};
}

QStringList reportIds()
{
    QStringList ids;
    for (const FactoryReport& report : kReports)
        ids.append(QLatin1String(report.id));
    return ids;
}

QString designName(const QString& reportId, const QString& variant)
{
    const FactoryReport* report = find(reportId);
    if (!report)
        return {};
    const QString base = QLatin1String(report->design);
    // The suffix goes on the design name, not the ID: RK0005 with "8" gives RK0001_2.
    if (report->hasVariants && variant == QLatin1String("8"))
        return base + QStringLiteral("_2");
    if (report->hasVariants && variant == QLatin1String("1_100x76"))
        return base + QStringLiteral("_3");
    return base;
}

void restoreAll(orv::db::Connection& connection)
{
    orv::db::UnitOfWork unit(connection);
    for (const FactoryReport& report : kReports) {
        QList<ColumnText> columns = statementColumns(report);
        columns.append({QStringLiteral("Report"), designName(QLatin1String(report.id), {}), BlobEncoding::Utf8});
        for (const ColumnText& column : columns) {
            // The column is put into the SQL text because a placeholder can stand only for a
            // value. Report is mixed case and needs its quotes; unquoted, the server would fold it
            // to upper case.
            orv::db::Query update(
                connection,
                QStringLiteral("update \"reports\" set %1 = :value where \"ReportID\" = :id")
                    .arg(column.column == QLatin1String("Report") ? QStringLiteral("\"Report\"") : column.column));
            update.setParams({columnValue(column.column, text(column.name).join(u'\n')), QLatin1String(report.id)});
            update.execute();
        }
    }
    // Reached only when no update threw, so the new texts are committed together.
    unit.commit();
}

}  // namespace Tfrmupdatedb_modul

bool RestoreFactoryReport(const QString& reportId, const QString& variant)
{
    const FactoryReport* report = find(reportId);
    if (!report)
        return false;
    for (const ColumnText& column : statementColumns(*report))
        WriteBlobFromStrings(column.column, QStringLiteral("reports"), QStringLiteral("ReportID"), reportId,
                             Tfrmupdatedb_modul::text(column.name), int(column.encoding));
    WriteReportTemplate(reportId, Tfrmupdatedb_modul::text(Tfrmupdatedb_modul::designName(reportId, variant)));
    // True says that the ID is known; the outcome of the writes is not part of it.
    return true;
}
