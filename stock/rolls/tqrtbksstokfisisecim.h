#pragma once

#include <QDialog>

#include "platform/db/query.h"

class QComboBox;
class QPushButton;

namespace orv::ui {
class DataGrid;
}

// The document picker of the roll document windows: the documents of the
// direction in the hand-over field HAREKETYONU; "Seç" leaves the chosen
// document's ID in STOKANAID.
class TqrTBKSStokFisiSecim : public QDialog {
    Q_OBJECT
public:
    explicit TqrTBKSStokFisiSecim(QWidget* parent = nullptr);

    QComboBox* cbFisNo = nullptr;
    orv::ui::DataGrid* grid = nullptr;
    QPushButton* btnSec = nullptr;
    QPushButton* btnVazgec = nullptr;

    void sec();

private:
    orv::db::Query m_documents;
};
