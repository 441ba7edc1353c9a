#pragma once

#include "samples/requests/fairreportform.h"

// "Ürün İstek Raporu" of the woven menu.
class TqrDKIFuar : public FairReportForm {
    Q_OBJECT
public:
    explicit TqrDKIFuar(QWidget* parent = nullptr);
};
