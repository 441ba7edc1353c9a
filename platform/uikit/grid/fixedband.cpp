/*
 * Keeps a second view, laid over the main grid's left edge, in step with that grid. Header,
 * geometry and viewport changes of the main view lead to place(), which copies widths, visibility
 * and strip height and sets the band's position. A new model on the main view is not noticed here,
 * so attachModel() must be called after it.
 */
#include "platform/uikit/grid/fixedband.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>

#include "platform/uikit/grid/sectionplacement.h"

namespace orv::ui {

FixedBand::FixedBand(GridView* main) : GridView(main), m_main(main)
{
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContextMenuPolicy(Qt::NoContextMenu);
    verticalHeader()->setDefaultSectionSize(main->verticalHeader()->defaultSectionSize());
    horizontalHeader()->setFixedHeight(main->horizontalHeader()->height());
    setStyleSheet(QStringLiteral("QTableView { border: none; border-right: 1px solid palette(mid); }"));
    // The two-way connection does not loop, since a scroll bar emits valueChanged only when its
    // value really changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, main->verticalScrollBar(), &QScrollBar::setValue);
    connect(main->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(main->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { place(); });
    connect(main->horizontalHeader(), &QHeaderView::sectionMoved, this, [this] { place(); });
    connect(main, &GridView::geometriesUpdated, this, [this] { place(); });
    connect(this, &QTableView::doubleClicked, main, &QTableView::doubleClicked);
    m_mainViewport = main->viewport();
    m_mainViewport->installEventFilter(this);
    attachModel();
}

void FixedBand::setCount(int count)
{
    m_count = count;
    place();
    m_main->relayout();
}

void FixedBand::attachModel()
{
    setModel(m_main->model());
    // Must follow setModel, which gives the view a selection model of its own; replacing that one
    // makes both views share the current row and selection.
    if (m_main->model())
        setSelectionModel(m_main->selectionModel());
    place();
}

void FixedBand::place()
{
    if (!model())
        return;
    const QHeaderView* header = m_main->horizontalHeader();
    // Both views show the same model, so logical column numbers agree; columns outside the band
    // are hidden here, not removed.
    for (int logical = 0; logical < model()->columnCount(); ++logical) {
        const bool inBand = sectionplacement::isFixed(header, logical, m_count);
        setColumnHidden(logical, !inBand || header->isSectionHidden(logical));
        setColumnWidth(logical, header->sectionSize(logical));
    }
    if (stripHeight() != m_main->stripHeight())
        setBlankStrip(m_main->stripHeight());
    const int frame = m_main->frameWidth();
    const int width = sectionplacement::bandWidth(header, m_count);
    // The extra pixel leaves room for the right border: fixed columns of 80 and 120 give a width
    // of 201.
    setGeometry(frame, frame, width + 1, m_main->viewport()->height() + header->height() + m_main->stripHeight());
    verticalScrollBar()->setValue(m_main->verticalScrollBar()->value());
}

bool FixedBand::eventFilter(QObject* watched, QEvent* event)
{
    // The main view may be half torn down here, so only its viewport's
    // address is compared.
    if (watched == m_mainViewport && event->type() == QEvent::Resize)
        place();
    return GridView::eventFilter(watched, event);
}

}  // namespace orv::ui
