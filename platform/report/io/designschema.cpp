/*
 * Maps the fields of a design, its pages, bands and objects to XML attribute names, with a pair of
 * accessors for each: one turns the field into text, the other parses text back and returns false
 * when it is malformed. The add helpers build such pairs, mostly from a small lambda that picks
 * the field, and the make functions collect them in one table per type. Reader and writer fetch
 * the tables through the functions at the end, so both directions stay in step. A setter that
 * fails leaves the field as it was.
 */
#include "platform/report/io/designschema.h"

#include <array>
#include <utility>

#include "platform/text/formats.h"

namespace orv::report::schema {

namespace {

QString numberText(double value) { return text::formatIniNumber(value); }

// out is written only on success, so a malformed attribute leaves the default the reader started
// from. The accessors rely on this when they pass the field itself as out.
bool parseDouble(QStringView text, double& out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        out = value;
    return ok;
}

// Text beyond the range of int fails like any other non-number: "3000000000" gives false and
// leaves out alone.
bool parseInt(QStringView text, int& out)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (ok)
        out = value;
    return ok;
}

// Matching is exact, so "True" or "yes" is malformed. Both spellings load, but addBool writes 1 or
// 0.
bool parseBool(QStringView text, bool& out)
{
    if (text == u"1" || text == u"true") {
        out = true;
        return true;
    }
    if (text == u"0" || text == u"false") {
        out = false;
        return true;
    }
    return false;
}

// An invalid colour becomes empty text, which parseColor turns back into an invalid one. Alpha is
// written only when it is not 255: opaque red gives "#ff0000", red with alpha 128 gives
// "#80ff0000".
QString colorText(const QColor& color)
{
    if (!color.isValid())
        return {};
    return color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

bool parseColor(QStringView text, QColor& out)
{
    if (text.isEmpty()) {
        out = QColor();
        return true;
    }
    // Colour names are accepted too; "red" loads and is saved as "#ff0000".
    QColor color = QColor::fromString(text);
    if (!color.isValid())
        return false;
    out = color.toRgb();
    return true;
}

// A value missing from the table gives empty text, which parseEnum refuses, so each new enumerator
// needs an entry in its array.
template <class E, std::size_t N>
QString enumText(const std::array<std::pair<E, const char*>, N>& names, E value)
{
    for (const auto& [e, name] : names) {
        if (e == value)
            return QString::fromLatin1(name);
    }
    return {};
}

template <class E, std::size_t N>
bool parseEnum(const std::array<std::pair<E, const char*>, N>& names, QStringView text, E& out)
{
    for (const auto& [e, name] : names) {
        if (text == QLatin1String(name)) {
            out = e;
            return true;
        }
    }
    return false;
}

// These names are part of the file format: renaming one makes parseEnum reject it in designs
// already saved.
constexpr std::array<std::pair<HAlign, const char*>, 4> kHAligns{
    {{HAlign::Left, "left"}, {HAlign::Center, "center"}, {HAlign::Right, "right"}, {HAlign::Justify, "justify"}}};
constexpr std::array<std::pair<VAlign, const char*>, 3> kVAligns{
    {{VAlign::Top, "top"}, {VAlign::Center, "center"}, {VAlign::Bottom, "bottom"}}};
constexpr std::array<std::pair<Symbology, const char*>, 4> kSymbologies{{{Symbology::Code128, "code128"},
                                                                         {Symbology::Code128C, "code128C"},
                                                                         {Symbology::Code39, "code39"},
                                                                         {Symbology::QrCode, "qrCode"}}};

// Accessors that map a member (reached through a projection) to text.
template <class T, class P>
void addNumber(AttributeTable<T>& table, const char* name, P project, bool always = false)
{
    // project is a generic lambda returning auto&, so the same one yields a const reference for
    // the getter and a writable one for the setter. It is copied into both, as they outlive this
    // call.
    table.add(
        name, [project](const T& t) { return numberText(project(t)); },
        [project](T& t, QStringView v) { return parseDouble(v, project(t)); }, always);
}

template <class T, class P>
void addInt(AttributeTable<T>& table, const char* name, P project)
{
    table.add(
        name, [project](const T& t) { return QString::number(project(t)); },
        [project](T& t, QStringView v) { return parseInt(v, project(t)); });
}

template <class T, class P>
void addBool(AttributeTable<T>& table, const char* name, P project)
{
    table.add(
        name, [project](const T& t) { return project(t) ? QStringLiteral("1") : QStringLiteral("0"); },
        [project](T& t, QStringView v) { return parseBool(v, project(t)); });
}

template <class T, class P>
void addString(AttributeTable<T>& table, const char* name, P project)
{
    table.add(
        name, [project](const T& t) { return project(t); },
        [project](T& t, QStringView v) {
            project(t) = v.toString();
            return true;
        });
}

template <class T, class P>
void addColor(AttributeTable<T>& table, const char* name, P project)
{
    table.add(
        name, [project](const T& t) { return colorText(project(t)); },
        [project](T& t, QStringView v) { return parseColor(v, project(t)); });
}

template <class T, class E, std::size_t N, class P>
void addEnum(AttributeTable<T>& table, const char* name, const std::array<std::pair<E, const char*>, N>& names,
             P project)
{
    // names is held by reference, so it must have static lifetime like the arrays above; a
    // temporary would dangle once this returns.
    table.add(
        name, [&names, project](const T& t) { return enumText(names, project(t)); },
        [&names, project](T& t, QStringView v) { return parseEnum(names, v, project(t)); });
}

// A QRectF member exposed as four numbers.
template <class T>
void addRect(AttributeTable<T>& table, QRectF T::*member)
{
    table.add(
        "x", [member](const T& t) { return numberText((t.*member).x()); },
        [member](T& t, QStringView v) {
            // moveLeft keeps the width, where setLeft would keep the right edge: for x 0 and width
            // 50, x="20" must give 20 and 50, not 20 and 30.
            double d = 0;
            if (!parseDouble(v, d))
                return false;
            (t.*member).moveLeft(d);
            return true;
        },
        true);
    table.add(
        "y", [member](const T& t) { return numberText((t.*member).y()); },
        [member](T& t, QStringView v) {
            double d = 0;
            if (!parseDouble(v, d))
                return false;
            (t.*member).moveTop(d);
            return true;
        },
        true);
    table.add(
        "width", [member](const T& t) { return numberText((t.*member).width()); },
        [member](T& t, QStringView v) {
            // setWidth moves the right edge and leaves x alone, so it does not matter whether x
            // was read before.
            double d = 0;
            if (!parseDouble(v, d))
                return false;
            (t.*member).setWidth(d);
            return true;
        },
        true);
    table.add(
        "height", [member](const T& t) { return numberText((t.*member).height()); },
        [member](T& t, QStringView v) {
            double d = 0;
            if (!parseDouble(v, d))
                return false;
            (t.*member).setHeight(d);
            return true;
        },
        true);
}

// Frame sides as letters of "LTRB".
QString frameSides(const FrameSpec& f)
{
    // The order is fixed, so equal sides give equal text and the writer's comparison with the
    // default holds. No sides gives an empty string, which parseFrameSides reads as all four off.
    QString s;
    if (f.left)
        s += u'L';
    if (f.top)
        s += u'T';
    if (f.right)
        s += u'R';
    if (f.bottom)
        s += u'B';
    return s;
}

bool parseFrameSides(QStringView text, FrameSpec& f)
{
    // Work on a copy so that a bad letter leaves f untouched: "LX" sets left in the copy, then
    // fails. The copy also carries over width and colour, which have attributes of their own.
    FrameSpec parsed = f;
    // The text names the full set of sides, so those of the default are cleared first: with a
    // default of all four, "TB" leaves just top and bottom.
    parsed.left = parsed.top = parsed.right = parsed.bottom = false;
    for (QChar c : text) {
        switch (c.unicode()) {
            case u'L':
                parsed.left = true;
                break;
            case u'T':
                parsed.top = true;
                break;
            case u'R':
                parsed.right = true;
                break;
            case u'B':
                parsed.bottom = true;
                break;
            default:
                return false;
        }
    }
    f = parsed;
    return true;
}

AttributeTable<ReportDesign> makeDesignAttributes()
{
    AttributeTable<ReportDesign> t;
    // The version written is that of the code, not of the loaded file. The setter takes any text
    // and drops it, which also keeps version out of the extra attributes, where it would be
    // written a second time.
    t.add(
        "version", [](const ReportDesign&) { return QString::number(kVersion); },
        [](ReportDesign&, QStringView) { return true; }, true);
    addString(
        t, "name", [](auto& d) -> auto& { return d.name; });
    return t;
}

AttributeTable<DesignPage> makePageAttributes()
{
    AttributeTable<DesignPage> t;
    addString(
        t, "name", [](auto& p) -> auto& { return p.name; });
    // width() returns a copy, which addNumber could not assign through, so the pair of accessors
    // is spelled out.
    t.add(
        "paperWidth", [](const DesignPage& p) { return numberText(p.setup.paperSize.width()); },
        [](DesignPage& p, QStringView v) {
            double d = 0;
            if (!parseDouble(v, d))
                return false;
            p.setup.paperSize.setWidth(d);
            return true;
        },
        true);
    t.add(
        "paperHeight", [](const DesignPage& p) { return numberText(p.setup.paperSize.height()); },
        [](DesignPage& p, QStringView v) {
            double d = 0;
            if (!parseDouble(v, d))
                return false;
            p.setup.paperSize.setHeight(d);
            return true;
        },
        true);
    addBool(
        t, "landscape", [](auto& p) -> auto& { return p.setup.landscape; });
    // Margins are reached through getter and setter pointers. The accessors copy those, since they
    // live on in the returned table, while t is only used during the calls below.
    const auto margin = [&t](const char* name, qreal (QMarginsF::*get)() const, void (QMarginsF::*set)(qreal)) {
        t.add(
            name, [get](const DesignPage& p) { return numberText((p.setup.margins.*get)()); },
            [set](DesignPage& p, QStringView v) {
                double d = 0;
                if (!parseDouble(v, d))
                    return false;
                (p.setup.margins.*set)(d);
                return true;
            },
            true);
    };
    margin("marginLeft", &QMarginsF::left, &QMarginsF::setLeft);
    margin("marginTop", &QMarginsF::top, &QMarginsF::setTop);
    margin("marginRight", &QMarginsF::right, &QMarginsF::setRight);
    margin("marginBottom", &QMarginsF::bottom, &QMarginsF::setBottom);
    addInt(
        t, "columns", [](auto& p) -> auto& { return p.setup.columns.count; });
    addNumber(
        t, "columnWidth", [](auto& p) -> auto& { return p.setup.columns.width; });
    addNumber(
        t, "columnGap", [](auto& p) -> auto& { return p.setup.columns.gap; });
    return t;
}

AttributeTable<Band> makeBandAttributes()
{
    AttributeTable<Band> t;
    addString(
        t, "name", [](auto& b) -> auto& { return b.name; });
    // Written even when it equals the default, like the geometry of pages and objects.
    addNumber(
        t, "height", [](auto& b) -> auto& { return b.height; }, true);
    addBool(
        t, "stretch", [](auto& b) -> auto& { return b.stretch; });
    addString(
        t, "dataSet", [](auto& b) -> auto& { return b.dataSet; });
    addString(
        t, "master", [](auto& b) -> auto& { return b.master; });
    addString(
        t, "condition", [](auto& b) -> auto& { return b.condition; });
    addString(
        t, "groupHeader", [](auto& b) -> auto& { return b.groupHeader; });
    addBool(
        t, "startNewPage", [](auto& b) -> auto& { return b.startNewPage; });
    // Kept as text in visibleExpr rather than parsed as a boolean, so "0" or "false" comes back
    // unchanged.
    addString(
        t, "visible", [](auto& b) -> auto& { return b.visibleExpr; });
    addInt(
        t, "columns", [](auto& b) -> auto& { return b.columns.count; });
    addNumber(
        t, "columnWidth", [](auto& b) -> auto& { return b.columns.width; });
    addNumber(
        t, "columnGap", [](auto& b) -> auto& { return b.columns.gap; });
    addBool(
        t, "printIfEmpty", [](auto& b) -> auto& { return b.printIfEmpty; });
    addBool(
        t, "hideIfDetailEmpty", [](auto& b) -> auto& { return b.hideIfDetailEmpty; });
    return t;
}

// One table serves all object kinds, so symbology on a text object is accepted too; the prototype
// of the kind decides what gets written. Text and picture bytes are missing here because they
// travel as element content.
AttributeTable<ReportObject> makeObjectAttributes()
{
    using O = ReportObject;
    AttributeTable<O> t;
    addString(
        t, "name", [](auto& o) -> auto& { return o.name; });
    addRect(t, &O::rect);
    addString(
        t, "fontFamily", [](auto& o) -> auto& { return o.font.family; });
    addNumber(
        t, "fontSize", [](auto& o) -> auto& { return o.font.pointSize; });
    addBool(
        t, "bold", [](auto& o) -> auto& { return o.font.bold; });
    addBool(
        t, "italic", [](auto& o) -> auto& { return o.font.italic; });
    addBool(
        t, "underline", [](auto& o) -> auto& { return o.font.underline; });
    addColor(
        t, "fontColor", [](auto& o) -> auto& { return o.font.color; });
    addEnum(
        t, "hAlign", kHAligns, [](auto& o) -> auto& { return o.hAlign; });
    addEnum(
        t, "vAlign", kVAligns, [](auto& o) -> auto& { return o.vAlign; });
    addBool(
        t, "wordWrap", [](auto& o) -> auto& { return o.wordWrap; });
    t.add(
        "frame", [](const O& o) { return frameSides(o.frame); },
        [](O& o, QStringView v) { return parseFrameSides(v, o.frame); });
    addNumber(
        t, "frameWidth", [](auto& o) -> auto& { return o.frame.width; });
    addColor(
        t, "frameColor", [](auto& o) -> auto& { return o.frame.color; });
    addColor(
        t, "fill", [](auto& o) -> auto& { return o.fill; });
    addString(
        t, "format", [](auto& o) -> auto& { return o.displayFormat; });
    addString(
        t, "dataField", [](auto& o) -> auto& { return o.dataField; });
    addBool(
        t, "keepAspect", [](auto& o) -> auto& { return o.keepAspect; });
    addEnum(
        t, "symbology", kSymbologies, [](auto& o) -> auto& { return o.symbology; });
    addBool(
        t, "showText", [](auto& o) -> auto& { return o.showText; });
    addString(
        t, "visible", [](auto& o) -> auto& { return o.visibleExpr; });
    addBool(
        t, "stretch", [](auto& o) -> auto& { return o.stretch; });
    addNumber(
        t, "lineWidth", [](auto& o) -> auto& { return o.lineWidth; });
    addColor(
        t, "lineColor", [](auto& o) -> auto& { return o.lineColor; });
    return t;
}

}  // namespace

// Built on the first call and then shared; C++ runs the initialisation of a local static once even
// if threads arrive together. The other three tables work the same way.
const AttributeTable<ReportDesign>& designAttributes()
{
    static const AttributeTable<ReportDesign> table = makeDesignAttributes();
    return table;
}

const AttributeTable<DesignPage>& pageAttributes()
{
    static const AttributeTable<DesignPage> table = makePageAttributes();
    return table;
}

const AttributeTable<Band>& bandAttributes()
{
    static const AttributeTable<Band> table = makeBandAttributes();
    return table;
}

const AttributeTable<ReportObject>& objectAttributes()
{
    static const AttributeTable<ReportObject> table = makeObjectAttributes();
    return table;
}

}  // namespace orv::report::schema
