#pragma once

#include "samples/requests/detailreportform.h"

// "Detaylı Ürün İstek Raporu" of the woven menu.
class TqrDKINumuneIstekDetayTumu : public DetailReportForm {
    Q_OBJECT
public:
    explicit TqrDKINumuneIstekDetayTumu(QWidget* parent = nullptr);
};
