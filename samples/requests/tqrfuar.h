#pragma once

#include "samples/requests/fairreportform.h"

// "Ürün İstek Raporu" of the knitted menu.
class TqrFuar : public FairReportForm {
    Q_OBJECT
public:
    explicit TqrFuar(QWidget* parent = nullptr);
};
