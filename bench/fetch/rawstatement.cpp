/*
 * Runs one parameterised statement through Firebird's raw API, turning Qt values into the bytes
 * its input message asks for. The constructor prepares the SQL and keeps the input metadata,
 * encode() lays a value list out by that metadata, and execute() sends the finished message, so
 * encoding can be kept apart from the execution. Everything runs in the client's transaction,
 * which is not committed here, and the client has to outlive the statement.
 */
#include "bench/fetch/rawstatement.h"

#include <cstring>
#include <ibase.h>
#include <stdexcept>

#include <QDateTime>

#include "bench/fetch/rawclient.h"
#include "platform/db/decimal.h"
#include "platform/text/win1254.h"

namespace orv::bench {

using namespace Firebird;

namespace {

// Firebird counts days from 17 November 1858 and time in 1/10000 s.
constexpr qint64 kJulianOffset = 2400001;

// Copies byte by byte, so p needs no particular alignment and the buffer is not accessed through a
// foreign type.
template <typename T>
void store(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

// 1 January 2019 is Julian day 2458485, which gives 58484.
ISC_DATE iscDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kJulianOffset); }
// One millisecond is ten units: noon is 43,200,000 ms and becomes 432,000,000.
ISC_TIME iscTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// Firebird gives scales as negative powers of ten, Decimal as a count of decimals, hence the sign
// change: NUMERIC(15,2) reports -2 and asks for 2. Values that are not a Decimal pass through
// unscaled, so a scaled column needs a Decimal.
qint64 scaledUnits(const QVariant& v, int scale)
{
    if (v.typeId() == qMetaTypeId<db::Decimal>())
        return v.value<db::Decimal>().rescaled(-scale).units;
    return v.toLongLong();
}

QByteArray textBytes(const QVariant& v, unsigned length)
{
    QByteArray bytes = text::toWin1254(v.toString());
    // The limit is in bytes, so it is tested after the conversion. Throwing keeps the memcpy calls
    // in encode() within the field.
    if (unsigned(bytes.size()) > length)
        throw std::runtime_error("sample text longer than its column: " + bytes.toStdString());
    return bytes;
}

}  // namespace

RawStatement::RawStatement(RawClient& client, const QByteArray& sql) : m_client(client)
{
    m_statement = client.attachment()->prepare(&client.status(), client.transaction(), 0, sql.constData(), 3,
                                               IStatement::PREPARE_PREFETCH_METADATA);
    m_input = m_statement->getInputMetadata(&client.status());
}

RawStatement::~RawStatement()
{
    m_input->release();
    try {
        m_statement->free(&m_client.status());
    } catch (const FbException&) {
        // A successful free() also gives up the interface; after a failed one the reference is
        // still held.
        m_statement->release();
    }
}

RawStatement::Message RawStatement::encode(const QVariantList& values)
{
    ThrowStatusWrapper& st = m_client.status();
    Message message(m_input->getMessageLength(&st), 0);
    const unsigned count = m_input->getCount(&st);
    for (unsigned i = 0; i < count; ++i) {
        // The list needs a value for every parameter, in the order of the markers in the SQL.
        const QVariant& v = values.at(qsizetype(i));
        unsigned char* field = message.data() + m_input->getOffset(&st, i);
        // The null indicator is a separate short: -1 marks null, 0 a value. A null's data bytes
        // stay zero from the buffer's construction.
        store<short>(message.data() + m_input->getNullOffset(&st, i), v.isNull() ? -1 : 0);
        if (v.isNull())
            continue;
        const unsigned length = m_input->getLength(&st, i);
        // The lowest bit of the type code only says that the column is nullable, so it is masked
        // off before the comparison.
        switch (m_input->getType(&st, i) & ~1u) {
            case SQL_SHORT:
                store<short>(field, short(scaledUnits(v, m_input->getScale(&st, i))));
                break;
            case SQL_LONG:
                store<ISC_LONG>(field, ISC_LONG(scaledUnits(v, m_input->getScale(&st, i))));
                break;
            case SQL_INT64:
                store<ISC_INT64>(field, scaledUnits(v, m_input->getScale(&st, i)));
                break;
            case SQL_DOUBLE:
                store<double>(field, v.toDouble());
                break;
            case SQL_TYPE_DATE:
                store<ISC_DATE>(field, iscDate(v.toDate()));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                store<ISC_TIMESTAMP>(field, ISC_TIMESTAMP{iscDate(dt.date()), iscTime(dt.time())});
                break;
            }
            case SQL_TEXT: {
                const QByteArray bytes = textBytes(v, length);
                std::memset(field, ' ', length);  // CHAR travels blank-padded
                std::memcpy(field, bytes.constData(), size_t(bytes.size()));
                break;
            }
            case SQL_VARYING: {
                const QByteArray bytes = textBytes(v, length);
                // A VARCHAR starts with a two-byte length that is not counted in the column's own
                // length; the text follows at offset 2 without padding.
                store<unsigned short>(field, (unsigned short)(bytes.size()));
                std::memcpy(field + 2, bytes.constData(), size_t(bytes.size()));
                break;
            }
            default:
                throw std::runtime_error("column type the benchmark does not encode");
        }
    }
    return message;
}

void RawStatement::execute(const Message& message)
{
    // The API takes a non-const pointer even for input, hence the cast; the null output suits
    // statements that return no row.
    m_statement->execute(&m_client.status(), m_client.transaction(), m_input,
                         const_cast<unsigned char*>(message.data()), nullptr, nullptr);
}

}  // namespace orv::bench
