#pragma once

#include <QChar>
#include <QWidget>

#include "platform/db/query.h"

class QLineEdit;
class QToolButton;
class TInsertEditForm;

namespace orv::ui {
class DateEdit;
class LookupCombo;
class MemoEdit;
}  // namespace orv::ui

// The header of a stock document as every document dialog shows it: date,
// type (of one direction; none for a transfer, whose type is fixed), firm
// with its new-firm and firm-list buttons, document number and note. It
// binds itself to the dialog's STOCK_ACTIONS row, so the dialog saves it.
class StockDocHeader : public QWidget {
    Q_OBJECT
public:
    // way: 'G', 'C' or 'T'; a transfer has no type box and always type 301.
    StockDocHeader(QChar way, TInsertEditForm& dialog, QWidget* parent);

    static constexpr int kTransferType = 301;

    // A new document: the server's date and the own firm.
    void fillNew();
    // Mode 'u': the type of a document never changes.
    void lockType();

    orv::ui::DateEdit* edTarih = nullptr;
    orv::ui::LookupCombo* cbTip = nullptr;  // null for a transfer
    orv::ui::LookupCombo* cbFirma = nullptr;
    QToolButton* btnFirmaYeni = nullptr;
    QToolButton* btnFirmaListe = nullptr;
    QLineEdit* edBelgeNo = nullptr;
    orv::ui::MemoEdit* edAciklama = nullptr;

private:
    void newFirm();
    void firmList();
    void reloadFirms();

    orv::db::Query m_types;
    orv::db::Query m_firms;
};
