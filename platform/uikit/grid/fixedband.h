#pragma once

#include "platform/uikit/grid/gridview.h"

namespace orv::ui {

// The fixed left band of a grid: a second view over the same rows, laid
// over the main view's left edge, showing its first columns (in shown
// order). It shares the selection and follows the vertical scroll, the
// widths and the strip under the header.
class FixedBand : public GridView {
    Q_OBJECT
public:
    explicit FixedBand(GridView* main);

    void setCount(int count);
    int count() const { return m_count; }
    void attachModel();  // after the main view got a new model
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridView* m_main;
    QObject* m_mainViewport = nullptr;
    int m_count = 0;
};

}  // namespace orv::ui
