/*
 * Runs a modal window around one prepared report and keeps the page view, page label, outline and
 * toolbar in step with it. m_report and m_page are the shared state: setReport swaps in new pages,
 * and refresh passes the current page to the view and updates the navigation, print and save
 * actions. Toolbar actions, outline clicks and the find box end in the same public methods a host
 * can call. Print, export, save, open and page setup ask through replaceable functions and return
 * false on cancel as well as on failure. The toolbar must exist before setReport runs, because
 * refresh looks its actions up by name.
 */
#include "platform/report/preview/reportpreview.h"

#include <exception>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/report/export/pdfsink.h"
#include "platform/report/io/preparedreportfile.h"
#include "platform/report/preview/pagesetupdialog.h"
#include "platform/report/preview/pageview.h"
#include "platform/text/stagedfile.h"
#include "platform/text/turkishcase.h"
#include "platform/uikit/messages.h"

namespace orv::report {

namespace {

// One entry of the zoom box, tying its label to what zoomChosen hands to setZoom.
struct ZoomChoice {
    const char* text;
    ReportPreview::Zoom mode;
    // Zero for the fitting modes, where zoomChosen passes on the last percentage instead.
    int percent;
};

// The order here is the order in the box: zoomChosen and setZoom both use one index for the two,
// so entries must not be added to the box separately.
const ZoomChoice kZoomChoices[] = {
    {"Sayfa Genişliği", ReportPreview::Zoom::PageWidth, 0},
    {"Tam Sayfa", ReportPreview::Zoom::WholePage, 0},
    {"%50", ReportPreview::Zoom::Percent, 50},
    {"%75", ReportPreview::Zoom::Percent, 75},
    {"%100", ReportPreview::Zoom::Percent, 100},
    {"%150", ReportPreview::Zoom::Percent, 150},
    {"%200", ReportPreview::Zoom::Percent, 200},
};

// One export entry of the menu. The name becomes the action's object name, by which action() finds
// it.
struct ExportChoice {
    const char* name;
    const char* text;
    ExportFormat format;
};

const ExportChoice kExportChoices[] = {
    {"actionExportPdf", "PDF", ExportFormat::Pdf},    {"actionExportHtml", "HTML", ExportFormat::Html},
    {"actionExportRtf", "RTF", ExportFormat::Rtf},    {"actionExportJpeg", "JPEG", ExportFormat::Jpeg},
    {"actionExportDocx", "DOCX", ExportFormat::Docx},
};

// A saved report larger than this is no report of ours.
constexpr qint64 kMaxReportFile = qint64(1) << 30;

// Data kept in column 0 of an outline row: the 0-based page, and the distance down that page in
// millimetres, which outlineChosen turns into a scroll position.
enum OutlineRole { PageRole = Qt::UserRole, OffsetRole };

// Shows the wait cursor for the life of the object. Qt stacks override cursors, so each push needs
// its pop; the destructor does it on early returns too, and when a host's prepare throws in
// changePageSetup.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// The questions start out as real dialogs and can be replaced through the setters. The pages are
// set last, because setReport reaches into the outline, the view and the toolbar's actions.
ReportPreview::ReportPreview(PreparedReport report, QWidget* parent)
    : QDialog(parent),
      m_saveQuestion(fileDialogQuestion()),
      m_openQuestion(openFileDialogQuestion()),
      m_printerQuestion([](QPrinter& printer, QWidget* owner) {
          QPrintDialog dialog(&printer, owner);
          return dialog.exec() == QDialog::Accepted;
      }),
      m_pageSetupQuestion([](const PageSetup& setup, QWidget* owner) -> std::optional<PageSetup> {
          PageSetupDialog dialog(owner);
          dialog.setSetup(setup);
          if (dialog.exec() != QDialog::Accepted)
              return std::nullopt;
          return dialog.setup();
      })
{
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);

    m_view = new PageView;
    m_scroll = new QScrollArea(this);
    QPalette grey = m_scroll->palette();
    grey.setColor(QPalette::Dark, PageView::kBackground);
    m_scroll->setPalette(grey);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The scroll area takes ownership of the view, which was made without a parent.
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    // Watching the viewport rather than the dialog also catches room gained or lost through the
    // splitter, the outline or a scroll bar.
    m_scroll->viewport()->installEventFilter(this);

    m_outline = new QTreeWidget;
    m_outline->setObjectName(QStringLiteral("outline"));
    m_outline->setHeaderLabels({kOutlineCaption, QStringLiteral("Sayfa")});
    m_outline->setRootIsDecorated(true);
    m_outline->setUniformRowHeights(true);
    connect(m_outline, &QTreeWidget::itemClicked, this, &ReportPreview::outlineChosen);
    // Activation covers the keyboard. Where one gesture sends both signals, outlineChosen runs
    // twice with the same result.
    connect(m_outline, &QTreeWidget::itemActivated, this, &ReportPreview::outlineChosen);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->addWidget(m_outline);
    m_splitter->addWidget(m_scroll);
    // Extra window width goes to the pages, not to the outline. The starting sizes add up to the
    // dialog's width of 900.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({220, 680});
    m_outline->hide();

    buildToolBar();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_splitter, 1);

    setReport(std::move(report));
}

ReportPreview::~ReportPreview() = default;

// Makes an action owned by the dialog, wires it to the slot and puts it on the bar if there is
// one. An empty key leaves it without a shortcut. Other methods find actions by this name, so a
// rename here has to be followed there.
QAction* ReportPreview::addAction(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key,
                                  void (ReportPreview::*slot)())
{
    auto* a = new QAction(text, this);
    a->setObjectName(name);
    if (!key.isEmpty())
        a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    if (bar)
        bar->addAction(a);
    // Also registers the action on the dialog, so its shortcut does not depend on the toolbar. The
    // qualified name is needed because this class's own addAction hides QWidget's.
    QWidget::addAction(a);
    return a;
}

void ReportPreview::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    addAction(m_toolBar, QStringLiteral("actionPrint"), QStringLiteral("Yazdır"), QKeySequence::Print,
              &ReportPreview::printTriggered);
    addAction(m_toolBar, QStringLiteral("actionOpen"), QStringLiteral("Aç"), QKeySequence::Open,
              &ReportPreview::openTriggered);
    addAction(m_toolBar, QStringLiteral("actionSave"), QStringLiteral("Kaydet"), QKeySequence::Save,
              &ReportPreview::saveTriggered);

    // The dialog owns the menu, since setMenu on a tool button does not take ownership.
    auto* exportMenu = new QMenu(this);
    exportMenu->setObjectName(QStringLiteral("exportMenu"));
    for (const ExportChoice& choice : kExportChoices) {
        auto* a = exportMenu->addAction(QString::fromUtf8(choice.text));
        a->setObjectName(QLatin1String(choice.name));
        const ExportFormat format = choice.format;
        connect(a, &QAction::triggered, this, [this, format] { exportTo(format); });
    }
    exportMenu->addSeparator();
    auto* mail = exportMenu->addAction(QStringLiteral("E-posta"));
    mail->setObjectName(QStringLiteral("actionEmail"));
    connect(mail, &QAction::triggered, this, &ReportPreview::emailTriggered);
    auto* exportButton = new QToolButton(m_toolBar);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setText(QStringLiteral("Dışa Aktar"));
    exportButton->setMenu(exportMenu);
    exportButton->setPopupMode(QToolButton::InstantPopup);
    m_toolBar->addWidget(exportButton);
    m_toolBar->addSeparator();

    addAction(m_toolBar, QStringLiteral("actionFirst"), QStringLiteral("İlk"), QKeySequence(Qt::CTRL | Qt::Key_Home),
              &ReportPreview::first);
    addAction(m_toolBar, QStringLiteral("actionPrevious"), QStringLiteral("Önceki"), QKeySequence(Qt::Key_PageUp),
              &ReportPreview::previous);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    m_toolBar->addWidget(m_pageLabel);
    addAction(m_toolBar, QStringLiteral("actionNext"), QStringLiteral("Sonraki"), QKeySequence(Qt::Key_PageDown),
              &ReportPreview::next);
    addAction(m_toolBar, QStringLiteral("actionLast"), QStringLiteral("Son"), QKeySequence(Qt::CTRL | Qt::Key_End),
              &ReportPreview::last);
    m_toolBar->addSeparator();

    m_zoomBox = new QComboBox(m_toolBar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (const ZoomChoice& z : kZoomChoices)
        m_zoomBox->addItem(QString::fromUtf8(z.text));
    // The activated signal comes only from the user's choice, so setCurrentIndex in setZoom does
    // not lead back into zoomChosen.
    connect(m_zoomBox, &QComboBox::activated, this, &ReportPreview::zoomChosen);
    m_toolBar->addWidget(m_zoomBox);
    m_toolBar->addSeparator();

    m_findEdit = new QLineEdit(m_toolBar);
    m_findEdit->setObjectName(QStringLiteral("findEdit"));
    m_findEdit->setPlaceholderText(QStringLiteral("Aranacak metin"));
    m_findEdit->setClearButtonEnabled(true);
    m_findEdit->setMaximumWidth(180);
    connect(m_findEdit, &QLineEdit::returnPressed, this, &ReportPreview::findFromEdit);
    m_toolBar->addWidget(m_findEdit);
    addAction(m_toolBar, QStringLiteral("actionFind"), QStringLiteral("Bul"), QKeySequence(Qt::Key_F3),
              &ReportPreview::findFromEdit);
    // This action has no button; adding it to the dialog is what makes the shortcut work.
    // Selecting the old text lets the next typing replace it.
    auto* focusFind = new QAction(this);
    focusFind->setShortcut(QKeySequence::Find);
    connect(focusFind, &QAction::triggered, m_findEdit, [this] {
        m_findEdit->setFocus();
        m_findEdit->selectAll();
    });
    QWidget::addAction(focusFind);
    m_toolBar->addSeparator();

    QAction* outline =
        addAction(m_toolBar, QStringLiteral("actionOutline"), kOutlineCaption, {}, &ReportPreview::outlineToggled);
    outline->setCheckable(true);
    // Stays off until setPageSetup supplies a function that can prepare the report again.
    addAction(m_toolBar, QStringLiteral("actionPageSetup"), QStringLiteral("Sayfa Yapısı"), {},
              &ReportPreview::pageSetupTriggered)
        ->setEnabled(false);
    addAction(m_toolBar, QStringLiteral("actionClose"), QStringLiteral("Kapat"), {}, &ReportPreview::reject);
}

// Searches all descendants, so the entries of the export menu are found as well. An unknown name
// gives null.
QAction* ReportPreview::action(const QString& objectName) const { return findChild<QAction*>(objectName); }

// Replaces the pages but stays at the same page number where it can, so a new page setup does not
// throw the reader back to the start.
void ReportPreview::setReport(PreparedReport report)
{
    m_report = std::move(report);
    setWindowTitle(m_report.name.isEmpty() ? kPreviewTitle : m_report.name);
    // The hit is a page and item index into the old report and means nothing in the new one. With
    // it gone, the next find starts at the page shown.
    m_hitPage = m_hitItem = -1;
    m_hitRect = QRectF();
    // On index 6 with a new report of 4 pages this gives 3; with no pages the inner max keeps the
    // upper bound at 0.
    m_page = std::clamp(m_page, 0, std::max(0, pageCount() - 1));
    fillOutline();
    refresh();
    applyZoom();
}

// Rebuilds the tree from the entries of each page in order. The stack of open groups is kept from
// one page to the next, so a group can have children on later pages.
void ReportPreview::fillOutline()
{
    m_outline->clear();
    // Groups hang under the last open group of the level above, across
    // pages, as the report nests them.
    QVector<QTreeWidgetItem*> open;
    bool groups = false;
    for (int p = 0; p < pageCount(); ++p) {
        for (const OutlineEntry& entry : m_report.pages.at(p).outline) {
            groups = true;
            // The stack's size is the depth reached. For levels 0, 1, 1, 0 the second 1 closes the
            // first and hangs under the same parent, and the last 0 empties the stack and becomes
            // a top row.
            while (open.size() > entry.level)
                open.removeLast();
            auto* item = open.isEmpty() ? new QTreeWidgetItem(m_outline) : new QTreeWidgetItem(open.last());
            item->setText(0, entry.text);
            item->setText(1, QString::number(p + 1));
            item->setData(0, PageRole, p);
            item->setData(0, OffsetRole, entry.y);
            open << item;
        }
    }
    // Without groups each page gets a plain row at offset 0, so the outline still serves for
    // navigation once the user turns it on.
    if (!groups) {
        for (int p = 0; p < pageCount(); ++p) {
            auto* item = new QTreeWidgetItem(m_outline, {kOutlinePage.arg(p + 1), QString::number(p + 1)});
            item->setData(0, PageRole, p);
            item->setData(0, OffsetRole, 0.0);
        }
    }
    m_outline->expandAll();
    m_outline->resizeColumnToContents(1);
    // A report with groups opens the outline and one without hides it, whatever the user had
    // chosen before.
    setOutlineVisible(groups);
}

// Keeps the check mark and the tree together. setChecked does not send triggered, so
// outlineToggled is not called again.
void ReportPreview::setOutlineVisible(bool visible)
{
    m_outline->setVisible(visible);
    action(QStringLiteral("actionOutline"))->setChecked(visible);
}

// isHidden tells whether the tree itself was hidden; isVisible would also be false while the
// dialog is not on screen.
bool ReportPreview::outlineVisible() const { return !m_outline->isHidden(); }

void ReportPreview::outlineToggled() { setOutlineVisible(action(QStringLiteral("actionOutline"))->isChecked()); }

void ReportPreview::outlineChosen(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The page has to change first, because showPage scrolls to the top and would undo the
    // position set below.
    showPage(item->data(0, PageRole).toInt());
    const double y = item->data(0, OffsetRole).toDouble();
    // Backing off by the margin leaves a gap above the group. The scroll bar clamps the value, so
    // a group near the foot of the page may end up lower in the view.
    m_scroll->verticalScrollBar()->setValue(m_view->toWidget(QRectF(0, y, 1, 1)).top() - PageView::kMargin);
}

void ReportPreview::setPageSetup(const PageSetup& setup, Reprepare reprepare)
{
    m_setup = setup;
    m_reprepare = std::move(reprepare);
    // An empty function turns the action off again, in line with the check in changePageSetup.
    action(QStringLiteral("actionPageSetup"))->setEnabled(bool(m_reprepare));
}

void ReportPreview::showPage(int index)
{
    if (pageCount() == 0)
        return;
    // The clamp lets previous and next pass an index beyond either end: -1 gives page 0.
    m_page = std::clamp(index, 0, pageCount() - 1);
    refresh();
    m_scroll->verticalScrollBar()->setValue(0);
}

// Brings the view, label and actions in line with m_report and m_page. It neither scrolls nor
// changes the zoom; callers do that where they need it.
void ReportPreview::refresh()
{
    const int count = pageCount();
    m_view->setPage(count ? m_report.pages.at(m_page) : PreparedPage{});
    // The highlight shows only on the page of the hit, and returns when the user comes back to it.
    // With no hit, m_hitPage is -1 and matches no page.
    m_view->setHighlight(m_hitPage == m_page ? m_hitRect : QRectF());
    m_pageLabel->setText(kPageOf.arg(count ? m_page + 1 : 0).arg(count));
    const bool notFirst = m_page > 0;
    const bool notLast = m_page + 1 < count;
    action(QStringLiteral("actionFirst"))->setEnabled(notFirst);
    action(QStringLiteral("actionPrevious"))->setEnabled(notFirst);
    action(QStringLiteral("actionNext"))->setEnabled(notLast);
    action(QStringLiteral("actionLast"))->setEnabled(notLast);
    action(QStringLiteral("actionPrint"))->setEnabled(count > 0);
    action(QStringLiteral("actionSave"))->setEnabled(count > 0);
}

// Stores the mode and percentage, selects the matching entry in the box and resizes the page.
void ReportPreview::setZoom(Zoom mode, int percent)
{
    m_zoomMode = mode;
    m_zoomPercent = std::clamp(percent, 10, 800);
    for (int i = 0; i < int(std::size(kZoomChoices)); ++i) {
        // Fitting entries match by mode alone, since their percentage in the table is 0.
        if (kZoomChoices[i].mode == mode && (mode != Zoom::Percent || kZoomChoices[i].percent == m_zoomPercent))
            m_zoomBox->setCurrentIndex(i);
    }
    applyZoom();
}

void ReportPreview::zoomChosen(int index)
{
    // Passing 0 on for a fitting mode would be clamped to 10 and lose the percentage last used.
    if (index >= 0 && index < int(std::size(kZoomChoices)))
        setZoom(kZoomChoices[index].mode, kZoomChoices[index].percent ? kZoomChoices[index].percent : m_zoomPercent);
}

double ReportPreview::zoomFactor() const
{
    // An empty report is measured as an A4 sheet, so the division below still has a paper size.
    const QSizeF paper = pageCount() ? m_report.pages.at(m_page).paperSize : QSizeF(210, 297);
    // Without the vertical scroll bar's width in reserve, fitting the width
    // would bring in a horizontal scroll bar.
    const int scrollBar = m_zoomMode == Zoom::PageWidth && !m_scroll->verticalScrollBar()->isVisible()
                              ? m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                              : 0;
    // For a 680 pixel viewport, a hidden scroll bar of 16 and margins of 12, the width left is 680
    // - 24 - 16 = 640.
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PageView::kMargin + scrollBar, 2 * PageView::kMargin);
    // 640 pixels over 210 mm give about 3.05 pixels per millimetre. The max keeps the zoom above
    // zero when the viewport is narrower than the margins.
    const double byWidth = std::max(1, room.width()) / paper.width();
    switch (m_zoomMode) {
        case Zoom::PageWidth:
            return byWidth;
        case Zoom::WholePage:
            // The smaller of the two factors is the one at which both sides fit.
            return std::min(byWidth, std::max(1, room.height()) / paper.height());
        case Zoom::Percent:
            // Pixels per millimetre at true size, times the percentage: at 96 dpi, 100 percent is
            // 96 / 25.4, about 3.78.
            return logicalDpiX() / 25.4 * m_zoomPercent / 100.0;
    }
    return byWidth;
}

void ReportPreview::applyZoom()
{
    if (m_view)
        m_view->setZoom(zoomFactor());
}

// A percentage zoom does not depend on the room, so resizes leave it alone. The event is passed
// on, as the scroll area needs it too.
bool ReportPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The fitting zooms follow the room the scroll area actually has.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_zoomMode != Zoom::Percent)
        applyZoom();
    return QDialog::eventFilter(watched, event);
}

bool ReportPreview::find(const QString& text)
{
    if (text.isEmpty() || pageCount() == 0)
        return false;
    const QString needle = orv::text::turkishLower(text);
    // The lowered texts are compared, so the same word in other capitals goes on from the last
    // hit, while a new word starts at the page shown.
    if (needle != m_findText) {
        m_findText = needle;
        m_hitPage = -1;
        m_hitItem = -1;
    }
    // Start after the last hit, or at the top of the page shown.
    int page = m_hitPage >= 0 ? m_hitPage : m_page;
    int item = m_hitPage >= 0 ? m_hitItem + 1 : 0;
    const int count = pageCount();
    // One pass more than there are pages, so the starting page is visited again from its first
    // item. With 3 pages and the last hit at page 1, item 4, the order is page 1 from item 5, page
    // 2, page 0, then page 1 from item 0. A sole hit is thus found again.
    for (int visited = 0; visited <= count; ++visited) {
        const QVector<PreparedItem>& items = m_report.pages.at(page).items;
        for (; item < items.size(); ++item) {
            const PreparedItem& it = items.at(item);
            if (it.kind == PreparedItem::Kind::Text && orv::text::turkishLower(it.text).contains(needle)) {
                m_hitPage = page;
                m_hitItem = item;
                m_hitRect = it.rect;
                // Sets the page directly instead of through showPage, as the scrolling here goes
                // to the hit and not to the top.
                m_page = page;
                refresh();
                m_scroll->ensureVisible(m_view->toWidget(it.rect).center().x(), m_view->toWidget(it.rect).center().y(),
                                        50, 80);
                return true;
            }
        }
        page = (page + 1) % count;
        item = 0;
    }
    // Clears the old highlight before the message appears. The next try starts at the page shown.
    m_hitPage = m_hitItem = -1;
    m_hitRect = QRectF();
    refresh();
    orv::ui::showInformation(kNotFound.arg(text));
    return false;
}

void ReportPreview::findFromEdit() { find(m_findEdit->text()); }

bool ReportPreview::print()
{
    if (pageCount() == 0)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    selectPrinter(printer, m_printerName);
    printer.setDocName(m_report.name);
    printer.setFromTo(1, pageCount());
    // Gives the print dialog the paper of the page shown; printReport sets the layout again for
    // each page.
    printer.setPageLayout(PdfSink::pageLayout(m_report.pages.at(m_page).paperSize));
    if (!m_printerQuestion(printer, this))
        return false;
    // printReport understands page ranges only, so the current page becomes a range of one: index
    // 6 is printed as 7 to 7.
    if (printer.printRange() == QPrinter::CurrentPage) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(m_page + 1, m_page + 1);
    }
    WaitCursor wait;
    if (!printReport(m_report, printer)) {
        orv::ui::showError(kPrintFailed);
        return false;
    }
    return true;
}

// Takes its base from the mail attachment's name, so that name has to end in a four-character
// suffix for the chop to leave the base whole.
QString ReportPreview::suggestedFileName(ExportFormat format) const
{
    QString base = EmailSender::attachmentName(m_report.name);
    base.chop(4);  // ".pdf"
    return base + u'.' + exportSuffix(format);
}

bool ReportPreview::exportTo(ExportFormat format)
{
    QString file = m_saveQuestion(this, QStringLiteral("Dışa Aktar"), exportFilter(format), suggestedFileName(format));
    if (file.isEmpty())
        return false;
    // A suffix is added only to a bare name; one the user typed is kept, even if it differs from
    // the format's.
    if (QFileInfo(file).suffix().isEmpty())
        file += u'.' + exportSuffix(format);
    ExportResult result;
    {
        // The block ends the wait cursor before an error message is shown.
        WaitCursor wait;
        result = exportReport(m_report, format, file);
    }
    if (!result.ok)
        orv::ui::showError(result.error);
    return result.ok;
}

bool ReportPreview::saveReport()
{
    // Cutting three letters from a name such as "Liste.pdf" leaves "Liste." with its dot, ready
    // for the suffix of prepared reports.
    QString file = m_saveQuestion(this, kSaveReportCaption, kPreparedReportFilter,
                                  suggestedFileName(ExportFormat::Pdf).chopped(3) + kPreparedReportSuffix);
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().isEmpty())
        file += u'.' + kPreparedReportSuffix;
    bool saved = false;
    {
        WaitCursor wait;
        const QByteArray bytes = savePreparedReport(m_report);
        orv::text::StagedFile staged(file);
        // The chain stops at the first failure, so commit is reached only after the full number of
        // bytes was written.
        saved = staged.open() && staged.device().write(bytes) == bytes.size() && staged.commit();
    }
    if (!saved)
        orv::ui::showError(kCannotWriteFile.arg(file));
    return saved;
}

bool ReportPreview::openReport()
{
    const QString file = m_openQuestion(this, kOpenReportCaption, kPreparedReportFilter);
    if (file.isEmpty())
        return false;
    // Loads into a local first, so an unreadable file leaves the report on screen as it was.
    PreparedReportLoad loaded;
    {
        WaitCursor wait;
        QFile in(file);
        // The size is checked before readAll, which would otherwise bring a file of any size into
        // memory. A file of exactly the limit still passes.
        if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxReportFile) {
            loaded.error = kCannotReadFile.arg(file);
        } else {
            loaded = loadPreparedReport(in.readAll());
            if (!loaded.ok)
                loaded.error = kCannotReadFile.arg(file) + u'\n' + loaded.error;
        }
    }
    if (!loaded.ok) {
        orv::ui::showError(loaded.error);
        return false;
    }
    m_reprepare = {};
    action(QStringLiteral("actionPageSetup"))->setEnabled(false);
    // setReport keeps the page number, so a newly opened file has to be put back to its first page
    // beforehand.
    m_page = 0;
    setReport(std::move(loaded.report));
    return true;
}

bool ReportPreview::sendEmail()
{
    ExportResult result;
    {
        WaitCursor wait;
        result = m_mail.send(m_report);
    }
    if (!result.ok)
        orv::ui::showError(result.error);
    return result.ok;
}

// Asks for a setup and has the host prepare the pages again. Cancelling, choosing the same setup
// or getting nothing back from the host leaves the pages as they are and returns false.
bool ReportPreview::changePageSetup()
{
    if (!m_reprepare)
        return false;
    const std::optional<PageSetup> chosen = m_pageSetupQuestion(m_setup, this);
    if (!chosen || *chosen == m_setup)
        return false;
    std::optional<PreparedReport> prepared;
    try {
        // Declared inside the try, so the normal cursor is back before the handler shows its
        // message.
        WaitCursor wait;
        prepared = m_reprepare(*chosen);
    } catch (const std::exception& e) {
        // The host's prepare reads the database; its errors stop here so
        // that they never unwind through the event loop.
        orv::ui::showError(kErrorPrefix + QString::fromUtf8(e.what()));
        return false;
    }
    if (!prepared)
        return false;
    // Stored only once new pages exist; after a failure the dialog therefore opens again with the
    // setup of the pages still shown.
    m_setup = *chosen;
    setReport(std::move(*prepared));
    return true;
}

}  // namespace orv::report
