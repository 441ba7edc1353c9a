#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

#include "platform/report/designer/designref.h"
#include "platform/report/model/reportdesign.h"

class QFormLayout;
class QScrollArea;

namespace orv::report {

class DesignDocument;

// "Özellikler": the properties of the selected objects (or band, or the
// page when nothing is selected) as editors. Each finished edit is one
// undoable step applied to every selected object. Editors are named by
// their property ("x", "text", "dataSet", ...) so they can be found.
class PropertyPanel : public QWidget {
    Q_OBJECT

public:
    explicit PropertyPanel(DesignDocument& document, QWidget* parent = nullptr);

    void setDataSetNames(const QStringList& names) { m_dataSetNames = names; }
    void showSelection(int page, const DesignRefs& selection);
    QWidget* editor(const QString& property) const;

private:
    using ObjectSetter = std::function<void(ReportObject&)>;
    using BandSetter = std::function<void(Band&)>;
    using PageSetter = std::function<void(DesignPage&)>;

    void buildObject(const ReportObject& object);
    void buildBand(const Band& band);
    void buildPage(const DesignPage& page);

    void setObjects(const QString& text, const ObjectSetter& set);
    void setBand(const QString& text, const BandSetter& set);
    void setPage(const QString& text, const PageSetter& set);

    // Editors; the apply function receives the edited value.
    void addNumber(const QString& key, const QString& label, double value, double min, double max,
                   const std::function<void(double)>& apply);
    void addInteger(const QString& key, const QString& label, int value, int min, int max,
                    const std::function<void(int)>& apply);
    void addText(const QString& key, const QString& label, const QString& value,
                 const std::function<void(const QString&)>& apply, const QStringList& choices = {});
    void addFlag(const QString& key, const QString& label, bool value, const std::function<void(bool)>& apply);
    void addChoice(const QString& key, const QString& label, const QStringList& items, int current,
                   const std::function<void(int)>& apply);

    DesignDocument& m_document;
    QStringList m_dataSetNames;
    QScrollArea* m_scroll;
    QWidget* m_content = nullptr;
    QFormLayout* m_form = nullptr;
    int m_page = 0;
    DesignRefs m_selection;
};

}  // namespace orv::report
