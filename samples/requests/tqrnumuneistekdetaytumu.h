#pragma once

#include "samples/requests/detailreportform.h"

// "Detaylı Ürün İstek Raporu" of the knitted menu.
class TqrNumuneIstekDetayTumu : public DetailReportForm {
    Q_OBJECT
public:
    explicit TqrNumuneIstekDetayTumu(QWidget* parent = nullptr);
};
