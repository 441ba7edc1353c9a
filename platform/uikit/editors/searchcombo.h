#pragma once

#include "platform/uikit/editors/distinctcombo.h"

namespace orv::ui {

// The "Ara" box of a list window: a drop-down of the list's own names that
// also takes typed text. Opening it shows every name; typing offers the
// names that begin with the typed text below the box but never completes
// the text itself, so a part of a name stays a part. searched() carries
// every change of the text, typed or chosen, but not a refill of the names.
class SearchCombo : public DistinctCombo {
    Q_OBJECT
public:
    explicit SearchCombo(QWidget* parent = nullptr);

    // Empties the text, leaving the names.
    void clearText();
    // Room for a name of some eighteen characters, giving way down to four
    // where the toolbar is short of room.
    QSize sizeHint() const override;

signals:
    void searched(const QString& text);
};

}  // namespace orv::ui
