#pragma once

#include "samples/labels/tfrmbarkodetiket.h"

// Woven labels (RK0003) of one product on a sheet of label positions. The
// batch goes through the report manager, so the built-in design finds the
// product's care symbols and its page address in its detail data sets.
class TfrmDKIBarkodEtiket : public TfrmBarkodEtiket {
    Q_OBJECT
public:
    static inline const QString kReportId = QStringLiteral("RK0003");

    explicit TfrmDKIBarkodEtiket(QWidget* parent = nullptr);
};
