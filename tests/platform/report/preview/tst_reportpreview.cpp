/*
 * Drives the report preview window as a user would and checks the resulting pages, labels, files
 * and messages. Fixtures build a three-page report in memory, with or without outline entries, and
 * the tests reach actions and widgets by object name. File, printer and page setup dialogs are
 * replaced by callbacks that return a prepared answer, so nothing waits for a person. Messages go
 * to a scripted sink that is renewed before each test, so a test counts them from zero. Exported,
 * saved and printed files share one temporary directory, where each test uses file names of its
 * own.
 */
#include <functional>
#include <stdexcept>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "platform/report/io/preparedreportfile.h"
#include "platform/report/preview/pagesetupdialog.h"
#include "platform/report/preview/pageview.h"
#include "platform/report/preview/reportpreview.h"
#include "platform/uikit/messages.h"

using namespace orv::report;

namespace {

// The rectangle is in millimetres. The kind is not set, so this relies on PreparedItem starting
// out as a text.
PreparedItem text(const QString& s, QRectF rect, double size = 10, bool bold = false)
{
    PreparedItem item;
    item.text = s;
    item.rect = rect;
    item.font.pointSize = size;
    item.font.bold = bold;
    return item;
}

// A knitted label sheet: two columns of labels, three labels a column.
PreparedPage labelSheet(int firstId)
{
    // The paper size is left at its default, which has to hold labels reaching 204.5 mm across and
    // 287.2 mm down.
    PreparedPage page;
    for (int k = 0; k < 6; ++k) {
        const int id = firstId + k;
        // Labels fill a column downwards before the next begins: k = 4 is column 1, row 1, with
        // its corner at (105.5, 103.1). Rows start at 10, 103.1 and 196.2, the heights
        // groupedFixture() uses for its outline.
        const QPointF at(4.5 + (k / 3) * 101, 10 + (k % 3) * 93.1);
        // Takes the item by value, so the shift from label to page coordinates touches only the
        // copy. The rectangles below stay relative to the label's corner, and code can be copied
        // for qr after it was placed.
        auto place = [&](PreparedItem item) {
            item.rect.translate(at);
            page.items << item;
        };
        PreparedItem frame;
        frame.kind = PreparedItem::Kind::Rectangle;
        frame.rect = QRectF(0, 0, 99, 91);
        frame.lineWidth = 0.3;
        place(frame);
        place(text(QStringLiteral("KALİTE-%1").arg(id), QRectF(3, 3, 60, 7), 14, true));
        place(text(QStringLiteral("Orvela Tekstil A.Ş."), QRectF(3, 10, 60, 5), 8));
        place(text(QStringLiteral("Süprem, penye"), QRectF(3, 16, 60, 5), 9));
        // The only text on a label with the slash form Pamuk/Elastan, so a search for that finds
        // one hit per label.
        place(text(QStringLiteral("Kumaş Tanımı: Pamuk/Elastan"), QRectF(3, 22, 93, 5)));
        place(text(QStringLiteral("Gramaj: 180 ± 5 g/m²   En: 175 ± 3 cm"), QRectF(3, 28, 93, 5)));
        place(text(QStringLiteral("%95 Pamuk %5 Elastan"), QRectF(3, 34, 93, 5)));
        place(text(QStringLiteral("ID:"), QRectF(3, 45, 8, 5)));
        PreparedItem code;
        code.kind = PreparedItem::Kind::Barcode;
        code.text = QString::number(id);
        code.rect = QRectF(11, 42, 45, 16);
        code.font.pointSize = 8;
        place(code);
        PreparedItem qr = code;
        qr.symbology = Symbology::QrCode;
        qr.text = QStringLiteral("https://ornek.com.tr/kartela/%1").arg(id);
        qr.rect = QRectF(68, 40, 26, 26);
        place(qr);
        for (int s = 0; s < 6; ++s) {
            PreparedItem care;
            care.kind = PreparedItem::Kind::CheckBox;
            care.checked = s % 2 == 0;
            care.rect = QRectF(3 + s * 10, 72, 8, 8);
            place(care);
        }
    }
    return page;
}

PreparedReport fixture()
{
    PreparedReport report;
    report.name = QStringLiteral("Etiket");
    // Ids run on across the pages, which start at 10001, 10007 and 10013; label 10008 is therefore
    // on the page with index 1.
    for (int p = 0; p < 3; ++p)
        report.pages << labelSheet(10001 + p * 6);
    // Found on the last page only, so a search for it has to cross pages.
    report.pages[2].items << text(QStringLiteral("ÖZEL NOT: İade"), QRectF(10, 285, 80, 6));
    return report;
}

// The label sheets grouped by fair and by sample kind, for the outline.
PreparedReport groupedFixture()
{
    PreparedReport report = fixture();
    // An entry holds its depth, its text and its height on the page. An entry of depth 1 hangs
    // under the nearest entry of depth 0 before it.
    report.pages[0].outline << OutlineEntry{0, QStringLiteral("Fuar 2025"), 10}
                            << OutlineEntry{1, QStringLiteral("Örme"), 10}
                            << OutlineEntry{1, QStringLiteral("Dokuma"), 196.2};
    report.pages[2].outline << OutlineEntry{0, QStringLiteral("Fuar 2026"), 103.1}
                            << OutlineEntry{1, QStringLiteral("Örme"), 103.1};
    return report;
}

// Flattens the outline to one string per row, parents before children: a dash per level, the first
// column, an @ and the page number from the second column. Örme under a fair on page 3 becomes
// -Örme@3.
QStringList outlineTexts(const QTreeWidget& tree)
{
    QStringList texts;
    // A std::function rather than auto, because the lambda has to call itself by name.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        texts << QString(depth, u'-') + item->text(0) + u'@' + item->text(1);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return texts;
}

// Relies on the preview giving its label the object name pageLabel; findChild returns null for an
// unknown name.
QString pageLabel(const ReportPreview& preview)
{
    return preview.findChild<QLabel*>(QStringLiteral("pageLabel"))->text();
}

}  // namespace

// Qt Test runs the private slots in their order here, with init() before each test. A failed check
// returns from the slot, so later lines may build on earlier checks.
class TestReportPreview : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<orv::ui::ScriptedMessages> m_messages;
    // Lives as long as the test object, so files written by one test are still there in the next.
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        m_messages = std::make_shared<orv::ui::ScriptedMessages>();
        orv::ui::setMessageSink(m_messages);
    }

    void navigatesPages()
    {
        ReportPreview preview(fixture());
        QCOMPARE(preview.windowTitle(), QStringLiteral("Etiket"));
        // The label counts from 1, while currentPage() counts from 0.
        QCOMPARE(pageLabel(preview), QStringLiteral("Sayfa 1 / 3"));
        QVERIFY(!preview.action(QStringLiteral("actionPrevious"))->isEnabled());

        preview.action(QStringLiteral("actionNext"))->trigger();
        QCOMPARE(preview.currentPage(), 1);
        QCOMPARE(pageLabel(preview), QStringLiteral("Sayfa 2 / 3"));
        preview.action(QStringLiteral("actionLast"))->trigger();
        QCOMPARE(preview.currentPage(), 2);
        QVERIFY(!preview.action(QStringLiteral("actionNext"))->isEnabled());
        // On the last page a further trigger must change nothing.
        preview.action(QStringLiteral("actionNext"))->trigger();
        QCOMPARE(preview.currentPage(), 2);
        preview.action(QStringLiteral("actionPrevious"))->trigger();
        QCOMPARE(preview.currentPage(), 1);
        preview.action(QStringLiteral("actionFirst"))->trigger();
        QCOMPARE(pageLabel(preview), QStringLiteral("Sayfa 1 / 3"));

        // A report without name or pages gets the general title, a count of 0 / 0 and nothing to
        // print.
        ReportPreview empty(PreparedReport{});
        QCOMPARE(empty.windowTitle(), kPreviewTitle);
        QCOMPARE(pageLabel(empty), QStringLiteral("Sayfa 0 / 0"));
        QVERIFY(!empty.action(QStringLiteral("actionPrint"))->isEnabled());
    }

    void zoomFitsThePageToTheWindow()
    {
        ReportPreview preview(fixture());
        preview.resize(900, 700);
        preview.show();
        // The viewport has its real size only once the window is shown and laid out, so this comes
        // before room is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto* view = preview.findChild<PageView*>();
        auto* scroll = preview.findChild<QScrollArea*>();
        const QSize room = scroll->viewport()->size();

        preview.setZoom(ReportPreview::Zoom::WholePage);
        QVERIFY(view->width() <= room.width() && view->height() <= room.height());
        // In a 900 by 700 window the height limits the upright page, so the page must fill it to
        // within 2 pixels. The check above alone would also pass for a tiny page.
        QVERIFY(view->height() >= room.height() - 2);

        preview.setZoom(ReportPreview::Zoom::PageWidth);
        // The viewport is read again instead of using room, because a vertical scroll bar may have
        // narrowed it.
        QVERIFY(view->width() <= scroll->viewport()->width());
        QVERIFY(view->width() >= scroll->viewport()->width() - 24);
        QVERIFY(view->height() > room.height());

        preview.setZoom(ReportPreview::Zoom::Percent, 100);
        // The factor is in pixels per millimetre: at 96 dpi, 100 percent is 96 / 25.4, about 3.78.
        QCOMPARE(preview.zoomFactor(), preview.logicalDpiX() / 25.4);
        QCOMPARE(preview.findChild<QComboBox*>(QStringLiteral("zoomBox"))->currentText(), QStringLiteral("%100"));

        // A fitting zoom follows the window.
        preview.setZoom(ReportPreview::Zoom::PageWidth);
        const int before = view->width();
        // The new size takes effect through events, hence the retried check. The window grows by
        // 300 pixels, and the view must gain more than 200 of them.
        preview.resize(1200, 700);
        QTRY_VERIFY(view->width() > before + 200);
    }

    void findMovesToTheHitAcrossPages()
    {
        ReportPreview preview(fixture());
        // Lower case by the Turkish rules: "iade" finds "İade", "kalite-10008" finds "KALİTE-10008".
        QVERIFY(preview.find(QStringLiteral("iade")));
        QCOMPARE(preview.currentPage(), 2);
        // A hit is reported as the rectangle of the item that holds the text, here the note added
        // in fixture().
        QCOMPARE(preview.findHit(), QRectF(10, 285, 80, 6));

        // This hit lies before the current page, so the search must not stop at the end of the
        // report.
        QVERIFY(preview.find(QStringLiteral("kalite-10008")));
        QCOMPARE(preview.currentPage(), 1);

        // Repeating the search goes on to the next hit, and around.
        preview.showPage(0);
        QVERIFY(preview.find(QStringLiteral("Pamuk/Elastan")));
        const QRectF firstHit = preview.findHit();
        QVERIFY(preview.find(QStringLiteral("Pamuk/Elastan")));
        QCOMPARE(preview.currentPage(), 0);
        QVERIFY(preview.findHit() != firstHit);
        // The text occurs 18 times. Two searches are done, so 17 more make the 19th, which is the
        // first hit again.
        for (int i = 0; i < 17; ++i)  // six labels a page, three pages
            QVERIFY(preview.find(QStringLiteral("Pamuk/Elastan")));
        QCOMPARE(preview.currentPage(), 0);
        QCOMPARE(preview.findHit(), firstHit);
        QVERIFY(m_messages->shown().isEmpty());

        // A miss returns false, shows one message and clears the previous hit.
        QVERIFY(!preview.find(QStringLiteral("Yün")));
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().text, kNotFound.arg(QStringLiteral("Yün")));
        QVERIFY(preview.findHit().isNull());
    }

    void exportsThroughTheMenu()
    {
        ReportPreview preview(fixture());
        QStringList filters;
        QStringList suggestions;
        // One answer per export, in the order of the triggers below: a name without extension, a
        // name with one, an empty string for cancel, and a path in a missing directory.
        // takeFirst() needs an entry, so a further export needs a further answer.
        QStringList answers = {m_dir.filePath(QStringLiteral("etiket")), m_dir.filePath(QStringLiteral("sayfa.jpg")),
                               QString(), QStringLiteral("/nonexistent-orvela-dir/x.pdf")};
        preview.setSaveFileQuestion([&](QWidget*, const QString&, const QString& filter, const QString& suggested) {
            filters << filter;
            suggestions << suggested;
            return answers.takeFirst();
        });

        preview.action(QStringLiteral("actionExportPdf"))->trigger();
        // The answer was etiket, so the extension has to be added.
        QVERIFY(QFileInfo(m_dir.filePath(QStringLiteral("etiket.pdf"))).size() > 0);
        preview.action(QStringLiteral("actionExportJpeg"))->trigger();
        // The name typed for the first page, the next pages numbered from 2.
        for (const char* page : {"sayfa.jpg", "sayfa_2.jpg", "sayfa_3.jpg"})
            QVERIFY(QFileInfo::exists(m_dir.filePath(QLatin1String(page))));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("sayfa_1.jpg"))));
        // Compared before the two exports below add more entries to both lists.
        QCOMPARE(filters, (QStringList{exportFilter(ExportFormat::Pdf), exportFilter(ExportFormat::Jpeg)}));
        QCOMPARE(suggestions, (QStringList{QStringLiteral("Etiket.pdf"), QStringLiteral("Etiket.jpg")}));
        QVERIFY(m_messages->shown().isEmpty());

        preview.action(QStringLiteral("actionExportPdf"))->trigger();  // cancelled
        QVERIFY(m_messages->shown().isEmpty());
        preview.action(QStringLiteral("actionExportPdf"))->trigger();  // unwritable
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().kind, orv::ui::MessageKind::Error);
        QVERIFY(m_messages->shown().first().text.contains(QStringLiteral("/nonexistent-orvela-dir/x.pdf")));
    }

    void emailHandsThePdfToTheLauncher()
    {
        ReportPreview preview(fixture());
        QStringList arguments;
        // Stands in for the launcher: it keeps the arguments and starts no mail program.
        preview.setEmailSender(EmailSender([&](const QString&, const QStringList& a) {
            arguments = a;
            return true;
        }));
        preview.action(QStringLiteral("actionEmail"))->trigger();
        const int at = arguments.indexOf(QStringLiteral("--attach"));
        QVERIFY(at >= 0);
        // The path follows the --attach argument. value() gives an empty string past the end of
        // the list, and the next check then fails before anything is deleted.
        const QFileInfo pdf(arguments.value(at + 1));
        QVERIFY(pdf.exists() && pdf.size() > 0);
        // Deletes the directory around the PDF with its whole content, so this relies on the PDF
        // having a directory to itself.
        QDir(pdf.path()).removeRecursively();
        QVERIFY(m_messages->shown().isEmpty());
    }

    void pageSetupPreparesAgain()
    {
        ReportPreview preview(fixture());
        // Page setup stays disabled until there is a function that can prepare the report again.
        QVERIFY(!preview.action(QStringLiteral("actionPageSetup"))->isEnabled());

        QList<PageSetup> asked;
        bool fail = false;
        preview.setPageSetup(PageSetup(), [&](const PageSetup& setup) -> std::optional<PreparedReport> {
            // Recorded before the throw, so a failed attempt is counted too.
            asked << setup;
            if (fail)
                throw std::runtime_error("bağlantı koptu");
            PreparedReport again;
            again.name = QStringLiteral("Etiket");
            PreparedPage page;
            page.paperSize = setup.orientedSize();
            again.pages << page << page;
            return again;
        });
        QVERIFY(preview.action(QStringLiteral("actionPageSetup"))->isEnabled());
        // The new report will have two pages, so leaving the third one open shows that the current
        // page drops to the last, index 1.
        preview.showPage(2);

        // Empty means cancelled. The question's lambda captures this by reference, so assigning to
        // it changes the next answer.
        std::optional<PageSetup> answer;
        preview.setPageSetupQuestion([&](const PageSetup&, QWidget*) { return answer; });
        preview.action(QStringLiteral("actionPageSetup"))->trigger();  // cancelled
        QVERIFY(asked.isEmpty());

        PageSetup landscape;
        landscape.landscape = true;
        landscape.margins = QMarginsF(5, 5, 5, 5);
        answer = landscape;
        preview.action(QStringLiteral("actionPageSetup"))->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first(), landscape);
        QCOMPARE(preview.pageCount(), 2);
        QCOMPARE(preview.currentPage(), 1);
        QCOMPARE(preview.report().pages.first().paperSize, QSizeF(297, 210));
        QCOMPARE(pageLabel(preview), QStringLiteral("Sayfa 2 / 2"));

        fail = true;
        answer->margins = QMarginsF(1, 1, 1, 1);
        preview.action(QStringLiteral("actionPageSetup"))->trigger();
        QCOMPARE(asked.size(), 2);
        // The exception must end inside the preview: the earlier two pages stay, and its text
        // appears in one message.
        QCOMPARE(preview.pageCount(), 2);
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().text, QStringLiteral("Hata: bağlantı koptu"));
    }

    // "Kaydet" writes the pages; "Aç" shows them again in another preview,
    // with nothing left to prepare again; a damaged file is refused.
    void savesAndOpensAPreparedReport()
    {
        ReportPreview preview(groupedFixture());
        // Set only to enable page setup, so that the end of the test can see an opened file
        // disable it.
        preview.setPageSetup(PageSetup(), [](const PageSetup&) { return std::optional<PreparedReport>(); });
        QStringList filters;
        preview.setSaveFileQuestion(
            [&](QWidget*, const QString& caption, const QString& filter, const QString& suggested) {
                filters << caption + u'|' + filter + u'|' + suggested;
                return m_dir.filePath(QStringLiteral("kayit"));
            });
        QVERIFY(preview.action(QStringLiteral("actionSave"))->isEnabled());
        preview.action(QStringLiteral("actionSave"))->trigger();
        QCOMPARE(filters,
                 QStringList{kSaveReportCaption + u'|' + kPreparedReportFilter + QStringLiteral("|Etiket.orp")});
        const QString saved = m_dir.filePath(QStringLiteral("kayit.orp"));
        QVERIFY(QFileInfo(saved).size() > 0);

        // Starts empty, so whatever it shows later can only come from the file.
        ReportPreview other(PreparedReport{});
        QVERIFY(!other.action(QStringLiteral("actionSave"))->isEnabled());
        QString answer = saved;
        // A wrong caption or filter is answered with an empty name, and the page count checked
        // below is then not reached.
        other.setOpenFileQuestion([&](QWidget*, const QString& caption, const QString& filter) {
            return caption == kOpenReportCaption && filter == kPreparedReportFilter ? answer : QString();
        });
        other.action(QStringLiteral("actionOpen"))->trigger();
        QCOMPARE(other.pageCount(), 3);
        QCOMPARE(other.windowTitle(), QStringLiteral("Etiket"));
        QCOMPARE(pageLabel(other), QStringLiteral("Sayfa 1 / 3"));
        QVERIFY(other.find(QStringLiteral("özel not")));
        QCOMPARE(other.currentPage(), 2);
        QCOMPARE(outlineTexts(*other.outline()), outlineTexts(*preview.outline()));
        QVERIFY(m_messages->shown().isEmpty());

        QFile damaged(m_dir.filePath(QStringLiteral("bozuk.orp")));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        QFile good(saved);
        QVERIFY(good.open(QIODevice::ReadOnly));
        // Only the first 200 bytes, so the file begins correctly and then breaks off. Closing it
        // flushes the bytes before the preview reads them.
        damaged.write(good.readAll().left(200));
        damaged.close();
        answer = damaged.fileName();
        preview.setOpenFileQuestion([&](QWidget*, const QString&, const QString&) { return answer; });
        // A refused file must leave both the pages and the page setup function in place.
        QVERIFY(!preview.openReport());
        QCOMPARE(preview.pageCount(), 3);  // the pages shown stay
        QVERIFY(preview.action(QStringLiteral("actionPageSetup"))->isEnabled());
        QCOMPARE(m_messages->shown().size(), 1);
        QCOMPARE(m_messages->shown().first().kind, orv::ui::MessageKind::Error);
        QVERIFY(m_messages->shown().first().text.startsWith(kCannotReadFile.arg(damaged.fileName()) + u'\n'));

        answer = saved;
        QVERIFY(preview.openReport());
        QVERIFY(!preview.action(QStringLiteral("actionPageSetup"))->isEnabled());
    }

    void outlineListsGroupsAndPages()
    {
        ReportPreview grouped(groupedFixture());
        QVERIFY(grouped.outlineVisible());
        QVERIFY(grouped.action(QStringLiteral("actionOutline"))->isChecked());
        QCOMPARE(outlineTexts(*grouped.outline()),
                 (QStringList{"Fuar 2025@1", "-Örme@1", "-Dokuma@1", "Fuar 2026@3", "-Örme@3"}));
        QTreeWidgetItem* lastFair = grouped.outline()->topLevelItem(1)->child(0);
        // Emitting the signal stands in for a mouse click. The row is Örme under Fuar 2026 on page
        // 3, hence index 2.
        emit grouped.outline()->itemClicked(lastFair, 0);
        QCOMPARE(grouped.currentPage(), 2);

        ReportPreview plain(fixture());
        // Without groups the outline starts hidden and lists one row per page.
        QVERIFY(!plain.outlineVisible());
        QCOMPARE(outlineTexts(*plain.outline()), (QStringList{"Sayfa 1@1", "Sayfa 2@2", "Sayfa 3@3"}));
        plain.action(QStringLiteral("actionOutline"))->trigger();
        QVERIFY(plain.outlineVisible());
        emit plain.outline()->itemActivated(plain.outline()->topLevelItem(1), 0);
        QCOMPARE(plain.currentPage(), 1);
    }

    void pageSetupDialogEditsTheSetup()
    {
        PageSetupDialog dialog;
        PageSetup label;
        // Matches no listed paper, so the box shows Özel and the exact decimals have to survive
        // the round trip.
        label.paperSize = QSizeF(100.6, 76.6);
        label.margins = QMarginsF(2, 3, 4, 5);
        label.columns.count = 2;
        dialog.setSetup(label);
        auto* paper = dialog.findChild<QComboBox*>(QStringLiteral("paper"));
        QCOMPARE(paper->currentText(), QStringLiteral("Özel"));
        QCOMPARE(dialog.setup(), label);

        paper->setCurrentIndex(paper->findText(QStringLiteral("A5")));
        dialog.findChild<QRadioButton*>(QStringLiteral("landscape"))->setChecked(true);
        PageSetup a5 = dialog.setup();
        // The size stays upright although landscape is set; the turn is a flag of its own.
        QCOMPARE(a5.paperSize, QSizeF(148, 210));
        QVERIFY(a5.landscape);
        QCOMPARE(a5.columns.count, 2);

        // The name follows the numbers too: the size is 210 by 210 after the first value and A4
        // after the second. Landscape is still on and does not swap the fields.
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("paperWidth"))->setValue(210);
        dialog.findChild<QDoubleSpinBox*>(QStringLiteral("paperHeight"))->setValue(297);
        QCOMPARE(paper->currentText(), QStringLiteral("A4"));
    }

    void printsThroughThePrinterQuestion()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
        ReportPreview preview(fixture());
        const QString file = m_dir.filePath(QStringLiteral("yazici.pdf"));
        // Sends the output to a PDF file, so no printer is needed. The range counts from 1, so 2
        // to 3 means the pages with indices 1 and 2.
        preview.setPrinterQuestion([&](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
            return true;
        });
        preview.action(QStringLiteral("actionPrint"))->trigger();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString printed = QString::fromUtf8(p.readAllStandardOutput());
        // 10001 is on the page left out, 10007 is the first label in the range and 10018 the last.
        QVERIFY(!printed.contains(QStringLiteral("KALİTE-10001")));
        QVERIFY(printed.contains(QStringLiteral("KALİTE-10007")));
        QVERIFY(printed.contains(QStringLiteral("KALİTE-10018")));
        QVERIFY(m_messages->shown().isEmpty());
    }

    // Writes pictures for people to look at. It checks that the windows appear and the files are
    // saved, not what they show.
    void screenshot()
    {
        ReportPreview preview(fixture());
        preview.resize(1000, 780);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        preview.find(QStringLiteral("kalite-10002"));

        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots");
        QVERIFY(QDir().mkpath(dir));
        QVERIFY(preview.grab().save(dir + QStringLiteral("/report_preview.png")));
        ReportPreview grouped(groupedFixture());
        grouped.resize(1000, 780);
        grouped.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grouped));
        QVERIFY(grouped.grab().save(dir + QStringLiteral("/report_preview_outline.png")));
    }
};

// Supplies main() with the application object widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
