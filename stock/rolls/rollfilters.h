#pragma once

#include "platform/uikit/editors/distinctcombo.h"

// A filter box of the roll reports: the distinct values of one column to
// pick from, any text typed, and the Delete key empties it.
class RollPickFilter : public orv::ui::DistinctCombo {
    Q_OBJECT
public:
    explicit RollPickFilter(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
