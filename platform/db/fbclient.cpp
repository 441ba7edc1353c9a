#include "platform/db/fbclient.h"

#include <ibase.h>
#include <iberror.h>

#include "platform/text/win1254.h"

namespace orv::db::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status() { m_status->dispose(); }

bool Status::failed() const { return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }

void Status::check(const QString& context, const QString& sqlText)
{
    if (!failed())
        return;
    DbError error = errorFromStatus(&m_wrapper, context, sqlText);
    m_wrapper.init();
    throw error;
}

namespace {

// Walks the status vector: code clusters, and the first string argument that
// follows a constraint violation (the constraint's name).
void readCodes(const ISC_STATUS* vector, QList<qint64>& codes, QString& constraint, int& osError)
{
    qint64 lastCode = 0;
    bool nameTaken = false;
    for (const ISC_STATUS* p = vector; *p != isc_arg_end;) {
        const ISC_STATUS kind = *p++;
        switch (kind) {
            case isc_arg_gds:
                lastCode = *p++;
                if (lastCode != 0)
                    codes << lastCode;
                break;
            case isc_arg_string:
            case isc_arg_interpreted:
            case isc_arg_sql_state: {
                const char* text = reinterpret_cast<const char*>(*p++);
                const bool violation = lastCode == isc_foreign_key || lastCode == isc_unique_key_violation
                                       || lastCode == isc_check_constraint || lastCode == isc_not_valid;
                if (violation && !nameTaken && kind == isc_arg_string && text) {
                    constraint = text::fromWin1254(text, qstrlen(text));
                    nameTaken = true;
                }
                break;
            }
            case isc_arg_cstring:
                p += 2;
                break;
            case isc_arg_unix:
                if (osError == 0)
                    osError = int(*p);
                ++p;
                break;
            default:
                ++p;
                break;
        }
    }
}

}  // namespace

DbError errorFromStatus(Firebird::IStatus* status, const QString& context, const QString& sqlText)
{
    char buffer[4096];
    util()->formatStatus(buffer, sizeof buffer, status);
    // The server sends its texts (also those of PSQL exceptions) in the
    // connection's character set.
    DbError error(text::fromWin1254(buffer, qstrlen(buffer)).trimmed(), context, sqlText);
    QList<qint64> codes;
    QString constraint;
    int osError = 0;
    const ISC_STATUS* vector = status->getErrors();
    readCodes(vector, codes, constraint, osError);
    error.setCodes(int(isc_sqlcode(vector)), codes, constraint, osError);
    // A connection refused at connect is told by whoever connects; a
    // connection lost later, or a database file that cannot be written, is
    // told here for every caller alike.
    if (context != u"connect")
        error.explainSurroundings();
    return error;
}

}  // namespace orv::db::fb
