#include "samples/orders/orderstateimages.h"

#include "platform/uikit/grid/cellicons.h"

namespace orv::samples {

QIcon orderStateIcon(const QVariant& kapali)
{
    // An open ring for an open order, a bar for a closed one.
    static const QIcon open = orv::ui::stateBadge(QColor(46, 158, 62), orv::ui::BadgeMark::Ring);
    static const QIcon closed = orv::ui::stateBadge(QColor(200, 48, 48), orv::ui::BadgeMark::Bar);
    if (kapali.isNull())
        return open;  // a new order is stored without the flag: open
    bool ok = false;
    const int value = kapali.toInt(&ok);
    if (!ok || (value != 0 && value != 1))
        return {};
    return value == 1 ? closed : open;
}

}  // namespace orv::samples
