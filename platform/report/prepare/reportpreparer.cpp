/*
 * Fills a compiled design with records and hands finished pages to a sink. prepareReport() runs
 * one Preparer, or two when the design shows the total page count: a counting pass whose pages are
 * dropped, then the real one. Control goes from design page to data unit to record to band; a band
 * is built into items, checked for space and then placed on m_current. The Preparer is also the
 * ExpressionContext, so expressions read the current record, page number and totals from its live
 * state. The order of resetting totals, building bands and accumulating rows therefore decides
 * what gets printed.
 */
#include "platform/report/prepare/reportpreparer.h"

#include <algorithm>

#include <QSet>

#include "platform/report/data/fieldalias.h"
#include "platform/report/prepare/compileddesign.h"
#include "platform/report/prepare/picturecache.h"
#include "platform/report/prepare/reportvalues.h"
#include "platform/report/prepare/textmeasurer.h"

namespace orv::report {

namespace {

// Drops the pages of the counting pass; the number is taken from Preparer::pageCount().
class CountingSink : public PageSink {
public:
    void addPage(PreparedPage) override {}
};

// Problems of a run, each kept once.
class Problems {
public:
    explicit Problems(QStringList& out) : m_out(out) {}
    // Repeats are normal: a band may be built again after a page break, and once more in the
    // second pass.
    void add(const QString& problem)
    {
        if (!m_seen.contains(problem)) {
            m_seen.insert(problem);
            m_out.push_back(problem);
        }
    }

private:
    QStringList& m_out;
    QSet<QString> m_seen;
};

// The running total of one SUM or COUNT call. The call is recognised by its address in the
// compiled design, so the design must stay in place while a pass runs.
struct Accumulator {
    const AggregateCall* call = nullptr;
    int target = -1;     // data band whose rows are summed or counted
    int placement = -1;  // band that shows the value
    double sum = 0;
    int count = 0;
};

// A band with its values filled in but not yet positioned: item rectangles are relative to the
// band's top left corner until place() shifts them.
struct BuiltBand {
    QVector<PreparedItem> items;
    double height = 0;
};

// One pass over the design. The page number, the delivered count and the opened data sets are not
// reset by run(), so each pass needs a new object. Apart from now, the constructor arguments are
// kept as references and must outlive it.
class Preparer : public ExpressionContext {
public:
    Preparer(const CompiledDesign& design, const DataSets& dataSets, const PrepareOptions& options,
             PictureCache& pictures, Problems& problems, QDateTime now)
        : m_design(design),
          m_dataSets(dataSets),
          m_options(options),
          m_pictures(pictures),
          m_problems(problems),
          m_now(now)
    {}

    void run(PageSink& sink, int totalPages, bool reportProgress);
    int pageCount() const { return m_delivered; }
    bool cancelled() const { return m_cancelled; }

    QVariant field(QStringView dataSet, QStringView field) const override;
    QVariant variable(QStringView name) const override;
    QVariant system(SystemValue value) const override;
    QVariant aggregate(const AggregateCall& call) const override;

private:
    // FullWidth bands start at the left margin and do not break the page; Column bands go into the
    // current column and may move on to the next one.
    enum class Flow { FullWidth, Column };

    const CompiledBand& band(int index) const { return m_page->bands[index]; }
    const PageSetup& setup() const { return m_page->page->setup; }
    double columnWidth() const;
    double columnX() const;
    bool checkCancel();

    void runPage(const CompiledPage& page);
    void runUnit(const DataUnit& unit);
    void runDetail(int index);
    bool detailsEmpty(const DataUnit& unit) const;
    int changedGroup(const DataUnit& unit, const QVector<QVariant>& keys) const;
    ReportDataSet* dataSetOf(const Band& band);

    void startPage(bool first);
    void finishPage();
    void nextColumn();
    void newPage();
    bool ensureSpace(double height);
    void printColumnHeaders();
    void closeCells();
    bool printBand(int index, Flow flow);
    void printCell(int index);
    void place(const BuiltBand& built, const Band& band, double x, double y);
    void placeCell(const BuiltBand& built, const Band& band, double x, double y, double width);
    BuiltBand build(const CompiledBand& band) const;
    bool visible(const Expression& expression) const;
    PreparedItem item(const CompiledObject& object) const;

    void setUpAggregates();
    void accumulate(int index);
    void resetAggregates(const std::function<bool(int placement)>& which);

    const CompiledDesign& m_design;
    const DataSets& m_dataSets;
    const PrepareOptions& m_options;
    PictureCache& m_pictures;
    Problems& m_problems;
    QDateTime m_now;
    TextMeasurer m_measurer;

    PageSink* m_sink = nullptr;
    bool m_reportProgress = false;
    bool m_cancelled = false;
    int m_totalPages = 0;
    int m_pageNumber = 0;
    // Pages handed to the sink; m_pageNumber goes up earlier, when a page is started.
    int m_delivered = 0;

    const CompiledPage* m_page = nullptr;
    PreparedPage m_current;
    // The next free position, from the top of the paper. While a row of cells is open it stays at
    // the top of that row.
    double m_y = 0;
    double m_bottom = 0;
    double m_columnTop = 0;
    int m_column = 0;
    // False until a band lands in the column; column headers do not count. ensureSpace() depends
    // on this to leave an empty column alone.
    bool m_columnHasData = false;
    // Titles and page headers do not set this, so startNewPage does not break a page that holds
    // nothing else.
    bool m_pageHasData = false;

    // The band whose row of cells is open, or -1 when none is.
    int m_cellBand = -1;
    int m_cellIndex = 0;
    double m_cellRowTop = 0;
    double m_cellRowHeight = 0;

    int m_line = 0;
    // The outline entry of the group header about to print; placed with it.
    const Band* m_outlineBand = nullptr;
    OutlineEntry m_outlineEntry;
    QSet<ReportDataSet*> m_opened;
    QVector<Accumulator> m_accumulators;
};

void Preparer::run(PageSink& sink, int totalPages, bool reportProgress)
{
    m_sink = &sink;
    m_totalPages = totalPages;
    m_reportProgress = reportProgress;
    for (const CompiledPage& page : m_design.pages) {
        runPage(page);
        if (m_cancelled)
            return;
    }
}

bool Preparer::checkCancel()
{
    // Once seen, a cancel request sticks for the rest of the pass, so callers further up can test
    // m_cancelled alone.
    if (!m_cancelled && m_options.cancel && m_options.cancel->load())
        m_cancelled = true;
    return m_cancelled;
}

// A set width wins; otherwise the columns share the printable width. Paper 210 wide with margins
// of 10 and two columns 6 apart gives (190 - 6) / 2 = 92. The first test also keeps a count of 0
// away from the division.
double Preparer::columnWidth() const
{
    const PageColumns& c = setup().columns;
    if (c.count <= 1 && c.width <= 0)
        return setup().orientedSize().width() - setup().margins.left() - setup().margins.right();
    if (c.width > 0)
        return c.width;
    const double printable = setup().orientedSize().width() - setup().margins.left() - setup().margins.right();
    return (printable - c.gap * (c.count - 1)) / c.count;
}

// With a left margin of 10, a column width of 92 and a gap of 6, column 1 starts at 10 + 98 = 108.
double Preparer::columnX() const { return setup().margins.left() + m_column * (columnWidth() + setup().columns.gap); }

void Preparer::runPage(const CompiledPage& page)
{
    m_page = &page;
    // Must come before startPage(), whose titles and headers may already ask for totals.
    setUpAggregates();
    startPage(true);
    for (const DataUnit& unit : page.units) {
        runUnit(unit);
        if (m_cancelled)
            return;
    }
    // Totals placed in a summary are reset neither by groups nor by new pages, so here they cover
    // all the units of this design page.
    for (int summary : page.summaries)
        printBand(summary, Flow::Column);
    if (!m_cancelled)
        finishPage();
}

ReportDataSet* Preparer::dataSetOf(const Band& b)
{
    ReportDataSet* ds = m_dataSets.find(b.dataSet);
    if (!ds) {
        m_problems.add(QStringLiteral("unknown data set %1 of band %2").arg(b.dataSet, b.name));
        return nullptr;
    }
    // Opened once per pass, on first use. A detail's data set is asked for again with each master
    // record and is then only rewound by the caller.
    if (!m_opened.contains(ds)) {
        m_opened.insert(ds);
        ds->open();
    }
    return ds;
}

// Returns the outermost level whose value differs from its key, or the number of groups when none
// does. With keys North, Oslo and a row North, Bergen the result is 1. Only the last keys are
// compared, so a value that comes back later opens a new group.
int Preparer::changedGroup(const DataUnit& unit, const QVector<QVariant>& keys) const
{
    for (int g = 0; g < unit.groupHeaders.size(); ++g) {
        if (values::compare(band(unit.groupHeaders[g]).condition.evaluate(*this), keys[g]) != 0)
            return g;
    }
    return int(unit.groupHeaders.size());
}

// True only if there are details and each has a known data set without records. A detail without a
// data set prints once per master record, so it counts as not empty.
bool Preparer::detailsEmpty(const DataUnit& unit) const
{
    if (unit.details.isEmpty())
        return false;
    for (int d : unit.details) {
        const Band& b = *band(d).band;
        const ReportDataSet* ds = b.dataSet.isEmpty() ? nullptr : m_dataSets.find(b.dataSet);
        if (!ds || ds->recordCount() > 0)
            return false;
    }
    return true;
}

// Prints the master band for each record, with its group headers before it and its details and
// group footers after it. Without a data set the loop body runs once, as if for a single record.
void Preparer::runUnit(const DataUnit& unit)
{
    const Band& master = *band(unit.master).band;
    const int groups = int(unit.groupHeaders.size());
    ReportDataSet* ds = nullptr;
    if (!master.dataSet.isEmpty()) {
        ds = dataSetOf(master);
        if (!ds)
            return;
        ds->first();
        // Without records no group band prints. A master printed through printIfEmpty is
        // accumulated like a row, so a COUNT of it gives 1.
        if (ds->eof()) {
            if (master.printIfEmpty && printBand(unit.master, Flow::Column))
                accumulate(unit.master);
            return;
        }
    }
    QVector<QVariant> keys(groups);
    bool started = false;
    for (;;) {
        if (checkCancel())
            return;
        if (master.startNewPage && m_pageHasData)
            newPage();
        // The first time round the keys are still unset, so all groups open. Later a change at one
        // level also opens the levels inside it, even if their own values stayed the same.
        for (int g = started ? changedGroup(unit, keys) : 0; g < groups; ++g) {
            const int header = unit.groupHeaders[g];
            const int footer = unit.groupFooters[g];
            // Totals are cleared when a group opens, not when it closes, so that its footer still
            // finds them. A missing footer is -1 and matches no placement, since those count from
            // 0.
            resetAggregates([&](int placement) { return placement == header || placement == footer; });
            keys[g] = band(header).condition.evaluate(*this);
            if (band(header).band->startNewPage && m_pageHasData)
                newPage();
            // place() adds the entry once the header has its final position, which may be on a new
            // page. A hidden header is not placed and gets no entry, hence the reset after
            // printing.
            m_outlineBand = band(header).band;
            m_outlineEntry = OutlineEntry{g, values::toText(keys[g]), 0.0};
            printBand(header, Flow::Column);
            m_outlineBand = nullptr;
        }
        started = true;
        m_line = ds ? ds->recordNumber() + 1 : 1;
        if (!(master.hideIfDetailEmpty && detailsEmpty(unit))) {
            // Only a printed band is accumulated; a hidden row adds nothing to sums or counts.
            if (printBand(unit.master, Flow::Column))
                accumulate(unit.master);
            for (int detail : unit.details)
                runDetail(detail);
        }
        if (m_cancelled)
            return;
        // Looks one row ahead to learn which groups end with this one: an unchanged region with a
        // new city gives 1, so only the city footer prints. If the callback does not run, 0 stands
        // and all groups close.
        int closeFrom = 0;
        if (ds)
            ds->withNextRow([&] { closeFrom = changedGroup(unit, keys); });
        // Inner groups close before the ones around them.
        for (int g = groups - 1; g >= closeFrom; --g) {
            if (unit.groupFooters[g] >= 0)
                printBand(unit.groupFooters[g], Flow::Column);
        }
        if (!ds)
            return;
        ds->next();
        if (ds->eof())
            return;
    }
}

void Preparer::runDetail(int index)
{
    const Band& detail = *band(index).band;
    if (detail.dataSet.isEmpty()) {
        m_line = 1;
        if (printBand(index, Flow::Column))
            accumulate(index);
        return;
    }
    ReportDataSet* ds = dataSetOf(detail);
    if (!ds)
        return;
    // Detail rows put their own numbers in m_line; the master's is restored for the bands that
    // follow.
    const int masterLine = m_line;
    ds->first();
    if (ds->eof() && detail.printIfEmpty && printBand(index, Flow::Column))
        accumulate(index);
    for (; !ds->eof(); ds->next()) {
        if (checkCancel())
            return;
        m_line = ds->recordNumber() + 1;
        if (printBand(index, Flow::Column))
            accumulate(index);
    }
    m_line = masterLine;
}

void Preparer::startPage(bool first)
{
    const PageSetup& s = setup();
    m_current = PreparedPage{};
    m_current.paperSize = s.orientedSize();
    m_current.margins = s.margins;
    ++m_pageNumber;
    const QSet<int> pageBands(m_page->pageHeaders.begin(), m_page->pageHeaders.end());
    // Page totals start again at this point: the footers of the page before have already printed,
    // and the new headers are not built yet.
    resetAggregates(
        [&](int placement) { return pageBands.contains(placement) || m_page->pageFooters.contains(placement); });
    // Footers reserve their design height, visible or not. finishPage() adds up the same heights,
    // so the limit for data and the top of the footers agree.
    double footers = 0;
    for (int footer : m_page->pageFooters)
        footers += band(footer).band->height;
    m_y = s.margins.top();
    m_bottom = m_current.paperSize.height() - s.margins.bottom() - footers;
    m_column = 0;
    m_columnHasData = false;
    m_pageHasData = false;
    if (first) {
        for (int title : m_page->titles)
            printBand(title, Flow::FullWidth);
    }
    for (int header : m_page->pageHeaders)
        printBand(header, Flow::FullWidth);
    // Later columns of this page start here too, below the titles and page headers.
    m_columnTop = m_y;
    printColumnHeaders();
}

void Preparer::finishPage()
{
    closeCells();
    double footers = 0;
    for (int footer : m_page->pageFooters)
        footers += band(footer).band->height;
    m_y = m_current.paperSize.height() - setup().margins.bottom() - footers;
    for (int footer : m_page->pageFooters)
        printBand(footer, Flow::FullWidth);
    m_sink->addPage(std::move(m_current));
    m_current = PreparedPage{};
    ++m_delivered;
    if (m_reportProgress && m_options.progress)
        m_options.progress(m_pageNumber);
}

void Preparer::newPage()
{
    finishPage();
    startPage(false);
}

// An open row of cells belongs to the column being left, so it is closed first. With two columns,
// column 0 moves on to column 1, and column 1 to a new page.
void Preparer::nextColumn()
{
    closeCells();
    if (m_column + 1 < setup().columns.count) {
        ++m_column;
        m_y = m_columnTop;
        m_columnHasData = false;
        printColumnHeaders();
        return;
    }
    newPage();
}

// Returns true if it moved on, and the caller must then build its band again. At m_y 250 with a
// limit of 265, a band 20 high moves. In an empty column it stays however tall it is, as it would
// fit no better in the next one and the breaks would not end. The small tolerance absorbs
// rounding.
bool Preparer::ensureSpace(double height)
{
    if (m_y + height <= m_bottom + 1e-6 || !m_columnHasData)
        return false;
    nextColumn();
    return true;
}

// Places the bands directly instead of through printBand(), which would mark the column as holding
// data and could ask for another break.
void Preparer::printColumnHeaders()
{
    for (int header : m_page->columnHeaders) {
        const CompiledBand& cb = band(header);
        if (!visible(cb.visible))
            continue;
        const BuiltBand built = build(cb);
        place(built, *cb.band, columnX(), m_y);
        m_y += built.height;
    }
}

void Preparer::closeCells()
{
    if (m_cellBand < 0)
        return;
    // The next band starts below the tallest cell: a row at 100 with cells 20, 35 and 15 high ends
    // at 135.
    m_y = m_cellRowTop + m_cellRowHeight;
    m_cellBand = -1;
    m_cellIndex = 0;
}

// Returns true only if the band was printed; callers accumulate a row on that result.
bool Preparer::printBand(int index, Flow flow)
{
    if (checkCancel())
        return false;
    const CompiledBand& cb = band(index);
    if (!visible(cb.visible))
        return false;
    // There is no space check here, since these bands print while a page is being started or
    // finished, and a break would enter those steps again.
    if (flow == Flow::FullWidth) {
        const BuiltBand built = build(cb);
        place(built, *cb.band, setup().margins.left(), m_y);
        m_y += built.height;
        return true;
    }
    if (cb.band->isData() && cb.band->columns.count > 1) {
        printCell(index);
        return true;
    }
    // Needed before the space check, because m_y still points at the top of an open row of cells.
    closeCells();
    BuiltBand built = build(cb);
    // After a break the page number and page totals have changed, so the band's values and
    // stretched height must be worked out again.
    if (ensureSpace(built.height))
        built = build(cb);
    if (cb.band->isData() && setup().columns.count > 1)
        placeCell(built, *cb.band, columnX(), m_y, columnWidth());
    else
        place(built, *cb.band, columnX(), m_y);
    m_y += built.height;
    m_columnHasData = m_pageHasData = true;
    return true;
}

// Band columns: records side by side in cells, a row at a time.
void Preparer::printCell(int index)
{
    const CompiledBand& cb = band(index);
    const BandColumns& bc = cb.band->columns;
    // Three cells with gaps of 5 in a column 190 wide are (190 - 10) / 3 = 60 wide and start at 0,
    // 65 and 130 within it.
    const double cellWidth = bc.width > 0 ? bc.width : (columnWidth() - bc.gap * (bc.count - 1)) / bc.count;
    if (m_cellBand != index || m_cellIndex >= bc.count)
        closeCells();
    BuiltBand built = build(cb);
    // Only the first cell of a row looks for space; the others share its top.
    if (m_cellBand < 0) {
        if (ensureSpace(built.height))
            built = build(cb);
        m_cellBand = index;
        m_cellIndex = 0;
        m_cellRowTop = m_y;
        m_cellRowHeight = 0;
    }
    placeCell(built, *cb.band, columnX() + m_cellIndex * (cellWidth + bc.gap), m_cellRowTop, cellWidth);
    m_cellRowHeight = std::max(m_cellRowHeight, built.height);
    ++m_cellIndex;
    m_columnHasData = m_pageHasData = true;
}

void Preparer::place(const BuiltBand& built, const Band& b, double x, double y)
{
    // Compared by address, so column headers placed by a break on the way do not take the entry.
    // Clearing the pointer keeps it to one entry per header.
    if (&b == m_outlineBand) {
        m_outlineEntry.y = y;
        m_current.outline.push_back(m_outlineEntry);
        m_outlineBand = nullptr;
    }
    for (PreparedItem item : built.items) {
        item.rect.translate(x, y);
        item.bandName = b.name;
        m_current.items.push_back(std::move(item));
    }
}

// A record printed beside others is a cell of the page's grid.
void Preparer::placeCell(const BuiltBand& built, const Band& b, double x, double y, double width)
{
    // The cell refers to its items by range: with 4 items on the page and 3 more placed, first is
    // 4 and the count 3.
    const int first = int(m_current.items.size());
    place(built, b, x, y);
    m_current.cells.push_back({QRectF(x, y, width, built.height), first, int(m_current.items.size()) - first});
}

bool Preparer::visible(const Expression& expression) const
{
    // Without a valid expression the band or object is shown.
    return !expression.isValid() || values::truthy(expression.evaluate(*this));
}

BuiltBand Preparer::build(const CompiledBand& cb) const
{
    BuiltBand built;
    // A stretching band grows to its lowest item but does not shrink: height 20 with an item
    // ending at 34 gives 34, with one ending at 15 it stays 20. Other bands keep their design
    // height, even if items reach below it.
    double bottom = cb.band->height;
    for (const CompiledObject& object : cb.objects) {
        if (!visible(object.visible))
            continue;
        PreparedItem it = item(object);
        // Skipped before bottom is updated, so a missing picture does not stretch the band; the
        // same goes for a barcode without text.
        if (it.kind == PreparedItem::Kind::Picture && it.picture.isNull())
            continue;
        if (it.kind == PreparedItem::Kind::Barcode && it.text.isEmpty())
            continue;
        bottom = std::max(bottom, it.rect.bottom());
        built.items.push_back(std::move(it));
    }
    built.height = cb.band->stretch ? bottom : cb.band->height;
    return built;
}

PreparedItem Preparer::item(const CompiledObject& c) const
{
    using Kind = ReportObject::Kind;
    const ReportObject& o = *c.object;
    PreparedItem it;
    it.objectName = o.name;
    it.rect = o.rect;
    it.font = o.font;
    it.hAlign = o.hAlign;
    it.vAlign = o.vAlign;
    it.wordWrap = o.wordWrap;
    it.frame = o.frame;
    it.fill = o.fill;
    it.lineWidth = o.lineWidth;
    it.lineColor = o.lineColor;
    it.keepAspect = o.keepAspect;
    it.symbology = o.symbology;
    it.showBarcodeText = o.showText;
    switch (o.kind) {
        case Kind::Text:
            it.kind = PreparedItem::Kind::Text;
            it.text = c.text.render(*this, o.displayFormat);
            if (o.stretch) {
                const double h = m_measurer.height(it.text, o.font, o.rect.width(), o.wordWrap);
                // Text that needs less room than its design rectangle keeps the design height.
                it.rect.setHeight(std::max(o.rect.height(), h));
            }
            break;
        case Kind::Picture: {
            it.kind = PreparedItem::Kind::Picture;
            if (c.dataField.isValid()) {
                QString error;
                it.picture = m_pictures.image(c.dataField.evaluate(*this).toByteArray(), &error);
                // An empty field gives a null picture without an error, so a record that has no
                // picture is not reported; build() then leaves the item out.
                if (!error.isEmpty())
                    m_problems.add(QStringLiteral("picture %1: %2").arg(o.name, error));
            } else {
                it.picture = c.embedded;
            }
            break;
        }
        case Kind::Barcode:
            it.kind = PreparedItem::Kind::Barcode;
            it.text = c.text.render(*this);
            break;
        case Kind::Line:
            it.kind = PreparedItem::Kind::Line;
            break;
        case Kind::Rectangle:
            it.kind = PreparedItem::Kind::Rectangle;
            break;
        case Kind::CheckBox:
            it.kind = PreparedItem::Kind::CheckBox;
            // A data field takes precedence over the text.
            it.checked = c.dataField.isValid() ? values::truthy(c.dataField.evaluate(*this))
                                               : values::truthy(c.text.render(*this));
            break;
    }
    return it;
}

// Runs for each design page, so totals do not carry over from one to the next. A call without a
// band name counts the first master.
void Preparer::setUpAggregates()
{
    m_accumulators.clear();
    for (int b = 0; b < m_page->bands.size(); ++b) {
        for (const AggregateCall* call : m_page->bands[b].aggregates) {
            const int target = call->band.isEmpty() ? m_page->firstMaster() : m_page->bandNamed(call->band);
            // The accumulator is kept with its negative target, which matches no band, so the call
            // shows 0.
            if (target < 0)
                m_problems.add(QStringLiteral("no data band %1 to sum or count").arg(call->band));
            m_accumulators.push_back({call, target, b, 0.0, 0});
        }
    }
}

// Runs after the band is printed, so a page break it caused has already reset the page totals and
// the row counts for the page it landed on. If rows 5 and 7 fit and 4 moves on, the page totals
// are 12 and 4.
void Preparer::accumulate(int index)
{
    for (Accumulator& a : m_accumulators) {
        if (a.target != index)
            continue;
        ++a.count;
        if (a.call->function == AggregateCall::Function::Sum)
            a.sum += values::toNumber(a.call->argument.evaluate(*this));
    }
}

void Preparer::resetAggregates(const std::function<bool(int placement)>& which)
{
    for (Accumulator& a : m_accumulators) {
        if (which(a.placement)) {
            a.sum = 0;
            a.count = 0;
        }
    }
}

QVariant Preparer::field(QStringView dataSet, QStringView name) const
{
    const ReportDataSet* ds = m_dataSets.find(dataSet);
    if (!ds) {
        m_problems.add(QStringLiteral("unknown data set %1").arg(dataSet));
        return {};
    }
    // An unknown field is reported and yields an invalid value; the run goes on.
    const int column = ds->resolveField(name);
    if (column < 0) {
        m_problems.add(QStringLiteral("unknown field %1.\"%2\"").arg(dataSet, name));
        return {};
    }
    return ds->value(column);
}

QVariant Preparer::variable(QStringView name) const
{
    // Searched one by one, because names match by the rule of sameFieldName() and not by exact
    // key.
    for (auto it = m_options.variables.cbegin(); it != m_options.variables.cend(); ++it) {
        if (sameFieldName(it.key(), name))
            return it.value();
    }
    m_problems.add(QStringLiteral("unknown name %1").arg(name));
    return {};
}

QVariant Preparer::system(SystemValue value) const
{
    switch (value) {
        case SystemValue::Page:
            return m_pageNumber;
        // Is 0 during the counting pass, when the number is not known yet.
        case SystemValue::TotalPages:
            return m_totalPages;
        case SystemValue::Line:
            return m_line;
        case SystemValue::Date:
            return m_now.date();
        case SystemValue::Time:
            return m_now.time();
    }
    return {};
}

QVariant Preparer::aggregate(const AggregateCall& call) const
{
    for (const Accumulator& a : m_accumulators) {
        // The same address identifies the call, so two calls with equal text keep separate totals.
        if (a.call == &call) {
            if (call.function == AggregateCall::Function::Count)
                return a.count;
            return a.sum;
        }
    }
    return {};
}

}  // namespace

PrepareResult prepareReport(const ReportDesign& design, const DataSets& dataSets, PageSink& sink,
                            const PrepareOptions& options)
{
    PrepareResult result;
    Problems problems(result.problems);
    // Shared by compiling and both passes, so pictures met while counting are not decoded again.
    PictureCache pictures;
    const CompiledDesign compiled = CompiledDesign::compile(design, pictures);
    for (const QString& p : compiled.problems)
        problems.add(p);
    // The clock is read once, so DATE and TIME are the same on all pages and in both passes.
    // Setting the time anew drops the milliseconds.
    QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));

    int totalPages = 0;
    // A full run just to count pages, without progress calls; it is skipped when no expression
    // needs the total.
    if (compiled.usesTotalPages) {
        CountingSink counter;
        Preparer first(compiled, dataSets, options, pictures, problems, now);
        first.run(counter, 0, false);
        // The sink still gets its begin and end calls, so it sees a complete though empty report.
        if (first.cancelled()) {
            sink.beginReport(design.name);
            sink.endReport();
            result.cancelled = true;
            return result;
        }
        totalPages = first.pageCount();
    }
    sink.beginReport(design.name);
    Preparer preparer(compiled, dataSets, options, pictures, problems, now);
    preparer.run(sink, totalPages, true);
    sink.endReport();
    result.cancelled = preparer.cancelled();
    result.pageCount = preparer.pageCount();
    return result;
}

}  // namespace orv::report
