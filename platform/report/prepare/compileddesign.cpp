/*
 * Prepares a design for printing by parsing its expressions, decoding its embedded pictures and
 * sorting the bands of a page by role. For each design page, compile first turns the bands into
 * CompiledBand entries in design order, then arrange files their indexes into the page's lists and
 * data units. The indexes refer to that order, so the band vector must not be reordered
 * afterwards. Problems are collected as texts while the work goes on, so one run can report
 * several of them.
 */
#include "platform/report/prepare/compileddesign.h"

#include "platform/report/data/fieldalias.h"

namespace orv::report {

namespace {

// Blank text means the expression is not used. It is caught here because Expression::parse would
// report it as an error.
Expression parseOptional(const QString& text, const QString& where, QStringList& problems)
{
    if (text.trimmed().isEmpty())
        return {};
    QString error;
    Expression e = Expression::parse(text, &error);
    if (!e.isValid())
        problems.push_back(QStringLiteral("%1: %2 (%3)").arg(where, error, text));
    return e;
}

// The where text leads a problem message to its source, for example "masterData Lines/Total" for
// object Total in band Lines.
CompiledObject compileObject(const ReportObject& object, const QString& where, PictureCache& pictures,
                             QStringList& problems)
{
    CompiledObject c;
    c.object = &object;
    QStringList textProblems;
    c.text = TextTemplate::parse(object.text, &textProblems);
    for (const QString& p : textProblems)
        problems.push_back(where + QStringLiteral(": ") + p);
    c.visible = parseOptional(object.visibleExpr, where, problems);
    c.dataField = parseOptional(object.dataField, where, problems);
    if (!object.picture.isEmpty()) {
        QString error;
        // Decoding happens while compiling, so a bad picture is reported even if its band never
        // prints.
        c.embedded = pictures.image(object.picture, &error);
        if (c.embedded.isNull())
            problems.push_back(QStringLiteral("%1: %2").arg(where, error));
    }
    return c;
}

CompiledBand compileBand(const Band& band, QStringList& problems, PictureCache& pictures)
{
    CompiledBand c;
    c.band = &band;
    const QString where = bandKindTag(band.kind) + u' ' + band.name;
    c.visible = parseOptional(band.visibleExpr, where, problems);
    c.condition = parseOptional(band.condition, where, problems);
    for (const ReportObject& object : band.objects) {
        CompiledObject o = compileObject(object, where + u'/' + object.name, pictures, problems);
        // The calls of an object's expressions are owned by their shared nodes on the heap, so
        // moving the object into the list below leaves those pointers valid.
        c.aggregates += o.text.aggregates();
        c.aggregates += o.visible.aggregates();
        c.aggregates += o.dataField.aggregates();
        c.objects.push_back(std::move(o));
    }
    return c;
}

bool objectUsesTotalPages(const CompiledObject& o)
{
    return o.text.usesTotalPages() || o.visible.usesTotalPages() || o.dataField.usesTotalPages();
}

// Sorts the bands of a page into title, headers, footers, summary and the
// master units with their groups and details.
void arrange(CompiledPage& page, QStringList& problems)
{
    // Group headers wait here until the next master band takes them, in design order and therefore
    // outermost first.
    QVector<int> pendingHeaders;
    for (int i = 0; i < page.bands.size(); ++i) {
        const Band& band = *page.bands[i].band;
        switch (band.kind) {
            case BandKind::ReportTitle:
                page.titles.push_back(i);
                break;
            case BandKind::PageHeader:
                page.pageHeaders.push_back(i);
                break;
            case BandKind::ColumnHeader:
                page.columnHeaders.push_back(i);
                break;
            case BandKind::PageFooter:
                page.pageFooters.push_back(i);
                break;
            case BandKind::Summary:
                page.summaries.push_back(i);
                break;
            case BandKind::GroupHeader:
                pendingHeaders.push_back(i);
                break;
            case BandKind::MasterData: {
                DataUnit unit;
                unit.master = i;
                unit.groupHeaders = pendingHeaders;
                // Runs parallel to groupHeaders: the footer at position g closes the header at
                // position g, and -1 means none so far.
                unit.groupFooters = QVector<int>(pendingHeaders.size(), -1);
                pendingHeaders.clear();
                page.units.push_back(unit);
                break;
            }
            case BandKind::DetailData: {
                // Without a master name the detail goes to the latest master band. A named master
                // is searched only among the units built so far, so it must stand before its
                // detail; an unknown name gives -1, which matches no unit and ends as a problem.
                DataUnit* owner = page.units.isEmpty() ? nullptr : &page.units.last();
                if (!band.master.isEmpty()) {
                    const int master = page.bandNamed(band.master);
                    owner = nullptr;
                    for (DataUnit& unit : page.units) {
                        if (unit.master == master)
                            owner = &unit;
                    }
                }
                if (owner)
                    owner->details.push_back(i);
                else
                    problems.push_back(QStringLiteral("detail band %1 has no master band").arg(band.name));
                break;
            }
            case BandKind::GroupFooter: {
                DataUnit* unit = page.units.isEmpty() ? nullptr : &page.units.last();
                int slot = -1;
                if (unit) {
                    const int header = band.groupHeader.isEmpty() ? -1 : page.bandNamed(band.groupHeader);
                    // Walks from the innermost header outwards. With headers [2, 3] and no footers
                    // yet, a first unnamed footer gets slot 1 and closes header 3, and a second
                    // gets slot 0 and closes header 2. A named footer looks for its header
                    // instead, but a name that no band has is treated like an empty one.
                    for (int g = int(unit->groupHeaders.size()) - 1; g >= 0 && slot < 0; --g) {
                        const bool free = unit->groupFooters[g] < 0;
                        if (header >= 0 ? unit->groupHeaders[g] == header : free)
                            slot = g;
                    }
                }
                if (slot >= 0)
                    unit->groupFooters[slot] = i;
                else
                    problems.push_back(QStringLiteral("group footer %1 has no group header").arg(band.name));
                break;
            }
        }
    }
    if (!pendingHeaders.isEmpty())
        problems.push_back(QStringLiteral("group header without a master band after it"));
}

}  // namespace

// When several bands match, the first in design order wins.
int CompiledPage::bandNamed(QStringView name) const
{
    for (int i = 0; i < bands.size(); ++i) {
        if (sameFieldName(bands[i].band->name, name))
            return i;
    }
    return -1;
}

CompiledDesign CompiledDesign::compile(const ReportDesign& design, PictureCache& pictures)
{
    CompiledDesign out;
    for (const DesignPage& page : design.pages) {
        CompiledPage compiled;
        compiled.page = &page;
        for (const Band& band : page.bands) {
            compiled.bands.push_back(compileBand(band, out.problems, pictures));
            const CompiledBand& c = compiled.bands.last();
            for (const CompiledObject& o : c.objects)
                out.usesTotalPages = out.usesTotalPages || objectUsesTotalPages(o);
            out.usesTotalPages = out.usesTotalPages || c.visible.usesTotalPages();
        }
        // Runs once the page's bands are all compiled, because it stores their indexes and looks
        // bands up by name.
        arrange(compiled, out.problems);
        out.pages.push_back(std::move(compiled));
    }
    return out;
}

}  // namespace orv::report
