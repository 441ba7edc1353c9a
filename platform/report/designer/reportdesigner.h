#pragma once

#include <functional>
#include <optional>

#include <QDialog>

#include "platform/report/data/datasets.h"
#include "platform/report/designer/designref.h"
#include "platform/report/model/preparedreport.h"
#include "platform/report/model/reportdesign.h"

class QAction;
class QComboBox;
class QTabBar;
class QToolBar;

namespace orv::report {

class DataTree;
class DesignDocument;
class DesignScene;
class DesignView;
class PropertyPanel;

inline const QString kDesignerTitle = QStringLiteral("Rapor Tasarımcısı");
inline const QString kUnsavedChanges = QStringLiteral("Tasarımda kaydedilmemiş değişiklikler var. Kaydedilsin mi?");
inline const QString kObjectsMimeType = QStringLiteral("application/x-orvela-report-objects");

// The report designer: a design's pages with bands and objects on a canvas
// at true size, a toolbox of band and object kinds, the property panel and
// the tree of the attached data sets. It never writes a file: saving hands
// the design to the host's save handler, which stores it and says whether
// that worked. Modal like the preview; closing with unsaved changes asks.
class ReportDesigner : public QDialog {
    Q_OBJECT

public:
    // Stores the design (the model and its XML bytes); true = saved.
    using SaveHandler = std::function<bool(const ReportDesign& design, const QByteArray& xml)>;
    // Shows a prepared report; the default is the modal ReportPreview.
    using PreviewHandler = std::function<void(const PreparedReport& report)>;
    // Edits a page setup; nullopt = cancelled. The default is PageSetupDialog.
    using PageSetupQuestion = std::function<std::optional<PageSetup>(const PageSetup&, QWidget* parent)>;

    explicit ReportDesigner(QWidget* parent = nullptr);
    ~ReportDesigner() override;

    // A new design: one A4 portrait page, margins 10 mm, font Arial.
    static ReportDesign emptyDesign();

    void setDesign(ReportDesign design);
    // Opens XML bytes; false (and an empty design) when they are unreadable.
    bool openXml(const QByteArray& xml);
    const ReportDesign& design() const;
    // The host's data sets, listed in "Veri" and used by the preview; not owned.
    void setDataSets(const DataSets& dataSets);

    void setSaveHandler(SaveHandler handler) { m_save = std::move(handler); }
    void setPreviewHandler(PreviewHandler handler) { m_preview = std::move(handler); }
    // The caption of the preview window, in place of the design's own name.
    void setPreviewCaption(const QString& caption) { m_previewCaption = caption; }
    void setPageSetupQuestion(PageSetupQuestion question) { m_pageSetupQuestion = std::move(question); }

    bool isModified() const;
    bool save();
    void preview();
    bool editPageSetup();

    void addBand(BandKind kind);
    // Adds an object of an ItemRegistry tag to the selected band (or the
    // band of the selected object, or the first band).
    bool addObject(const QString& tag);
    void deleteSelection();
    void selectAll();  // every object of the page shown
    void copySelection();
    void cutSelection();
    void paste();
    void alignSelection(Qt::Alignment edge);

    DesignDocument& document() { return *m_document; }
    DesignScene* scene() const { return m_scene; }
    DesignView* view() const { return m_view; }
    DataTree* dataTree() const { return m_dataTree; }
    PropertyPanel* properties() const { return m_properties; }
    QAction* action(const QString& objectName) const;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    QToolBar* buildMainToolBar();
    QToolBar* buildToolbox();
    QWidget* buildCanvas();
    QWidget* buildSidePanels();
    void fillContextMenu();
    QAction* addAction(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key,
                       const std::function<void()>& slot);
    void selectionChanged();
    void updateTitle();
    void refreshPages();
    int targetBand() const;
    bool confirmClose();

    DesignDocument* m_document;
    DesignScene* m_scene;
    DesignView* m_view = nullptr;
    DataTree* m_dataTree = nullptr;
    PropertyPanel* m_properties = nullptr;
    QTabBar* m_pages = nullptr;
    QComboBox* m_zoom = nullptr;
    DataSets m_dataSets;
    SaveHandler m_save;
    PreviewHandler m_preview;
    QString m_previewCaption;
    PageSetupQuestion m_pageSetupQuestion;
};

}  // namespace orv::report
