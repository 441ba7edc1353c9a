#pragma once

#include <QColor>
#include <QString>

namespace orv::ui {

// The look of one grid cell as the grid needs it; the application's named
// styles convert to it. An invalid colour or an empty family leaves the
// grid's own.
struct CellStyle {
    QColor background;
    QColor foreground;
    bool bold = false;
    QString family;
};

}  // namespace orv::ui
