#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "platform/report/export/emailsender.h"
#include "platform/report/export/reportexport.h"
#include "platform/report/model/pagesetup.h"
#include "platform/report/model/preparedreport.h"
#include "platform/report/preview/reportprinter.h"
#include "platform/report/preview/savefilequestion.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QScrollArea;
class QSplitter;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace orv::report {

class PageView;

inline const QString kPreviewTitle = QStringLiteral("Önizleme");
inline const QString kPageOf = QStringLiteral("Sayfa %1 / %2");
inline const QString kNotFound = QStringLiteral("\"%1\" bulunamadı.");
inline const QString kPrintFailed = QStringLiteral("Rapor yazdırılamadı.");
inline const QString kErrorPrefix = QStringLiteral("Hata: ");
inline const QString kSaveReportCaption = QStringLiteral("Raporu Kaydet");
inline const QString kOpenReportCaption = QStringLiteral("Rapor Aç");
inline const QString kCannotReadFile = QStringLiteral("Dosya okunamadı: %1");
inline const QString kOutlineCaption = QStringLiteral("Ana Hat");
inline const QString kOutlinePage = QStringLiteral("Sayfa %1");

// The modal preview of a prepared report: page navigation, zoom, find,
// print, export, page setup, saving the pages to a file of our own and
// showing such a file again, and the outline of its groups and pages. Everything it asks goes through seams
// (messages, file names, the print dialog, the page-setup dialog, the mail
// launcher), so it can be driven without a desktop.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    enum class Zoom { PageWidth, WholePage, Percent };

    // Prepares the report again for a new page setup; nullopt keeps the pages shown.
    using Reprepare = std::function<std::optional<PreparedReport>(const PageSetup&)>;
    // Lets the user choose a printer and range; false = cancelled.
    using PrinterQuestion = std::function<bool(QPrinter&, QWidget* parent)>;
    // Edits a page setup; nullopt = cancelled.
    using PageSetupQuestion = std::function<std::optional<PageSetup>(const PageSetup&, QWidget* parent)>;

    explicit ReportPreview(PreparedReport report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    void setReport(PreparedReport report);
    const PreparedReport& report() const { return m_report; }

    // Turns "Sayfa Yapısı" on.
    void setPageSetup(const PageSetup& setup, Reprepare reprepare);
    void setSaveFileQuestion(SaveFileQuestion question) { m_saveQuestion = std::move(question); }
    void setOpenFileQuestion(OpenFileQuestion question) { m_openQuestion = std::move(question); }
    void setPrinterQuestion(PrinterQuestion question) { m_printerQuestion = std::move(question); }
    void setPageSetupQuestion(PageSetupQuestion question) { m_pageSetupQuestion = std::move(question); }
    void setEmailSender(EmailSender sender) { m_mail = std::move(sender); }
    void setPrinterName(const QString& name) { m_printerName = name; }

    int currentPage() const { return m_page; }  // 0-based
    int pageCount() const { return int(m_report.pages.size()); }
    void showPage(int index);

    void setZoom(Zoom mode, int percent = 100);
    double zoomFactor() const;  // screen pixels per millimetre

    // Finds the text (ignoring case, by the Turkish rules) after the last hit,
    // across pages and around; shows and highlights the hit.
    bool find(const QString& text);
    QRectF findHit() const { return m_hitRect; }

    bool print();
    bool exportTo(ExportFormat format);
    bool sendEmail();
    bool changePageSetup();
    // "Kaydet": the prepared pages to a file; "Aç": a saved file in place of
    // the pages shown (page setup then has no design to prepare again).
    bool saveReport();
    bool openReport();

    // The groups of the report nested by level, each with its page, or one
    // entry a page when the report has no groups; choosing one shows it.
    QTreeWidget* outline() const { return m_outline; }
    void setOutlineVisible(bool visible);
    bool outlineVisible() const;

    QAction* action(const QString& objectName) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    QAction* addAction(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key,
                       void (ReportPreview::*slot)());
    void refresh();
    void applyZoom();
    void zoomChosen(int index);
    void findFromEdit();
    void first() { showPage(0); }
    void previous() { showPage(m_page - 1); }
    void next() { showPage(m_page + 1); }
    void last() { showPage(pageCount() - 1); }
    void printTriggered() { print(); }
    void pageSetupTriggered() { changePageSetup(); }
    void emailTriggered() { sendEmail(); }
    void saveTriggered() { saveReport(); }
    void openTriggered() { openReport(); }
    void outlineToggled();
    void outlineChosen(QTreeWidgetItem* item);
    void fillOutline();
    QString suggestedFileName(ExportFormat format) const;

    PreparedReport m_report;
    int m_page = 0;
    Zoom m_zoomMode = Zoom::PageWidth;
    int m_zoomPercent = 100;

    QString m_findText;
    int m_hitPage = -1;
    int m_hitItem = -1;
    QRectF m_hitRect;

    PageSetup m_setup;
    Reprepare m_reprepare;
    SaveFileQuestion m_saveQuestion;
    OpenFileQuestion m_openQuestion;
    PrinterQuestion m_printerQuestion;
    PageSetupQuestion m_pageSetupQuestion;
    EmailSender m_mail;
    QString m_printerName = kDefaultPrinterName;

    QToolBar* m_toolBar = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLineEdit* m_findEdit = nullptr;
    QScrollArea* m_scroll = nullptr;
    QSplitter* m_splitter = nullptr;
    QTreeWidget* m_outline = nullptr;
    PageView* m_view = nullptr;
};

}  // namespace orv::report
