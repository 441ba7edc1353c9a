#include "platform/report/barcode/barcodeencoder.h"

#include <zint.h>

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace orv::report::barcode {

namespace {

constexpr QStringView kCode39Alphabet = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Repeats come within a page or two (a sheet of labels, a preview repaint);
// a run of thousands of distinct QR codes must not be kept whole.
constexpr qsizetype kCacheLimit = 256;

BarcodeSymbol refused(const QString& reason)
{
    BarcodeSymbol s;
    s.error = reason;
    return s;
}

bool allDigits(const QString& data)
{
    for (QChar c : data) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// What we refuse before libzint sees the data, because libzint would
// accept it in an altered form.
QString precheck(Symbology symbology, const QString& data)
{
    if (data.isEmpty())
        return kEmptyData;
    switch (symbology) {
        case Symbology::Code128C:
            return allDigits(data) && data.size() % 2 == 0 ? QString() : kCode128CDigits;
        case Symbology::Code39:
            for (QChar c : data) {
                if (!kCode39Alphabet.contains(c))
                    return kCode39Characters + QStringLiteral(": \"%1\"").arg(c);
            }
            return {};
        case Symbology::Code128:
        case Symbology::QrCode:
            return {};
    }
    return {};
}

bool isAscii(const QByteArray& bytes)
{
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) > 0x7F)
            return false;
    }
    return true;
}

class ZintSymbol {
public:
    ZintSymbol() : m_symbol(ZBarcode_Create()) {}
    ~ZintSymbol() { ZBarcode_Delete(m_symbol); }
    ZintSymbol(const ZintSymbol&) = delete;
    ZintSymbol& operator=(const ZintSymbol&) = delete;
    zint_symbol* operator->() const { return m_symbol; }
    zint_symbol* get() const { return m_symbol; }

private:
    zint_symbol* m_symbol;
};

int zintSymbology(Symbology symbology)
{
    switch (symbology) {
        case Symbology::Code128:
        case Symbology::Code128C:  // all digits in pairs: libzint chooses subset C throughout
            return BARCODE_CODE128;
        case Symbology::Code39:
            return BARCODE_CODE39;
        case Symbology::QrCode:
            return BARCODE_QRCODE;
    }
    return BARCODE_CODE128;
}

// Code 128 carries ISO 8859-1: its letters beyond ASCII ("Ç", "Ö", "Ü") go
// through FNC4 and a reader gives them back as they were. "Ş", "Ğ", "İ" and
// the other letters beyond 8859-1 have no such form: code page 1254 bytes
// behind FNC4 read back as "Þ", "Ð", "Ý" on every reader that follows the
// standard, and many readers drop FNC4 altogether. Such a code is printed
// as a QR code that carries it in UTF-8, with the text under it.
bool beyondCode128(const QString& data)
{
    for (QChar c : data) {
        if (c.unicode() > 0xFF)
            return true;
    }
    return false;
}

}  // namespace

BarcodeSymbol encode(Symbology symbology, const QString& data)
{
    if (const QString reason = precheck(symbology, data); !reason.isEmpty())
        return refused(reason);
    if (symbology == Symbology::Code128 && beyondCode128(data)) {
        BarcodeSymbol s = encode(Symbology::QrCode, data);
        s.humanText = data;
        return s;
    }

    ZintSymbol symbol;
    symbol->symbology = zintSymbology(symbology);
    symbol->input_mode = UNICODE_MODE;
    symbol->warn_level = WARN_DEFAULT;
    const QByteArray bytes = data.toUtf8();
    // Readers take QR bytes as UTF-8 only when told; Latin-1 is the default.
    if (symbology == Symbology::QrCode && !isAscii(bytes))
        symbol->eci = 26;

    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                                   static_cast<int>(bytes.size()));
    if (rc >= ZINT_ERROR)
        return refused(QString::fromUtf8(symbol->errtxt));

    BarcodeSymbol s;
    s.ok = true;
    s.matrix = symbology == Symbology::QrCode;
    s.rows = symbol->rows;
    s.columns = symbol->width;
    s.modules.resize(s.rows * s.columns);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.columns; ++c)
            s.modules[r * s.columns + c] = (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    }
    s.humanText = s.matrix ? QString() : data;
    return s;
}

std::shared_ptr<const BarcodeSymbol> encodeCached(Symbology symbology, const QString& data)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const BarcodeSymbol>> cache;

    const QString key = QString::number(static_cast<int>(symbology)) + u'\x1f' + data;
    {
        QMutexLocker lock(&mutex);
        if (auto it = cache.constFind(key); it != cache.constEnd())
            return it.value();
    }
    auto symbol = std::make_shared<const BarcodeSymbol>(encode(symbology, data));
    QMutexLocker lock(&mutex);
    if (cache.size() >= kCacheLimit)
        cache.clear();
    cache.insert(key, symbol);
    return symbol;
}

}  // namespace orv::report::barcode
