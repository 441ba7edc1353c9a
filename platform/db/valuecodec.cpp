/*
 * Translates between QVariant values and the raw fields of Firebird messages. Reading goes through
 * isNullAt and then decodeValue. Writing takes two steps: planParam chooses the type and length a
 * value travels in and records a refusal if the column cannot hold it, then writeWire copies the
 * planned value into the message. writeInShape is the short way for later rows: it writes straight
 * into a message laid out before and returns false when the value needs planning again. Its checks
 * must agree with those of planParam, or a row could go out in another form than the layout says.
 */
#include "platform/db/valuecodec.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <ibase.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <QDateTime>

#include "platform/db/decimal.h"
#include "platform/text/win1254.h"

namespace orv::db {

namespace {

constexpr unsigned kCharsetNone = 0;
constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetFss = 3;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kCharsetWin1254 = 55;

// Firebird counts days from 17 November 1858 and time in 1/10000 s.
constexpr qint64 kJulianOffset = 2400001;

// Fields are copied with memcpy because a message is a plain byte buffer: casting the pointer
// could break the alignment and aliasing rules.
template <typename T>
T load(const char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T>
void store(char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate toDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + kJulianOffset); }
// Anything finer than a millisecond is cut off: 123456789 units become 12345678 ms, or
// 03:25:45.678, and fromTime makes 123456780 of that again.
QTime toTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_DATE fromDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - kJulianOffset); }
ISC_TIME fromTime(const QTime& t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// A single-precision column shows the decimal the user typed, not the
// binary expansion of the nearest float.
double floatToDouble(float f)
{
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    // to_chars gives the shortest digits that lead back to the same float, so 0.1f becomes 0.1 and
    // not 0.10000000149011612. The plain widening set here stays if the digits cannot be read
    // back.
    double d = f;
    std::from_chars(buf, res.ptr, d);
    return d;
}

// Firebird gives the scale as a negative power of ten, Decimal as a positive count of digits,
// hence the changed sign: 12345 units at scale -2 become Decimal{12345, 2}, which is 123.45.
// SMALLINT values come out as int like INTEGER ones.
QVariant scaledInteger(qint64 units, int scale, FieldType asType)
{
    if (scale < 0)
        return QVariant::fromValue(Decimal{units, -scale});
    if (asType == FieldType::BigInt)
        return QVariant(qlonglong(units));
    return QVariant(int(units));
}

bool isText(unsigned type) { return type == SQL_TEXT || type == SQL_VARYING; }
bool isInteger(unsigned type) { return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64; }

// Decides the conversion of texts: these two go through UTF-8, any other character set through the
// Windows-1254 code page.
bool isUnicode(unsigned charset) { return charset == kCharsetUtf8 || charset == kCharsetFss; }

// The most bytes a character can take. Column lengths are in bytes, so this turns them into
// characters: VARCHAR(10) in UTF-8 has length 40, and 40 / 4 is 10.
int bytesPerChar(unsigned charset)
{
    if (charset == kCharsetUtf8)
        return 4;
    return charset == kCharsetFss ? 3 : 1;
}

// The character set a text is sent in. Columns that are not text, and text columns without a
// character set, get the Windows-1254 code page.
unsigned textCharsetOf(const ColumnLayout& declared)
{
    return isText(declared.type) && declared.charset != kCharsetNone ? declared.charset : kCharsetWin1254;
}

// The characters of Turkish texts beyond ASCII: the Latin-1 letters keep
// their byte in the code page, the six Turkish ones have bytes of their own.
// -1 for anything else (the code page's full table decides those).
int turkishByte(char16_t c)
{
    if (c >= 0xA0 && c <= 0xFF) {
        switch (c) {
            case 0xD0:
            case 0xDD:
            case 0xDE:
            case 0xF0:
            case 0xFD:
            case 0xFE:
                return -1;  // their bytes are the Turkish letters'
            default:
                return c;
        }
    }
    switch (c) {
        case 0x011E:  // Ğ
            return 0xD0;
        case 0x0130:  // İ
            return 0xDD;
        case 0x015E:  // Ş
            return 0xDE;
        case 0x011F:  // ğ
            return 0xF0;
        case 0x0131:  // ı
            return 0xFD;
        case 0x015F:  // ş
            return 0xFE;
        // Characters the page has elsewhere end here too, such as the euro sign at 0x80.
        default:
            return -1;
    }
}

// Eight characters narrowed to their bytes at o when all are ASCII.
bool asciiBlock(const char16_t* s, char* o)
{
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i high = _mm_and_si128(v, _mm_set1_epi16(short(0xFF80)));
    // A lane is zero only when its character is below 0x80, and each zero lane gives two set bits,
    // so all eight being ASCII makes 0xFFFF.
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF)
        return false;
    // Packing saturates at 255, which changes nothing for values below 0x80. Just the low eight
    // bytes are stored, so o needs no more room than that.
    _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
    return true;
#else
    quint64 blocks[2];
    std::memcpy(blocks, s, sizeof blocks);
    // The mask covers the upper nine bits of each of the four characters in a block, so one test
    // of both blocks together finds any character from 0x80 up.
    if ((blocks[0] | blocks[1]) & 0xFF80FF80FF80FF80ULL)
        return false;
    for (int k = 0; k < 8; ++k)
        o[k] = char(s[k]);
    return true;
#endif
}

// The code page's bytes of a text made of ASCII and the Turkish letters, a
// byte a character, into o; false at the first other character (the full
// table decides that text). Column texts are mostly ASCII with a letter
// here and there: each block of eight goes at once when it is all ASCII.
bool encodeTurkish(QStringView text, char* o)
{
    // o must have room for n bytes. After a false return it may already hold the bytes of the
    // characters before the one that failed, so the caller has to overwrite or discard it.
    const qsizetype n = text.size();
    const char16_t* s = text.utf16();
    qsizetype i = 0;
    while (i < n) {
        if (i + 8 <= n && asciiBlock(s + i, o + i)) {
            i += 8;
            continue;
        }
        // Takes the whole block of eight one by one, or the shorter rest at the end, before a
        // block is tried again.
        for (const qsizetype end = qMin(i + 8, n); i < end; ++i) {
            const char16_t c = s[i];
            const int byte = c < 0x80 ? int(c) : turkishByte(c);
            if (byte < 0)
                return false;
            o[i] = char(byte);
        }
    }
    return true;
}

// Texts are encoded into the parameter's kept buffer, without a new one per
// run. True when a character outside the code page may be among them (it
// became '?').
bool encodeInto(QStringView text, unsigned charset, QByteArray& out)
{
    if (isUnicode(charset)) {
        out = text.toUtf8();
        return false;
    }
    out.resize(text.size());
    if (encodeTurkish(text, out.data()))
        return false;
    out = text::toWin1254(text);
    // The text may have had a question mark of its own, so this is only a hint; codePageRefusal
    // looks at the characters themselves and decides.
    return out.contains('?');
}

void setTextShape(WireParam& w, const ColumnLayout& declared, unsigned charset)
{
    w.type = SQL_VARYING;
    w.charset = charset;
    // Keeping the declared length makes the message layout (and so its
    // cached metadata) the same from row to row.
    const unsigned declaredLength = isText(declared.type) ? declared.length : 0;
    // A text of 3 bytes for a column of 20 gets length 20. For a number column the length follows
    // the text, and an empty text still gets 1, so that the field is never of zero length.
    w.length = qMax<unsigned>(qMax<unsigned>(declaredLength, unsigned(w.bytes.size())), 1);
}


// The client would cut a value to the message field (a length prefix of 16
// bits) and the server trims it to the column only when the excess is blank:
// both are refused here, whole, before anything is sent.
std::optional<Refusal> lengthRefusal(int length, qsizetype byteCount, const ColumnLayout& declared, unsigned charset,
                                     bool inBytes)
{
    const int perChar = inBytes ? 1 : bytesPerChar(charset);
    if (isText(declared.type) && declared.length > 0) {
        // The limit is in characters even where the bytes would fit: 11 ASCII letters are 11
        // bytes, well within the 40 of a UTF-8 VARCHAR(10), but exceed its 10 characters.
        const int limit = int(declared.length) / perChar;
        if (length > limit)
            return Refusal{true, length, limit, inBytes, {}};
    }
    if (byteCount > qsizetype(kMaxVaryingBytes)) {
        if (perChar == 1)
            return Refusal{true, length, int(kMaxVaryingBytes), inBytes, {}};
        // In a character set of several bytes the number of characters does not explain this
        // limit, so the refusal gives both figures in bytes.
        return Refusal{true, int(byteCount), int(kMaxVaryingBytes), true, {}};
    }
    return std::nullopt;
}

std::optional<Refusal> codePageRefusal(const QString& text, unsigned charset)
{
    if (isUnicode(charset))
        return std::nullopt;
    // A negative position means that the code page has every character, so a question mark found
    // by encodeInto was in the text from the start.
    const qsizetype at = text::firstOutsideWin1254(text);
    if (at < 0)
        return std::nullopt;
    Refusal r;
    r.content = {ValueRefused::Reason::OutsideCodePage, text::characterAt(text, at), {}, {}, {}};
    return r;
}

// The bits of a scaled-integer column: NUMERIC and DECIMAL are stored in
// one of these whatever their declared precision, and a value beyond them
// would wrap around on its way to the server.
int storageBits(unsigned type)
{
    switch (type) {
        case SQL_SHORT:
            return 16;
        case SQL_LONG:
            return 32;
        default:
            return 64;
    }
}

Refusal rangeRefusal(const QString& value, int bits, int scale)
{
    Refusal r;
    r.content.reason = ValueRefused::Reason::OutOfRange;
    r.content.value = value;
    r.content.minimum = storageMinimum(bits, scale).toString();
    r.content.maximum = storageMaximum(bits, scale).toString();
    return r;
}


// Whether the value, rounded to the column's scale, fits its storage; a
// value already at that scale needs no rescaling to tell.
bool fitsColumn(const Decimal& value, const ColumnLayout& declared)
{
    const int bits = storageBits(declared.type);
    // A value at another scale is rounded first, which can itself carry it past the limit, so
    // fitsStorage decides.
    if (value.scale != -declared.scale)
        return fitsStorage(value, bits, -declared.scale);
    if (bits == 64)
        return true;
    // For 16 bits the limit is 32768, so a SMALLINT column at scale -2 takes 32767 units, or
    // 327.67, but not 32768. 64 bits are answered above because the shift would overflow, and any
    // qint64 fits them anyway.
    const qint64 limit = qint64(1) << (bits - 1);
    return value.units >= -limit && value.units < limit;
}

// The refusal's text is made only for a value that is refused.
template <typename Shown>
void checkStorage(const Decimal& value, const ColumnLayout& declared, WireParam& w, Shown shown)
{
    if (!fitsColumn(value, declared))
        w.refusal = rangeRefusal(shown(), storageBits(declared.type), -declared.scale);
}


// A double as its shortest plain text; the exponent form only where the
// digits would run on ("1e+300").
QString doubleText(double value)
{
    // Even the largest double, with 309 digits before the point, fits the buffer in fixed form;
    // the limit of 30 characters then decides whether that form is kept.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc() || res.ptr - buf > 30)
        res = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, res.ptr - buf);
}

Refusal notFinite()
{
    Refusal r;
    r.content.reason = ValueRefused::Reason::NotFinite;
    return r;
}


// Whole numbers travel as 64 bits whatever the column is, so an int and a qlonglong share one
// message layout and the server converts. The scale is left alone and must be 0 already, which
// resetWire sees to. 40000 for a SMALLINT column is refused here, as 32767 is its largest value.
void integerWire(qint64 value, const ColumnLayout& declared, WireParam& w)
{
    w.type = SQL_INT64;
    w.length = 8;
    w.integer = value;
    if (isInteger(declared.type))
        checkStorage(Decimal{value, 0}, declared, w, [value] { return QString::number(value); });
}

void doubleWire(double value, const ColumnLayout& declared, WireParam& w)
{
    w.type = SQL_DOUBLE;
    w.length = 8;
    w.real = value;
    if (!std::isfinite(value)) {
        w.refusal = notFinite();
        return;
    }
    if (isInteger(declared.type)) {
        // Round once, in decimal, to the column's scale.
        bool ok = false;
        // For a column of scale -2, 2.5 is sent as 250 with scale -2, so the server has nothing
        // left to round. If ok is false, no units could be made and the value counts as out of
        // range.
        const Decimal d = Decimal::fromDouble(value, -declared.scale, &ok);
        w.type = SQL_INT64;
        w.scale = declared.scale;
        w.integer = d.units;
        if (ok)
            checkStorage(d, declared, w, [value] { return doubleText(value); });
        else
            w.refusal = rangeRefusal(doubleText(value), storageBits(declared.type), -declared.scale);
        return;
    }
    // Narrowing such a value to the column's type would leave no finite number.
    if (declared.type == SQL_FLOAT && std::abs(value) > double(std::numeric_limits<float>::max())) {
        const QString limit = doubleText(double(std::numeric_limits<float>::max()));
        Refusal r;
        r.content = {ValueRefused::Reason::OutOfRange, {}, doubleText(value), u'-' + limit, limit};
        w.refusal = r;
    }
}

void stringWire(const QString& text, const ColumnLayout& declared, unsigned charset, WireParam& w)
{
    // Encoding comes first because the shape takes its length from the bytes. A character outside
    // the code page is reported ahead of a text that is too long.
    const bool maybeOutside = encodeInto(text, charset, w.bytes);
    setTextShape(w, declared, charset);
    if (maybeOutside)
        w.refusal = codePageRefusal(text, charset);
    if (!w.refusal) {
        // Counted in code points, so a character beyond the basic plane counts as one although
        // QString holds it as two units.
        const int length = isUnicode(charset) ? int(text.toUcs4().size()) : int(w.bytes.size());
        w.refusal = lengthRefusal(length, w.bytes.size(), declared, charset, false);
    }
}

// A text bound to a number column: the server reads it, but a number the
// column cannot hold is refused here like any other.
void numberTextWire(const QString& text, const ColumnLayout& declared, unsigned charset, WireParam& w)
{
    stringWire(text, declared, charset, w);
    if (w.refusal || !isInteger(declared.type))
        return;
    // A text that is no number is passed on without a refusal; the server has the last word on it.
    if (!Decimal::isNumberText(text))
        return;
    bool ok = false;
    // The Decimal serves the check alone: what travels is still the text from stringWire.
    const Decimal d = Decimal::fromStringAt(text, -declared.scale, &ok);
    if (ok)
        checkStorage(d, declared, w, [&text] { return text.trimmed(); });
    else
        w.refusal = rangeRefusal(text.trimmed(), storageBits(declared.type), -declared.scale);
}

void bytesWire(const QByteArray& bytes, const ColumnLayout& declared, WireParam& w)
{
    w.bytes = bytes;
    setTextShape(w, declared, kCharsetOctets);
    // The limit here is in bytes even for a text column: a UTF-8 VARCHAR(10) takes up to 40 of
    // them. The size is capped before the cast because a larger one would not fit an int.
    w.refusal =
        lengthRefusal(int(qMin<qsizetype>(bytes.size(), INT_MAX)), bytes.size(), declared, kCharsetOctets, true);
}

// The value, not its shape; the text buffer keeps its memory unless it grew
// big.
void resetValue(WireParam& w)
{
    w.isNull = false;
    w.integer = 0;
    w.time = 0;
    w.real = 0;
    w.refusal.reset();
    if (w.bytes.capacity() > 4096)
        w.bytes = QByteArray();
}

void resetWire(WireParam& w)
{
    // Type 0 stands for no shape yet, and planNull tests for it.
    w.type = 0;
    w.subType = 0;
    w.scale = 0;
    w.length = 0;
    w.charset = 0;
    resetValue(w);
}

// The common integer types read in place, the others converted.
qint64 integerOf(const QVariant& value, int type)
{
    // Reading through constData is allowed because the type id has just named the stored type
    // exactly; a bool or an unsigned value takes the converting way.
    switch (type) {
        case QMetaType::Int:
            return *static_cast<const int*>(value.constData());
        case QMetaType::LongLong:
            return *static_cast<const qlonglong*>(value.constData());
        default:
            return value.toLongLong();
    }
}

// A null travels in the shape its parameter had in the run before, when it
// had one: rows null in one column or another then share one message
// layout, and their values can be written in place (writeInShape).
void planNull(const ColumnLayout& declared, WireParam& w)
{
    // After a row that sent 5 as SQL_INT64, a null keeps SQL_INT64 with 8 bytes, even if the
    // column is declared as SQL_LONG.
    resetValue(w);
    w.isNull = true;
    if (w.type != 0)
        return;
    // Nothing usable is declared here, so the null goes as a text of one byte.
    if (declared.type == SQL_NULL || declared.length == 0) {
        w.type = SQL_VARYING;
        w.length = 1;
        w.charset = kCharsetWin1254;
    } else {
        w.type = declared.type;
        w.subType = declared.subType;
        w.scale = declared.scale;
        w.length = declared.length;
        w.charset = declared.charset;
    }
}

void planBlob(const QVariant& value, const ColumnLayout& declared, WireParam& w)
{
    w.type = SQL_BLOB;
    w.subType = declared.subType;
    w.charset = declared.charset;
    // The message field has room for the blob's id alone; the content waits in bytes, and no
    // length limit is checked for it.
    w.length = sizeof(ISC_QUAD);
    if (value.typeId() == QMetaType::QByteArray) {
        w.bytes = value.toByteArray();
    } else if (declared.subType == isc_blob_text) {
        const QString text = value.toString();
        w.bytes = encodeText(text, declared.charset);
        w.refusal = codePageRefusal(text, declared.charset);
    } else {
        w.bytes = encodeText(value.toString(), kCharsetWin1254);
    }
}

}  // namespace

// out needs room for kSignatureSize bytes. Whether the value is null is left out, so a null that
// kept its shape gives the same signature as a value.
void WireParam::writeSignature(char* out) const
{
    const quint32 parts[5] = {type, quint32(subType), quint32(scale), length, charset};
    static_assert(sizeof parts == kSignatureSize);
    std::memcpy(out, parts, sizeof parts);
}


// The scale tells a NUMERIC from a whole number in the same storage: SQL_LONG at scale -2 is
// Numeric, at scale 0 Integer.
FieldType fieldTypeOf(const ColumnLayout& c)
{
    switch (c.type) {
        case SQL_SHORT:
            return c.scale < 0 ? FieldType::Numeric : FieldType::SmallInt;
        case SQL_LONG:
            return c.scale < 0 ? FieldType::Numeric : FieldType::Integer;
        case SQL_INT64:
            return c.scale < 0 ? FieldType::Numeric : FieldType::BigInt;
        case SQL_FLOAT:
            return FieldType::Float;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return FieldType::Double;
        case SQL_TYPE_DATE:
            return FieldType::Date;
        case SQL_TYPE_TIME:
            return FieldType::Time;
        case SQL_TIMESTAMP:
            return FieldType::Timestamp;
        case SQL_TEXT:
            return FieldType::Char;
        case SQL_VARYING:
            return FieldType::VarChar;
        case SQL_BLOB:
            return c.subType == isc_blob_text ? FieldType::TextBlob : FieldType::Blob;
        case SQL_BOOLEAN:
            return FieldType::Boolean;
        default:
            return FieldType::Other;
    }
}

bool isNullAt(const char* message, const ColumnLayout& c)
{
    // The indicator is a short of its own beside the value, and any value but 0 means null.
    // decodeValue does not look at it, so this has to be asked first.
    return c.type == SQL_NULL || load<short>(message + c.nullOffset) != 0;
}

QString decodeText(const char* data, qsizetype size, unsigned charset)
{
    if (isUnicode(charset))
        return QString::fromUtf8(data, size);
    return text::fromWin1254(data, size);
}

QByteArray encodeText(const QString& text, unsigned charset)
{
    QByteArray bytes;
    // The hint about lost characters is dropped here, so a caller that must not lose any has to
    // call codePageRefusal itself, as planBlob does for text blobs.
    encodeInto(text, charset, bytes);
    return bytes;
}

QVariant decodeValue(const char* message, const ColumnLayout& c)
{
    const char* p = message + c.offset;
    switch (c.type) {
        case SQL_TEXT: {
            // Binary columns keep their full length, since a trailing 0x20 may be data there.
            if (c.charset == kCharsetOctets)
                return QByteArray(p, c.length);
            qsizetype n = c.length;
            while (n > 0 && p[n - 1] == ' ')
                --n;  // CHAR columns come blank-padded
            return decodeText(p, n, c.charset);
        }
        case SQL_VARYING: {
            // The first two bytes hold the length in bytes, and the text follows them without an
            // end mark.
            const auto n = load<unsigned short>(p);
            if (c.charset == kCharsetOctets)
                return QByteArray(p + 2, n);
            return decodeText(p + 2, n, c.charset);
        }
        case SQL_SHORT:
            return scaledInteger(load<short>(p), c.scale, FieldType::SmallInt);
        case SQL_LONG:
            return scaledInteger(load<ISC_LONG>(p), c.scale, FieldType::Integer);
        case SQL_INT64:
            return scaledInteger(load<ISC_INT64>(p), c.scale, FieldType::BigInt);
        case SQL_FLOAT:
            return floatToDouble(load<float>(p));
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            return load<double>(p);
        case SQL_TYPE_DATE:
            return toDate(load<ISC_DATE>(p));
        case SQL_TYPE_TIME:
            return toTime(load<ISC_TIME>(p));
        case SQL_TIMESTAMP: {
            const auto ts = load<ISC_TIMESTAMP>(p);
            return QDateTime(toDate(ts.timestamp_date), toTime(ts.timestamp_time));
        }
        case SQL_BOOLEAN:
            return load<unsigned char>(p) != 0;
        default:
            // Blobs end here as well: the result is an invalid QVariant, which isNull reports as
            // null.
            return QVariant();
    }
}

WireParam planParam(const QVariant& value, const ColumnLayout& declared)
{
    WireParam w;
    planParam(value, declared, w);
    return w;
}

void planParam(const QVariant& value, const ColumnLayout& declared, WireParam& w)
{
    // Nulls are handled before the reset, because planNull needs the shape that w had in the run
    // before.
    if (value.isNull())  // an invalid QVariant is null too
        return planNull(declared, w);
    resetWire(w);
    if (declared.type == SQL_BLOB)
        return planBlob(value, declared, w);
    const int type = value.typeId();
    // Decimal gets its id when it is registered at run time, so it cannot be a case label of the
    // switch below.
    if (type == qMetaTypeId<Decimal>()) {
        const Decimal d = *static_cast<const Decimal*>(value.constData());
        w.type = SQL_INT64;
        w.length = 8;
        // The value keeps its own scale and the server rounds it: Decimal{125, 2} travels as 125
        // with scale -2. The check still looks at the rounded value, since that is what the column
        // must store.
        w.scale = -d.scale;
        w.integer = d.units;
        if (isInteger(declared.type))
            checkStorage(d, declared, w, [&d] { return d.toString(); });
        return;
    }
    switch (type) {
        case QMetaType::Bool:
            if (declared.type == SQL_BOOLEAN) {
                w.type = SQL_BOOLEAN;
                w.length = 1;
                w.integer = value.toBool() ? 1 : 0;
                return;
            }
            // For a column of another type, true and false travel as the numbers 1 and 0.
            [[fallthrough]];
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::UChar:
        case QMetaType::Long:
            return integerWire(integerOf(value, type), declared, w);
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong u = value.toULongLong();
            if (u <= qulonglong(INT64_MAX))
                return integerWire(qint64(u), declared, w);
            // Beyond 64 signed bits: only a floating-point column holds it.
            doubleWire(double(u), declared, w);
            // Replaces whatever doubleWire recorded, so that the message shows the exact digits:
            // as a double, 18446744073709551615 would already be rounded to 2^64.
            if (isInteger(declared.type))
                w.refusal = rangeRefusal(QString::number(u), storageBits(declared.type), -declared.scale);
            return;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return doubleWire(value.toDouble(), declared, w);
        case QMetaType::QDate:
            w.type = SQL_TYPE_DATE;
            w.length = sizeof(ISC_DATE);
            w.integer = fromDate(value.toDate());
            return;
        case QMetaType::QTime:
            w.type = SQL_TYPE_TIME;
            w.length = sizeof(ISC_TIME);
            w.integer = fromTime(value.toTime());
            return;
        case QMetaType::QDateTime: {
            // Date and time are taken as dt shows them in its own time zone; the zone itself is
            // not sent.
            const QDateTime dt = value.toDateTime();
            w.type = SQL_TIMESTAMP;
            w.length = sizeof(ISC_TIMESTAMP);
            w.integer = fromDate(dt.date());
            w.time = fromTime(dt.time());
            return;
        }
        case QMetaType::QByteArray:
            return bytesWire(value.toByteArray(), declared, w);
        case QMetaType::QString:
            return numberTextWire(*static_cast<const QString*>(value.constData()), declared,
                                  textCharsetOf(declared), w);
        default:
            return numberTextWire(value.toString(), declared, textCharsetOf(declared), w);
    }
}

namespace {

// Compares all five parts of the signature, with subType fixed at 0, because one differing part
// would mean another message layout.
bool isShape(const WireParam& w, unsigned type, unsigned length, int scale = 0, unsigned charset = 0)
{
    return w.type == type && w.length == length && w.scale == scale && w.charset == charset && w.subType == 0;
}

// A text goes in place when planning it would give the shape it had: a text
// column's own length, and only letters the quick encoding knows.
bool textInShape(const QString& text, const ColumnLayout& declared, const WireParam& shape, char* field)
{
    const unsigned charset = textCharsetOf(declared);
    if (!isText(declared.type) || isUnicode(charset))
        return false;
    // Texts in Unicode were turned away above, so a character is one byte and n can be compared
    // with lengths in bytes.
    const qsizetype n = text.size();
    if (n > qsizetype(declared.length) || n > qsizetype(kMaxVaryingBytes)
        || !isShape(shape, SQL_VARYING, qMax<unsigned>(declared.length, 1), 0, charset))
        return false;
    // The bytes go behind the two of the length. If this fails halfway the field is spoiled, but
    // false makes the caller plan the value again.
    if (!encodeTurkish(text, field + 2))
        return false;
    // For Ali in a column of 20 this stores 3; what an earlier, longer text left behind those
    // three bytes is ignored.
    store<unsigned short>(field, (unsigned short)(n));
    return true;
}

bool integerInShape(qint64 value, const ColumnLayout& declared, const WireParam& shape, char* field)
{
    // A value out of range is only turned away here; planParam then finds it again and makes the
    // refusal with its limits.
    if (!isShape(shape, SQL_INT64, 8) || (isInteger(declared.type) && !fitsColumn(Decimal{value, 0}, declared)))
        return false;
    store<ISC_INT64>(field, value);
    return true;
}

bool decimalInShape(const Decimal& d, const ColumnLayout& declared, const WireParam& shape, char* field)
{
    // The scale has to match exactly: after a row at scale -2, Decimal{15, 1} needs planning
    // again, although the column could hold it.
    if (!isShape(shape, SQL_INT64, 8, -d.scale) || (isInteger(declared.type) && !fitsColumn(d, declared)))
        return false;
    store<ISC_INT64>(field, d.units);
    return true;
}

bool doubleInShape(double value, const ColumnLayout& declared, const WireParam& shape, char* field)
{
    // For a scaled or whole-number column doubleWire sends SQL_INT64, so a double can never go in
    // place there.
    if (isInteger(declared.type) || !std::isfinite(value) || !isShape(shape, SQL_DOUBLE, 8))
        return false;
    if (declared.type == SQL_FLOAT && std::abs(value) > double(std::numeric_limits<float>::max()))
        return false;
    store<double>(field, value);
    return true;
}

}  // namespace

// On false the null indicator is untouched but the field may be partly overwritten, so the value
// must go through planParam and writeWire before the message is sent.
bool writeInShape(const QVariant& value, const ColumnLayout& declared, const WireParam& shape, char* field, char* null)
{
    if (value.isNull()) {
        // A null fits any shape, a blob's too, because only the indicator is written and the old
        // value in the field no longer counts.
        store<short>(null, -1);
        return true;
    }
    if (declared.type == SQL_BLOB)
        return false;
    const int type = value.typeId();
    bool written = false;
    switch (type) {
        case QMetaType::QString:
            written = textInShape(*static_cast<const QString*>(value.constData()), declared, shape, field);
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            written = integerInShape(integerOf(value, type), declared, shape, field);
            break;
        case QMetaType::Double:
            written = doubleInShape(*static_cast<const double*>(value.constData()), declared, shape, field);
            break;
        case QMetaType::QDate:
            written = isShape(shape, SQL_TYPE_DATE, sizeof(ISC_DATE));
            if (written)
                store<ISC_DATE>(field, fromDate(*static_cast<const QDate*>(value.constData())));
            break;
        case QMetaType::QDateTime:
            written = isShape(shape, SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
            if (written) {
                const auto* dt = static_cast<const QDateTime*>(value.constData());
                store<ISC_TIMESTAMP>(field, ISC_TIMESTAMP{fromDate(dt->date()), fromTime(dt->time())});
            }
            break;
        // Types without a case here, such as QTime, bool or QByteArray, return false and take the
        // planned way.
        default:
            if (type == qMetaTypeId<Decimal>())
                written = decimalInShape(*static_cast<const Decimal*>(value.constData()), declared, shape, field);
            break;
    }
    // The indicator may still be -1 from an earlier row, so a written value has to clear it.
    if (written)
        store<short>(null, 0);
    return written;
}

// Looks at neither refusal nor isNull, so both are the caller's to check first. The field must
// have room for w.length bytes, and two more for SQL_VARYING.
void writeWire(const WireParam& w, char* field)
{
    switch (w.type) {
        case SQL_VARYING:
            // A refused text must not get this far: the length of 70000 bytes would wrap to 4464
            // in 16 bits.
            store<unsigned short>(field, (unsigned short)(w.bytes.size()));
            std::memcpy(field + 2, w.bytes.constData(), size_t(w.bytes.size()));
            break;
        case SQL_INT64:
            store<ISC_INT64>(field, w.integer);
            break;
        case SQL_BOOLEAN:
            store<unsigned char>(field, (unsigned char)(w.integer));
            break;
        case SQL_DOUBLE:
            store<double>(field, w.real);
            break;
        case SQL_TYPE_DATE:
            store<ISC_DATE>(field, ISC_DATE(w.integer));
            break;
        case SQL_TYPE_TIME:
            store<ISC_TIME>(field, ISC_TIME(w.integer));
            break;
        case SQL_TIMESTAMP:
            store<ISC_TIMESTAMP>(field, ISC_TIMESTAMP{ISC_DATE(w.integer), ISC_TIME(w.time)});
            break;
        // For a blob nothing is written, so its id has to be put into the field separately.
        default:
            break;
    }
}


bool valuesEqual(const QVariant& a, const QVariant& b)
{
    // A null equals only another null, never an empty text or 0.
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    // Numbers of different types are brought to Decimal, so that an int can be compared with a
    // double or a Decimal.
    if (isNumber(a) && isNumber(b)) {
        const int decimalId = qMetaTypeId<Decimal>();
        auto asDecimal = [decimalId](const QVariant& v) {
            if (v.typeId() == decimalId)
                return v.value<Decimal>();
            if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                return Decimal::fromString(QString::number(v.toDouble(), 'g', 17));
            return Decimal{v.toLongLong(), 0};
        };
        Decimal x = asDecimal(a), y = asDecimal(b);
        return x == y;
    }
    // One text is enough to compare both as text, so the number 5 equals the text 5; differences
    // in case and blanks count.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

}  // namespace orv::db
