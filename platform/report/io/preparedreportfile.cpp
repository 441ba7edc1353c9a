/*
 * Stores a prepared report as a binary stream and loads it again: magic and version, the report
 * name, a table of PNG pictures, then the pages with their items and outline entries. PagesWriter
 * and PagesReader go through the same fields in the same order with no tags between them, so a
 * field added or moved in one must be matched in the other. The reader checks stream status,
 * counts and ranges as it goes and throws PagesDamaged at the first bad value; loadPreparedReport
 * turns that into an error text.
 */
#include "platform/report/io/preparedreportfile.h"

#include <cmath>

#include <QBuffer>
#include <QDataStream>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>

namespace orv::report {

namespace {

constexpr char kMagic[8] = {'O', 'R', 'V', 'H', 'A', 'Z', 'I', 'R'};
constexpr quint16 kVersion = 1;
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// Limits well beyond any real report that keep a damaged or hostile file
// from asking for absurd work: a page is at most 10 m a side, a picture at
// most 100 megapixels.
constexpr double kMaxLength = 10000.0;
constexpr double kMaxPoint = 1000.0;
constexpr int kMaxLevel = 64;
constexpr int kMaxPictureSide = 20000;
constexpr int kMaxPictureMegabytes = 400;

// The least bytes one record of each kind takes, to check counts against
// what is left before anything is allocated for them.
constexpr qint64 kMinPicture = 4;
constexpr qint64 kMinPage = 8 * 2 + 4 + 4;
// A floor, not the exact size: with all strings empty an item takes 102 bytes. Setting it above
// the real minimum would make count() refuse good files.
constexpr qint64 kMinItem = 100;
constexpr qint64 kMinOutline = 2 + 4 + 8;

// The bit values are part of the file format, so existing ones must keep their place.
enum Flags : quint8 { Bold = 1, Italic = 2, Underline = 4, WordWrap = 8, KeepAspect = 16, ShowText = 32, Checked = 64 };
enum Sides : quint8 { Left = 1, Top = 2, Right = 4, Bottom = 8 };

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(image);
    return bytes;
}

// Takes five bytes for an invalid colour as well, so the record length does not depend on it and
// color() can read both parts unconditionally.
void writeColor(QDataStream& out, const QColor& color)
{
    out << quint8(color.isValid()) << quint32(color.isValid() ? color.rgba() : 0);
}

class PagesWriter {
public:
    explicit PagesWriter(QDataStream& out) : m_out(out) {}

    void write(const PreparedReport& report)
    {
        // First pass: give each distinct picture a number, its position in the table. cacheKey()
        // is the same for copies of one QImage, so a logo shared by three pages is stored once;
        // images loaded separately have their own keys even if the pixels match.
        QVector<QImage> pictures;
        for (const PreparedPage& page : report.pages) {
            for (const PreparedItem& item : page.items) {
                if (item.kind == PreparedItem::Kind::Picture && !item.picture.isNull()
                    && !m_pictures.contains(item.picture.cacheKey())) {
                    m_pictures.insert(item.picture.cacheKey(), qint32(pictures.size()));
                    pictures << item.picture;
                }
            }
        }
        // Raw, without the length prefix operator<< would add, so that the file starts with the
        // eight bytes themselves.
        m_out.writeRawData(kMagic, sizeof kMagic);
        m_out << kVersion << report.name << quint32(pictures.size());
        for (const QImage& picture : pictures)
            m_out << png(picture);
        m_out << quint32(report.pages.size());
        for (const PreparedPage& page : report.pages)
            writePage(page);
    }

private:
    void writePage(const PreparedPage& page)
    {
        m_out << page.paperSize.width() << page.paperSize.height() << quint32(page.items.size());
        for (const PreparedItem& item : page.items)
            writeItem(item);
        m_out << quint32(page.outline.size());
        for (const OutlineEntry& entry : page.outline)
            m_out << quint16(entry.level) << entry.text << entry.y;
    }

    void writeItem(const PreparedItem& item)
    {
        const FontSpec& f = item.font;
        const FrameSpec& fr = item.frame;
        quint8 flags = (f.bold ? Bold : 0) | (f.italic ? Italic : 0) | (f.underline ? Underline : 0)
                       | (item.wordWrap ? WordWrap : 0) | (item.keepAspect ? KeepAspect : 0)
                       | (item.showBarcodeText ? ShowText : 0) | (item.checked ? Checked : 0);
        const quint8 sides =
            (fr.left ? Left : 0) | (fr.top ? Top : 0) | (fr.right ? Right : 0) | (fr.bottom ? Bottom : 0);
        // The condition must match the one in write(), which gives a number to each picture
        // passing it. For a key it had not seen, value() would return 0, the number of the first
        // picture. -1 marks an item without a picture.
        const qint32 picture = item.kind == PreparedItem::Kind::Picture && !item.picture.isNull()
                                   ? m_pictures.value(item.picture.cacheKey())
                                   : -1;
        m_out << quint8(item.kind) << item.objectName << item.bandName << item.rect.x() << item.rect.y()
              << item.rect.width() << item.rect.height() << item.text << f.family << f.pointSize << flags;
        writeColor(m_out, f.color);
        m_out << quint8(item.hAlign) << quint8(item.vAlign) << sides << fr.width;
        writeColor(m_out, fr.color);
        writeColor(m_out, item.fill);
        m_out << item.lineWidth;
        writeColor(m_out, item.lineColor);
        m_out << picture << quint8(item.symbology);
    }

    QDataStream& m_out;
    QHash<qint64, qint32> m_pictures;
};

// Any problem ends the read with a text for the user.
struct PagesDamaged {
    QString what;
};

class PagesReader {
public:
    PagesReader(QDataStream& in, qint64 size) : m_in(in), m_size(size) {}

    PreparedReport read()
    {
        PreparedReport report;
        report.name = text();
        // Pictures come before pages because item() checks and resolves its picture number against
        // m_pictures.
        const quint32 pictures = count(kMinPicture, "resim sayısı");
        for (quint32 i = 0; i < pictures; ++i)
            m_pictures << picture();
        const quint32 pages = count(kMinPage, "sayfa sayısı");
        for (quint32 i = 0; i < pages; ++i)
            report.pages << page();
        if (!m_in.atEnd())
            throw PagesDamaged{QStringLiteral("dosyanın sonunda fazla veri var")};
        return report;
    }

private:
    void check(const char* what)
    {
        // Called after each read, before the value is used: the stream reports failure only
        // through its status, and the variable then holds nothing usable.
        if (m_in.status() != QDataStream::Ok)
            throw PagesDamaged{QStringLiteral("%1 okunamadı").arg(QString::fromUtf8(what))};
    }
    template <typename T>
    T number(const char* what)
    {
        T value{};
        m_in >> value;
        check(what);
        return value;
    }
    QString text()
    {
        QString value;
        m_in >> value;
        check("metin");
        return value;
    }
    quint32 count(qint64 minRecord, const char* what)
    {
        const quint32 n = number<quint32>(what);
        const qint64 left = m_size - m_in.device()->pos();
        // With 1000 bytes left and a minimum of 100, at most 10 records pass. The loops and the
        // reserve() that follow are thus bounded by the size of the file.
        if (qint64(n) > left / minRecord)
            throw PagesDamaged{QStringLiteral("%1 dosyaya sığmıyor").arg(QString::fromUtf8(what))};
        return n;
    }
    double length(const char* what, double min = -kMaxLength)
    {
        const double value = number<double>(what);
        // The isfinite test is needed because NaN compares false with both limits and would pass.
        // Positions use the default minimum and may be negative; sizes pass 0 or 1.
        if (!std::isfinite(value) || value < min || value > kMaxLength)
            throw PagesDamaged{QStringLiteral("%1 geçersiz").arg(QString::fromUtf8(what))};
        return value;
    }
    // last must be the enumerator with the highest value, with none missing below it. A new
    // enumerator at the end needs the argument changed in item(), and reordering would change the
    // meaning of stored files.
    template <typename Enum>
    Enum choice(Enum last, const char* what)
    {
        const quint8 value = number<quint8>(what);
        if (value > quint8(last))
            throw PagesDamaged{QStringLiteral("%1 geçersiz").arg(QString::fromUtf8(what))};
        return Enum(value);
    }
    QColor color()
    {
        const quint8 valid = number<quint8>("renk");
        const quint32 rgba = number<quint32>("renk");
        return valid ? QColor::fromRgba(rgba) : QColor();
    }

    QImage picture()
    {
        QByteArray bytes;
        m_in >> bytes;
        check("resim");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        reader.setDecideFormatFromContent(false);
        reader.setAllocationLimit(kMaxPictureMegabytes);
        // The size is asked for before the pixels are decoded. The side limit alone is not enough:
        // 20000 x 20000 at 4 bytes a pixel is about 1500 MB, which passes here but makes read()
        // fail on the allocation limit.
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)
            throw PagesDamaged{QStringLiteral("resim geçersiz")};
        QImage image = reader.read();
        if (image.isNull())
            throw PagesDamaged{QStringLiteral("resim çözülemedi")};
        return image;
    }

    PreparedPage page()
    {
        PreparedPage page;
        // Read into locals one by one, since C++ does not fix the order in which function
        // arguments are evaluated and the stream order matters. The rect in item() is read the
        // same way.
        const double width = length("kağıt genişliği", 1.0);
        const double height = length("kağıt yüksekliği", 1.0);
        page.paperSize = QSizeF(width, height);
        const quint32 items = count(kMinItem, "nesne sayısı");
        page.items.reserve(qsizetype(items));
        for (quint32 i = 0; i < items; ++i)
            page.items << item();
        const quint32 entries = count(kMinOutline, "ana hat");
        for (quint32 i = 0; i < entries; ++i) {
            OutlineEntry entry;
            entry.level = number<quint16>("ana hat düzeyi");
            if (entry.level > kMaxLevel)
                throw PagesDamaged{QStringLiteral("ana hat düzeyi geçersiz")};
            entry.text = text();
            entry.y = length("ana hat konumu");
            page.outline << entry;
        }
        return page;
    }

    PreparedItem item()
    {
        PreparedItem item;
        item.kind = choice(PreparedItem::Kind::CheckBox, "nesne türü");
        item.objectName = text();
        item.bandName = text();
        const double x = length("konum");
        const double y = length("konum");
        const double w = length("genişlik", 0.0);
        const double h = length("yükseklik", 0.0);
        item.rect = QRectF(x, y, w, h);
        item.text = text();
        FontSpec& f = item.font;
        f.family = text();
        f.pointSize = number<double>("yazı boyu");
        if (!std::isfinite(f.pointSize) || f.pointSize <= 0 || f.pointSize > kMaxPoint)
            throw PagesDamaged{QStringLiteral("yazı boyu geçersiz")};
        const quint8 flags = number<quint8>("biçim");
        f.bold = flags & Bold;
        f.italic = flags & Italic;
        f.underline = flags & Underline;
        item.wordWrap = flags & WordWrap;
        item.keepAspect = flags & KeepAspect;
        item.showBarcodeText = flags & ShowText;
        item.checked = flags & Checked;
        f.color = color();
        item.hAlign = choice(HAlign::Justify, "hizalama");
        item.vAlign = choice(VAlign::Bottom, "hizalama");
        const quint8 sides = number<quint8>("çerçeve");
        FrameSpec& fr = item.frame;
        fr.left = sides & Left;
        fr.top = sides & Top;
        fr.right = sides & Right;
        fr.bottom = sides & Bottom;
        fr.width = length("çerçeve kalınlığı", 0.0);
        fr.color = color();
        item.fill = color();
        item.lineWidth = length("çizgi kalınlığı", 0.0);
        item.lineColor = color();
        const qint32 picture = number<qint32>("resim");
        // -1 means no picture; with three pictures in the table, 0 to 2 are the valid numbers.
        if (picture < -1 || picture >= m_pictures.size())
            throw PagesDamaged{QStringLiteral("resim numarası geçersiz")};
        // QImage shares its pixels between copies, so items using one picture hold it once in
        // memory, and saving again finds a single cacheKey.
        if (picture >= 0)
            item.picture = m_pictures.at(picture);
        item.symbology = choice(Symbology::QrCode, "barkod türü");
        return item;
    }

    QDataStream& m_in;
    qint64 m_size;
    QVector<QImage> m_pictures;
};

}  // namespace

QByteArray savePreparedReport(const PreparedReport& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // These three settings decide how the bytes look, and loadPreparedReport must use the same
    // ones. The fixed stream version keeps the encoding independent of the Qt in use, and without
    // the byte order call QDataStream would write big-endian.
    out.setVersion(kStreamVersion);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    PagesWriter(out).write(report);
    return bytes;
}

PreparedReportLoad loadPreparedReport(const QByteArray& bytes)
{
    PreparedReportLoad result;
    // Eight bytes of magic and two of version: with 10 bytes present, the read of version below
    // cannot run short.
    if (bytes.size() < qsizetype(sizeof kMagic + sizeof kVersion)
        || !bytes.startsWith(QByteArray::fromRawData(kMagic, sizeof kMagic))) {
        result.error = kNotAPreparedReport;
        return result;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(sizeof kMagic);
    QDataStream in(&buffer);
    in.setVersion(kStreamVersion);
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::DoublePrecision);
    quint16 version = 0;
    in >> version;
    // Checked before the body is read, since another version may lay out its fields differently.
    if (version == 0 || version > kVersion) {
        result.error = kPreparedReportTooNew.arg(version);
        return result;
    }
    try {
        // The report is assigned only when read() returns, so a damaged file does not leave a
        // half-filled one behind.
        result.report = PagesReader(in, bytes.size()).read();
        result.ok = true;
    } catch (const PagesDamaged& damaged) {
        result.error = kPreparedReportDamaged.arg(damaged.what);
    }
    return result;
}

}  // namespace orv::report
