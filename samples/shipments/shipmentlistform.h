#pragma once

#include "samples/requests/requestqueryform.h"

class QMenu;

// The requested lines of a place and/or a year with their shipment state:
// marking lines sent (with the values of TfrmGonderiIU) or waiting again,
// and editing one sent line. A marking is one unit of work: every selected
// line or none.
class ShipmentListForm : public RequestQueryForm {
    Q_OBJECT
public:
    static inline const QString kBekliyorSoru =
        QStringLiteral("Seçili %1 adet gönderi bilgisini silmek istediğinizden emin misiniz?");

    void isaretleGonderildi();
    void isaretleBekliyor();
    void bilgiDuzenle();
    // Enables the pop-up's items for the selected lines' states.
    void updatePopup();

    QMenu* popupMenu() const { return m_popup; }
    QAction* actGonderildi = nullptr;
    QAction* actBekliyor = nullptr;
    QAction* actDuzenle = nullptr;

protected:
    struct Kind {
        QString view;
        bool woven;
        QList<orv::ui::GridColumn> columns;
    };
    ShipmentListForm(const Kind& kind, QWidget* parent);
    // The pop-up's last items, after those a window adds of its own.
    void finishPopup();

private:
    QList<int> selectedLines() const;
    QVariant lineValue(int row, QStringView field) const;
    void refreshStaying();

    Kind m_kind;
    QMenu* m_popup = nullptr;
};
