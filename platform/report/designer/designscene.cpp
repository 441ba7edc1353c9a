/*
 * Shows one page of the document as band items with object items as their children, and turns
 * finished mouse and key actions into document edits. An edit makes the document emit changed(),
 * which calls rebuild(): the items are deleted and made anew, so an item pointer must not be used
 * after an edit. During a drag the items alone hold the new geometry; commitGeometry() compares
 * them with the model on release. m_rebuilding holds back selection reports while items come and
 * go.
 */
#include "platform/report/designer/designscene.h"

#include <algorithm>
#include <cmath>

#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QPainter>

#include "platform/report/designer/banditem.h"
#include "platform/report/designer/datatree.h"
#include "platform/report/designer/designdocument.h"
#include "platform/report/designer/objectitem.h"
#include "platform/report/model/itemregistry.h"

namespace orv::report {

namespace {

constexpr double kBorder = 8.0;  // grey desk around the paper, millimetres

// These kinds are as wide as one page column; the others span the printable width.
bool inPageColumns(BandKind kind)
{
    return kind == BandKind::MasterData || kind == BandKind::DetailData || kind == BandKind::GroupHeader
           || kind == BandKind::GroupFooter || kind == BandKind::ColumnHeader;
}

}  // namespace

DesignScene::DesignScene(DesignDocument& document, QObject* parent) : QGraphicsScene(parent), m_document(document)
{
    connect(&m_document, &DesignDocument::changed, this, &DesignScene::rebuild);
    connect(this, &QGraphicsScene::selectionChanged, this, &DesignScene::selectionMoved);
    rebuild({});
}

DesignScene::~DesignScene()
{
    // Removing the items emits selection changes to a half-destroyed scene.
    blockSignals(true);
    clear();
}

// An index outside the design leaves an empty sheet with default page setup. The selection is
// dropped too, since its refs belong to the previous page.
void DesignScene::setPageIndex(int page)
{
    m_page = page;
    rebuild({});
}

const PageSetup& DesignScene::setup() const
{
    static const PageSetup none;
    const auto& pages = m_document.design().pages;
    return m_page >= 0 && m_page < pages.size() ? pages[m_page].setup : none;
}

QPointF DesignScene::snap(QPointF pos) const
{
    if (!m_snap || m_grid <= 0)
        return pos;
    // Rounds to the nearest grid line: with a grid of 5, x 12.4 becomes 10 and 13 becomes 15.
    return QPointF(std::round(pos.x() / m_grid) * m_grid, std::round(pos.y() / m_grid) * m_grid);
}

double DesignScene::bandWidth(int band) const
{
    const PageSetup& s = setup();
    const double printable = s.orientedSize().width() - s.margins.left() - s.margins.right();
    // m_page and band are not checked here; rebuild() calls this inside its own range check.
    const Band& b = m_document.design().pages[m_page].bands[band];
    if (s.columns.count <= 1 || !inPageColumns(b.kind))
        return printable;
    if (s.columns.width > 0)
        return s.columns.width;
    // Without a set width the columns share what the gaps leave: 190 mm printable, 3 columns and a
    // gap of 5 give (190 - 10) / 3 = 60 mm.
    return (printable - s.columns.gap * (s.columns.count - 1)) / s.columns.count;
}

QRectF DesignScene::paperRect() const
{
    const QSizeF paper = setup().orientedSize();
    // The sheet grows past its real height when the stacked bands need more room, keeping the
    // bottom margin below the last one.
    return QRectF(0, 0, paper.width(), std::max(paper.height(), m_contentBottom + setup().margins.bottom()));
}

void DesignScene::rebuild(const DesignRefs& selection)
{
    // clear() and select() would otherwise report half-built selections and overwrite the one the
    // document remembers. The call at the end reports once, when the items are complete.
    m_rebuilding = true;
    clear();
    const auto& pages = m_document.design().pages;
    double y = setup().margins.top();
    if (m_page >= 0 && m_page < pages.size()) {
        const DesignPage& page = pages[m_page];
        for (int b = 0; b < page.bands.size(); ++b) {
            // The band's origin is the top of its body, so the caption strip above it is counted
            // before the item is placed.
            y += BandItem::kCaptionHeight;
            auto* band = new BandItem(DesignRef{m_page, b, -1}, page.bands[b], bandWidth(b));
            band->setPos(setup().margins.left(), y);
            addItem(band);
            // The band item owns its object items, and their positions are relative to it, just as
            // object rectangles are in the model.
            for (int o = 0; o < page.bands[b].objects.size(); ++o)
                new ObjectItem(DesignRef{m_page, b, o}, page.bands[b].objects[o], band);
            y += page.bands[b].height + kBandGap;
        }
    }
    // paperRect() reads this, so it must be set before the scene rectangle is computed.
    m_contentBottom = y;
    setSceneRect(paperRect().adjusted(-kBorder, -kBorder, kBorder, kBorder));
    select(selection);
    m_rebuilding = false;
    selectionMoved();
}

DesignRefs DesignScene::selectedRefs() const
{
    DesignRefs refs;
    for (QGraphicsItem* item : selectedItems()) {
        if (item->type() == ObjectItem::kType)
            refs << static_cast<ObjectItem*>(item)->ref();
        else if (item->type() == BandItem::kType)
            refs << static_cast<BandItem*>(item)->ref();
    }
    // Qt gives selected items in no particular order. Sorting makes equal selections compare
    // equal, which merging of undo steps relies on; a band comes before its own objects because
    // its object index is -1.
    std::sort(refs.begin(), refs.end());
    return refs;
}

void DesignScene::select(const DesignRefs& refs)
{
    // When rebuild() calls this the flag is already set and stays set, leaving the report to
    // rebuild(). Called from elsewhere, it reports one change instead of one per item.
    const bool outer = !m_rebuilding;
    m_rebuilding = true;
    clearSelection();
    for (const DesignRef& ref : refs) {
        QGraphicsItem* item = ref.isObject() ? static_cast<QGraphicsItem*>(objectItem(ref)) : bandItem(ref.band);
        // The lookup of a band goes by band index alone, so a ref to another page would otherwise
        // select the band with the same index here.
        if (item && ref.page == m_page)
            item->setSelected(true);
    }
    if (outer) {
        m_rebuilding = false;
        selectionMoved();
    }
}

void DesignScene::selectionMoved()
{
    if (m_rebuilding)
        return;
    m_document.noteSelection(selectedRefs());
    emit selectionRefsChanged();
}

BandItem* DesignScene::bandItem(int band) const
{
    for (QGraphicsItem* item : items()) {
        if (item->type() == BandItem::kType && static_cast<BandItem*>(item)->ref().band == band)
            return static_cast<BandItem*>(item);
    }
    return nullptr;
}

ObjectItem* DesignScene::objectItem(const DesignRef& ref) const
{
    BandItem* band = bandItem(ref.band);
    if (!band)
        return nullptr;
    // The cast is unchecked: children of a band item must be ObjectItems.
    for (QGraphicsItem* child : band->childItems()) {
        auto* item = static_cast<ObjectItem*>(child);
        if (item->ref() == ref)
            return item;
    }
    return nullptr;
}

BandItem* DesignScene::bandAt(QPointF scenePos, QPointF* local) const
{
    for (QGraphicsItem* item : items()) {
        if (item->type() != BandItem::kType)
            continue;
        auto* band = static_cast<BandItem*>(item);
        const QPointF at = band->mapFromScene(scenePos);
        if (band->boundingRect().contains(at)) {
            // A point on the caption strip has a negative y in the band; it counts as the top
            // edge, so y -2 becomes 0.
            if (local)
                *local = QPointF(at.x(), std::max(0.0, at.y()));
            return band;
        }
    }
    return nullptr;
}

namespace {

// Where a dragged or resized object goes: its band and rectangle.
struct ObjectMove {
    // Indexes as they were before the move, while rect is already in the coordinates of the
    // destination band.
    DesignRef from;
    int band;
    QRectF rect;
};

using RefMap = QHash<QPair<int, int>, DesignRef>;

// Applies the moves to the page's object lists: objects that stay keep
// their order, objects that change band go to the end of their new band.
// Returns where each object of the page went.
RefMap placeObjects(QVector<Band>& bands, const QVector<ObjectMove>& moves, int page)
{
    QHash<QPair<int, int>, ObjectMove> byRef;
    for (const ObjectMove& m : moves)
        byRef.insert({m.from.band, m.from.object}, m);
    // The lists in bands are emptied and refilled below, so the old order is read from this copy.
    const QVector<Band> old = bands;
    QVector<QPair<ObjectMove, ReportObject>> arriving;
    RefMap placed;
    for (int b = 0; b < old.size(); ++b) {
        bands[b].objects.clear();
        for (int o = 0; o < old[b].objects.size(); ++o) {
            ReportObject object = old[b].objects[o];
            const auto found = byRef.constFind({b, o});
            if (found != byRef.constEnd()) {
                object.rect = found->rect;
                if (found->band != b) {
                    // Held back until each band has been refilled. Appended right away, an object
                    // going from band 0 to band 1 would be lost when the loop clears band 1.
                    arriving.push_back({*found, object});
                    continue;
                }
            }
            // With A, B, C in band 0 and two objects in band 1, moving A to band 1 maps B from
            // 0/0-based index 1 to 0, C from 2 to 1, and A to index 2 of band 1.
            placed.insert({b, o}, DesignRef{page, b, int(bands[b].objects.size())});
            bands[b].objects.push_back(object);
        }
    }
    for (const auto& [move, object] : arriving) {
        placed.insert({move.from.band, move.from.object},
                      DesignRef{page, move.band, int(bands[move.band].objects.size())});
        bands[move.band].objects.push_back(object);
    }
    return placed;
}

}  // namespace

void DesignScene::commitGeometry()
{
    // All changes are gathered in a copy and committed as a single edit, so dragging several
    // objects is one undo step.
    ReportDesign after = m_document.design();
    QVector<Band>& bands = after.pages[m_page].bands;
    QVector<ObjectMove> moves;
    bool resized = false;
    bool heights = false;
    for (QGraphicsItem* item : items()) {
        if (item->type() == BandItem::kType) {
            auto* band = static_cast<BandItem*>(item);
            if (band->currentHeight() != band->band().height) {
                bands[band->ref().band].height = band->currentHeight();
                heights = true;
            }
            continue;
        }
        if (item->type() != ObjectItem::kType)
            continue;
        auto* object = static_cast<ObjectItem*>(item);
        QRectF rect = object->currentRect();
        // Untouched items are skipped, so a plain click ends without an edit.
        if (rect == object->modelRect())
            continue;
        int target = object->ref().band;
        // Dragged (not resized) with its centre over another band: it moves there.
        if (rect.size() != object->modelRect().size()) {
            resized = true;
        } else if (BandItem* over = bandAt(object->mapToScene(object->boundingRect().center()));
                   over && over->ref().band != target) {
            target = over->ref().band;
            // The corner goes from the old band through the scene into the new band, then snaps
            // again because bands need not lie a whole number of grid steps apart. With band tops
            // at 20 and 38.5, a corner at y 25 is at 45 in the scene and 6.5 in the new band,
            // which a 1 mm grid rounds to 7.
            rect.moveTopLeft(snap(over->mapFromScene(object->parentItem()->mapToScene(rect.topLeft()))));
        }
        moves.push_back({object->ref(), target, rect});
    }
    if (moves.isEmpty() && !heights)
        return;

    const RefMap placed = placeObjects(bands, moves, m_page);
    DesignRefs selection;
    // Objects may have new indexes after placeObjects(), so the selection follows them; band refs
    // stay valid as no band is moved.
    for (const DesignRef& ref : selectedRefs())
        selection << (ref.isObject() ? placed.value({ref.band, ref.object}, ref) : ref);
    // Moved objects can change the order, and selection lists are kept sorted.
    std::sort(selection.begin(), selection.end());
    const QString text = heights   ? QStringLiteral("Bant Yüksekliği")
                         : resized ? QStringLiteral("Boyutlandır")
                                   : QStringLiteral("Taşı");
    // This rebuilds the scene and deletes the items read above.
    m_document.edit(
        text, [&](ReportDesign& d) { d = after; }, selection);
}

void DesignScene::nudge(double dx, double dy, bool resize)
{
    const DesignRefs refs = selectedRefs();
    // Selected bands are not moved, but they stay in the selection passed to edit().
    DesignRefs objects;
    for (const DesignRef& ref : refs) {
        if (ref.isObject())
            objects << ref;
    }
    if (objects.isEmpty())
        return;
    m_document.edit(
        resize ? QStringLiteral("Boyutlandır") : QStringLiteral("Taşı"),
        [&](ReportDesign& d) {
            for (const DesignRef& ref : objects) {
                QRectF& r = d.pages[ref.page].bands[ref.band].objects[ref.object].rect;
                // Shrinking stops at zero: width 0.5 with dx -1 becomes 0, not negative.
                if (resize)
                    r.setSize(QSizeF(std::max(0.0, r.width() + dx), std::max(0.0, r.height() + dy)));
                else
                    r.translate(dx, dy);
            }
        },
        refs, resize ? 2 : 1);
}

void DesignScene::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Set before the items see the press, because ObjectItem snaps position changes just while
    // this is true.
    m_dragging = event->button() == Qt::LeftButton;
    QGraphicsScene::mousePressEvent(event);
}

void DesignScene::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    // The items must finish with the event first, since commitGeometry() may delete them.
    QGraphicsScene::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        // Must be cleared before the commit: the rebuild positions new items, and with the flag
        // still set objects placed off the grid would be snapped to it.
        m_dragging = false;
        commitGeometry();
    }
}

void DesignScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, QColor(128, 128, 128));
    const QRectF paper = paperRect();
    painter->fillRect(paper.translated(0.8, 0.8), QColor(80, 80, 80));
    painter->fillRect(paper, Qt::white);
    const PageSetup& s = setup();
    const QRectF printable = paper.adjusted(s.margins.left(), s.margins.top(), -s.margins.right(), -s.margins.bottom());
    // A pen of width 0 stays one pixel wide at any zoom.
    painter->setPen(QPen(QColor(200, 200, 220), 0, Qt::DashLine));
    painter->drawRect(printable);
    if (s.columns.count > 1 && !m_document.design().pages.isEmpty()) {
        // Same width rule as bandWidth(), so the guides line up with the bands.
        const double width = s.columns.width > 0
                                 ? s.columns.width
                                 : (printable.width() - s.columns.gap * (s.columns.count - 1)) / s.columns.count;
        painter->setPen(QPen(QColor(230, 160, 160), 0, Qt::DashLine));
        for (int c = 1; c < s.columns.count; ++c) {
            // x is where column c starts, and the gap before it gets a line on both sides: from
            // left 10 with width 60 and gap 5, the first pair is at 70 and 75.
            const double x = printable.left() + c * (width + s.columns.gap);
            painter->drawLine(QLineF(x - s.columns.gap, printable.top(), x - s.columns.gap, printable.bottom()));
            painter->drawLine(QLineF(x, printable.top(), x, printable.bottom()));
        }
    }
}

void DesignScene::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    event->setAccepted(fieldFromMime(event->mimeData()).isValid());
}

void DesignScene::dragMoveEvent(QGraphicsSceneDragDropEvent* event)
{
    // Checked on each move, so the cursor shows that a field can't land between bands or on the
    // desk.
    event->setAccepted(fieldFromMime(event->mimeData()).isValid() && bandAt(event->scenePos()));
}

void DesignScene::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    const FieldDrop field = fieldFromMime(event->mimeData());
    QPointF local;
    BandItem* band = bandAt(event->scenePos(), &local);
    if (!field.isValid() || !band) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    ReportObject text = builtinItems().create(u"text");
    text.name = field.field;
    text.text = field.reference();
    text.rect.moveTopLeft(snap(local));
    // Copied out because the edit below deletes the band item. The new object is appended, so its
    // index is the object count before the edit.
    const DesignRef bandRef = band->ref();
    const DesignRef added{bandRef.page, bandRef.band, int(band->band().objects.size())};
    m_document.edit(QStringLiteral("Alan Ekle"),
                    [&](ReportDesign& d) { d.pages[bandRef.page].bands[bandRef.band].objects.push_back(text); },
                    {added});
}

}  // namespace orv::report
