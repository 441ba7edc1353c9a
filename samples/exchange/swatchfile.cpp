#include "samples/exchange/swatchfile.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include <QStringDecoder>

#include "platform/text/formats.h"
#include "platform/text/win1254.h"

namespace orv::samples {
namespace {

enum class Literal { Text, Number, Gauge };

struct SwatchColumn {
    const char* column;  // in the swatch table
    const char* source;  // the export query's expression
    Literal literal;
};

// In the column order of the swatch table, which the insert lines rely on.
constexpr SwatchColumn kColumns[SwatchFile::kValueCount] = {
    {"KaliteKodu", "n.\"KaliteKodu\"", Literal::Text},
    {"Width", "n.\"EnMamul\" as \"Width\"", Literal::Number},
    {"Weight", "n.\"GramajMamul\" as \"Weight\"", Literal::Number},
    {"Karisim", "n.\"Karisim\"", Literal::Text},
    {"KumasTanimi", "kt.\"KumasTanimi\"", Literal::Text},
    {"Varyant", "n.\"Varyant\"", Literal::Text},
    {"EnMamulTolerans", "n.\"EnMamulTolerans\"", Literal::Number},
    {"GramajMamulTolerans", "n.\"GramajMamulTolerans\"", Literal::Number},
    {"Pus", "n.\"Pus\"", Literal::Gauge},
    {"Fein", "n.\"Fein\"", Literal::Gauge},
    {"KumasCinsi", "kc.\"KumasCinsi\"", Literal::Text},
    {"IplikNo", "n.\"IplikNo\"", Literal::Text},
};

const QString kNull = QStringLiteral("NULL");
const QString kCrLf = QStringLiteral("\r\n");
constexpr qsizetype kShownLineLength = 80;

QString quotedText(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString literal(const QVariant& value, Literal kind)
{
    if (value.isNull())
        return kNull;
    switch (kind) {
        case Literal::Number:
            return orv::text::formatIniNumber(value.toDouble());
        case Literal::Gauge:
            return value.toString().isEmpty() ? kNull : quotedText(value.toString());
        case Literal::Text:
            break;
    }
    return quotedText(value.toString());
}

// Digits from pos; the index after them, pos itself when there is none.
qsizetype digitsEnd(QStringView text, qsizetype pos)
{
    while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9')
        ++pos;
    return pos;
}

// The end of a number literal at pos: an optional minus, digits, optionally
// a point and digits, optionally an exponent; pos when there is none.
qsizetype numberEnd(QStringView text, qsizetype pos)
{
    qsizetype i = pos < text.size() && text[pos] == u'-' ? pos + 1 : pos;
    qsizetype next = digitsEnd(text, i);
    if (next == i)
        return pos;
    i = next;
    if (i < text.size() && text[i] == u'.') {
        next = digitsEnd(text, i + 1);
        if (next == i + 1)
            return pos;
        i = next;
    }
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype digits = i + 1;
        if (digits < text.size() && (text[digits] == u'-' || text[digits] == u'+'))
            ++digits;
        next = digitsEnd(text, digits);
        if (next == digits)
            return pos;
        i = next;
    }
    return i;
}

// A literal at pos of the value list, as the writer makes it for the kind;
// pos moves past it. No value when the text there is anything else.
std::optional<QVariant> readLiteral(QStringView body, qsizetype& pos, Literal kind)
{
    if (body.sliced(pos).startsWith(kNull)) {
        pos += kNull.size();
        return QVariant();
    }
    if (kind == Literal::Number) {
        const qsizetype end = numberEnd(body, pos);
        bool ok = false;
        const double value = end > pos ? orv::text::parseIniNumber(body.sliced(pos, end - pos), &ok) : 0;
        if (!ok)
            return std::nullopt;
        pos = end;
        return QVariant(value);
    }
    if (pos >= body.size() || body[pos] != u'\'')
        return std::nullopt;
    QString text;
    for (qsizetype i = pos + 1; i < body.size(); ++i) {
        if (body[i] != u'\'') {
            text += body[i];
            continue;
        }
        if (i + 1 < body.size() && body[i + 1] == u'\'') {
            text += u'\'';
            ++i;
            continue;
        }
        pos = i + 1;
        return QVariant(text);
    }
    return std::nullopt;
}

// The twelve values of an insert line, or no value when the line is any
// other text.
std::optional<QVariantList> readInsert(QStringView line)
{
    if (!line.startsWith(SwatchFile::kInsertStart) || !line.endsWith(SwatchFile::kInsertEnd))
        return std::nullopt;
    const QStringView body = line.sliced(SwatchFile::kInsertStart.size(),
                                         line.size() - SwatchFile::kInsertStart.size() - SwatchFile::kInsertEnd.size());
    QVariantList values;
    qsizetype pos = 0;
    for (int i = 0; i < SwatchFile::kValueCount; ++i) {
        if (i > 0) {
            if (pos >= body.size() || body[pos] != u',')
                return std::nullopt;
            ++pos;
        }
        std::optional<QVariant> value = readLiteral(body, pos, kColumns[i].literal);
        if (!value)
            return std::nullopt;
        values << *value;
    }
    if (pos != body.size())
        return std::nullopt;
    return values;
}

// A byte-order mark, or bytes beyond ASCII that all form valid UTF-8
// sequences: in code page 1254 the Turkish letters are single bytes that
// almost never line up as UTF-8 ("ü" is FC, never a lead byte).
bool looksLikeUtf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    const bool beyondAscii = std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    if (!beyondAscii)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    return !utf8.hasError() && !text.isEmpty();
}

SwatchFile::Parsed refused(const QString& error)
{
    SwatchFile::Parsed parsed;
    parsed.error = error;
    return parsed;
}

}  // namespace

QString SwatchFile::exportSql()
{
    QStringList columns;
    for (const SwatchColumn& c : kColumns)
        columns << QString::fromLatin1(c.source);
    return QStringLiteral(
               "select %1 from \"numune\" n left join \"kumas_tanimlari\" kt on kt.\"TanimID\" = n.\"KumasTanimID\" "
               "left join \"kumas_cinsleri\" kc on kc.\"TanimID\" = kt.\"KumasCinsTanimID\"")
        .arg(columns.join(QStringLiteral(", ")));
}

QString SwatchFile::columnName(int i) { return QString::fromLatin1(kColumns[i].column); }

QString SwatchFile::insertLine(const QVariantList& values)
{
    QStringList literals;
    for (int c = 0; c < kValueCount; ++c) {
        const QVariant value = values.value(c);
        // A line break inside a literal would split the statement over two
        // lines, and no reader could take the file back.
        if (value.toString().contains(u'\r') || value.toString().contains(u'\n'))
            throw std::runtime_error(kLineBreakInValue.arg(values.value(0).toString(), columnName(c)).toStdString());
        literals << literal(value, kColumns[c].literal);
    }
    return kInsertStart + literals.join(u',') + kInsertEnd;
}

SwatchFile::Parsed SwatchFile::parse(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return refused(kEmptyFile);
    if (looksLikeUtf8(bytes))
        return refused(kNotCodePage);
    // The file's code page, whatever the machine's locale.
    const QString text = orv::text::fromWin1254(bytes);
    Parsed parsed;
    qsizetype start = 0;
    for (int number = 1; start < text.size(); ++number) {
        const qsizetype end = text.indexOf(kCrLf, start);
        const QStringView line = QStringView(text).sliced(start, (end < 0 ? text.size() : end) - start);
        const QString lineNumber = QString::number(number);
        if (end < 0 || line.contains(u'\r') || line.contains(u'\n'))
            return refused(kNoLineEnd.arg(lineNumber));
        if (line.isEmpty())
            return refused(kEmptyLine.arg(lineNumber));
        // The decoder's mark for a byte the code page leaves undefined.
        if (line.contains(QChar::ReplacementCharacter))
            return refused(kUndefinedByte.arg(lineNumber));
        if (line == kDeleteLine) {
            parsed.statements << Statement{true, {}};
        } else if (std::optional<QVariantList> values = readInsert(line)) {
            parsed.statements << Statement{false, std::move(*values)};
        } else {
            return refused(kForeignLine.arg(lineNumber, line.first(qMin(line.size(), kShownLineLength)).toString()));
        }
        start = end + kCrLf.size();
    }
    return parsed;
}

}  // namespace orv::samples
