/*
 * Assembles the report designer window and carries out its commands. One DesignDocument holds the
 * design and its undo stack; the scene, the property panel and the page tabs present it. Commands
 * read the current page and selected refs from the scene, work out the new content and pass a
 * closure to the document's edit, along with the refs that belong to the result. The document's
 * changed signal leads back to refreshPages, and the scene's selection signal to the property
 * panel. Saving, previewing and asking for a page setup go through replaceable callbacks, the
 * preview having a built-in dialog as its default.
 */
#include "platform/report/designer/reportdesigner.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include "platform/report/designer/banditem.h"
#include "platform/report/designer/datatree.h"
#include "platform/report/designer/designdocument.h"
#include "platform/report/designer/designscene.h"
#include "platform/report/designer/designview.h"
#include "platform/report/designer/propertypanel.h"
#include "platform/report/io/designreader.h"
#include "platform/report/io/designwriter.h"
#include "platform/report/model/itemregistry.h"
#include "platform/report/prepare/reportpreparer.h"
#include "platform/report/preview/pagesetupdialog.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/uikit/messages.h"

namespace orv::report {

namespace {

// Bands are inserted where they print: after the last band that comes no
// later in this order.
int bandOrder(BandKind kind)
{
    // Gives the rank that addBand compares. The numbers matter only relative to each other; a kind
    // not listed ranks with the master data.
    switch (kind) {
        case BandKind::ReportTitle:
            return 0;
        case BandKind::PageHeader:
            return 1;
        case BandKind::ColumnHeader:
            return 2;
        case BandKind::GroupHeader:
            return 3;
        case BandKind::MasterData:
            return 4;
        case BandKind::DetailData:
            return 5;
        case BandKind::GroupFooter:
            return 6;
        case BandKind::Summary:
            return 7;
        case BandKind::PageFooter:
            return 8;
    }
    return 4;
}

// The order of the entries in the "Bant Ekle" menu. It is independent of bandOrder, which decides
// where a new band goes.
constexpr BandKind kBandKinds[] = {BandKind::ReportTitle, BandKind::PageHeader, BandKind::ColumnHeader,
                                   BandKind::MasterData,  BandKind::DetailData, BandKind::GroupHeader,
                                   BandKind::GroupFooter, BandKind::PageFooter, BandKind::Summary};

// Bands and objects share one set of names, lowered so that comparison ignores case.
QSet<QString> usedNames(const DesignPage& page)
{
    QSet<QString> names;
    for (const Band& band : page.bands) {
        names.insert(band.name.toLower());
        for (const ReportObject& object : band.objects)
            names.insert(object.name.toLower());
    }
    return names;
}

// Takes the lowest free number: with "Text1" and "text3" on the page, base "Text" gives "Text2".
// The loop ends because the set of used names is finite. Names are unique within the page passed
// in, not across pages.
QString uniqueName(const DesignPage& page, const QString& base)
{
    const QSet<QString> used = usedNames(page);
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (!used.contains(name.toLower()))
            return name;
    }
}

// The default page setup question. An empty result means the dialog was cancelled, which
// editPageSetup treats as no change.
std::optional<PageSetup> askPageSetup(const PageSetup& setup, QWidget* parent)
{
    PageSetupDialog dialog(parent);
    dialog.setSetup(setup);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.setup();
}

}  // namespace

// The widgets must exist before the signals are connected, as the handlers use the tabs and the
// property panel. The connections in turn come before the first setDesign, because the tabs are
// filled by refreshPages in answer to the document's changed signal.
ReportDesigner::ReportDesigner(QWidget* parent)
    : QDialog(parent),
      m_document(new DesignDocument(this)),
      m_scene(new DesignScene(*m_document, this)),
      m_pageSetupQuestion(askPageSetup)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    buildUi();
    connect(m_scene, &DesignScene::selectionRefsChanged, this, &ReportDesigner::selectionChanged);
    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this, &ReportDesigner::updateTitle);
    connect(m_document, &DesignDocument::changed, this, &ReportDesigner::refreshPages);
    setDesign(emptyDesign());
    resize(1280, 860);
}

ReportDesigner::~ReportDesigner()
{
    // The children outlive this part of the window; the undo stack still
    // reports a clean change while it is destroyed.
    m_document->undoStack().disconnect(this);
    m_document->disconnect(this);
    m_scene->disconnect(this);
}

// One A4 portrait page with margins of 10 mm and no bands, so a band has to be added before an
// object can be.
ReportDesign ReportDesigner::emptyDesign()
{
    ReportDesign design;
    DesignPage page;
    page.name = QStringLiteral("Sayfa1");
    page.setup.paperSize = QSizeF(210.0, 297.0);
    page.setup.landscape = false;
    page.setup.margins = QMarginsF(10.0, 10.0, 10.0, 10.0);
    design.pages << page;
    return design;
}

// Replaces the whole design. At least one page is guaranteed, because the commands index the pages
// by the scene's page index without a test.
void ReportDesigner::setDesign(ReportDesign design)
{
    if (design.pages.isEmpty())
        design.pages = emptyDesign().pages;
    // Back to page 0 before the reset, since the new design may have fewer pages than the old one
    // and the old index could point past its end.
    m_scene->setPageIndex(0);
    m_document->reset(std::move(design));
    m_pages->setCurrentIndex(0);
    m_view->showPageTop();
    updateTitle();
}

// A failed load still replaces what was open, with an empty design; the return value tells the
// caller which of the two happened.
bool ReportDesigner::openXml(const QByteArray& xml)
{
    DesignLoadResult loaded = loadDesign(xml);
    setDesign(loaded.ok ? std::move(loaded.design) : emptyDesign());
    return loaded.ok;
}

const ReportDesign& ReportDesigner::design() const { return m_document->design(); }

void ReportDesigner::setDataSets(const DataSets& dataSets)
{
    m_dataSets = dataSets;
    m_dataTree->setDataSets(dataSets);
    QStringList names;
    for (ReportDataSet* set : dataSets.all())
        names << set->userName();
    m_properties->setDataSetNames(names);
    // The property panel reads the data set names only while building its form, so the form for
    // the current selection is built again here.
    selectionChanged();
}

bool ReportDesigner::isModified() const { return m_document->isModified(); }

// The order of the calls matters: the main tool bar creates the zoom box that buildCanvas connects
// to, and the context menu needs both the tool bar's actions and the view.
void ReportDesigner::buildUi()
{
    setWindowTitle(kDesignerTitle);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildMainToolBar());
    layout->addWidget(buildToolbox());
    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(buildCanvas());
    splitter->addWidget(buildSidePanels());
    splitter->setStretchFactor(0, 1);
    // The widths add up to the 1280 pixels the constructor gives the window. Extra width goes to
    // the canvas, the only side with a stretch factor.
    splitter->setSizes({960, 320});
    layout->addWidget(splitter, 1);
    fillContextMenu();
}

QWidget* ReportDesigner::buildCanvas()
{
    auto* centre = new QWidget;
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_view = new DesignView(m_scene);
    m_view->setObjectName(QStringLiteral("canvas"));
    // The canvas's context menu: the editing actions of the toolbar.
    m_view->setContextMenuPolicy(Qt::ActionsContextMenu);
    // "%%1" is a literal percent sign followed by the placeholder, so 150 shows as "%150".
    // setEditText does not emit textActivated, so the view's report does not come back as a zoom
    // request.
    connect(m_view, &DesignView::zoomChanged, m_zoom,
            [this](int percent) { m_zoom->setEditText(QStringLiteral("%%1").arg(percent)); });
    m_pages = new QTabBar;
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->setShape(QTabBar::RoundedSouth);
    // QTabBar reports -1 when it has no tabs left. The comparison with the scene's index avoids
    // setting a page that is already shown.
    connect(m_pages, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != m_scene->pageIndex())
            m_scene->setPageIndex(index);
    });
    layout->addWidget(m_view, 1);
    layout->addWidget(m_pages);
    return centre;
}

QWidget* ReportDesigner::buildSidePanels()
{
    auto* side = new QSplitter(Qt::Vertical);
    auto* propertiesBox = new QGroupBox(QStringLiteral("Özellikler"));
    m_properties = new PropertyPanel(*m_document);
    (new QVBoxLayout(propertiesBox))->addWidget(m_properties);
    auto* dataBox = new QGroupBox(QStringLiteral("Veri"));
    m_dataTree = new DataTree;
    (new QVBoxLayout(dataBox))->addWidget(m_dataTree);
    side->addWidget(propertiesBox);
    side->addWidget(dataBox);
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 2);
    // The splitter would start from the panels' size hints, which for a
    // scrolling panel is a few rows; an object's properties want about
    // two thirds of the height, the data tree the rest.
    side->setSizes({600, 260});
    return side;
}

// The dialog is the parent of the action, which is how action() finds it by name later. The tool
// bar merely shows it.
QAction* ReportDesigner::addAction(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key,
                                   const std::function<void()>& slot)
{
    auto* act = new QAction(text, this);
    act->setObjectName(name);
    act->setShortcut(key);
    connect(act, &QAction::triggered, this, slot);
    bar->addAction(act);
    return act;
}

QToolBar* ReportDesigner::buildMainToolBar()
{
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    addAction(bar, QStringLiteral("save"), QStringLiteral("Kaydet"), QKeySequence::Save, [this] { save(); });
    addAction(bar, QStringLiteral("preview"), QStringLiteral("Önizleme"), QKeySequence(Qt::CTRL | Qt::Key_P),
              [this] { preview(); });
    bar->addSeparator();
    QUndoStack& stack = m_document->undoStack();
    QAction* undo = addAction(bar, QStringLiteral("undo"), QStringLiteral("Geri Al"), QKeySequence::Undo,
                              [&stack] { stack.undo(); });
    QAction* redo = addAction(bar, QStringLiteral("redo"), QStringLiteral("Yinele"), QKeySequence::Redo,
                              [&stack] { stack.redo(); });
    // A new stack has nothing to undo, and its signals report changes only, so the initial state
    // has to be set by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    connect(&stack, &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(&stack, &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    bar->addSeparator();
    addAction(bar, QStringLiteral("cut"), QStringLiteral("Kes"), QKeySequence::Cut, [this] { cutSelection(); });
    addAction(bar, QStringLiteral("copy"), QStringLiteral("Kopyala"), QKeySequence::Copy, [this] { copySelection(); });
    addAction(bar, QStringLiteral("paste"), QStringLiteral("Yapıştır"), QKeySequence::Paste, [this] { paste(); });
    addAction(bar, QStringLiteral("delete"), QStringLiteral("Sil"), QKeySequence::Delete,
              [this] { deleteSelection(); });
    addAction(bar, QStringLiteral("selectAll"), QStringLiteral("Tümünü Seç"), QKeySequence::SelectAll,
              [this] { selectAll(); });
    bar->addSeparator();
    addAction(bar, QStringLiteral("alignLeft"), QStringLiteral("Sola Hizala"), {},
              [this] { alignSelection(Qt::AlignLeft); });
    addAction(bar, QStringLiteral("alignRight"), QStringLiteral("Sağa Hizala"), {},
              [this] { alignSelection(Qt::AlignRight); });
    addAction(bar, QStringLiteral("alignTop"), QStringLiteral("Üste Hizala"), {},
              [this] { alignSelection(Qt::AlignTop); });
    addAction(bar, QStringLiteral("alignBottom"), QStringLiteral("Alta Hizala"), {},
              [this] { alignSelection(Qt::AlignBottom); });
    bar->addSeparator();
    // The triggered slot is empty because toggled does the work, carrying the new state. The box
    // is ticked from the scene's setting before toggled is connected, so the setup does not write
    // back to the scene.
    QAction* snap = addAction(bar, QStringLiteral("snap"), QStringLiteral("Kılavuza Yasla"), {}, [] {});
    snap->setCheckable(true);
    snap->setChecked(m_scene->snapToGrid());
    connect(snap, &QAction::toggled, this, [this](bool on) { m_scene->setSnapToGrid(on); });
    addAction(bar, QStringLiteral("pageSetup"), QStringLiteral("Sayfa Yapısı"), {}, [this] { editPageSetup(); });
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("zoom"));
    for (int percent : {50, 75, 100, 150, 200})
        m_zoom->addItem(QStringLiteral("%%1").arg(percent), percent);
    m_zoom->setCurrentIndex(2);
    // Editable so that other percentages can be typed; NoInsert keeps those out of the list. The
    // current index 2 is 100 percent.
    m_zoom->setEditable(true);
    m_zoom->setInsertPolicy(QComboBox::NoInsert);
    connect(m_zoom, &QComboBox::textActivated, this, [this](QString text) {
        // Accepts the number with or without its sign: "%150" and "150 %" both give 150. Text that
        // is not a number converts to 0 and is ignored.
        const int percent = text.remove(u'%').trimmed().toInt();
        if (percent > 0)
            m_view->setZoomPercent(percent);
    });
    bar->addWidget(m_zoom);
    return bar;
}

// Puts the very same action objects on the view, so the menu and the tool bar share their state
// and shortcuts. The names must match those given in buildMainToolBar.
void ReportDesigner::fillContextMenu()
{
    for (const char* name : {"cut", "copy", "paste", "delete", "selectAll"})
        m_view->addAction(action(QString::fromLatin1(name)));
}

QToolBar* ReportDesigner::buildToolbox()
{
    auto* bar = new QToolBar;
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* bands = new QMenu(this);
    for (BandKind kind : kBandKinds) {
        QAction* act = bands->addAction(bandKindCaption(kind), this, [this, kind] { addBand(kind); });
        act->setObjectName(QStringLiteral("band_") + bandKindTag(kind));
    }
    auto* bandButton = new QToolButton;
    bandButton->setObjectName(QStringLiteral("addBand"));
    bandButton->setText(QStringLiteral("Bant Ekle"));
    bandButton->setMenu(bands);
    bandButton->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(bandButton);
    bar->addSeparator();
    // One button per registered item type, so a new type in the registry appears here without a
    // change. The tag is copied for the callback, and addObject looks the type up again by it.
    for (const ItemType& type : builtinItems().types()) {
        const QString tag = type.tag;
        addAction(bar, QStringLiteral("object_") + tag, type.caption, {}, [this, tag] { addObject(tag); });
    }
    return bar;
}

// Searches the whole tree below the dialog, including the band menu, and gives null for an unknown
// name.
QAction* ReportDesigner::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

void ReportDesigner::selectionChanged() { m_properties->showSelection(m_scene->pageIndex(), m_scene->selectedRefs()); }

// Adds the design's name if it has one and a star while there are unsaved changes, as in "title -
// name*".
void ReportDesigner::updateTitle()
{
    QString title = kDesignerTitle;
    if (!design().name.isEmpty())
        title += QStringLiteral(" - ") + design().name;
    if (isModified())
        title += u'*';
    setWindowTitle(title);
}

// Brings the tabs in line with the design's pages by reusing, adding or dropping tabs at the end,
// so surplus tabs go and the rest are merely renamed. A page without a name is shown by its
// number, counted from 1.
void ReportDesigner::refreshPages()
{
    const auto& pages = design().pages;
    // Adding, removing or selecting a tab would emit currentChanged and switch the scene's page in
    // the middle of the update. The block lasts to the end of the function.
    const QSignalBlocker block(m_pages);
    while (m_pages->count() > pages.size())
        m_pages->removeTab(m_pages->count() - 1);
    for (int i = 0; i < pages.size(); ++i) {
        const QString text = pages[i].name.isEmpty() ? QStringLiteral("Sayfa %1").arg(i + 1) : pages[i].name;
        if (i < m_pages->count())
            m_pages->setTabText(i, text);
        else
            m_pages->addTab(text);
    }
    m_pages->setCurrentIndex(m_scene->pageIndex());
    updateTitle();
}

// Passes the design and its XML form to the save callback. The document is marked as saved only
// after the callback reports success; without a callback, or on failure, the result is false and
// the changes still count as unsaved.
bool ReportDesigner::save()
{
    if (!m_save)
        return false;
    if (!m_save(design(), saveDesign(design())))
        return false;
    m_document->markSaved();
    updateTitle();
    return true;
}

void ReportDesigner::preview()
{
    auto prepare = [this](const ReportDesign& design) {
        CollectingSink sink;
        prepareReport(design, m_dataSets, sink);
        PreparedReport prepared = sink.report();
        if (!m_previewCaption.isEmpty())
            prepared.name = m_previewCaption;
        return prepared;
    };
    PreparedReport report = prepare(design());
    // A preview callback takes the place of the dialog entirely, including its page setup.
    if (m_preview) {
        m_preview(report);
        return;
    }
    ReportPreview dialog(std::move(report), this);
    const int page = m_scene->pageIndex();
    // A page setup chosen in the preview is applied to a copy of the design, which is prepared
    // afresh. The document stays as it is and gains no undo step.
    dialog.setPageSetup(design().pages[page].setup, [this, page, prepare](const PageSetup& setup) {
        ReportDesign copy = design();
        copy.pages[page].setup = setup;
        return std::optional<PreparedReport>(prepare(copy));
    });
    dialog.exec();
}

bool ReportDesigner::editPageSetup()
{
    const int page = m_scene->pageIndex();
    const std::optional<PageSetup> setup = m_pageSetupQuestion(design().pages[page].setup, this);
    if (!setup)
        return false;
    m_document->edit(
        QStringLiteral("Sayfa Yapısı"), [&](ReportDesign& d) { d.pages[page].setup = *setup; },
        m_scene->selectedRefs());
    return true;
}

// The band that new or pasted objects go into: that of the first selected ref, whether it is a
// band or an object, otherwise the page's first band. The result is -1 when the page has no bands,
// which callers must test before indexing.
int ReportDesigner::targetBand() const
{
    const DesignRefs refs = m_scene->selectedRefs();
    if (!refs.isEmpty())
        return refs.first().band;
    return design().pages[m_scene->pageIndex()].bands.isEmpty() ? -1 : 0;
}

void ReportDesigner::addBand(BandKind kind)
{
    const int page = m_scene->pageIndex();
    const DesignPage& current = design().pages[page];
    // Ends up just behind the last band whose rank is not higher. With title, page header and page
    // footer (0, 1, 8), a master data band (4) moves the position to 1, then 2, and the footer
    // leaves it there, so the band lands before the footer. On an empty page it stays 0.
    int at = 0;
    for (int i = 0; i < current.bands.size(); ++i) {
        if (bandOrder(current.bands[i].kind) <= bandOrder(kind))
            at = i + 1;
    }
    Band band = Band::make(kind, uniqueName(current, bandKindTag(kind)), 10.0);
    m_document->edit(QStringLiteral("Bant Ekle"), [&](ReportDesign& d) { d.pages[page].bands.insert(at, band); },
                     {DesignRef{page, at, -1}});
}

bool ReportDesigner::addObject(const QString& tag)
{
    const int page = m_scene->pageIndex();
    const int band = targetBand();
    const ItemType* type = builtinItems().byTag(tag);
    if (band < 0 || !type) {
        ui::beep();
        return false;
    }
    // Starts from a copy of the type's prototype, so the registry entry keeps its own values. The
    // new object sits 1 mm in from the band's top-left corner.
    ReportObject object = type->prototype;
    object.name = uniqueName(design().pages[page], type->tag);
    object.rect.moveTopLeft(QPointF(1.0, 1.0));
    // The object is appended, so its index is the count before the edit: with three objects
    // present it becomes number 3.
    const DesignRef added{page, band, int(design().pages[page].bands[band].objects.size())};
    m_document->edit(QStringLiteral("Nesne Ekle"),
                     [&](ReportDesign& d) { d.pages[page].bands[band].objects.push_back(object); }, {added});
    return true;
}

void ReportDesigner::selectAll()
{
    DesignRefs all;
    const int page = m_scene->pageIndex();
    const QVector<Band>& bands = design().pages[page].bands;
    for (int b = 0; b < bands.size(); ++b) {
        for (int o = 0; o < bands[b].objects.size(); ++o)
            all << DesignRef{page, b, o};
    }
    m_scene->select(all);
}

void ReportDesigner::deleteSelection()
{
    DesignRefs refs = m_scene->selectedRefs();
    if (refs.isEmpty())
        return;
    // Back to front, so the indexes still to go stay valid.
    std::sort(refs.begin(), refs.end(), [](const DesignRef& a, const DesignRef& b) { return b < a; });
    m_document->edit(QStringLiteral("Sil"),
                     [&](ReportDesign& d) {
                         QVector<Band>& bands = d.pages[m_scene->pageIndex()].bands;
                         for (const DesignRef& ref : refs) {
                             if (ref.isObject())
                                 bands[ref.band].objects.removeAt(ref.object);
                         }
                         // Bands go in a second pass, after the objects. Removing a band shifts
                         // the indexes of the bands behind it, and the object refs would then
                         // reach into the wrong ones.
                         for (const DesignRef& ref : refs) {
                             if (ref.isBand())
                                 bands.removeAt(ref.band);
                         }
                     },
                     {});
}

void ReportDesigner::copySelection()
{
    ReportDesign clip;
    clip.pages.resize(1);
    // The clipboard holds an ordinary design with one page and one band, so the normal writer and
    // reader serve for copying too. paste relies on this shape and reads just the first band of
    // the first page.
    clip.pages[0].bands << Band::make(BandKind::MasterData, QStringLiteral("clip"), 0);
    for (const DesignRef& ref : m_scene->selectedRefs()) {
        if (const ReportObject* object = m_document->object(ref))
            clip.pages[0].bands[0].objects << *object;
    }
    // With no object to copy, the clipboard keeps its former content.
    if (clip.pages[0].bands[0].objects.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setData(kObjectsMimeType, saveDesign(clip));
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(mime);
}

void ReportDesigner::cutSelection()
{
    copySelection();
    deleteSelection();
}

void ReportDesigner::paste()
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    const int band = targetBand();
    if (!mime || !mime->hasFormat(kObjectsMimeType) || band < 0)
        return;
    const DesignLoadResult clip = loadDesign(mime->data(kObjectsMimeType));
    if (!clip.ok || clip.design.pages.isEmpty() || clip.design.pages[0].bands.isEmpty())
        return;
    const int page = m_scene->pageIndex();
    // A working copy of the page that receives each pasted object as it is named. Checking against
    // the unchanged page instead would give two pasted objects of the same type the same name.
    DesignPage names = design().pages[page];
    const int first = int(names.bands[band].objects.size());
    QVector<ReportObject> objects = clip.design.pages[0].bands[0].objects;
    DesignRefs added;
    for (ReportObject& object : objects) {
        // Pasted copies sit a little off the originals so both can be seen.
        object.rect.translate(2.0, 2.0);
        const ItemType* type = builtinItems().byKind(object.kind);
        object.name = uniqueName(names, type ? type->tag : QStringLiteral("object"));
        names.bands[band].objects << object;
        // The refs continue the band's numbering: with three objects present, the pasted ones
        // become 3, 4, 5 and so on, in the order in which the edit appends them.
        added << DesignRef{page, band, first + int(added.size())};
    }
    m_document->edit(
        QStringLiteral("Yapıştır"), [&](ReportDesign& d) { d.pages[page].bands[band].objects << objects; }, added);
}

// Moves the selected objects so that one edge matches that of the first selected object; sizes
// stay as they are. If the anchor's right edge is at 30, an object 5 wide aligned right gets its
// left edge at 25. With fewer than two objects there is nothing to align to, and no edit is made.
void ReportDesigner::alignSelection(Qt::Alignment edge)
{
    DesignRefs objects;
    for (const DesignRef& ref : m_scene->selectedRefs()) {
        if (ref.isObject())
            objects << ref;
    }
    if (objects.size() < 2)
        return;
    // Taken by value, since the edit goes on to change the rectangles, the anchor's own among
    // them.
    const QRectF anchor = m_document->object(objects.first())->rect;
    m_document->edit(
        QStringLiteral("Hizala"),
        [&](ReportDesign& d) {
            for (const DesignRef& ref : objects) {
                QRectF& r = d.pages[ref.page].bands[ref.band].objects[ref.object].rect;
                if (edge == Qt::AlignLeft)
                    r.moveLeft(anchor.left());
                else if (edge == Qt::AlignRight)
                    r.moveRight(anchor.right());
                else if (edge == Qt::AlignTop)
                    r.moveTop(anchor.top());
                else if (edge == Qt::AlignBottom)
                    r.moveBottom(anchor.bottom());
            }
        },
        m_scene->selectedRefs());
}

void ReportDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // setDesign has already asked for this, but possibly before the view had its real size, so it
    // is repeated once the dialog is shown.
    m_view->showPageTop();
    m_view->setFocus();
}

// True means the window may close. Answering yes passes on the result of save, so a failed save
// keeps the window open with the changes in it; cancelling does the same.
bool ReportDesigner::confirmClose()
{
    if (!isModified())
        return true;
    switch (ui::ask(kUnsavedChanges, ui::Buttons::YesNoCancel, kDesignerTitle)) {
        case ui::Answer::Yes:
            return save();
        case ui::Answer::No:
            return true;
        default:
            return false;
    }
}

// Qt sends both the Escape key and the window's close button through reject, so the question about
// unsaved changes is asked in this one place.
void ReportDesigner::reject()
{
    if (confirmClose())
        QDialog::reject();
}

}  // namespace orv::report
