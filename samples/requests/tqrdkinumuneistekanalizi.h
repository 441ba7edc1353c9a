#pragma once

#include "platform/db/query.h"
#include "samples/requests/requestqueryform.h"

class QMenu;
class RequestBarChart;

namespace orv::ui {
class DataGrid;
}

// "Ürün İstek Analizi" of the woven menu: the requested fabrics and designs,
// the ten most requested as bars, and a comparison of every place.
class TqrDKINumuneIstekAnalizi : public RequestQueryForm {
    Q_OBJECT
public:
    explicit TqrDKINumuneIstekAnalizi(QWidget* parent = nullptr);

    // "Numune İstek Detayları...": the request lines of the current row's
    // product.
    void istekDetaylari();

    RequestBarChart* chart() const { return m_chart; }
    orv::ui::DataGrid* comparisonGrid() const { return m_comparisonGrid; }
    orv::db::Query& comparison() { return m_comparison; }
    QMenu* popupMenu() const { return m_popup; }

protected:
    void afterQuery() override;

private:
    orv::db::Query m_top;
    orv::db::Query m_comparison;
    RequestBarChart* m_chart = nullptr;
    orv::ui::DataGrid* m_comparisonGrid = nullptr;
    QMenu* m_popup = nullptr;
};
