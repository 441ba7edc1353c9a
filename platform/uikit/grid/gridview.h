#pragma once

#include <QPointer>
#include <QTableView>

namespace orv::ui {

// The grid's table view: whole-row selection, read-only, rows of one
// height; it can keep a strip (the filter row) between its header and its
// rows.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    // The strip becomes a child of the view; with no strip a blank strip of
    // the given height is kept, so that a view beside it lines up.
    void setTopStrip(QWidget* strip);
    void setBlankStrip(int height);
    int stripHeight() const;
    void relayout() { updateGeometries(); }

signals:
    void geometriesUpdated();

protected:
    void updateGeometries() override;

private:
    QPointer<QWidget> m_strip;
    int m_blankHeight = 0;
    bool m_placing = false;
};

}  // namespace orv::ui
