#pragma once

#include "samples/requests/requestqueryform.h"

class RequestBarChart;

// "Popüler Ürün Raporu": how often each knitted quality code was requested,
// as a list and as bars, most requested first.
class TqrNumuneIstekAnalizi : public RequestQueryForm {
    Q_OBJECT
public:
    explicit TqrNumuneIstekAnalizi(QWidget* parent = nullptr);
    RequestBarChart* chart() const { return m_chart; }

protected:
    void afterQuery() override;

private:
    RequestBarChart* m_chart = nullptr;
};
