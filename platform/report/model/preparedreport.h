#pragma once

#include <utility>

#include <QImage>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

#include "platform/report/model/style.h"

// The prepared report: pages of positioned primitives, every value resolved.
// The prepare step produces it without a painter; renderers and exporters
// consume it, and tests inspect it without pixels.
namespace orv::report {

struct PreparedItem {
    enum class Kind { Text, Line, Rectangle, Picture, Barcode, CheckBox };

    Kind kind = Kind::Text;
    QString objectName;  // the design object it came from
    QString bandName;    // the band instance it was printed in
    QRectF rect;         // millimetres from the paper's top-left corner

    // Text: the final text. Barcode: the data to encode.
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    FrameSpec frame;
    QColor fill;  // invalid = transparent

    // Line: from rect.topLeft() to rect.bottomRight(). Rectangle: its outline.
    double lineWidth = 0.2;
    QColor lineColor = Qt::black;

    QImage picture;  // Picture, already decoded; drawn scaled into rect
    bool keepAspect = true;

    Symbology symbology = Symbology::Code128;
    bool showBarcodeText = true;

    bool checked = false;  // CheckBox
};

// A group that begins on a page, for the preview's outline: its nesting
// level (0 = outermost group of its band), the group's value as text and
// where its header was printed.
struct OutlineEntry {
    int level = 0;
    QString text;
    double y = 0.0;  // millimetres from the paper's top edge
};

// A record of a data band printed side by side with others (page or band
// columns: a label sheet), and the items it printed: items[first] to
// items[first + count - 1]. Word processors lay such cells out as a table.
struct PreparedCell {
    QRectF rect;  // millimetres from the paper's top-left corner
    int first = 0;
    int count = 0;
};

struct PreparedPage {
    QSizeF paperSize{210.0, 297.0};  // millimetres, orientation applied
    QMarginsF margins;               // the design's page margins, for word processors
    QVector<PreparedItem> items;
    QVector<OutlineEntry> outline;
    QVector<PreparedCell> cells;
};

struct PreparedReport {
    QString name;
    QVector<PreparedPage> pages;
    QString creator;  // the PDF's creator; the program's own name when empty
};

// Receives pages one by one as they are prepared, so a long run (a thousand
// labels to PDF) is written as it goes instead of being held whole. A
// picture used on many pages arrives as the same shared QImage (same
// cacheKey), which lets the PDF writer store it once.
class PageSink {
public:
    virtual ~PageSink() = default;
    virtual void beginReport(const QString& name) {}
    virtual void addPage(PreparedPage page) = 0;
    virtual void endReport() {}
};

// Keeps every page (preview, tests).
class CollectingSink : public PageSink {
public:
    void beginReport(const QString& name) override { m_report.name = name; }
    void addPage(PreparedPage page) override { m_report.pages.push_back(std::move(page)); }
    PreparedReport& report() { return m_report; }

private:
    PreparedReport m_report;
};

}  // namespace orv::report
